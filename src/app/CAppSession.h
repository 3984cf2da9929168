// The one session object of a terminal run: the shared state that windows and
// threads coordinate through (thread table, window registry, object table,
// connection windows, receiver tables, per-thread database flags, screen
// metrics) and the utility object. Every subsystem reaches it directly.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/CConfig.h"
#include "app/CKXVersion.h"
#include "app/CObjectTable.h"
#include "app/CWindowRegistry.h"
#include "app/LogonDefaults.h"
#include "app/OrderDefaultHolder.h"
#include "app/RouteEntry.h"
#include "app/ShellTextTables.h"
#include "common/CMarketSession.h"
#include "common/SessionRecords.h"
#include "platform/base/WinTypes.h"
#include "runtime/CUtility.h"
#include "runtime/SessionLink.h"

class CComboBox;
class CFont;

class CAppSession : public CSessionLink {
public:
    CAppSession();
    ~CAppSession() override;
    CAppSession(const CAppSession&) = delete;
    CAppSession& operator=(const CAppSession&) = delete;

    CUtility& GetUtility() { return m_Utility; }

    // ---- Small operations -------------------------------------------------
    static std::string GetMarketSuffix(int market);  // "CD" for 1, else ""
    static int GetMarketId(const std::string& name);  // 1 for "CD", else -1
    static std::string GetBookTypeName(int index);     // texts 61537-61541
    static int GetBookTypeIndex(const std::string& name);
    // Scale factors and default rectangle for a screen of width x height.
    void ComputeScreenScale(int width, int height);
    void ComputeScreenScale();  // for the current screen
    int m_UsableScreenHeight = 0;
    int GetSharedFocusFlag() const { return m_SharedFocusFlag; }
    int SetSharedFocusFlag(int value) override;

    // ---- Receiver tables and window-kind bitmaps --------------------------
    static int GetRoutingWord(int kind);
    static uint32_t GetRoutingBit(int kind);
    void BuildRoutingTables();
    void BuildRestrictedKinds(int restrictionClass);
    // The row of a code in one table (binary search), or null.
    const ROUTE_ENTRY* FindRoute(int table, int16_t code) const;
    // Every kind that receives a message of the code, table by table and bit
    // by bit in ascending order, as the connection windows route it.
    std::vector<int> GetReceiverKinds(int16_t code) const;
    bool IsKindRestricted(int restrictionClass, int kind) const;
    const ROUTE_ENTRY* GetRouteTable(int table) const { return m_RouteTables[table]; }
    int GetRouteCount(int table) const { return m_RouteCounts[table]; }
    const uint32_t* GetRestrictedKinds(int restrictionClass) const { return m_RestrictedKinds[restrictionClass]; }

    const int32_t* GetRouteCounts() const { return m_RouteCounts; }

    // ---- Market sessions and connection state -------------------------------
    // One record per market (0 CM, 1 CD), for the whole run.
    CMarketSession& GetMarketSession(int market) { return m_MarketSessions[market == 1 ? 1 : 0]; }
    const CMarketSession& GetMarketSession(int market) const { return m_MarketSessions[market == 1 ? 1 : 0]; }
    // The records whose logged-on flag is set.
    int GetLoggedOnMarketCount() const override;
    // The markets whose broadcast was not up when their logon ended: 1 CM,
    // 2 CD, 3 both. Written by the broadcast window's thread, read and
    // cleared by the logon view.
    void RecordBroadcastUnavailable(int market);
    int GetBroadcastUnavailableMask() const { return m_BroadcastUnavailable.load(); }
    void ClearBroadcastUnavailableMask() { m_BroadcastUnavailable.store(0); }
    // Raised while a lost interactive link is handled: settings are then not
    // asked about again.
    std::atomic<int32_t> m_ConnectionLost{0};
    // Set by the message formatter for every order update 2012; tested and
    // cleared by the utility object's order-display routines.
    std::atomic<int32_t> m_Msg2012Flag{0};
    // Set by the message formatter at an outage start once the user setting
    // "SwitchOver Flag" is written: the host has moved to its recovery site.
    std::atomic<int32_t> m_SwitchOverFlag{0};
    // Raised by the main frame from taking the logon state until its logon
    // progress is done; broadcasts are dropped meanwhile.
    std::atomic<int32_t> m_LoadingFlag{0};
    // Raised by the logon when the index store holds a record it made itself
    // (token -1); the index store view lowers it a minute after the first
    // index broadcast that finds it raised. Written on both threads.
    std::atomic<int> m_IndexInfoInconsistent{0};

