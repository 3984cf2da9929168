// The market inquiry window (kind 11): a fixed form of one contract's day in
// the market, label cells beside value cells in an 8 x 12 grid, in a
// securities (CM) or derivatives (FO) form, with the carry cost of a future
// and the implied volatility of an option; opened and fed by its inquiry task.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/InquiryRecords.h"
#include "depth/DepthColours.h"
#include "depth/DepthView.h"
#include "ui/CMDIChildView.h"

class CGridCtrl;
struct MKTINQ_CM_RECORD;
struct MKTINQ_FO_RECORD;

class CMktInq : public CMDIChildView {
    DECLARE_DYNCREATE(CMktInq)
public:
    enum : UINT { kCmdConfig = 1, kCmdPreview = 2, kCmdCaption = 3, kCmdPrint = 4 };
    static const char* const kCaptionText;

    CMktInq();
    ~CMktInq() override;

    // ---- The task's hand-over ---------------------------------------------------------
    // The contract and whether the next record is in the host's order (1) or the PC's (0).
    void SetContract(INQ_CRITERIA_LEG contract, int byteOrderFlag);
    void SetCaptionTime();
    void SetPricePrecision(int16_t precision) { m_nPricePrecision = precision; }

    // ---- Framework hooks -----------------------------------------------------------------
    int GetSelection(OT_INIT_INFO* info) override;
    void InitFrameDefaults() override;
    int RestoreSettings() override { return 1; }
    int StoreSettings(int instance) override;
    int GetWindowKind() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // ---- The record --------------------------------------------------------------------------
    // The handler's body: the form of the market byte filled from the record.
    void TakeRecord(uint8_t* data, size_t length, int market);
    void SetupCMForm();
    void SetupFOForm();
    void BestQuantityLabels();
    void AddCMTooltips();
    void AddFOTooltips();
    void SetValueCell(int row, int col, const std::string& text);
    void ShowCMRecord(MKTINQ_CM_RECORD& r);
    void ShowFORecord(MKTINQ_FO_RECORD& r);
    void ShowFOContract();
    void LoadPricingSettings(int32_t assetToken);
    std::string PriceText(int32_t price) const;
    static std::string CountText(int64_t n);
    // As above, blank for the -1 of a figure the host does not give.
    std::string GivenPriceText(int32_t price) const;
    static std::string GivenCountText(int64_t n);
    static std::string HundredthsText(double x);
    static std::string StatusText(int16_t status);

    // ---- Menu and report -----------------------------------------------------------------------
    void ShowPopupMenu();
    void OnMenuCommand(UINT id);
    // The menu's items as (id, text); 0 is a separator.
    std::vector<std::pair<UINT, std::string>> MenuItems() const;
    std::vector<std::string> ReportLines();
    void PrintReport();

    // ---- What tests read -------------------------------------------------------------------------
    CGridCtrl* GetGrid() const { return m_pGrid.get(); }
    std::string GetCaption() const;
    int GetByteOrderFlag() const { return m_nByteOrderFlag; }
    char GetModel() const { return m_cModel; }
    int32_t GetDomesticRate() const { return m_nDomesticRate; }
    int32_t GetForeignRate() const { return m_nForeignRate; }
    struct TIP {
        int row, firstCol, lastCol;
        std::string text;
    };
    const std::vector<TIP>& GetTips() const { return m_Tips; }
    COLOR_SECMKTINQUIRY& Colours() { return m_Colours; }
    // The years from today to a "DDMMMYYYY" date; the session's clock unless replaced (tests).
    using YearsSource = std::function<double(const std::string& date)>;
    void SetYearsSource(YearsSource source) { m_Years = std::move(source); }

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);
    afx_msg LRESULT OnColoursChanged(WPARAM wParam, LPARAM lParam);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnPaint();

private:
    float XFactor() const;
    float YFactor() const;
    void SetFocusReturn(int mode) { depth::SetFocusMode(*this, mode); }
    void AddTip(int row, int firstCol, int lastCol, const char* text);
    void Label(int row, int col, const char* text);

    char m_cModel = 'B';
    int32_t m_nDomesticRate = 0;
    int32_t m_nForeignRate = 0;
    COLOR_SECMKTINQUIRY m_Colours;
    int m_nByteOrderFlag = 1;
    INQ_CRITERIA_LEG m_Contract{};
    std::unique_ptr<CGridCtrl> m_pGrid;
    int16_t m_nPricePrecision = 4;
    std::vector<TIP> m_Tips;
    YearsSource m_Years;
};
