/*
 * Shows and changes the market price protection percent of one market. m_nMarket selects both the
 * session the percent is read from and the file it is saved to, so it is set before ShowPercent or
 * OnSave uses it. A new percent passes the check, then goes to the file and last into the session.
 */
#include "limits/CMppSave.h"

#include <cstdio>
#include <mutex>

#include "app/CAppSession.h"
#include "common/CMarketSession.h"
#include "limits/MppFile.h"
#include "platform/controls/ControlDefs.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/window/Window.h"
#include "platform/window/WindowConstants.h"
#include "runtime/CUtility.h"

namespace {

constexpr int kMarketCM = 0, kMarketCD = 1;
// Two digits, the point and two decimals make five characters, as in "12.50".
constexpr int kPercentCharacters = 5, kPercentDigits = 2, kPercentDecimals = 2;

void RegisterTemplate() {
    static std::once_flag once;
    // Each new page calls this, but the template is registered once per process.
    std::call_once(once, [] {
        using P = CMppSave;
        platform::fw::DialogTemplate t;
        t.id = P::IDD;
        t.caption = "MPP";
        t.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
        t.cx = 250;
        t.cy = 196;
        t.fontFace = "Tahoma";
        // The two market buttons lack WS_VISIBLE, so they are created hidden and the market comes
        // from OnInitDialog. The items with id 0xFFFF are labels and the frame, which the code
        // never looks up.
        t.items = {
            {P::kSelectCM, "Button", "CM", WS_TABSTOP | BS_AUTORADIOBUTTON, 0, 150, 6, 30, 10},
            {P::kSelectCD, "Button", "CD", WS_TABSTOP | BS_AUTORADIOBUTTON, 0, 190, 6, 30, 10},
            {0xFFFF, "Button", "Market Price Protection", WS_VISIBLE | BS_GROUPBOX, 0, 4, 24, 242, 40},
            {0xFFFF, "Static", "MPP", WS_VISIBLE, 0, 14, 42, 20, 9},
            {P::kPercent, "Edit", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_RIGHT, 0, 38, 40, 40, 12},
            {0xFFFF, "Static", "%", WS_VISIBLE, 0, 82, 42, 10, 9},
            {P::kSave, "Button", "&Set", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 190, 39, 50, 14},
            {P::kStatus, "Static", "", WS_VISIBLE | SS_LEFT, 0, 8, 72, 238, 10},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

CMarketSession& Session(int market) {
    // Not const, unlike a plain lookup, because OnSave writes the percent through the reference.
    // Without an application session reads and writes go to this shared default.
    static CMarketSession none;
    CAppSession* s = GetAppSession();
    return s ? s->GetMarketSession(market) : none;
}

}  // namespace

// The comma operator registers the template before the base constructor receives its id.
CMppSave::CMppSave() : CPropertyPage((RegisterTemplate(), IDD)) {}

std::string CMppSave::Text(UINT id) const {
    HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr;
    if (!h) return {};
    // Text beyond 255 characters is cut off; the zeroed buffer yields an empty string if nothing
    // is read.
    char text[256] = {};
    ::GetWindowText(h, text, sizeof text);
    return text;
}

BOOL CMppSave::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    ::SendDlgItemMessage(m_hWnd, kPercent, EM_LIMITTEXT, kPercentCharacters, 0);
    CAppSession* s = GetAppSession();
    // With no session the derivatives market is assumed.
    const bool cd = s ? s->GetCurrentMarket() == kMarketCD : true;
    ::SendDlgItemMessage(m_hWnd, cd ? kSelectCD : kSelectCM, BM_SETCHECK, BST_CHECKED, 0);
    // Setting the check mark sends no click, so the handler is called here to fill in the percent.
    if (cd) OnSelectCD();
    else OnSelectCM();
    return TRUE;
}

void CMppSave::ShowPercent() {
    const double percent = Session(m_nMarket).m_MarketPriceProtection;
    // The buffer starts empty and is filled only when there is something to show: 0 gives "0.00"
    // for the capital market but an empty field for derivatives, and 12.5 gives "12.50" for
    // either.
    char text[32] = {};
    // The derivatives market shows no percent while none is set.
    if (m_nMarket == kMarketCM || percent != 0) std::snprintf(text, sizeof text, "%.2f", percent);
    ::SetDlgItemText(m_hWnd, kPercent, text);
    ::EnableWindow(::GetDlgItem(m_hWnd, kPercent), TRUE);
}

void CMppSave::OnSelectCM() {
    m_nMarket = kMarketCM;
    ShowPercent();
}

void CMppSave::OnSelectCD() {
    m_nMarket = kMarketCD;
    ShowPercent();
}

void CMppSave::OnPercentChanged() {
    // Setting the text in the filter sends EN_CHANGE again; the nested call ends here.
    if (m_bFiltering) return;
    m_bFiltering = true;  // the correction changes the text again
    CUtility::FilterNumericInput(::GetDlgItem(m_hWnd, kPercent), kPercentDigits, kPercentDecimals);
    m_bFiltering = false;
}

void CMppSave::OnSave() {
    // A reference, so the assignment at the end changes the session itself.
    CMarketSession& session = Session(m_nMarket);
    double value = 0;
    const char* refusal = nullptr;
    // The entry is checked against the percent now in force, and `value` is used only after
    // kAccepted, the one result that leaves `refusal` null.
    switch (mpp::CheckPercent(Text(kPercent), session.m_MarketPriceProtection, value)) {
        case mpp::kNotEntered: refusal = mpp::kTextNotEntered; break;
        case mpp::kAboveLimit: refusal = mpp::kTextAboveLimit; break;
        case mpp::kNotChanged: refusal = mpp::kTextNotChanged; break;
        case mpp::kAccepted: break;
    }
    // A refused entry stays in the field, with the focus on it, and neither the file nor the
    // session changes.
    if (refusal) {
        ::SetDlgItemText(m_hWnd, kStatus, refusal);
        ::SetFocus(::GetDlgItem(m_hWnd, kPercent));
        return;
    }
    // The file first: a percent that could not be kept is not taken either.
    if (!mpp::WriteMppFile(mpp::MppFilePath(m_nMarket, session.m_UserId), value)) {
        ::SetDlgItemText(m_hWnd, kStatus, CUtility::GetUploadStatusText(kUploadTextWriteFailed).c_str());
        return;
    }
    // From here on the new percent is what ShowPercent displays and what the next entry is
    // compared with.
    session.m_MarketPriceProtection = value;
    ::SetDlgItemText(m_hWnd, kStatus, mpp::kTextSaved);
}

BOOL CMppSave::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == kPercent && code == EN_CHANGE) return OnPercentChanged(), TRUE;
    // BN_CLICKED is itself 0, so both tests accept the same notifications.
    if (code == BN_CLICKED || code == 0) {
        switch (id) {
            case kSave: return OnSave(), TRUE;
            case kSelectCM: return OnSelectCM(), TRUE;
            case kSelectCD: return OnSelectCD(), TRUE;
            default: break;
        }
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}