    // ---- Window registry, z-order and focus history -----------------------
    CWnd* TakeFreeWindow(int kind, int limit) { return g_WindowList.TakeFreeWindow(kind, limit); }
    // Level 1-254 keeps the frame in the list, highest level first; 0 is
    // ignored. Used on the main UI thread only.
    void UpdateZOrder(CWnd* frame, uint8_t level) override;
    void RemoveFromZOrder(CWnd* frame) override;
    const std::vector<WNDZORDER>& GetZOrderList() const override { return m_ZOrderList; }
    void ClearZOrderList() override { m_ZOrderList.clear(); }
    // Posts to a registered window when the entry holds a live window; else 0.
    BOOL PostToRegisteredWindow(int kind, int index, UINT message, WPARAM wParam, LPARAM lParam);
    CWnd* GetMarketWatch() const;  // entry 0 of kind 7, or null
    bool IsMarketWatchUsable() const;
    int EnableMarketWatch(int flag);
    // Sends the option chain its re-placement request while it is shown.
    LRESULT NotifyOptionChain();
    // The main frame's list of window objects: add at the head or the tail,
    // or remove; 0 for a window that is not a live window.
    int TrackWindow(CWnd* window, int toFront, int remove);
    const std::list<CWnd*>& GetTrackedWindows() const { return m_TrackedWindows; }
    // Empties the list without looking at its windows (some may be gone).
    void ClearTrackedWindows() { m_TrackedWindows.clear(); }
    // Focus history of the frames (main UI thread only): a frame that is shown
    // or focused is appended while recording is on.
    void AddToFocusHistory(HWND frame) override;
    const std::vector<HWND>& GetFocusHistory() const override { return m_FocusHistory; }
    void ClearFocusHistory() { m_FocusHistory.clear(); }
    // Takes the newest entry (the head) off the history.
    void DropFocusHistoryHead() {
        if (!m_FocusHistory.empty()) m_FocusHistory.pop_back();
    }
    // Gives the focus to the frame shown before `hwnd`, which is being hidden
    // or closed, and drops `hwnd` from the history.
    void RestoreFocusAfterHide(HWND hwnd) override;
    // Takes the frame out of the focus order and focuses the next visible
    // window by the same rules; the frame is neither hidden nor closed.
    void FocusNextWindow(CWnd* frame);
    // The working window: the option chain while it is the working window and
    // usable, else the first market watch; else the main frame.
    void FocusMainWindow() override;
    // A live framework window object.
    static bool IsValidWindow(const CWnd* window);
    static bool IsWindowShown(const CWnd* window);

