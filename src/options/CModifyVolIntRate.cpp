#include "options/CModifyVolIntRate.h"

#include <mutex>

#include "options/SettingsText.h"
#include "options/TextIds.h"
#include "platform/framework/StdCtrls.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"

BEGIN_MESSAGE_MAP(CModifyVolIntRate, CDialog)
    ON_EN_CHANGE(kVolatility, OnVolatilityChange)
    ON_EN_CHANGE(kForeignRate, OnForeignRateChange)
END_MESSAGE_MAP()

namespace {
// The texts are read as the dialog's edits hold them, at most 31 characters.
constexpr int kTextRead = 32;
}  // namespace

void CModifyVolIntRate::RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::fw::DialogTemplate t;
        t.id = IDD;
        t.caption = platform::StringText(kTextModifyVolCaption);
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
        t.cx = 186;
        t.cy = 88;
        const DWORD label = WS_VISIBLE | SS_LEFT;
        const DWORD edit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
        const DWORD push = WS_VISIBLE | WS_TABSTOP;
        t.items = {
            {0xFFFF, "Static", platform::StringText(kTextModifyVolAssetName), label, 0, 8, 10, 80, 8},
            {kAssetName, "Edit", "", edit | WS_DISABLED, 0, 96, 8, 80, 12},
            {0xFFFF, "Static", platform::StringText(kTextModifyVolVolatility), label, 0, 8, 28, 80, 8},
            {kVolatility, "Edit", "", edit, 0, 96, 26, 80, 12},
            {0xFFFF, "Static", platform::StringText(kTextModifyVolForeignRate), label, 0, 8, 42, 84, 18},
            {kForeignRate, "Edit", "", edit, 0, 96, 44, 80, 12},
            {IDOK, "Button", platform::StringText(kTextModifyVolSave), push | BS_DEFPUSHBUTTON, 0, 40, 66, 50, 14},
            {IDCANCEL, "Button", platform::StringText(kTextVolRatesExit), push, 0, 96, 66, 50, 14},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

CModifyVolIntRate::CModifyVolIntRate(CWnd* parent) : CDialog(IDD, parent) { RegisterTemplate(); }

void CModifyVolIntRate::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, kAssetName, m_strAssetName);
    DDX_Text(dx, kVolatility, m_strVolatility);
    DDX_Text(dx, kForeignRate, m_strForeignRate);
}

BOOL CModifyVolIntRate::OnInitDialog() {
    CDialog::OnInitDialog();
    SendDlgItemMessage(kVolatility, EM_LIMITTEXT, kVolatilityLimit);
    SendDlgItemMessage(kForeignRate, EM_LIMITTEXT, kRateLimit);
    m_strOpenedVolatility = m_strVolatility;
    m_strOpenedForeignRate = m_strForeignRate;
    return TRUE;
}

void CModifyVolIntRate::OnVolatilityChange() {
    // An empty text is left as it is.
    if (!ItemText(kVolatility).empty()) options::FilterEdit(::GetDlgItem(m_hWnd, kVolatility), options::FilterVolatilityInput);
}

void CModifyVolIntRate::OnForeignRateChange() {
    options::FilterEdit(::GetDlgItem(m_hWnd, kForeignRate), options::FilterRateInput);
}

std::string CModifyVolIntRate::ItemText(UINT id) const {
    char text[kTextRead] = {};
    ::GetDlgItemText(m_hWnd, static_cast<int>(id), text, sizeof text);
    return text;
}

void CModifyVolIntRate::Tell(int textId) { ::MessageBox(m_hWnd, platform::StringText(textId), nullptr, MB_OK); }

void CModifyVolIntRate::OnSave() {
    const std::string volatility = ItemText(kVolatility);
    const std::string rate = ItemText(kForeignRate);
    // A value is zero when it would be stored as 0: "." and "0.001" too.
    if (volatility == m_strOpenedVolatility && rate == m_strOpenedForeignRate)
        Tell(kTextModifyVolUnchanged);
    else if (rate.empty())
        Tell(kTextModifyVolEnterRate);
    else if (volatility.empty())
        Tell(kTextModifyVolEnterVolatility);
    else if (options::ScaledValue(volatility, options::kVolatilityDecimals) == 0)
        Tell(kTextModifyVolZeroVolatility);
    else if (options::ScaledValue(rate, options::kRateDecimals) == 0)
        Tell(kTextModifyVolZeroRate);
    else
        CDialog::OnOK();  // the data exchange takes both texts
}
