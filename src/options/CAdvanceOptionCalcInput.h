// The one-row strip under the advanced calculator's contract list in which
// the user types a contract's premium or volatility: the contract's five
// texts, the value kind and the value. Modal; Enter takes a non-empty value,
// Esc leaves everything as it was.
#pragma once

#include <string>

#include "platform/framework/CDialog.h"
#include "ui/CGEdit.h"

class CAdvanceOptionCalcInput : public CDialog {
public:
    enum { IDD = 223 };
    enum : UINT {
        kInstrument = 1196, kSymbol = 1197, kExpiry = 1198, kStrike = 1199, kOptionType = 1200,
        kKind = 1201, kValue = 1205, kTake = 1035,
    };
    static constexpr int kValueLimit = 11;
    static constexpr int kStripHeight = 25;

    explicit CAdvanceOptionCalcInput(CWnd* parent = nullptr);
    static void RegisterTemplate();

    BOOL OnInitDialog() override;
    // Enter (the hidden default button): an empty value keeps the strip open.
    void OnOK() override;

    // Given before DoModal.
    std::string m_strInstrument, m_strSymbol, m_strExpiry, m_strStrike, m_strOptionType;
    RECT m_Rect{};
    int m_nKind = -1;  // advcalc::ValueKind
    std::string m_strValue;
    // The symbol's price decimals, the premium's limit after the point.
    int m_nPriceDecimals = 4;

protected:
    afx_msg void OnValueFocus();
    afx_msg void OnTake() { OnOK(); }
    DECLARE_MESSAGE_MAP()

private:
    CGEdit m_Value;
};
