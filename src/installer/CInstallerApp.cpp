/*
 * Points m_pMainWnd at the stack dialog only while DoModal runs, and returns FALSE so that no
 * message loop follows.
 */
#include "installer/CInstallerApp.h"

#include "installer/CInstallerDlg.h"
#include "installer/InstallerNames.h"

CInstallerApp::CInstallerApp(std::string setupFolder)
    : CWinApp(installer::kSetupProgram), m_SetupFolder(std::move(setupFolder)) {}

BOOL CInstallerApp::InitInstance() {
    CInstallerDlg dialog(m_SetupFolder, nullptr);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
