#include "app/CSysConfiguration.h"

#include <mutex>

#include "app/CAppSession.h"
#include "app/CGeneralConfig.h"
#include "app/CUserConfig.h"
#include "app/ShellHooks.h"
#include "platform/controls/ControlDefs.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"

CSysConfiguration* GetOpenSysConfiguration() {
    CAppSession* s = GetAppSession();
    return s ? dynamic_cast<CSysConfiguration*>(s->m_pSysConfiguration) : nullptr;
}

CSysConfiguration::CSysConfiguration(LPCSTR caption, CWnd* parent, UINT firstPage)
    : CPropertySheet(caption, parent, firstPage) {
    m_pGeneral = new CGeneralConfig;
    m_pUser = new CUserConfig;
    AddPage(m_pGeneral);
    AddPage(m_pUser);
    CAppSession* s = GetAppSession();
    if (s && !s->m_LogonInProgress && s->GetLoggedOnMarketCount() > 0) {
        auto& make = shell::GetHooks().makeColourPage;
        m_pColour = make ? make() : nullptr;
        if (!m_pColour) m_pColour = new CColourPagePlaceholder;
        AddPage(m_pColour);
    }
    SetActivePage(static_cast<int>(firstPage) < GetPageCount() ? static_cast<int>(firstPage) : 0);
}

CSysConfiguration::~CSysConfiguration() {
    if (m_hWnd) DestroyWindow();
    // Out of the sheet first: the sheet's own ending still looks at its pages.
    CPropertyPage* pages[] = {m_pColour, m_pUser, m_pGeneral};
    for (CPropertyPage* page : pages) {
        if (!page) continue;
        RemovePage(page);
        delete page;
    }
}

BOOL CSysConfiguration::OnInitDialog() {
    const BOOL result = CPropertySheet::OnInitDialog();
    CAppSession* s = GetAppSession();
    if (!s) return result;
    CWnd* ok = GetDlgItem(IDOK);
    if (s->m_ConfigFromLogon) {
        if (ok) ok->EnableWindow(TRUE);
        return result;
    }
    if (ok) {
        if (s->GetLoggedOnMarketCount() > 0) ok->EnableWindow(FALSE);
        ok->SetWindowText("Ok");
    }
    for (int id : {static_cast<int>(ID_APPLY_NOW), IDOK, IDCANCEL})
        if (CWnd* button = GetDlgItem(id)) CUtility::SetWindowExStyle(m_hWnd, button->GetSafeHwnd(), WS_EX_STATICEDGE);
    return result;
}

void CSysConfiguration::AnnounceSaved() {
    if (m_Announced) return;
    m_Announced = true;
    AfxMessageBox(CGeneralConfig::kSavedText, MB_OK);
    CAppSession* s = GetAppSession();
    if (CWnd* frame = s ? s->GetMainFrame() : nullptr; frame && ::IsWindow(frame->GetSafeHwnd()))
        frame->PostMessage(WM_QUIT, 0, 0);
}

void CSysConfiguration::RequestReopen(bool firstStart) {
    if (!m_Reopen) m_ReopenFirstStart = firstStart;
    m_Reopen = true;
    ShowWindow(SW_HIDE);
    EndDialog(IDOK);
}

void CSysConfiguration::Run(CWnd* parent, int page) {
    CAppSession* s = GetAppSession();
    if (!s || s->m_pSysConfiguration) return;  // one window at a time
    if (page == 2) s->m_ConfigActivePage = 2;
    for (;;) {
        auto* sheet = new CSysConfiguration(kCaption, parent, static_cast<UINT>(s->m_ConfigActivePage));
        s->m_pSysConfiguration = sheet;
        sheet->DoModal();
        const bool reopen = sheet->IsReopenRequested();
        const bool firstStart = sheet->IsFirstStartReopen();
        s->m_pSysConfiguration = nullptr;
        delete sheet;  // its General page clears the first-start flag as it goes
        if (!reopen) break;
        if (firstStart) s->m_FirstStart = 1;
    }
}

// ---- The colour page's stand-in ------------------------------------------------

namespace {
void RegisterColourPlaceholder() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::fw::DialogTemplate t;
        t.id = CColourPagePlaceholder::IDD;
        t.caption = "Colour Configuration";
        t.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
        t.cx = 300;
        t.cy = 170;
        t.items = {{0xFFFF, WC_STATIC, "CColorConfig: the colour configuration page", WS_VISIBLE | SS_CENTER, 0, 7,
                    70, 286, 12}};
        platform::fw::RegisterDialogTemplate(t);
    });
}
}  // namespace

CColourPagePlaceholder::CColourPagePlaceholder() : CPropertyPage((RegisterColourPlaceholder(), IDD)) {}
