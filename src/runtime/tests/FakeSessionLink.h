// A session stand-in for the runtime's tests: plain tables behind one lock,
// with window handles given directly where the runtime asks for them.
#pragma once

#include <array>
#include <atomic>
#include <map>
#include <string>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/framework/CWnd.h"
#include "platform/window/Window.h"
#include "runtime/SessionLink.h"

class FakeSessionLink : public CSessionLink {
public:
    FakeSessionLink() { SetSessionLink(this); }
    ~FakeSessionLink() override {
        if (GetSessionLink() == this) SetSessionLink(nullptr);
    }

    void SetThread(int slot, CWinThread* thread) override {
        std::lock_guard<std::mutex> l(lock);
        if (thread) startOrder.push_back(slot);
        threads[static_cast<size_t>(slot)] = thread;
        if (!thread) threadIds[static_cast<size_t>(slot)] = 0;
    }
    CWinThread* GetThread(int slot) const override {
        std::lock_guard<std::mutex> l(lock);
        return threads[static_cast<size_t>(slot)];
    }
    void SetThreadId(int slot, DWORD id) override {
        std::lock_guard<std::mutex> l(lock);
        threadIds[static_cast<size_t>(slot)] = id;
    }
    int GetThreadIndex(DWORD id) const override {
        std::lock_guard<std::mutex> l(lock);
        for (int i = 0; i < kThreadSlots; ++i)
            if (threads[static_cast<size_t>(i)] && threadIds[static_cast<size_t>(i)] == id) return i;
        return -1;
    }
    CWnd* GetMainFrame() const override { return mainFrame; }

    int RegisterWindow(int kind, CWnd* window, DWORD threadId, int shown) override {
        std::lock_guard<std::mutex> l(lock);
        auto& list = registry[kind];
        list.push_back({window, threadId, shown});
        return static_cast<int>(list.size()) - 1;
    }
    bool SetRegistryEntry(int kind, int index, CWnd* window, DWORD threadId) override {
        std::lock_guard<std::mutex> l(lock);
        auto& list = registry[kind];
        if (static_cast<int>(list.size()) <= index) list.resize(static_cast<size_t>(index) + 1);
        list[static_cast<size_t>(index)] = {window, threadId, 1};
        return true;
    }
    CWnd* ReleaseRegistryEntry(int kind, int index) override {
        std::lock_guard<std::mutex> l(lock);
        auto& list = registry[kind];
        if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
        CWnd* w = list[static_cast<size_t>(index)].window;
        list[static_cast<size_t>(index)].window = nullptr;
        if (w) ++released[kind];
        return w;
    }
    CWnd* GetRegisteredWindow(int kind, int index) const override {
        std::lock_guard<std::mutex> l(lock);
        auto it = registry.find(kind);
        if (it == registry.end() || index < 0 || index >= static_cast<int>(it->second.size())) return nullptr;
        return it->second[static_cast<size_t>(index)].window;
    }
    HWND GetRegisteredWindowHandle(int kind, int index) const override {
        std::lock_guard<std::mutex> l(lock);
        auto it = registeredHandles.find({kind, index});
        if (it != registeredHandles.end()) return it->second;
        auto r = registry.find(kind);
        if (r == registry.end() || index < 0 || index >= static_cast<int>(r->second.size())) return nullptr;
        CWnd* w = r->second[static_cast<size_t>(index)].window;
        return w ? w->GetSafeHwnd() : nullptr;
    }

    OBJECT_TABLE_ENTRY GetObjectEntry(int slot) const override {
        std::lock_guard<std::mutex> l(lock);
        return objects[static_cast<size_t>(slot)];
    }
    void SetObjectEntry(int slot, const OBJECT_TABLE_ENTRY& e) override {
        std::lock_guard<std::mutex> l(lock);
        objects[static_cast<size_t>(slot)] = e;
    }
    OBJECT_TABLE_ENTRY ClearObjectEntry(int slot) override {
        std::lock_guard<std::mutex> l(lock);
        OBJECT_TABLE_ENTRY old = objects[static_cast<size_t>(slot)];
        objects[static_cast<size_t>(slot)].object = nullptr;
        objects[static_cast<size_t>(slot)].window = nullptr;
        return old;
    }

    void SetConnectionWindow(int entry, CWnd* window, DWORD) override {
        std::lock_guard<std::mutex> l(lock);
        connections[static_cast<size_t>(entry)] = window;
    }
    CWnd* GetConnectionWindow(int entry) const override {
        std::lock_guard<std::mutex> l(lock);
        return connections[static_cast<size_t>(entry)];
    }
    HWND GetConnectionWindowHandle(int entry) const override {
        std::lock_guard<std::mutex> l(lock);
        if (connectionHandles[static_cast<size_t>(entry)]) return connectionHandles[static_cast<size_t>(entry)];
        CWnd* w = connections[static_cast<size_t>(entry)];
        return w ? w->GetSafeHwnd() : nullptr;
    }
    CInteractiveLinkInfo* GetInteractiveLinkInfo(HWND window) const override {
        std::lock_guard<std::mutex> l(lock);
        auto it = links.find(window);
        return it == links.end() ? nullptr : it->second;
    }
    void SetPrintHandler(CWnd* handler) override {
        std::lock_guard<std::mutex> l(lock);
        printHandler = handler;
    }

