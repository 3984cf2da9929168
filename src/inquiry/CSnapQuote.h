// The snap quote (window kind 30): one grid row with a contract's best buy
// and sell, last trade and open interest, from the local market information
// or asked of the host (1120/1121); shown for the market's snap-quote time.
// Esc in the criteria takes a short descriptor instead.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "inquiry/CComInquiryWnd.h"
#include "localdb/records/CommonRecords.h"

class CGridCtrl;
struct HostMessage;

// The window's seven colours: 1 window and status background, grid text;
// 2 status text, grid background; 7 grid lines.
struct COLOR_SNAPQUOTE {
    COLORREF colour[7] = {RGB(0, 0, 0),       RGB(255, 255, 255), RGB(0, 0, 128), RGB(0, 128, 0),
                          RGB(128, 0, 0),     RGB(128, 128, 0),   RGB(192, 192, 192)};
};
static_assert(sizeof(COLOR_SNAPQUOTE) == 28);
COLOR_SNAPQUOTE& SnapQuoteColours();

#pragma pack(push, 1)
struct SNAP_QUOTE_REQUEST_CM {
    uint8_t header[40];  // code 1120 at 10, length at 38, symbol's first two characters at 8
    uint8_t token[2];
    uint8_t book[2];
};
struct SNAP_QUOTE_REQUEST_CD {
    uint8_t header[40];
    uint8_t token[4];
    uint8_t book[2];
};
#pragma pack(pop)
static_assert(sizeof(SNAP_QUOTE_REQUEST_CM) == 44);
static_assert(sizeof(SNAP_QUOTE_REQUEST_CD) == 46);

class CSnapQuote : public CComInquiryWnd {
    DECLARE_DYNCREATE(CSnapQuote)
public:
    COLOR_SNAPQUOTE& Colours() { return m_Colours; }
    static constexpr UINT kGridId = 1;
    static constexpr UINT_PTR kSnapTimer = 100;
    enum : UINT { kCmdConfig = 51, kCmdCaption = 52, kCmdGridLines = 53, kCmdCopy = 54, kCmdExport = 55 };
    static constexpr int kColumns = 14;

    CSnapQuote();
    ~CSnapQuote() override;

    int ShowView(int mode, int extra) override;
    void InitFrameDefaults() override;
    int RestoreSettings() override { return 1; }
    int StoreSettings(int) override { return 1; }
    void OnDefaultAction() override;
    void OnEscape() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // The reply of either market (0 or 1); 1 when it was shown.
    int TakeReply(const HostMessage& m, int market);
    int GetCellTip(int column, std::string& text) const;
    int WriteExport(const std::string& path);
    void OnMenuCommand(UINT id);

    bool InShortDescriptorMode() const { return m_bShortDescMode != 0; }
    bool IsGridShown() const;
    CGridCtrl* Grid() const { return m_pGrid.get(); }
    UINT TimerMilliseconds() const { return m_nTimerMs; }
    int16_t SecurityStatus() const { return m_nSecurityStatus; }

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    void ApplyColours() override;

private:
    void ResetToCriteria();
    void FillInstrumentList();
    void SetDefaultInstrument();
    void ArrangeRow();
    // 1 found, 0 no logged-on market has it, 2 its contract is missing.
    int LookupShortDescriptor(const std::string& text);
    // The leg's quote of the capital market (0, code below 101) or the derivatives (1).
    void QuoteOn(int market);
    static int32_t ContractValueDate(int32_t token);
    // The quote from the local market information: true when it has the contract.
    bool FindLocalQuote(int market);
    CONTRACT_DESC BuildContractKey() const;
    int16_t GetSecurityStatus() const;
    // The 1120 to the market's interactive connection, and the reply awaited.
    void RequestQuote(int market, const CONTRACT_DESC& key, uint16_t book);
    void ShowReplyError(const HostMessage& m, int market);
    void ShowQuote(int market);
    // The quote shown in place of the criteria.
    void ShowQuoteGrid(int market);
    void HideCriteria();
    void ShowContextMenu();
    void ExportToFile();
    int LegMarket() const { return m_nLeg1Code >= 101 ? 1 : 0; }

    COLOR_SNAPQUOTE m_Colours;
    int16_t m_nSecurityStatus = 0;
    char m_cMark = ' ';
    char m_cTrend = ' ';
    int32_t m_nValueDate = 0;
    int64_t m_nBuyPrice = 0;
    int64_t m_nSellPrice = 0;
    int32_t m_nBuyVolume = 0;
    int32_t m_nSellVolume = 0;
    int32_t m_nLastTradePrice = 0;
    int32_t m_nOpenInterest = 0;
    int m_bShortDescMode = 0;
    std::unique_ptr<CGridCtrl> m_pGrid;
    int m_nPrecision = 4;
    UINT m_nTimerMs = 0;
    int m_bSuspendedSpan = 0;
};
