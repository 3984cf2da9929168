// What the worker threads, their thread windows and the pooled posting need
// of the session object: its thread table, window registry, object table,
// connection windows, broadcast settings and per-thread database contexts.
// The session implements it and installs itself; tests install a fake.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/ContractSelection.h"
#include "common/SessionRecords.h"
#include "platform/base/WinTypes.h"

class CWnd;
class CWinThread;
class CInteractiveLinkInfo;

// The selected connection profile's broadcast values and each market's
// broadcast line.
struct BROADCAST_SETTINGS {
    std::string primaryProtocol;      // PrimaryMarketProtocol: "UDP", "X25" ...
    std::string secondaryProtocol;    // SecondaryMarketProtocol
    std::string primaryCallDataUdp;   // PrimaryMarketCallDataUDP
    std::string secondaryCallDataUdp; // SecondaryMarketCallDataUDP
    char lineLetter[2] = {'P', 'P'};  // per market: 'P' primary, 'S' secondary line
    int marketId[2] = {4, 6};         // the market id configured for key 0 and key 1
};

// The texts of a market's selected connection profile that the paths and
// the market index read.
struct MARKET_PROFILE {
    std::string logDrive;                  // LogDrive: data and database folders
    std::string reportDrive;               // ReportDrive: reports and the self-trade-prevention log
    std::string primaryMarketAddressX25;   // PrimaryMarketAddressX25
    std::string secondaryMarketAddressX25; // SecondaryMarketAddressX25
};

class CSessionLink {
public:
    virtual ~CSessionLink() = default;

    // Thread table: slot 0 the main UI thread, 1 to 6 the workers.
    virtual void SetThread(int slot, CWinThread* thread) = 0;
    virtual CWinThread* GetThread(int slot) const = 0;
    // The system thread id of a slot, recorded by the thread itself once it runs.
    virtual void SetThreadId(int slot, DWORD threadId) = 0;
    virtual int GetThreadIndex(DWORD threadId) const = 0;  // -1 when none
    virtual CWnd* GetMainFrame() const = 0;

    // Window registry.
    virtual int RegisterWindow(int kind, CWnd* window, DWORD threadId, int shown) = 0;
    virtual bool SetRegistryEntry(int kind, int index, CWnd* window, DWORD threadId) = 0;
    virtual CWnd* ReleaseRegistryEntry(int kind, int index) = 0;
    virtual CWnd* GetRegisteredWindow(int kind, int index) const = 0;
    virtual HWND GetRegisteredWindowHandle(int kind, int index) const = 0;

    // Object table of single-instance modeless windows.
    virtual OBJECT_TABLE_ENTRY GetObjectEntry(int slot) const = 0;
    virtual void SetObjectEntry(int slot, const OBJECT_TABLE_ENTRY& entry) = 0;
    virtual OBJECT_TABLE_ENTRY ClearObjectEntry(int slot) = 0;

    // Connection windows and the print thread handler.
    virtual void SetConnectionWindow(int entry, CWnd* window, DWORD threadId) = 0;
    virtual CWnd* GetConnectionWindow(int entry) const = 0;
    virtual HWND GetConnectionWindowHandle(int entry) const = 0;
    // The interactive connection behind a window handle, or null when the
    // window is not one.
    virtual CInteractiveLinkInfo* GetInteractiveLinkInfo(HWND window) const = 0;
    virtual void SetPrintHandler(CWnd* handler) = 0;

    virtual BROADCAST_SETTINGS GetBroadcastSettings() const = 0;
    virtual void SetBroadcastMarketId(int market, int id) = 0;
    virtual int GetBroadcastMarketId(int market) const = 0;  // g_BroadcastMarketIds

    // Per-thread database flags and the calling thread's open and close.
    virtual int GetCommonDbFlag(int thread) const = 0;
    virtual void SetCommonDbFlag(int thread, int value) = 0;
    virtual int GetUserDbFlag(int thread, int market) const = 0;
    virtual void SetUserDbFlag(int thread, int market, int value) = 0;
    virtual int OpenCommonDB(int market) = 0;
    virtual int OpenIndividualDB(int market) = 0;
    virtual int CloseCommonDB() = 0;
    virtual int CloseIndividualDB(int market) = 0;

    // ---- What the utility object reads and writes of the session ----------
    // Markets: the per-market session records, the current market and the
    // market that last completed logon.
    virtual int GetLoggedOnMarketCount() const = 0;
    virtual int IsMarketLoggedOn(int market) const = 0;
    virtual void ClearMarketLoggedOn(int market) = 0;
    virtual int GetMarketUserId(int market) const = 0;  // 0 when unknown
    virtual int GetMarketMessageFlag(int market) const = 0;
    virtual void ResetMarketSession(int market) = 0;
    virtual int GetCurrentMarket() const = 0;
    virtual void SetCurrentMarket(int market) = 0;
    virtual int GetLastLogonMarket() const = 0;
    virtual void SetLastLogonMarket(int market) = 0;
    virtual void SetCurrentUserId(int userId) = 0;
    virtual int GetDefaultMarket() const = 0;
    // The selected connection profile of a market ("" for an unknown market).
    virtual MARKET_PROFILE GetMarketProfile(int market) const = 0;
    virtual int CloseIndividualDatabases(int market) = 0;
    virtual void RefreshInstrumentList() = 0;