    BROADCAST_SETTINGS GetBroadcastSettings() const override {
        std::lock_guard<std::mutex> l(lock);
        return broadcast;
    }
    void SetBroadcastMarketId(int market, int id) override {
        std::lock_guard<std::mutex> l(lock);
        broadcastIds[static_cast<size_t>(market)] = id;
    }

    int GetCommonDbFlag(int thread) const override { return commonFlags[static_cast<size_t>(thread)]; }
    void SetCommonDbFlag(int thread, int v) override { commonFlags[static_cast<size_t>(thread)] = v; }
    int GetUserDbFlag(int thread, int market) const override {
        return userFlags[static_cast<size_t>(thread * 2 + market)];
    }
    void SetUserDbFlag(int thread, int market, int v) override { userFlags[static_cast<size_t>(thread * 2 + market)] = v; }
    int OpenCommonDB(int market) override {
        std::lock_guard<std::mutex> l(lock);
        openCalls.push_back({GetThreadIndexLocked(), market});
        return openResult;
    }
    int OpenIndividualDB(int market) override {
        std::lock_guard<std::mutex> l(lock);
        openUserCalls.push_back({GetThreadIndexLocked(), market});
        return openResult;
    }
    int CloseCommonDB() override {
        std::lock_guard<std::mutex> l(lock);
        ++closeCalls;
        return 1;
    }
    int CloseIndividualDB(int) override {
        std::lock_guard<std::mutex> l(lock);
        ++closeUserCalls;
        return 1;
    }

    int GetBroadcastMarketId(int market) const override {
        std::lock_guard<std::mutex> l(lock);
        return broadcastIds[static_cast<size_t>(market & 1)];
    }

    // Markets and the utility's session values: plain fields.
    int GetLoggedOnMarketCount() const override { return loggedOn[0] + loggedOn[1]; }
    int IsMarketLoggedOn(int m) const override { return ValidMarket(m) ? loggedOn[static_cast<size_t>(m)] : 0; }
    void ClearMarketLoggedOn(int m) override {
        if (ValidMarket(m)) loggedOn[static_cast<size_t>(m)] = 0;
    }
    int GetMarketUserId(int m) const override { return ValidMarket(m) ? userIds[static_cast<size_t>(m)] : 0; }
    int GetMarketMessageFlag(int m) const override { return ValidMarket(m) ? messageFlags[static_cast<size_t>(m)] : 0; }
    void ResetMarketSession(int m) override { resets.push_back(m); }
    int GetCurrentMarket() const override { return currentMarket; }
    void SetCurrentMarket(int m) override { currentMarket = m; }
    int GetLastLogonMarket() const override { return lastLogonMarket; }
    void SetLastLogonMarket(int m) override { lastLogonMarket = m; }
    void SetCurrentUserId(int id) override { currentUserId = id; }
    int GetDefaultMarket() const override { return defaultMarket; }
    MARKET_PROFILE GetMarketProfile(int m) const override {
        return ValidMarket(m) ? profiles[static_cast<size_t>(m)] : MARKET_PROFILE{};
    }
    int CloseIndividualDatabases(int m) override {
        closedUserDatabases.push_back(m);
        return 1;
    }
    void RefreshInstrumentList() override { ++instrumentRefreshes; }
    int GetConnectionLossFlag() const override { return connectionLoss; }
    void SetSettingsSavedFlag(int v) override { settingsSaved = v; }
    void SetLoggedOffFlag(int v) override { loggedOff = v; }
    void SetWindows6Flag(int v) override { windows6 = v; }
    int GetOptionChainFlag() const override { return optionChainFlag; }
    int GetUserOption(const std::string& name) const override {
        auto it = userOptions.find(name);
        return it == userOptions.end() ? 0 : it->second;
    }
    void GetScreenFactors(float& x, float& y) const override {
        x = screenX;
        y = screenY;
    }
    HFONT GetFont(int) const override { return nullptr; }
    int GetBarHeight() const override { return barHeight; }
    int SetUserValue(const std::string& name, const std::string& text, int market) override {
        userValues.push_back({market, name + "=" + text});
        return 1;
    }
    int StoreScreenSize(int market) override {
        userValues.push_back({market, "<screen size>"});
        return 1;
    }
    int StoreUserSettings(int market, int action) override {
        userValues.push_back({market, "<sections " + std::to_string(action) + ">"});
        return 1;
    }
    int CheckUserRights(int kind) const override { return kind == rightKind ? 1 : 0; }
    bool GetInstrumentNumber(const std::string& name, int16_t& number) const override {
        auto it = instruments.find(name);
        if (it == instruments.end()) return false;
        number = it->second;
        return true;
    }
    void SetAssetEntry(int32_t token, const std::string& date, double amount) override {
        assets[token] = {date, amount};
    }
    int GetWindowCount(int kind) const override {
        std::lock_guard<std::mutex> l(lock);
        auto it = counts.find(kind);
        if (it != counts.end()) return it->second;
        auto r = registry.find(kind);
        int n = 0;
        if (r != registry.end())
            for (const auto& e : r->second) n += e.window != nullptr;
        return n;
    }
    void SetWindowCount(int kind, int count) override {
        std::lock_guard<std::mutex> l(lock);
        counts[kind] = count;
    }
    bool GetRegistryEntry(int kind, int index, TASK_INFO& out) const override {
        std::lock_guard<std::mutex> l(lock);
        auto r = registry.find(kind);
        if (r == registry.end() || index < 0 || index >= static_cast<int>(r->second.size())) return false;
        out = TASK_INFO{};
        out.window = r->second[static_cast<size_t>(index)].window;
        out.thread_id = r->second[static_cast<size_t>(index)].threadId;
        out.free_flag = r->second[static_cast<size_t>(index)].freeFlag;
        return true;
    }
    void ClearRegistryEntry(int kind, int index) override {
        std::lock_guard<std::mutex> l(lock);
        auto r = registry.find(kind);
        if (r == registry.end() || index < 0 || index >= static_cast<int>(r->second.size())) return;
        r->second[static_cast<size_t>(index)].window = nullptr;
        r->second[static_cast<size_t>(index)].freeFlag = 0;
    }
    std::vector<CWnd*> GetZOrderFrames() const override { return zOrder; }
    void ClearZOrderList() override { zOrder.clear(); }
    CONTRACT_SELECTION GetMarketWatchSelection() const override { return selection; }
    CWnd* CreateOptionChain() override { return createdOptionChain; }
    void LoadMainFrameAccelerators(UINT id) override { accelerators = id; }

