// A session stand-in for the runtime's tests: plain tables behind one lock,
// with window handles given directly where the runtime asks for them.
#pragma once

#include <array>
#include <atomic>
#include <map>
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

    struct Entry {
        CWnd* window = nullptr;
        DWORD threadId = 0;
        int shown = 1;
    };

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
