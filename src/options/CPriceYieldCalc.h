// "Future Price / Yield Calculator": for a futures contract on a coupon
// bond ("FUTIRC"), the futures price, its yield and its carry cost, one given
// and the other two worked out, with the underlying bond's own yield. One
// modeless dialog at a time in its command's tool slot, which is also where
// the market watch hands it the contract of its selected row.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/CAppCommands.h"
#include "platform/framework/CDialog.h"
#include "ui/CGEdit.h"

class CPriceYieldCalc : public CDialog {
public:
    enum { IDD = 232 };
    enum : UINT {
        kCalculate = 1035, kSymbol = 1040, kMaturity = 1041, kExpiry = 1042, kUnderlyingPrice = 1044,
        kUnderlyingYield = 1045, kCoupon = 1046, kInstrument = 1047, kYield = 1048, kCarryCost = 1049,
        kTradeDate = 1051, kPriceOption = 1250, kYieldOption = 1251, kCarryCostOption = 1098, kPrice = 1213,
        kSettExpiry = 1224, kCarryMethod = 1249, kSettlement = 1256, kMessage = 1193,
    };
    // The message numbers of the message line.
    enum Message : int {
        kMsgNone = 0, kMsgBlank = 1, kMsgBadDate = 3, kMsgSettExpiryNotAfterExpiry = 4,
        kMsgSettExpiryNotBeforeMaturity = 5, kMsgMaturityBeforeToday = 6, kMsgMaturityNotAfterExpiry = 7,
        kMsgTradeNotBeforeMaturity = 8, kMsgTradeAfterExpiry = 9, kMsgSettlementNotBeforeMaturity = 11,
        kMsgSettlementNotAfterTrade = 12, kMsgNoContract = 13, kMessageCount = 14,
    };
    static constexpr const char* kInstrumentName = "FUTIRC";
    static constexpr int kSymbolLimit = 10;
    static constexpr int kObjectSlot = toolslot::kPriceYieldCalc;

    CPriceYieldCalc();
    ~CPriceYieldCalc() override;
    static void RegisterTemplate();
    // The menu command: the first use creates the dialog; while it is open the command does nothing.
    static CPriceYieldCalc* Open();
    static CPriceYieldCalc* GetOpen();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override { OnCalculate(); }
    void OnCancel() override { OnClose(); }

    void OnCalculate();
    void OnPriceOption() { SelectGiven(kPriceOption); }
    void OnYieldOption() { SelectGiven(kYieldOption); }
    void OnCarryCostOption() { SelectGiven(kCarryCostOption); }
    // The contract of a market watch row (a pooled OT_INIT_INFO), released here on every path.
    LRESULT OnViewRequest(WPARAM wParam, LPARAM lParam);
    int MessageNumber() const { return m_nMessage; }

protected:
    afx_msg void OnClose();
    afx_msg void OnUpdateUnderlyingPrice() { Filter(kUnderlyingPrice, 3, 4); }
    afx_msg void OnUpdatePrice() { Filter(kPrice, 3, 4); }
    afx_msg void OnUpdateCoupon() { Filter(kCoupon, 2, 2); }
    afx_msg void OnUpdateYield() { Filter(kYield, 3, 4); }
    afx_msg void OnUpdateCarryCost() { Filter(kCarryCost, 2, 4); }
    afx_msg void OnPriceClicked() { OnPriceOption(); }
    afx_msg void OnYieldClicked() { OnYieldOption(); }
    afx_msg void OnCarryCostClicked() { OnCarryCostOption(); }
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void SelectGiven(UINT option);
    void Filter(UINT id, int integerDigits, int decimalDigits);
    void FillMessageTable();
    bool ReadContract(const std::string& instrument, const std::string& symbol, const std::string& expiry,
                      const std::string& optionType, int32_t strike, struct ldb_security_info& out) const;
    void CheckDateOrder();
    void ShowMessage();
    void FocusField(UINT id);
    bool Enabled(UINT id) const;
    void FreeDateEdits();

    CGEdit m_Symbol;
    std::string m_strExpiry, m_strSettExpiry, m_strMaturity, m_strTradeDate, m_strSettlement;
    std::string m_strUnderlyingPrice, m_strCoupon, m_strPrice, m_strYield, m_strCarryCost, m_strUnderlyingYield;
    std::string m_strCarryMethod;
    std::string m_Messages[kMessageCount];
    std::unique_ptr<CGEdit> m_pExpiry, m_pSettExpiry, m_pMaturity, m_pTradeDate, m_pSettlement;
    int m_nCalculating = 0;
    int m_nMessage = kMsgNone;
    UINT m_nFocus = 0;  // the field a message puts the focus on
    std::vector<int32_t> m_Schedule;
};
