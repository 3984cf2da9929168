/*
 * Runs the terminal from construction to exit around one shared session object, reached through
 * GetAppSession and tested for null before use. The constructor creates the local database and its
 * reader and lends both to the session; the destructor takes them back before deleting them.
 * InitInstance depends on its order: the settings decide the database folder, and the frame has to
 * exist before the accelerator keys can be attached to it. Once running, application commands that
 * reach OnCmdMsg are handed to a short-lived CAppCommands built from the session, the command
 * environment and m_PendingOrderSide.
 */
#include "app/CKORVEXApp.h"

#include <cstring>

#include "app/CAppCommandEnv.h"
#include "app/CAppCommands.h"
#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CVRANMain.h"
#include "app/ShellMenus.h"
#include "app/ShellHooks.h"
#include "localdb/CRDMDB.h"
#include "localdb/LdbRuntimeReader.h"
#include "platform/display/Keys.h"
#include "platform/framework/Mdi.h"
#include "platform/print/Printers.h"
#include "platform/sys/CrashDump.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "common/CommandIds.h"
#include "runtime/CRegistry.h"

namespace {
CKORVEXApp* g_App = nullptr;
}

CKORVEXApp* GetKorvexApp() { return g_App; }

CKORVEXApp::CKORVEXApp(DWORD guardError) : CWinApp("VRANCD"), m_GuardError(guardError) {
    g_App = this;
    GetDBNames();
    auto* db = new CRDMDB;
    m_pDatabase = db;
    // The reader holds on to this database object, so the destructor deletes the reader first and
    // the database second.
    m_pDbReader = new CLdbRuntimeReader(*db);
    if (CAppSession* s = GetAppSession()) {
        s->GetUtility().SetDbReader(m_pDbReader);
        s->m_pDatabase = db;
    }
    m_PendingOrderSide = 4;
}

// The main frame stops the worker threads before the application object goes
// (StopThreads returns once they have ended), so the database object and its
// reader go with the application.
CKORVEXApp::~CKORVEXApp() {
    if (CAppSession* s = GetAppSession()) {
        delete s->m_pSysConfiguration;
        s->m_pSysConfiguration = nullptr;
        // The session's borrowed pointers are cleared before the objects go, so nothing reached
        // through the session is left pointing at freed memory. The database pointer is cleared
        // only while it is still this object's own.
        s->GetUtility().SetDbReader(nullptr);
        if (s->m_pDatabase == m_pDatabase) s->m_pDatabase = nullptr;
    }
    delete m_pDbReader;
    m_pDbReader = nullptr;
    delete m_pDatabase;
    m_pDatabase = nullptr;
    if (g_App == this) g_App = nullptr;
}

void CKORVEXApp::GetDBNames() {
    // At most 15 characters are copied into the 16-byte arrays, which start zeroed in the class,
    // so the last byte stays the terminator. The 11-character names used here fit whole.
    std::strncpy(m_CommonDbName, "ComVranCDDB", sizeof m_CommonDbName - 1);
    for (auto& name : m_IndividualDbName) std::strncpy(name, "IdvVranCDDB", sizeof name - 1);
    m_CommonDbNumber = 0;
    m_IndividualDbNumber[0] = m_IndividualDbNumber[1] = 0;
}

// Takes two registry steps: CDDefault under Application Settings names a profile, and that
// profile's own subkey holds LogDrive. A LogDrive of "D" gives "D:\VRANCDDB-QWX\", while "D:" has
// two characters and gives ".\". It reads the registry directly, so InitInstance can call it
// before the settings are loaded.
std::string CKORVEXApp::GetDBDrive() {
    const std::string root = CAppRegistry::kRootPath;
    CRegistry key;
    if (key.Open(HKEY_CURRENT_USER, root + "\\Application Settings", "", 0) != 1) return ".\\";
    const std::string profile = key.ReadString("CDDefault");
    key.Close();
    if (profile.empty() || key.Open(HKEY_CURRENT_USER, root + "\\Application Settings\\" + profile, "", 0) != 1)
        return ".\\";
    const std::string drive = key.ReadString("LogDrive");
    // Outside input: anything but one letter counts as no drive.
    if (drive.size() != 1 || !std::isalpha(static_cast<unsigned char>(drive[0]))) return ".\\";
    return drive + ":\\VRANCDDB-QWX\\";
}

