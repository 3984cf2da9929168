// The terminal's application object: the start-up sequence, the end of the
// run, the generic MDI creation of the window factory, the database folder
// and names, and the crash-dump handler.
#pragma once

#include <cstdint>
#include <string>

#include "common/WndCreateInfo.h"
#include "platform/controls/Menu.h"
#include "platform/framework/CWinApp.h"

class CMDIChildWnd;
class CKorvexDB;
class CRuntimeDbReader;

class CKORVEXApp : public CWinApp {
public:
    static constexpr UINT kLoggedOffAccelerators = 143;
    static constexpr UINT kPrintViewId = 0xE901;

    // guardError: what the system answered when the single-instance guard was created.
    explicit CKORVEXApp(DWORD guardError);
    ~CKORVEXApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // The application's menu commands (after the active view and the frame).
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

    // 1 when the logged-on user may open a window of the kind; 0 after the
    // refusal message.
    int CheckUserRights(int kind);
    void OpenMultiLegOrderEntry();
    void OpenLiquiditySchedule();
    void ToggleFullMessageWindow();
    // Runs the toggle when the full message window was shown before the
    // windows were rebuilt.
    void RestoreFullMessageWindow();
    void HideFullMessageWindow();
    void ShowNotAvailable(const std::string& name);

    BOOL IsAlreadyRunning() const { return m_GuardError == 183; }
    // The frame of a new MDI window made from the record (resource 129), or null.
    CMDIChildWnd* CreateMDIChild(UINT resourceId, WND_CREATE_INFO* info);
    void ShowSystemConfiguration();
    // "<LogDrive>:\VRANCDDB-QWX\" of the CD default profile, else ".\".
    static std::string GetDBDrive();
    void GetDBNames();
    // The print cycle's printer on A4, landscape or portrait.
    void SetPrinterLandscape();
    void SetPrinterPortrait();
    // Declares table 143 (the logged-off keys).
    static void RegisterAcceleratorTables();

    char m_CommonDbName[16] = {};
    int32_t m_CommonDbNumber = 0;
    char m_IndividualDbName[2][16] = {};
    int32_t m_IndividualDbNumber[2] = {0, 0};
    int32_t m_PendingOrderSide = 4;
    HACCEL m_hAccelerators = nullptr;
    int m_PrinterOrientation = 0;
    // Set when start-up ended before the message loop.
    bool m_EndedEarly = false;

private:
    DWORD m_GuardError;
    CKorvexDB* m_pDatabase = nullptr;
    CRuntimeDbReader* m_pDbReader = nullptr;
};

CKORVEXApp* GetKorvexApp();