    // ---- CSessionLink -------------------------------------------------------
    void SetThread(int slot, CWinThread* thread) override;
    CWinThread* GetThread(int slot) const override;
    void SetThreadId(int slot, DWORD threadId) override;
    int GetThreadIndex(DWORD threadId) const override;
    CWnd* GetMainFrame() const override { return m_pMainFrame.load(); }
    int RegisterWindow(int kind, CWnd* window, DWORD threadId, int shown) override;
    bool SetRegistryEntry(int kind, int index, CWnd* window, DWORD threadId) override;
    CWnd* ReleaseRegistryEntry(int kind, int index) override;
    CWnd* GetRegisteredWindow(int kind, int index) const override;
    HWND GetRegisteredWindowHandle(int kind, int index) const override;
    OBJECT_TABLE_ENTRY GetObjectEntry(int slot) const override { return g_ModelessTable.Get(slot); }
    void SetObjectEntry(int slot, const OBJECT_TABLE_ENTRY& entry) override { g_ModelessTable.Set(slot, entry); }
    OBJECT_TABLE_ENTRY ClearObjectEntry(int slot) override { return g_ModelessTable.Clear(slot); }
    void SetConnectionWindow(int entry, CWnd* window, DWORD threadId) override;
    CWnd* GetConnectionWindow(int entry) const override { return g_ConnectionWindows.GetWindow(entry); }
    HWND GetConnectionWindowHandle(int entry) const override;
    CInteractiveLinkInfo* GetInteractiveLinkInfo(HWND window) const override;
    void SetPrintHandler(CWnd* handler) override { m_pPrintHandler.store(handler); }
    BROADCAST_SETTINGS GetBroadcastSettings() const override;
    void SetBroadcastMarketId(int market, int id) override;
    int GetCommonDbFlag(int thread) const override;
    void SetCommonDbFlag(int thread, int value) override;
    int GetUserDbFlag(int thread, int market) const override;
    void SetUserDbFlag(int thread, int market, int value) override;
    int OpenCommonDB(int market) override;
    int OpenIndividualDB(int market) override;
    int CloseCommonDB() override;
    int CloseIndividualDB(int market) override;
    // The calling thread's contexts beside the flagged ones: a user's database
    // only when that user's folder exists (no message otherwise); the
    // uploader's open without the housekeeping; the uploader's own context,
    // recorded in the upload flag.
    int OpenUserDBIfPresent(int market, int userId);
    int OpenIndividualDBForUpload(int market);
    int OpenUploadUserDB(int market);
    int CloseUploadUserDB(int market);
    int GetUploadDbFlag() const { return m_UploadDbOpen.load(); }
    // Every thread's contexts, from the main thread: each UI thread's window
    // is sent 1263-1266 in turn. An open stops at the first thread that
    // fails, with its number in the box; a close reports each failed thread
    // and goes on.
    int OpenCommonDatabases(int market);
    int OpenIndividualDatabases(int market);
    int CloseCommonDatabases();
    // (CloseIndividualDatabases is with the utility's calls above.)
    // The last result of making the user's folder (1 there, 2 made, 0 failed).
    std::atomic<int32_t> m_CreateUserDbResult{0};
    std::atomic<int32_t> m_DbRefreshDone{0};  // the common database was restored from its backup once this run

    int GetBroadcastMarketId(int market) const override { return GetBroadcastMarketIdOf(market); }