void CKORVEXApp::RegisterAcceleratorTables() {
    const BYTE v = FVIRTKEY | FNOINVERT;
    // Several commands have two keys, such as Ctrl+C and Ctrl+Insert for 0xE122. The table must be
    // registered before InitInstance loads it by the same id.
    platform::controls::RegisterAcceleratorResource(kLoggedOffAccelerators,
                                {
                                    {static_cast<BYTE>(v | FCONTROL), 'C', 0xE122},   // copy
                                    {static_cast<BYTE>(v | FCONTROL), 'V', 0xE125},   // paste
                                    {static_cast<BYTE>(v | FCONTROL), 'X', 0xE123},   // cut
                                    {static_cast<BYTE>(v | FCONTROL), 'Z', 0xE12B},   // undo
                                    {static_cast<BYTE>(v | FCONTROL), VK_INSERT, 0xE122},
                                    {static_cast<BYTE>(v | FSHIFT), VK_INSERT, 0xE125},
                                    {static_cast<BYTE>(v | FSHIFT), VK_DELETE, 0xE123},
                                    {static_cast<BYTE>(v | FALT), VK_BACK, 0xE12B},
                                    {static_cast<BYTE>(v | FALT), 'O', ID_LOGON_CONFIRM},
                                    {static_cast<BYTE>(v | FALT), 'N', ID_LOGON_CANCEL},
                                    {static_cast<BYTE>(v | FALT), 'X', ID_LOGON_EXIT},
                                    {static_cast<BYTE>(v | FALT), 'U', ID_LOGON_UPLOAD},
                                    {static_cast<BYTE>(v | FALT), 'R', ID_LOGON_UNHANDLED},
                                    {static_cast<BYTE>(v | FALT), 'P', 57607},
                                    {static_cast<BYTE>(v | FCONTROL | FSHIFT), 'S', ID_GRAPHS_AND_CHARTING_TOOL},
                                    {static_cast<BYTE>(v | FALT), VK_F1, ID_HELP},
                                    {static_cast<BYTE>(v | FALT), VK_F7, ID_ONLINE_BACKUP},
                                    {static_cast<BYTE>(v | FCONTROL), VK_SPACE, ID_SYS_CONFIG},
                                });
}

