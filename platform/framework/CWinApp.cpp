// The application object on the main thread.
#include "platform/framework/CWinApp.h"

#include "platform/framework/CWnd.h"
#include "platform/window/MessageBox.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

namespace {
CWinApp* g_app = nullptr;
}  // namespace

CWinApp::CWinApp(LPCSTR appName) {
    g_app = this;
    m_bAutoDelete = FALSE;
    m_appName = appName ? appName : "";
    m_pszAppName = m_appName.c_str();
    BindToCurrentThread();
    platform::MessageBoxService::Instance().SetDefaultCaption(m_appName);
}

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitApplication() { return TRUE; }
BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::Run() { return CWinThread::Run(); }
int CWinApp::ExitInstance() { return CWinThread::ExitInstance(); }

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() {
    if (CWinThread* t = AfxGetThread()) return t->GetMainWnd();
    return g_app ? static_cast<CWnd*>(g_app->m_pMainWnd) : nullptr;
}

LPCSTR AfxGetAppName() { return g_app ? g_app->m_pszAppName : ""; }

int AfxWinMain() {
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    if (!app->InitApplication() || !app->InitInstance()) {
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
