// The market watch view tests' fixtures. WatchFixture: what every view test
// sets up (display, registry, watch list, session). ViewFixture, for the
// menu, key and row-editing tests: instruments and contracts, a watch with
// stored rows, a store that records the requests it is sent, a main frame
// that records the commands posted to it, and grid notifications sent as
// the grid sends them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "common/CFocusFrame.h"
#include "common/CtrlNotify.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"
#include "localdb/tests/FamilyTestDb.h"
#include "marketwatch/CMarketWatch.h"
#include "marketwatch/MarketWatchRecords.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/framework/CMenu.h"
#include "platform/registry/Registry.h"
#include "platform/sys/Paths.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "runtime/MarketWatchNumbers.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"
#include "ui/CGEdit.h"
#include "ui/CMDIChild.h"

namespace mwviewtest {

// What a window is sent or posted: store requests and commands.
class Recorder : public CWnd {
public:
    Recorder() { CreateEx(0, AfxRegisterWndClass(0), "recorder", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr); }
    ~Recorder() override {
        if (GetSafeHwnd()) DestroyWindow();
    }
    std::vector<MW_STORE_REQUEST> stores;
    std::vector<UINT> commands;
    std::vector<UINT> messages;
    std::vector<std::vector<uint8_t>> sent;  // requests to the host

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MW_STORE) {
            stores.push_back(*reinterpret_cast<const MW_STORE_REQUEST*>(wParam));
            return 1;
        }
        if (message == WM_COMMAND) {
            commands.push_back(LOWORD(wParam));
            return 0;
        }
        if (message == WM_VIEW_REQUEST) {  // a row's watch entry: pooled, ours to free
            CUtility::FreeMessage(lParam, 1);
            return 1;
        }
        if (message == WM_SEND_TO_HOST) {
            uint8_t* data = nullptr;
            if (CUtility::LockMessage(lParam, reinterpret_cast<void**>(&data), 1) && data)
                sent.emplace_back(data, data + HIWORD(wParam));
            CUtility::FreeMessage(lParam, 1);
            return 0;
        }
        if (message >= WM_USER) messages.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A pop-up frame (one that hands the focus on) in the focus list; it
// records the notifications sent to it as its view.
class PopupFrame : public CWnd, public CFocusFrame {
public:
    explicit PopupFrame(int focusReturn = 1) : m_nReturn(focusReturn) {
        CreateEx(0, AfxRegisterWndClass(0), "popup", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr);
    }
    ~PopupFrame() override {
        if (GetSafeHwnd()) DestroyWindow();
    }
    uint8_t GetViewMode() const override { return 0; }
    uint8_t GetFocusReturn() const override { return static_cast<uint8_t>(m_nReturn); }
    void FocusActiveView() override {}
    std::vector<std::pair<UINT, int32_t>> notes;  // code, value

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NOTIFY) {
            const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
            notes.push_back({n->hdr.code, n->value});
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    int m_nReturn;
};

// One menu item: its command (0 separator, -1 a popup), text and items.
struct Item {
    int id;
    std::string text;
    std::vector<Item> items;
};

inline std::vector<Item> MenuItems(HMENU menu) {
    std::vector<Item> out;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char text[256] = {};
        ::GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        Item it{static_cast<int>(::GetMenuItemID(menu, i)), text, {}};
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            it.id = -1;
            it.items = MenuItems(sub);
        }
        out.push_back(it);
    }
    return out;
}

inline const Item* Find(const std::vector<Item>& items, const std::string& prefix) {
    for (const auto& it : items)
        if (it.text.rfind(prefix, 0) == 0) return &it;
    return nullptr;
}

// What every market watch view test sets up: the headless display and its
// controls, a registry folder of its own, the shared watch list and view
// state saved and put back, and a session on the test database with the
// derivatives market current and user 1234 in it.
class WatchFixture : public familytest::FamilyTest {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1280, 800);
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        FamilyTest::SetUp();
        savedRegistry = platform::RegistryFolder();
        platform::SetRegistryFolder(registry.path);
        platform::MessageBoxService::Instance().Clear();
        session.m_pDatabase = &db_;
        session.SetCurrentMarket(1);
        session.GetMarketSession(1).m_UserId = 1234;
        savedEntries = MarketWatchEntries;
        savedNames = MarketWatchNames;
        CMarketWatch::GetShared() = CMarketWatch::Shared{};
    }
    void TearDown() override {
        MarketWatchEntries = savedEntries;
        MarketWatchNames = savedNames;
        if (driveMapped) platform::ResetDriveMap();
        platform::SetRegistryFolder(savedRegistry);
        FamilyTest::TearDown();
    }
    // Drive D: of both markets' log paths on a folder of the test's own.
    void MapDriveD() {
        platform::SetDriveMap({{'D', drive.path}});
        std::memcpy(session.GetConfig(0).m_Current.LogDrive, "D", 2);
        std::memcpy(session.GetConfig(1).m_Current.LogDrive, "D", 2);
        driveMapped = true;
    }
    // The watch list of the five panes: these watches (number, rows) with
    // their names first, the rest unused.
    static void ListWatches(const std::vector<std::pair<MARKET_WATCH_ENTRY, std::string>>& watches) {
        MarketWatchEntries.assign(5, MARKET_WATCH_ENTRY{0, -1});
        MarketWatchNames.assign(5, "");
        for (size_t i = 0; i < watches.size(); ++i) {
            MarketWatchEntries[i] = watches[i].first;
            MarketWatchNames[i] = watches[i].second;
        }
    }
    // A stored row of watch 1 of the derivatives market.
    void StoreEntry(int16_t row, int32_t token) {
        ldb_watch_composition e{};
        e.watch_number = 1;
        e.entry_number = row;
        e.token = token;
        e.entry_type = 1;
        ASSERT_EQ(db_.WriteWatchComposition(&e, 1, 1), 0);
    }

    testsupport::TempFolder registry{"mwreg"};
    testsupport::TempFolder drive{"mwdrive"};
    bool driveMapped = false;
    std::string savedRegistry;
    std::vector<MARKET_WATCH_ENTRY> savedEntries;
    std::vector<std::string> savedNames;
    CAppSession session;
};