    // What the utility object reads and writes of the session.
    int IsMarketLoggedOn(int market) const override;
    void ClearMarketLoggedOn(int market) override;
    int GetMarketUserId(int market) const override;
    int GetMarketMessageFlag(int market) const override;
    void ResetMarketSession(int market) override;
    // The exchange-defined portfolios (1776) of the logon that came while no
    // security list page was open, in order, for the page to take when it
    // opens; a sign-off forgets them. Main thread only.
    void KeepExchangePortfolios(const uint8_t* message, size_t length);
    std::vector<std::vector<uint8_t>> TakeExchangePortfolios();
    int GetCurrentMarket() const override { return m_CurrentMarket.load(); }
    void SetCurrentMarket(int market) override { m_CurrentMarket.store(static_cast<int16_t>(market)); }
    int GetLastLogonMarket() const override { return m_LastLogonMarket.load(); }
    void SetLastLogonMarket(int market) override { m_LastLogonMarket.store(market); }
    void SetCurrentUserId(int userId) override { m_CurrentUserId.store(userId); }
    int GetCurrentUserId() const { return m_CurrentUserId.load(); }
    int GetDefaultMarket() const override { return m_DefaultMarket.load(); }
    void SetDefaultMarket(int market) { m_DefaultMarket.store(market); }
    MARKET_PROFILE GetMarketProfile(int market) const override;
    int CloseIndividualDatabases(int market) override;
    void RefreshInstrumentList() override;
    int GetConnectionLossFlag() const override { return m_ConnectionLossFlag.load(); }
    void SetConnectionLossFlag(int value) { m_ConnectionLossFlag.store(value); }
    void SetSettingsSavedFlag(int value) override { m_SettingsSavedFlag.store(value); }
    int GetSettingsSavedFlag() const { return m_SettingsSavedFlag.load(); }
    void SetLoggedOffFlag(int value) override { m_LoggedOffFlag.store(value); }
    int GetLoggedOffFlag() const { return m_LoggedOffFlag.load(); }
    void SetWindows6Flag(int value) override { m_Windows6Flag.store(value); }
    int GetWindows6Flag() const { return m_Windows6Flag.load(); }
    int GetOptionChainFlag() const override { return m_OptionChainFlag; }
    int GetUserOption(const std::string& name) const override;
    void GetScreenFactors(float& x, float& y) const override;
    HFONT GetFont(int entry) const override;
    int GetBarHeight() const override;
    int SetUserValue(const std::string& name, const std::string& text, int market) override;
    int StoreScreenSize(int market) override;
    int StoreUserSettings(int market, int action) override;
    int CheckUserRights(int kind) const override;
    bool GetInstrumentNumber(const std::string& name, int16_t& number) const override;
    void SetInstrumentNumber(const std::string& name, int16_t number);
    void SetAssetEntry(int32_t assetToken, const std::string& dateText, double amount) override;
    bool GetAssetEntry(int32_t assetToken, std::string& dateText, double& amount) const;
    // The price/yield table (price text -> yield text): filled by the logon
    // view at the first accepted logon of a run, emptied by the master-file
    // upload, read by the order windows of every thread.
    bool IsPriceYieldTableEmpty() const;
    void SetPriceYieldTable(std::unordered_map<std::string, std::string> table);
    void ClearPriceYieldTable() { SetPriceYieldTable({}); }
    bool GetPriceYield(const std::string& price, std::string& yield) const;
    int GetWindowCount(int kind) const override { return g_WindowList.Count(kind); }
    void SetWindowCount(int kind, int count) override { g_WindowList.SetCount(kind, count); }
    bool GetRegistryEntry(int kind, int index, TASK_INFO& entry) const override {
        return g_WindowList.GetEntry(kind, index, entry);
    }
    void ClearRegistryEntry(int kind, int index) override { g_WindowList.ClearEntry(kind, index); }
    bool UnregisterWindow(int kind, CWnd* window) override { return g_WindowList.Unregister(kind, window); }
    int GetRegistryCapacity(int kind) const override { return CWindowRegistry::Capacity(kind); }
    std::vector<TASK_INFO> GetRegisteredEntries(int kind) const override { return g_WindowList.Entries(kind); }
    bool SetRegistryFreeFlag(int kind, int index, int flag) override {
        return g_WindowList.SetFreeFlag(kind, index, flag);
    }
    void GetThemeFactors(float& x, float& y) const override {
        x = m_ThemeScaleX;
        y = m_ThemeScaleY;
    }
    RECT GetDefaultWindowRect() const override { return m_DefaultWindowRect; }
    std::vector<CWnd*> GetZOrderFrames() const override;
    CONTRACT_SELECTION GetMarketWatchSelection() const override;
    void SetMarketWatchSelection(const CONTRACT_SELECTION& selection);
    CWnd* CreateOptionChain() override;
    void LoadMainFrameAccelerators(UINT id) override;

    void SetMainFrame(CWnd* frame) { m_pMainFrame.store(frame); }
    void SetBroadcastSettings(const BROADCAST_SETTINGS& settings);
    int GetBroadcastMarketIdOf(int market) const;
    CWnd* GetPrintHandler() const { return m_pPrintHandler.load(); }

