/*
 * Shows a contract's texts in the strip's controls and hands the typed value and its kind back
 * through the same public members the caller filled. The template is registered on construction,
 * so it exists before the dialog is opened. OnInitDialog copies the members into the controls,
 * OnValueFocus fits the digit limits to the chosen kind, and OnOK writes the result back and ends
 * with IDOK.
 */
#include "options/CAdvanceOptionCalcInput.h"

#include <mutex>

#include "options/AdvCalcPricing.h"
#include "options/TextIds.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/StdCtrls.h"
#include "platform/sys/StringTable.h"

BEGIN_MESSAGE_MAP(CAdvanceOptionCalcInput, CDialog)
    ON_EN_SETFOCUS(kValue, OnValueFocus)
    ON_BN_CLICKED(kTake, OnTake)
END_MESSAGE_MAP()

namespace {
// Digits allowed before and after the point. A volatility such as 123.4567 takes 8 characters,
// which fits the 11-character limit; a price takes its decimals from m_nPriceDecimals instead.
constexpr int kVolatilityIntegers = 3, kVolatilityDecimals = 4, kPriceIntegers = 3;
}

CAdvanceOptionCalcInput::CAdvanceOptionCalcInput(CWnd* parent)
    : CDialog(IDD, parent), m_Value(CGEdit::kPrice, FALSE, -1) {
    RegisterTemplate();
}

void CAdvanceOptionCalcInput::RegisterTemplate() {
    static std::once_flag once;
    // The constructor runs for every strip, but the template must be registered only once per
    // process.
    std::call_once(once, [] {
        using platform::StringText;
        platform::fw::DialogTemplate t;
        t.id = IDD;
        t.style = WS_POPUP | WS_BORDER | DS_SETFONT;
        t.cx = 400;
        t.cy = 16;
        const DWORD label = WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE;
        t.items = {
            {kInstrument, "Static", StringText(kTextAdvCalcInstrument), label, 0, 3, 3, 40, 10},
            {kSymbol, "Static", StringText(kTextAdvCalcSymbol), label, 0, 45, 3, 45, 10},
            {kExpiry, "Static", StringText(kTextAdvCalcExpiryDate), label, 0, 92, 3, 48, 10},
            {kStrike, "Static", StringText(kTextAdvCalcStrikePrice), label, 0, 142, 3, 45, 10},
            {kOptionType, "Static", StringText(kTextAdvCalcOpt), label, 0, 189, 3, 20, 10},
            {kKind, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 212, 2, 70, 40},
            {kValue, "Edit", "", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 286, 2, 60, 12},
            {kTake, "Button", "OK", BS_DEFPUSHBUTTON, 0, 350, 2, 10, 10},  // hidden: Enter's target
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

BOOL CAdvanceOptionCalcInput::OnInitDialog() {
    CDialog::OnInitDialog();
    m_Value.SubclassDlgItem(kValue, this);
    m_Value.SetLimitText(kValueLimit);
    // One missing text leaves all five labels with their template captions and the value empty, so
    // a partly described contract is never shown.
    const bool complete = !m_strInstrument.empty() && !m_strSymbol.empty() && !m_strExpiry.empty() &&
                          !m_strStrike.empty() && !m_strOptionType.empty();
    if (complete) {
        SetDlgItemText(kInstrument, m_strInstrument.c_str());
        SetDlgItemText(kSymbol, m_strSymbol.c_str());
        SetDlgItemText(kExpiry, m_strExpiry.c_str());
        SetDlgItemText(kStrike, m_strStrike.c_str());
        SetDlgItemText(kOptionType, m_strOptionType.c_str());
        SetDlgItemText(kValue, m_strValue.c_str());
    }
    // The kind doubles as the list index, here and when it is read back, so the strings must be
    // added in the order of the kind values. An m_nKind of -1 leaves the combo without a
    // selection.
    for (int kind : {advcalc::kKindPremium, advcalc::kKindVolatility})
        SendDlgItemMessage(kKind, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(advcalc::KindText(kind)));
    SendDlgItemMessage(kKind, CB_SETCURSEL, static_cast<WPARAM>(m_nKind), 0);
    // The strip is a popup, so m_Rect holds screen coordinates. A rectangle without width keeps
    // the template's place and size.
    if (m_Rect.right > m_Rect.left)
        ::MoveWindow(m_hWnd, m_Rect.left, m_Rect.top, m_Rect.right - m_Rect.left, m_Rect.bottom - m_Rect.top, TRUE);
    ::SetFocus(::GetDlgItem(m_hWnd, kValue));
    // FALSE keeps the focus set above; TRUE would let the dialog manager move it to the first tab
    // stop, the kind combo.
    return FALSE;
}

void CAdvanceOptionCalcInput::OnValueFocus() {
    // Read at each focus, so a kind changed in the combo takes effect when the user returns to the
    // value. With no selection the volatility limits apply.
    const int kind = static_cast<int>(SendDlgItemMessage(kKind, CB_GETCURSEL, 0, 0));
    if (kind == advcalc::kKindPremium)
        m_Value.SetPrecision(kPriceIntegers, m_nPriceDecimals);
    else
        m_Value.SetPrecision(kVolatilityIntegers, kVolatilityDecimals);
}

void CAdvanceOptionCalcInput::OnOK() {
    // Room for the 11 characters the edit accepts and the terminating null, with one byte spare.
    char text[kValueLimit + 2] = {};
    ::GetDlgItemText(m_hWnd, kValue, text, sizeof text);
    if (!text[0]) {
        ::SetFocus(::GetDlgItem(m_hWnd, kValue));
        return;
    }
    m_strValue = text;
    m_nKind = static_cast<int>(SendDlgItemMessage(kKind, CB_GETCURSEL, 0, 0));
    // No selection gives CB_ERR, which is stored as kKindNone; the strip still closes with IDOK,
    // so the caller must expect a value without a kind.
    if (m_nKind != advcalc::kKindPremium && m_nKind != advcalc::kKindVolatility) m_nKind = advcalc::kKindNone;
    EndDialog(IDOK);
}