    struct Entry {
        CWnd* window = nullptr;
        DWORD threadId = 0;
        int shown = 1;
        int freeFlag = 0;
    };

    static bool ValidMarket(int m) { return m == 0 || m == 1; }
    std::array<int, 2> loggedOn{};
    std::array<int, 2> userIds{};
    std::array<int, 2> messageFlags{};
    std::vector<int> resets;
    int currentMarket = 0;
    int lastLogonMarket = 0;
    int currentUserId = 0;
    int defaultMarket = 1;
    std::array<MARKET_PROFILE, 2> profiles{};
    std::vector<int> closedUserDatabases;
    int instrumentRefreshes = 0;
    int connectionLoss = 0;
    int settingsSaved = 0;
    int loggedOff = 0;
    int windows6 = 0;
    int optionChainFlag = 0;
    std::map<std::string, int> userOptions;
    float screenX = 1.0f;
    float screenY = 1.0f;
    int barHeight = 0;
    std::vector<std::pair<int, std::string>> userValues;  // (market, "name=text") in the order written
    int rightKind = -1;
    std::map<std::string, int16_t> instruments;
    std::map<int32_t, std::pair<std::string, double>> assets;
    std::map<int, int> counts;  // set counts; otherwise the occupied entries are counted
    std::vector<CWnd*> zOrder;
    CONTRACT_SELECTION selection{};
    CWnd* createdOptionChain = nullptr;
    UINT accelerators = 0;

    mutable std::mutex lock;
    std::array<CWinThread*, kThreadSlots> threads{};
    std::vector<int> startOrder;  // slots in the order they were filled
    std::array<DWORD, kThreadSlots> threadIds{};
    CWnd* mainFrame = nullptr;
    std::map<int, std::vector<Entry>> registry;
    std::map<int, int> released;
    std::map<std::pair<int, int>, HWND> registeredHandles;
    std::array<OBJECT_TABLE_ENTRY, kObjectTableSlots> objects{};
    std::array<CWnd*, kConnectionWindowEntries> connections{};
    std::array<HWND, kConnectionWindowEntries> connectionHandles{};
    std::map<HWND, CInteractiveLinkInfo*> links;
    CWnd* printHandler = nullptr;
    BROADCAST_SETTINGS broadcast;
    std::array<int, 2> broadcastIds{};
    std::array<std::atomic<int>, kThreadSlots> commonFlags{};
    std::array<std::atomic<int>, kThreadSlots * 2> userFlags{};
    int openResult = 1;
    std::vector<std::pair<int, int>> openCalls;      // (thread index, market)
    std::vector<std::pair<int, int>> openUserCalls;  // (thread index, market)
    int closeCalls = 0;
    int closeUserCalls = 0;

private:
    int GetThreadIndexLocked() const {
        DWORD id = GetCurrentThreadId();
        for (int i = 0; i < kThreadSlots; ++i)
            if (threads[static_cast<size_t>(i)] && threadIds[static_cast<size_t>(i)] == id) return i;
        return -1;
    }
};
