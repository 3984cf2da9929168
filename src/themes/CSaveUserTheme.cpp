/*
 * Makes the dialog's layout known to the framework and checks the typed name before the dialog may
 * close. The constructor registers the template, so a caller only has to construct the object. OK
 * leads to ValidateThemeName, which reads the edit box and either keeps the dialog open or passes
 * on to the base class.
 */
#include "themes/CSaveUserTheme.h"

#include <mutex>

#include "platform/controls/ControlDefs.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/window/MessageBox.h"

namespace {

constexpr const char* kRefused = "\\/:*?\"<>|";

}  // namespace

void CSaveUserTheme::RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::fw::DialogTemplate t;
        t.id = IDD;
        t.caption = "Save Theme";
        t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
        t.cx = 232;
        t.cy = 50;
        t.fontFace = "Tahoma";
        t.fontPoints = 8;
        t.items = {
            {kPrompt, "Static", "Save Theme As:", WS_VISIBLE, 0, 7, 7, 101, 8},
            {kName, "Edit", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 7, 17, 158, 12},
            {IDOK, "Button", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 180, 7, 45, 13},
            {IDCANCEL, "Button", "Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 180, 27, 45, 13},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

CSaveUserTheme::CSaveUserTheme(CWnd* parent) : CDialog(IDD, parent) { RegisterTemplate(); }

void CSaveUserTheme::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, kName, m_strThemeName);
    DDV_MaxChars(dx, m_strThemeName, kMaxName);
}

void CSaveUserTheme::ValidateThemeName() {
    // Read straight from the control, so the check sees what is typed now and not the result of an
    // earlier exchange.
    GetDlgItemText(kName, m_strThemeName);
    if (m_strThemeName.find_first_of(kRefused) != std::string::npos) {
        ::MessageBox(m_hWnd, (std::string("Theme Name cannot contain ") + kRefused).c_str(), "Theme Name",
                     MB_OK | MB_ICONERROR);
        // Returning before the base OnOK is what keeps the dialog open.
        return;
    }
    CDialog::OnOK();
}
