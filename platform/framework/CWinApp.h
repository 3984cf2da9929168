// The application object: the framework's thread object of the main thread.
#pragma once

#include <string>

#include "platform/framework/CWinThread.h"

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    // Construct it on the main thread; there is one per process.
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int Run() override;
    int ExitInstance() override;

    std::string m_appName;
    LPCSTR m_pszAppName = nullptr;  // the message boxes' caption

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;
};

CWinApp* AfxGetApp();
// The calling thread's main window (the application's when the thread has none).
CWnd* AfxGetMainWnd();
LPCSTR AfxGetAppName();
// Runs the application object: InitApplication, InitInstance, then Run (or
// ExitInstance when initialisation fails); returns the exit code.
int AfxWinMain();
