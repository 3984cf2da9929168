// The System Configuration window: a modal sheet with the General and User
// pages and, while a market is logged on and no logon is in progress, the
// colour page. Settings are saved only while no market is logged on, and
// saving ends the application.
#pragma once

#include <cstdint>

#include "platform/framework/PropertySheet.h"

class CGeneralConfig;
class CUserConfig;

// The window and instance whose colours the colour page edits (0 at start).
inline int32_t g_ColourTargetKind = 0;
inline int32_t g_ColourTargetInstance = 0;

class CSysConfiguration : public CPropertySheet {
public:
    static constexpr const char* kCaption = "System Configuration";

    CSysConfiguration(LPCSTR caption, CWnd* parent, UINT firstPage);
    ~CSysConfiguration() override;

    // Shows the window modally as the session's configuration window, at the
    // page the session remembers (page 2 first makes that the colour page).
    // After "Invalid Data" a new window opens once this one has returned.
    static void Run(CWnd* parent, int page);

    BOOL OnInitDialog() override;
    CGeneralConfig* GetGeneralPage() const { return m_pGeneral; }
    CUserConfig* GetUserPage() const { return m_pUser; }
    // The saved message and the quit, once for the whole OK.
    void AnnounceSaved();
    // "Invalid Data": ends this run with OK, hidden; Run opens a new window,
    // in first-start mode when asked.
    void RequestReopen(bool firstStart);
    bool IsReopenRequested() const { return m_Reopen; }
    bool IsFirstStartReopen() const { return m_ReopenFirstStart; }

private:
    CGeneralConfig* m_pGeneral = nullptr;
    CUserConfig* m_pUser = nullptr;
    CPropertyPage* m_pColour = nullptr;
    bool m_Announced = false;
    bool m_Reopen = false;
    bool m_ReopenFirstStart = false;
};

// The colour page until the colour subsystem registers its own: it names the
// page it stands for.
class CColourPagePlaceholder : public CPropertyPage {
public:
    static constexpr UINT IDD = 9250;
    CColourPagePlaceholder();
};

// The sheet open now (the session's configuration window), or null.
CSysConfiguration* GetOpenSysConfiguration();
