// The trade log (kind 64): every trade of the day of the logged-on member in
// one virtual list, loaded once after the logon's message download and kept
// current by the host's trade confirmations, modifications and cancellations;
// a filter bar, column sorting, a popup that opens trade cancellation or
// modification, a comma-separated export, and the selected trade number for
// an open trade window.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/HostMessage.h"
#include "trades/PrevTradesList.h"
#include "ui/CVListWnd.h"
#include "ui/RowOrder.h"

class CListCtrl;
class CButton;

class CPrevTradesVListWnd : public CVListWnd {
    DECLARE_DYNCREATE(CPrevTradesVListWnd)
public:
    enum : UINT {
        kIdFilterButton = 1000, kIdList = 1001,
        kCmdCancel = 2000, kCmdModify = 2001, kCmdNothing = 2002, kCmdExport = 2003,
    };
    // Filter controls by number.
    enum : int { kInstrument = 0, kSymbol = 1, kExpiry = 2, kStrike = 3, kOptionType = 4, kProCli = 5, kAccount = 6,
                 kTradeType = 7, kControlCount = 8 };
    static constexpr int kColumnCount = 14;
    // Posted to itself: the "No Instrument Found" box after the window is made.
    static constexpr UINT kMsgNoInstrument = WM_USER + 0x640;

    CPrevTradesVListWnd();
    ~CPrevTradesVListWnd() override;

    void InitFrameDefaults() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // ---- Rows, filter and sorting ----------------------------------------------------------------
    void OnFilter();
    void ApplyFilter();
    bool MatchesFilter(const PRVTRDDISPLAY& row) const;
    void OnColumnClick(int column);
    void DropCancelledRows(int index);
    // The text of cell (index, column) as the list asks for it; empty when none.
    bool GetCellText(int index, int column, std::string& text);
    PRVTRDDISPLAY FillRowFromHost(const HostMessage& m, int16_t code, TRADE_KEY* key) const;
    void RestorePlaceholder(int control);
    void ShowPopupMenu(CPoint screen);
    void OpenTradeWindowFor(int kind, int16_t source);
    void ExportTrades();
    // 1 written; "No data to export" and a file that cannot be opened are told and 0.
    int WriteExportFile(const std::string& path);

    // ---- Messages --------------------------------------------------------------------------------
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDownloadComplete(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOpenTradeWindow(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnClientSelected(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNoInstrument(WPARAM wParam, LPARAM lParam);
    // The popup's trade cancellation, modification and export (2000-2003).
    afx_msg void OnTradeCommand(UINT id);
    // A cell's text as the list asks for it at paint; cancelled rows leave here.
    afx_msg void OnGetDispInfo(NMHDR* hdr, LRESULT* result);
    afx_msg void OnListRClick(NMHDR* hdr, LRESULT* result);
    void OnListKeyDown(UINT key);
    void OnItemChanged();

    // ---- For the program and the tests ----------------------------------------------------------
    const ui::CRowOrder<PRVTRDDISPLAY>& ShownRows() const { return m_Shown; }
    const CFOPrevTrdVList& Model() const { return *m_pModel; }
    CListCtrl* List() const { return m_pList; }
    std::string ControlText(int control) const;
    void SetControlText(int control, const std::string& text);
    bool ControlEnabled(int control) const;
    int SelectedIndex() const;
    void SelectRow(int index);
    // The process-wide sort directions (A to L).
    static std::array<int, 12>& SortDirections();
    // Where the load reads from (the user database by default; tests replace it).
    static std::function<CPrevTradesSource*()>& SourceMaker();
    // The member id of the CD session, trimmed, and its download-complete flag.
    static std::function<std::string()>& MemberIdReader();
    static std::function<bool()>& DownloadCompleteReader();

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnRButtonDblClk(UINT flags, CPoint pt);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);

private:
    void SetItemCount();
    void FillInstrumentList();
    CWnd* TradeWindowIfShown() const;
    int32_t SelectedTradeNumber();

    CListCtrl* m_pList = nullptr;
    CButton* m_pFilterButton = nullptr;
    std::unique_ptr<CFOPrevTrdVList> m_pModel;
    ui::CRowOrder<PRVTRDDISPLAY> m_Shown;
    // expiry, pro/client, account, symbol, trade type, instrument, strike, option type
    std::string m_FilterExpiry, m_FilterProCli, m_FilterAccount, m_FilterSymbol, m_FilterTradeType,
        m_FilterInstrument, m_FilterStrike, m_FilterOptionType;
};
