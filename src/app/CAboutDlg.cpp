/*
 * Builds the About box from a template held in code, fills in its version text and fonts, and
 * answers its support button. The constructor sees to it that the template is registered before
 * the dialog can be opened, and OnInitDialog then works on the live controls. VersionLine and
 * SupportText are static and read the session and the registry at each call, so they need no open
 * dialog.
 */
#include "app/CAboutDlg.h"

#include <mutex>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "platform/controls/ControlDefs.h"
#include "platform/window/MessageBox.h"

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
    ON_COMMAND(1035, OnTechSupport)
END_MESSAGE_MAP()

void CAboutDlg::RegisterTemplate() {
    // One template serves the whole process, so the first dialog constructed registers it and
    // later ones skip the work, also when they come from another thread.
    static std::once_flag once;
    std::call_once(once, [] {
        platform::fw::DialogTemplate t;
        t.id = kTemplateId;
        t.caption = "About VRAN-FXD";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
        t.cx = 250;
        t.cy = 150;
        t.fontFace = "Tahoma";
        t.fontPoints = 8;
        // Controls 1103, 1104 and 1105 share one rectangle and only 1103 has WS_VISIBLE, so a
        // single version line is seen although all three get the text.
        t.items = {
            {185, "Static", "", WS_VISIBLE | SS_ICON, 0, 10, 10, 20, 20},
            {1122, "Static", "ZEMLO VRAN-FXD 2026", WS_VISIBLE | SS_CENTER, 0, 40, 10, 200, 10},
            {1103, "Static", "", WS_VISIBLE | SS_CENTER, 0, 40, 24, 200, 10},
            {1104, "Static", "", SS_CENTER, 0, 40, 24, 200, 10},
            {1105, "Static", "", SS_CENTER, 0, 40, 24, 200, 10},
            {1123, "Static", "Copyright (C) ZEMLO. All rights reserved.", WS_VISIBLE | SS_CENTER, 0, 40, 38, 200, 10},
            {1119, "Static",
             "This program is protected by copyright law. Unauthorised copying or distribution of it, or of any part "
             "of it, is prohibited.",
             WS_VISIBLE, 0, 10, 56, 230, 24},
            {0xFFFF, "Static", "This product is licensed to:", WS_VISIBLE, 0, 10, 84, 230, 10},
            {1120, "Static", "Members of the exchange, currency derivatives segment", WS_VISIBLE, 0, 20, 96, 220, 10},
            {1, "Button", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 190, 126, 50, 14},
            {1035, "Button", "Tech Support...", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 10, 126, 70, 14},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(kTemplateId, parent) { RegisterTemplate(); }

std::string CAboutDlg::VersionLine() {
    CAppSession* s = GetAppSession();
    char text[96];
    // The conditional yields a std::string that lives to the end of this statement, so c_str()
    // stays valid during the call. snprintf cuts the text at 95 characters.
    std::snprintf(text, sizeof text, "VRAN-FXD Version\t\t - %s", (s ? s->GetVersionText() : std::string("3.5.3")).c_str());
    return text;
}

std::string CAboutDlg::SupportText() {
    const std::string stored = CAppRegistry().GetAppValue("Tech Support");
    return stored.empty() ? "Please contact your member's support desk for help with VRAN-FXD." : stored;
}

void CAboutDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    for (int id : {1103, 1104, 1105}) SetDlgItemText(id, VersionLine().c_str());
}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int id : {1103, 1104, 1105}) SetDlgItemText(id, VersionLine().c_str());
    // The size is in tenths of a point: 68 asks for 6.8 points. Both fonts are members because
    // WM_SETFONT passes the handle without copying the font, and the controls go on drawing with
    // it.
    m_NoticeFont.CreatePointFont(68, "Tahoma");
    m_ProductFont.CreateFont(13, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                             CLIP_CHARACTER_PRECIS, PROOF_QUALITY, DEFAULT_PITCH, "Verdana");
    auto setFont = [this](int id, CFont& font) {
        if (HWND item = ::GetDlgItem(m_hWnd, id))
            ::SendMessage(item, WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
    };
    setFont(1119, m_NoticeFont);
    setFont(1122, m_ProductFont);
    setFont(1123, m_ProductFont);
    return TRUE;
}

void CAboutDlg::OnTechSupport() { ::MessageBox(m_hWnd, SupportText().c_str(), "Tech Support", MB_OK); }