class ViewFixture : public WatchFixture {
protected:
    // The contracts' expiry: 14:30 of its day, as a typed expiry is read.
    static int32_t Expiry() { return CUtility::ExpiryTextToExchTime("29JAN2037"); }

    void SetUp() override {
        WatchFixture::SetUp();
        session.GetMarketSession(1).m_LoggedOn = 1;
        session.SetMainFrame(&mainFrame);
        session.RegisterWindow(kKindMktWatchDBHandler, &store, ::GetCurrentThreadId(), 0);
        ListWatches({{{1, 3}, "MW1"}});
        AddInstrument(1, "EQUITY");
        AddInstrument(201, "FUTCUR");
        AddInstrument(1002, "OPTCUR");
        AddContract(1001, "FUTCUR", "USDINR", "", -1);
        AddContract(1002, "FUTCUR", "EURINR", "", -1);
        AddContract(1003, "OPTCUR", "USDINR", "CE", 835000000);
        StoreEntry(0, 1001);
        StoreEntry(1, 1002);
        StoreEntry(2, 1003);
    }
    void TearDown() override {
        for (auto& v : views) {
            session.g_WindowList.Unregister(kKindMarketWatch, v.get());
            if (v->GetSafeHwnd()) v->DestroyWindow();
        }
        views.clear();
        testsupport::PumpPending();  // what was posted to the store is taken
        session.g_WindowList.Unregister(kKindMktWatchDBHandler, &store);
        session.SetMainFrame(nullptr);
        WatchFixture::TearDown();
    }
    void AddInstrument(int16_t id, const char* name) {
        ldb_instrument_info i{};
        i.instrument_id = id;
        std::memcpy(i.instrument_name, name, std::strlen(name));
        ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, i), 0);
    }
    void AddContract(int32_t token, const char* instrument, const char* symbol, const char* type, int32_t strike) {
        ldb_security_info c{};
        c.token = token;
        std::memcpy(c.instrument_name, instrument, std::strlen(instrument));
        std::memcpy(c.symbol, symbol, std::strlen(symbol));
        std::memcpy(c.series, "XX", 2);
        c.expiry_date = Expiry();
        c.strike_price = strike;
        std::memcpy(c.option_type, type[0] ? type : "XX", 2);
        c.price_precision = 4;
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
    }
    // A further view gets the next pane (the first one gets watch 1).
    CMarketWatch& Open() {
        if (!views.empty()) {
            const int n = static_cast<int>(views.size()) + 1;
            MarketWatchEntries[static_cast<size_t>(n - 1)] = {n, 0};
            MarketWatchNames[static_cast<size_t>(n - 1)] = "MW" + std::to_string(n);
        }
        auto v = std::make_unique<CMarketWatch>();
        v->CreateEx(0, AfxRegisterWndClass(0), "Market Watch", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1100, 300), nullptr,
                    0);
        session.RegisterWindow(kKindMarketWatch, v.get(), ::GetCurrentThreadId(), static_cast<int>(views.size()));
        views.push_back(std::move(v));
        testsupport::PumpPending();
        return *views.back();
    }
    CMarketWatch& View() { return *views.front(); }
    CGridCtrl& Grid() { return *View().GetGrid(); }
    std::string Cell(int row, int col) { return Grid().GetCellText(row, col); }

    // A grid notification as the grid sends it; the view's result.
    LRESULT Notify(UINT code, int row, int col = 0, intptr_t x = 0, intptr_t y = 0) {
        CTRL_NOTIFY n{};
        n.hdr.hwndFrom = Grid().GetSafeHwnd();
        n.hdr.idFrom = CMarketWatch::kGridId;
        n.hdr.code = code;
        n.value = row;
        n.flag = col;
        n.x = x;
        n.y = y;
        return View().SendMessage(WM_NOTIFY, CMarketWatch::kGridId, reinterpret_cast<LPARAM>(&n));
    }
    LRESULT KeyUp(UINT key) { return Notify(CGridCtrl::kCodeKeyUp, Grid().GetSelectedRow(), 0, 0, key); }
    LRESULT KeyDown(UINT key) { return Notify(CGridCtrl::kCodeKeyDown, Grid().GetSelectedRow(), 0, 0, key); }
    std::vector<std::string> Boxes() { return platform::MessageBoxService::Instance().Texts(); }

    Recorder mainFrame;
    Recorder store;
    std::vector<std::unique_ptr<CMarketWatch>> views;
};

}  // namespace mwviewtest