    // ---- Shared tables (read and changed directly by the windows that use them)
    // g_WindowList with its counts (g_WindowCount is g_WindowList.Count(kind)).
    CWindowRegistry g_WindowList;
    CObjectTable g_ModelessTable;
    CConnectionTable g_ConnectionWindows;

    // ---- Settings read at start-up -------------------------------------------
    CConfig& GetConfig(int market) { return m_Config[market == 1 ? 1 : 0]; }
    const CConfig& GetConfig(int market) const { return m_Config[market == 1 ? 1 : 0]; }
    // "3.5.3" for the program version (record 0), "1.0.9" for the second.
    std::string GetVersionText(int record = 0) const {
        return (record == 1 ? m_SecondVersion : m_ProgramVersion).GetVersionText();
    }
    CConfig m_Config[2];
    CKXVersion m_ProgramVersion{"03", "53", "00"};
    CKXVersion m_SecondVersion{"01", "09", "00"};
    std::string m_ProfileName;       // the default market's connection profile
    char m_StreamRoles[2] = {0, 0};  // 'P' and 'S' once the settings are read
    int m_FirstStart = 0;            // 1 when start-up found no settings
    // Display settings of the user whose view values were read last.
    std::string m_FontName = "Verdana";
    int m_FontSize = 15;
    int m_StandardView = 1;
    int m_PreviousView = 1;
    int m_ResetView = 0;
    std::string m_ColorSchemeName;
    std::string m_ThemeName;
    uint32_t m_ThemeChecksum = 0;  // the stored checksum of the theme in force
    int m_RememberedScreenWidth = 0;  // compared on a display change
    int m_MenuShown = 0;
    HMENU m_hMainMenu = nullptr;  // menu 143, loaded once by the frame
    int m_ToolbarWasVisible = 0;
    int m_MessageDownloadInProgress = 0;
    int m_LogonInProgress = 0;
    int m_LogonViewOpened = 0;
    int m_SignOffShowing = 0;
    // The six Tools switches (ShellSwitch order), restored with the user's
    // settings. Set on the main thread, read on others (the market watch
    // decoder reads the greeks switches for every option it prices).
    std::atomic<int32_t> m_Switches[6] = {0, 0, 0, 0, 0, 0};
    int m_MarketMovementOpen = 0;  // while the market movement dialog runs
    CWnd* m_pLiqSchWindow = nullptr;  // the open liquidity schedule window
    CWnd* m_pActiveSecSheet = nullptr;  // the open active security list
    int m_FullMessageShown = 0;    // remembered for RestoreFullMessageWindow
    // Logon completion (the main frame's): broadcast windows that reported their
    // start, the first logon in progress, the user's trading defaults per market.
    int m_BroadcastStarted[6] = {0, 0, 0, 0, 0, 0};
    int m_LoggingOn = 0;
    int32_t m_UniqueSeqNo = 0;
    int m_MarketWatchPriceFont = 1;
    int m_AssetWindowPriceFont = 1;  // the asset windows' enlarged prices, kept for the log-off save
    int m_DefaultWindowsOpened = 0;  // set once a logon's default windows are open
    LOGON_DEFAULTS m_LogonDefaults[2];
    class CKorvexDB* m_pDatabase = nullptr;  // the one local database object
    CWnd* m_pPrintView = nullptr;
    CWnd* m_pSysConfiguration = nullptr;
    // The page System Configuration opens at (0 General, 1 User, 2 colours),
    // and the flag the logon view sets when it opens the sheet for a market
    // with no configuration.
    int m_ConfigActivePage = 0;
    int m_ConfigFromLogon = 0;
    CWnd* m_pToolTip = nullptr;
    // Whether the host-version rule of the window styles holds (set at the
    // first logon).
    int m_OsChangeFlag = 0;
    int m_FullMessageRows = 0;  // rows of the full message window, kept by the arrangement

