/*
 * Builds, shows and answers the two kill switch confirmation dialogs. A constructor registers the
 * template for its level, OnInitDialog fills the warning from the current session, and OnOK hands
 * the level to the helper, which sends the cancellation. The level is 1 for the user's own orders
 * and 0 for the whole trading member's. It picks the template, the text, the button that starts
 * with the focus and the filter that is sent.
 */
#include "ordertrade/CKillSwitch.h"

#include <string>

#include "common/CMarketSession.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "ordertrade/TextIds.h"
#include "platform/framework/Framework.h"
#include "platform/gfx/CDC.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"

namespace {

using platform::StringText;

// Both dialogs share this layout in dialog units and differ only in widths, positions and the
// default button. The group box ends at 1 + 58 = 59 and the buttons at 38 + 15 = 53, so both fit
// the fixed height of 64.
platform::fw::DialogTemplate KillSwitchTemplate(UINT id, const char* caption, int cx, int yesX, int noX, int textY,
                                                int textCx, int textCy, int groupCx, bool yesDefault) {
    platform::fw::DialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    t.cx = cx;
    t.cy = 64;
    t.fontFace = "Tahoma";
    t.fontPoints = 10;
    t.items = {
        {IDOK, "Button", "&Yes", WS_VISIBLE | WS_TABSTOP | (yesDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 0, yesX, 38,
         40, 15},
        {IDCANCEL, "Button", "&No", WS_VISIBLE | WS_TABSTOP | (yesDefault ? BS_PUSHBUTTON : BS_DEFPUSHBUTTON), 0, noX,
         38, 40, 15},
        {CKillSwitch::kTextId, "Static", "", WS_VISIBLE | SS_CENTER, 0, 12, textY, textCx, textCy},
        {0xFFFF, "Button", "", WS_VISIBLE | BS_GROUPBOX, 0, 5, 1, groupCx, 58},
    };
    return t;
}

}  // namespace

CKillSwitch::CKillSwitch(CWnd* parent, COTHostHelperFOImpl* helper) : CKillSwitch(IDD, parent, helper, 1) {}

// A null helper falls back to the shared one, so m_Helper can be used unchecked later.
CKillSwitch::CKillSwitch(UINT templateId, CWnd* parent, COTHostHelperFOImpl* helper, int userLevel)
    : CDialog(templateId, parent), m_Helper(helper != nullptr ? helper : GetOTHostHelperFO()), m_UserLevel(userLevel) {
    if (userLevel) RegisterTemplate(); else CKillSwitchMemLevel::RegisterTemplate();
}

void CKillSwitch::RegisterTemplate() {
    platform::fw::RegisterDialogTemplate(KillSwitchTemplate(IDD, StringText(kTextKillSwitch), 223, 65, 116, 11, 198, 18, 213, true));
}

BOOL CKillSwitch::OnInitDialog() {
    CDialog::OnInitDialog();
    COTHostLink* link = m_Helper->GetLink();
    const CMarketSession* s = link != nullptr ? link->CdSession() : nullptr;
    std::string text;
    if (m_UserLevel) {
        text = std::string(StringText(kTextUserOrders)) + " " + std::to_string(s != nullptr ? s->m_UserId : 0) +
               " " + StringText(kTextShallCancel);
    } else {
        // The member id is read up to its array size, because a full field need not end in NUL.
        const std::string broker = s != nullptr ? std::string(s->m_MemberId, strnlen(s->m_MemberId, sizeof s->m_MemberId)) : "";
        text = std::string(StringText(kTextMemberOrders)) + " " + broker + " " + StringText(kTextShallCancel);
    }
    SetDlgItemText(kTextId, text.c_str());
    // Enter confirms at user level but declines at member level, in step with the template's
    // default button.
    GotoDlgCtrl(GetDlgItem(m_UserLevel ? IDOK : IDCANCEL));
    return FALSE;  // the focus is set
}

// The dialog ends with IDOK even when the send failed, so DoModal's result does not tell whether
// the request went.
void CKillSwitch::OnOK() {
    // A request that could not go is said before the dialog closes.
    if (!m_Helper->SendKillSwitch(m_UserLevel)) ::MessageBox(m_hWnd, StringText(kTextCommsFailed), StringText(kTextKillSwitch), MB_OK | MB_ICONSTOP);
    EndDialog(IDOK);
}

CKillSwitchMemLevel::CKillSwitchMemLevel(CWnd* parent, COTHostHelperFOImpl* helper)
    : CKillSwitch(IDD, parent, helper, 0) {}

void CKillSwitchMemLevel::RegisterTemplate() {
    platform::fw::RegisterDialogTemplate(
        KillSwitchTemplate(IDD, StringText(kTextMemberKillSwitch), 302, 105, 156, 10, 278, 22, 292, false));
}

// OnCtlColor is reached only through this map; messages without an entry go on to the base class.
BEGIN_MESSAGE_MAP(CKillSwitchMemLevel, CKillSwitch)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

HBRUSH CKillSwitchMemLevel::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    HBRUSH brush = CKillSwitch::OnCtlColor(dc, wnd, ctlColor);
    // The group box also asks for its colour as a static control, so the id decides: the warning
    // is red, the rest black.
    if (ctlColor == CTLCOLOR_STATIC && wnd != nullptr)
        dc->SetTextColor(wnd->GetDlgCtrlID() == static_cast<int>(kTextId) ? RGB(255, 0, 0) : RGB(0, 0, 0));
    return brush;
}

// True means the command was one of these two, not that the user confirmed or that a request went
// out.
bool RunKillSwitchCommand(UINT command, CWnd* parent) {
    if (command == ID_KILL_SWITCH) {
        CKillSwitch dialog(parent);
        dialog.DoModal();
        return true;
    }
    if (command == ID_TRADING_MEMBER_KILL_SWITCH) {
        CKillSwitchMemLevel dialog(parent);
        dialog.DoModal();
        return true;
    }
    return false;
}
