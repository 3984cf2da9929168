// The multiple-index window: a modeless dialog with every index of the index
// store and thirteen figures for each, cells flashed by the direction of a
// move, open interest kept up by its own message, and the table printed as
// a report. No command of this edition opens it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "localdb/records/CommonRecords.h"
#include "platform/framework/CDialog.h"
#include "ui/CGridCtrl.h"

class CMultipleIndex : public CDialog {
public:
    enum { IDD = 157 };
    enum : int {
        kPrint = 1034,
        kExit = 2,
        kStatus = 1041,
        kFirstLabel = 1036,
        kLabels = 5,
        kGridId = 1112,
    };
    static constexpr int kModelessSlot = 3;
    static constexpr int kColumns = 13;
    static constexpr int kRowHeight = 15;
    static constexpr int kOpenInterestColumn = 11;
    static constexpr UINT_PTR kFlashTimer = 1;
    static constexpr UINT kFlashMs = 6000;
    // The open-interest update, posted with a pooled buffer.
    static constexpr UINT kMsgOpenInterest = 1626;
    static constexpr int16_t kOpenInterestCode = 7130;
    // Posted to itself after the grid scrolled: the labels follow its top row.
    static constexpr UINT kMsgRefreshLabels = 0x8000 + 157;

    CMultipleIndex();
    ~CMultipleIndex() override;
    static void RegisterTemplate();
    static CMultipleIndex* GetOpen();

    CGridCtrl* GetGrid() const { return m_pGrid.get(); }
    const std::vector<ldb_index_info>& GetRecords() const { return m_Records; }
    bool IsHidden() const { return m_bHidden; }
    UINT_PTR FlashTimer() const { return m_nTimer; }
    // The report's lines as the print view gets them.
    std::vector<std::string> ReportLines() const;

    // The live index broadcast (the index layout of 7213); bound to no message
    // in this edition. Frees the buffer.
    LRESULT OnIndexBroadcast(WPARAM wParam, LPARAM lParam);

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void PostNcDestroy() override;
    afx_msg LRESULT OnViewRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOpenInterest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRefreshLabels(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void OnPrint();
    void OnExit();
    void FillGrid(bool flash);
    void Flag(int row, int col, int palette);
    void RefreshLabels(int top);
    void SetCaptionTime(int32_t exchangeTime);

    std::unique_ptr<CGridCtrl> m_pGrid;
    std::vector<ldb_index_info> m_Records;
    int m_nShownRows = 5;
    bool m_bHidden = false;
    UINT_PTR m_nTimer = 0;
    int m_nLabelRow = -1;
};

// Creates the dialog when there is none (parent the main frame, modeless
// entry 3) and posts it the view request: 1 when the dialog exists and the
// request went.
int OpenMultipleIndex();