    // ---- Shared fonts, expiry colours, text tables and lookup lists ----------
    static constexpr int kFontSlots = 20;
    static constexpr int kExpiryTriplets = 13;
    // The font objects of the table (slot 15 the user font; 18 and 19 hold no
    // font); called by the constructor and the destructor.
    void CreateFonts();
    void DeleteFonts();
    // Slot 15 anew: the session's font size and face, weight 500, decorative.
    void CreateUserFont();
    CFont* GetFontObject(int slot) const;
    void SetDefaultExpiryColours();
    // Every distinct date gets the triplet of its rank (0, 1, 2 ... 12 and on).
    void BuildExpiryColourMap(const std::vector<int32_t>& expiryDates);
    // The colour of a contract by its expiry, instrument name and option type.
    COLORREF GetContractColour(int32_t expiryDate, const std::string& instrumentName,
                               const std::string& optionType) const;
    // Triplet t (12 for any t outside 0-12).
    const COLORREF* GetExpiryTriplet(int t) const {
        return m_ExpiryColours[t < 0 || t >= kExpiryTriplets ? kExpiryTriplets - 1 : t];
    }
    // Recreates the symbol, expiry and short-descriptor lists from the
    // databases; 1 when the symbol lists were filled. Main thread only, and
    // only while its common database is open.
    int RebuildLookupLists();
    void FillShortDescriptorList();
    int IsSymbolKnown(const std::string& symbol) const;
    // Mode 1: the default account is checked against the client master; mode
    // 0: the account equal to `text` is the one to drop. An invalid account
    // becomes "ACCOUNT" and the record is stored again.
    void ResetDefaultAccount(int mode, const std::string& text, int market);
    // What the local database hands the session while it reads the contracts
    // and changes short descriptors.
    void SetExpiryDates(const std::vector<int32_t>& sortedExpiries);
    void FillExpiryLists(const std::vector<int32_t>& sortedExpiries);
    void AddShortDescriptorName(const std::string& name);
    void RemoveShortDescriptorName(const std::string& name);
    // The hidden lists (control id 222, children of the main frame); null
    // while not created.
    CComboBox* GetSymbolList(bool tokensFrom1001) const { return tokensFrom1001 ? m_pSymbolListB : m_pSymbolListA; }
    CComboBox* GetExpiryList(bool afterToday) const { return afterToday ? m_pExpiryListD : m_pExpiryListC; }
    CComboBox* GetShortDescriptorList() const { return m_pShortDescList; }
    CComboBox* GetInstrumentList() const { return m_pInstrumentList; }
    // The contract expiry dates as OLE dates, ascending (the calendars read them).
    const std::vector<double>& GetExpiryDates() const { return g_ExpiryDates; }
    // Where the order-entry default record of each market is kept: the
    // order/trade initiator installs its holder; until then the session's own.
    COrderDefaultHolder& GetOrderDefaultHolder();
    void SetOrderDefaultHolder(COrderDefaultHolder* holder) { m_pOrderDefaults = holder; }

    // The text tables: string-table ids of the short combo-box texts.
    static const std::vector<UINT>& GetTextTable(ShellTextTable table);

    // ---- Shell services of the main frame ---------------------------------------
    int IsCDAdminLoggedOn() const;
    // The frame's client area less the visible tickers and the docked toolbar
    // and the message window; 0 without a frame or with an empty client area.
    int GetFreeClientRect(RECT& out) const;
    // Brings back the hidden logon view for a logon to the other market.
    void ShowLogonForOtherMarket();

    // ---- Scalars -------------------------------------------------------------
    float m_ScreenScaleX = 1.0f;
    float m_ScreenScaleY = 1.0f;
    float m_ThemeScaleX = 1.0f;
    float m_ThemeScaleY = 1.0f;
    RECT m_DefaultWindowRect{};
    int m_OptionChainFlag = 0;
    int m_FocusHistoryRecording = 0;
    int m_MarketKeys[2] = {4, 6};

private:
    void DeleteOwnedWindows();
    static bool ValidThread(int thread) { return thread >= 0 && thread < kThreadSlots; }
    static bool ValidMarket(int market) { return market == 0 || market == 1; }