    // Flags and options.
    virtual int GetConnectionLossFlag() const = 0;
    virtual void SetSettingsSavedFlag(int value) = 0;
    virtual void SetLoggedOffFlag(int value) = 0;
    virtual void SetWindows6Flag(int value) = 0;
    virtual int GetOptionChainFlag() const = 0;
    // DisablePrimary, MarketWatchPriceFont, ... DefaultFromMW: 0 when unset.
    virtual int GetUserOption(const std::string& name) const = 0;
    virtual void GetScreenFactors(float& x, float& y) const = 0;
    virtual HFONT GetFont(int entry) const = 0;  // null when the table has none
    virtual int GetBarHeight() const = 0;

    // Settings (the session's registry object) and user rights.
    virtual int SetUserValue(const std::string& name, const std::string& text, int market) = 0;
    virtual int StoreScreenSize(int market) = 0;
    virtual int StoreUserSettings(int market, int action) = 0;
    virtual int CheckUserRights(int kind) const = 0;  // 0 without an application object

    // The instrument-name map and the asset map.
    virtual bool GetInstrumentNumber(const std::string& name, int16_t& number) const = 0;
    virtual void SetAssetEntry(int32_t assetToken, const std::string& dateText, double amount) = 0;

    // The window registry's counts and entries, the z-order list of MDI
    // frames (most recent first) and the market watch's last selection.
    virtual int GetWindowCount(int kind) const = 0;
    virtual void SetWindowCount(int kind, int count) = 0;
    virtual bool GetRegistryEntry(int kind, int index, TASK_INFO& entry) const = 0;
    virtual void ClearRegistryEntry(int kind, int index) = 0;  // window and free flag
    virtual std::vector<CWnd*> GetZOrderFrames() const = 0;
    virtual void ClearZOrderList() = 0;
    virtual CONTRACT_SELECTION GetMarketWatchSelection() const = 0;
    virtual CWnd* CreateOptionChain() = 0;  // the window factory's; null when it has none
    virtual void LoadMainFrameAccelerators(UINT id) = 0;

    // ---- What the MDI frames and views need of the session ----------------
    // (the window toolkit reads them through its services). A session without
    // frames, as in the runtime's tests, keeps these answers.
    // Takes the window's registry entry out, moving the later ones down.
    virtual bool UnregisterWindow(int /*kind*/, CWnd* /*window*/) { return false; }
    virtual int GetRegistryCapacity(int /*kind*/) const { return 0; }
    // The registered entries of a kind (non-empty entries in index order).
    virtual std::vector<TASK_INFO> GetRegisteredEntries(int /*kind*/) const { return {}; }
    virtual bool SetRegistryFreeFlag(int /*kind*/, int /*index*/, int /*flag*/) { return false; }
    // The focus history of the frames and the focus of the working window.
    virtual void FocusMainWindow() {}
    virtual void AddToFocusHistory(HWND /*frame*/) {}
    virtual const std::vector<HWND>& GetFocusHistory() const;
    virtual void RestoreFocusAfterHide(HWND /*frame*/) {}
    virtual int SetSharedFocusFlag(int /*value*/) { return 0; }
    // The z-order levels of the frames, highest first.
    virtual void UpdateZOrder(CWnd* /*frame*/, uint8_t /*level*/) {}
    virtual void RemoveFromZOrder(CWnd* /*frame*/) {}
    virtual const std::vector<WNDZORDER>& GetZOrderList() const;
    // The factors a theme's saved rectangles are scaled by, and the default
    // window rectangle of the present screen.
    virtual void GetThemeFactors(float& x, float& y) const {
        x = 1.0f;
        y = 1.0f;
    }
    virtual RECT GetDefaultWindowRect() const { return RECT{0, 0, 0, 0}; }
};

// The installed session (null when none).
CSessionLink* GetSessionLink();
void SetSessionLink(CSessionLink* link);

// What pooled posting reads of an interactive connection window: its market
// and whether its transport is the TCP link (which has a send allowance).
class CInteractiveLinkInfo {
public:
    virtual ~CInteractiveLinkInfo() = default;
    virtual int GetMarketIndex() const = 0;  // 0 CM, 1 CD
    virtual int IsTcpLink() const = 0;       // 1 TCP, 0 X.25
};