BOOL CKORVEXApp::InitInstance() {
    CAppSession* s = GetAppSession();
    // Assumed true from the start and cleared only on the last step, so each early return leaves
    // it set without further code.
    m_EndedEarly = true;
    shell::RegisterShellResources();
    // 1. The crash handler (re-targeted below once the folder is known).
    platform::InstallCrashHandler(GetDBDrive(), "VRANCDCrash");
    // 3. One terminal at a time.
    if (IsAlreadyRunning()) {
        ::MessageBox(nullptr, "APPLICATION ALREADY RUNNING", m_pszAppName, MB_OK);
        return FALSE;
    }
    if (!s) return FALSE;
    // 4. The frame object.
    auto* frame = new CVRANMain;
    // The session gets the frame before its window is created, because the configuration dialog of
    // step 6 asks the session for its owner.
    s->SetMainFrame(frame);
    m_pMainWnd = frame;
    // 5. The posted-message limit, also given to the window layer.
    {
        CRegistry key;
        if (key.Open(HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "Windows", 1) == 1)
            key.WriteString("USERPostMessageLimit", "50000");
        // The window layer gets the limit even when the registry key could not be opened.
        platform::SetPostQueueLimit(50000);
    }
    // 6. Configured?
    {
        CAppRegistry registry;
        // With no settings to read, defaults are written, the configuration dialog is shown with
        // m_FirstStart set, and start-up ends with FALSE. The new settings therefore take effect
        // at the next start. The frame has no window yet at this point, so it is deleted here and
        // both pointers to it are cleared.
        if (!registry.ReadAppSettings()) {
            registry.WriteDefaultAppSettings();
            s->m_FirstStart = 1;
            ShowSystemConfiguration();
            delete frame;
            s->SetMainFrame(nullptr);
            m_pMainWnd = nullptr;
            return FALSE;
        }
    }
    if (auto& read = shell::GetHooks().settingsRead) read();
    // 7. The database engine on the CD log drive.
    const std::string logDrive = s->GetMarketProfile(1).logDrive;
    // A log drive of "D" gives "D:\VRANCDDB-QWX\" and an empty one gives ".\VRANCDDB-QWX\", a
    // folder below the current directory.
    const std::string folder = (logDrive.empty() ? std::string(".") : logDrive + ":") + "\\VRANCDDB-QWX\\";
    if (m_pDatabase) m_pDatabase->InitializeTFS(folder.c_str());
    platform::InstallCrashHandler(GetDBDrive(), "VRANCDCrash");
    // 8. Screen scale.
    s->ComputeScreenScale();
    // 9. The frame window.
    LPCSTR cls = AfxRegisterWndClass(0, nullptr, nullptr, nullptr);
    if (!frame->Create(cls, "VRAN-FXD", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr, nullptr)) {
        // Only the pointers are cleared here, with no delete: a frame that fails in its creation
        // deletes itself, as CreateMDIChild also relies on.
        s->SetMainFrame(nullptr);
        m_pMainWnd = nullptr;
        return FALSE;
    }
    // 10. The logged-off keys.
    RegisterAcceleratorTables();
    m_hAccelerators = LoadAccelerators(nullptr, kLoggedOffAccelerators);
    // The frame and the application now share one handle. The application owns it, and
    // ExitInstance destroys it.
    frame->m_hAccelTable = m_hAccelerators;
    // 11. The hidden print view.
    if (auto& make = shell::GetHooks().createPrintView) s->m_pPrintView = make(frame);
    // 12. Shown maximised.
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    frame->UpdateWindow();
    m_EndedEarly = false;
    return TRUE;
}

int CKORVEXApp::ExitInstance() {
    // The handle is null when start-up ended before step 10. Otherwise the frame's copy is dropped
    // first, if it is still this table, so the frame never holds a destroyed handle.
    if (m_hAccelerators) {
        if (CAppSession* s = GetAppSession())
            if (auto* frame = dynamic_cast<CFrameWnd*>(s->GetMainFrame()))
                if (frame->m_hAccelTable == m_hAccelerators) frame->m_hAccelTable = nullptr;
        DestroyAcceleratorTable(m_hAccelerators);
        m_hAccelerators = nullptr;
    }
    return CWinApp::ExitInstance();
}

BOOL CKORVEXApp::PreTranslateMessage(MSG* msg) {
    // The base class goes first and its answer is returned unchanged. The idle check sees the
    // message even when the base class has already handled it.
    const BOOL result = CWinApp::PreTranslateMessage(msg);
    CAppSession* s = GetAppSession();
    if (s && s->GetMarketSession(s->GetLastLogonMarket()).m_SystemValues70[8] != 0)
        if (auto* frame = dynamic_cast<CVRANMain*>(s->GetMainFrame())) frame->CheckIdleLock(msg);
    return result;
}

CMDIChildWnd* CKORVEXApp::CreateMDIChild(UINT resourceId, WND_CREATE_INFO* info) {
    auto& make = shell::GetHooks().makeChildFrame;
    CMDIChildWnd* frame = make ? make(info) : nullptr;
    if (!frame) {
        // The record is freed here only when no frame was made, so a makeChildFrame hook that
        // returns null must leave it alone. Once a frame exists, this method no longer frees it.
        delete info;
        return nullptr;
    }
    if (!frame->LoadFrame(resourceId, WS_OVERLAPPEDWINDOW | CFrameWnd::FWS_ADDTOTITLE, nullptr, nullptr)) {
        return nullptr;  // a frame that failed in its creation has deleted itself
    }
    frame->SetWindowText("");
    frame->ActivateFrame();
    return frame;
}