    CUtility m_Utility;
    std::array<std::atomic<CWinThread*>, kThreadSlots> g_ThreadArray{};
    std::array<std::atomic<DWORD>, kThreadSlots> m_ThreadIds{};
    std::atomic<CWnd*> m_pMainFrame{nullptr};
    std::atomic<CWnd*> m_pPrintHandler{nullptr};

    // Per-thread database flags: each is written by its own thread only.
    std::array<std::atomic<int32_t>, kThreadSlots> m_CommonDbOpen{};
    std::array<std::atomic<int32_t>, kThreadSlots * 2> m_UserDbOpen{};  // thread * 2 + market
    std::atomic<int32_t> m_UploadDbOpen{0};
    int OpenUserContext(int thread, int market, int userId);

    mutable std::mutex m_BroadcastLock;  // settings: read by thread 1, written by the shell
    BROADCAST_SETTINGS m_BroadcastSettings;
    // Written by the shell at logon, read for every datagram the feed takes.
    std::array<std::atomic<int32_t>, 2> g_BroadcastMarketIds{};

    ROUTE_ENTRY m_RouteTables[kRouteTableCount][kRouteTableRows]{};
    int32_t m_RouteCounts[kRouteTableCount]{};
    uint32_t m_RestrictedKinds[kRestrictionClasses][3]{};

    CMarketSession m_MarketSessions[2];
    std::atomic<int32_t> m_BroadcastUnavailable{0};
    std::atomic<int16_t> m_CurrentMarket{0};
    std::atomic<int> m_LastLogonMarket{0};
    std::atomic<int> m_CurrentUserId{0};
    std::atomic<int> m_DefaultMarket{1};
    std::atomic<int> m_ConnectionLossFlag{0};
    std::atomic<int> m_SettingsSavedFlag{0};
    std::atomic<int> m_LoggedOffFlag{0};
    std::atomic<int> m_Windows6Flag{0};
    // The instrument-name map, the asset map and the market watch's last
    // selection: written by the logon and database paths and by the market
    // watch, read by windows of every thread.
    mutable std::mutex m_SharedMapsLock;
    std::map<std::string, int16_t> m_InstrumentNumbers;
    std::map<int32_t, std::pair<std::string, double>> m_AssetMap;
    std::unordered_map<std::string, std::string> m_PriceYieldTable;
    CONTRACT_SELECTION m_MarketWatchSelection{};

    CComboBox* MakeLookupList(CComboBox*& list, DWORD style);
    static void DestroyLookupList(CComboBox*& list);
    void DestroyLookupLists();

    CFont* m_Fonts[kFontSlots] = {};
    COLORREF m_ExpiryColours[kExpiryTriplets][3] = {};
    std::map<int32_t, int> m_ExpiryColourMap;  // expiry date -> triplet
    std::vector<double> g_ExpiryDates;
    CComboBox* m_pSymbolListA = nullptr;
    CComboBox* m_pSymbolListB = nullptr;
    CComboBox* m_pExpiryListC = nullptr;
    CComboBox* m_pExpiryListD = nullptr;
    CComboBox* m_pShortDescList = nullptr;
    CComboBox* m_pInstrumentList = nullptr;
    COrderDefaultHolder* m_pOrderDefaults = nullptr;
    COrderDefaultHolder* m_pOwnOrderDefaults = nullptr;
    std::map<UINT, struct HACCEL__*> m_AcceleratorTables;  // the main frame's, by resource id
    std::vector<WNDZORDER> m_ZOrderList;
    std::list<CWnd*> m_TrackedWindows;
    std::vector<HWND> m_FocusHistory;
    int m_SharedFocusFlag = 1;
    std::vector<std::vector<uint8_t>> m_KeptPortfolios;
};

// The session of this run (null before it is constructed or after it is gone).
CAppSession* GetAppSession();