void CKORVEXApp::ShowSystemConfiguration() {
    CAppSession* s = GetAppSession();
    if (auto& show = shell::GetHooks().showSystemConfiguration) show(s ? s->GetMainFrame() : nullptr, 0);
}

// ---- Menu commands ---------------------------------------------------------------

BOOL CKORVEXApp::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    CAppSession* s = GetAppSession();
    // Codes other than CN_COMMAND fall through to the base class even for the application's own
    // ids, as does everything when there is no session.
    if (s && CAppCommands::IsApplicationCommand(id)) {
        // States and check marks are the frame's (CommandStates).
        if (code == CN_COMMAND) {
            if (handlerInfo) return TRUE;  // only asked whether there is a handler
            CAppCommands(*s, GetAppCommandEnv(), m_PendingOrderSide).Execute(id);
            return TRUE;
        }
    }
    return CWinApp::OnCmdMsg(id, code, extra, handlerInfo);
}

int CKORVEXApp::CheckUserRights(int kind) {
    CAppSession* s = GetAppSession();
    // Without a session the answer is 0, the same as a refusal, but no message is shown.
    return s ? CAppCommands(*s, GetAppCommandEnv(), m_PendingOrderSide).CheckUserRights(kind) : 0;
}

void CKORVEXApp::OpenMultiLegOrderEntry() {
    if (CAppSession* s = GetAppSession()) CAppCommands(*s, GetAppCommandEnv(), m_PendingOrderSide).OpenMultiLegOrderEntry();
}

void CKORVEXApp::OpenLiquiditySchedule() {
    if (CAppSession* s = GetAppSession()) CAppCommands(*s, GetAppCommandEnv(), m_PendingOrderSide).OpenLiquiditySchedule();
}

void CKORVEXApp::ToggleFullMessageWindow() {
    if (CAppSession* s = GetAppSession()) CAppCommands(*s, GetAppCommandEnv(), m_PendingOrderSide).ToggleFullMessageWindow();
}

void CKORVEXApp::RestoreFullMessageWindow() {
    CAppSession* s = GetAppSession();
    if (s && s->m_FullMessageShown) {
        // The flag is cleared before the toggle, so the toggle starts from the state of a window
        // not shown. When the flag is already 0, nothing happens.
        s->m_FullMessageShown = 0;
        ToggleFullMessageWindow();
    }
}

void CKORVEXApp::HideFullMessageWindow() {
    CAppSession* s = GetAppSession();
    if (!s) return;
    if (GetAppCommandEnv().IsShown(kKindFullMessageWindow)) GetAppCommandEnv().HideFirst(kKindFullMessageWindow);
    // Cleared even if no such window was showing, so a later RestoreFullMessageWindow does not
    // bring it back.
    s->m_FullMessageShown = 0;
}

void CKORVEXApp::ShowNotAvailable(const std::string& name) {
    if (CAppSession* s = GetAppSession()) CAppCommands(*s, GetAppCommandEnv(), m_PendingOrderSide).ShowNotAvailable(name);
}

namespace {
void SetApplicationPrinterOrientation(short orientation) {
    platform::print::ApplicationPrinter printer = platform::print::GetApplicationPrinter();
    // dmFields tells the printer which members of the mode count. The two bits are added to those
    // already set, so the printer's other settings are kept when the changed copy is stored back.
    printer.mode.dmFields |= DM_ORIENTATION | DM_PAPERSIZE;
    printer.mode.dmOrientation = orientation;
    printer.mode.dmPaperSize = DMPAPER_A4;
    platform::print::SetApplicationPrinter(printer);
}
}  // namespace

void CKORVEXApp::SetPrinterLandscape() {
    m_PrinterOrientation = DMORIENT_LANDSCAPE;
    SetApplicationPrinterOrientation(DMORIENT_LANDSCAPE);
}

void CKORVEXApp::SetPrinterPortrait() {
    m_PrinterOrientation = DMORIENT_PORTRAIT;
    SetApplicationPrinterOrientation(DMORIENT_PORTRAIT);
}
