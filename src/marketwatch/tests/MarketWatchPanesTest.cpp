// The market watch's panes in a real frame with the real definitions store:
// the pane popups, opening, closing and deleting panes, a new pane, the
// rename refusals, the complete erase, the container and grid-line settings,
// and what each view stores for each save code of the log-off.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/UserLayout.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "common/WndCreateInfo.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"
#include "localdb/tests/FamilyTestDb.h"
#include "marketwatch/CMarketWatch.h"
#include "marketwatch/CMktWatchDBHandler.h"
#include "marketwatch/tests/MwViewFixture.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/Mdi.h"
#include "platform/registry/Registry.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "runtime/MarketWatchNumbers.h"
#include "ui/tests/UiTestSupport.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"
#include "ui/CGEdit.h"
#include "ui/CMDIChild.h"

namespace {

class Links : public CMarketWatchLinks {
public:
    int GetTradedQty(int32_t, double&, double&) override { return 0; }
    void OpenOTWindow(OT_INIT_INFO&) override {}
    void ApplyColourSchemeToNewestView() override { ++schemes; }
    void ApplyThemeToWatch(int watch) override { themed.push_back(watch); }
    int schemes = 0;
    std::vector<int> themed;
};

// One popup of a menu: its title and items (text, command).
struct Popup {
    std::string title;
    std::vector<std::pair<std::string, UINT>> items;
};

std::vector<Popup> ReadMenu(HMENU menu) {
    std::vector<Popup> out;
    char text[128];
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        Popup p;
        ::GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        p.title = text;
        HMENU sub = ::GetSubMenu(menu, i);
        for (int j = 0; sub && j < ::GetMenuItemCount(sub); ++j) {
            ::GetMenuString(sub, static_cast<UINT>(j), text, sizeof text, MF_BYPOSITION);
            p.items.emplace_back(text, ::GetMenuItemID(sub, j));
        }
        out.push_back(p);
    }
    return out;
}

class PanesTest : public mwviewtest::WatchFixture {
protected:
    void SetUp() override {
        WatchFixture::SetUp();
        MapDriveD();
        // The capital market's user database beside the derivatives one.
        CopyInitialTo("User813");
        ASSERT_EQ(db_.OpenDatabase(0, "User813", "s", 0, nullptr), 0);
        session.SetLastLogonMarket(1);
        session.GetMarketSession(0).m_UserId = 5678;
        CMarketWatch::SetLinks(&links);
        store.CreateEx(0, AfxRegisterWndClass(0), "store", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        session.RegisterWindow(kKindMktWatchDBHandler, &store, ::GetCurrentThreadId(), 0);
        // A frame deletes itself when its window goes.
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1200, 760)));
        session.SetMainFrame(main);
        platform::CreateFolderTree(CUtility::GetPath(1, 7));
        // Watch 1 (two rows) and watch 3 (one row) open, watch 2 "Spot" closed with one row.
        ListWatches({{{1, 2}, "MW1"}, {{-2, 1}, "Spot"}, {{3, 1}, "MW3"}});
        AddContract(1001, "USDINR");
        AddContract(1002, "EURINR");
        AddContract(1003, "GBPINR");
        StoreEntry(1, 0, 1001);
        StoreEntry(1, 1, 1002);
        StoreEntry(2, 0, 1003);
        StoreEntry(3, 0, 1002);
    }
    void TearDown() override {
        if (frame && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        frame = nullptr;
        if (main && ::IsWindow(main->GetSafeHwnd())) main->DestroyWindow();
        main = nullptr;
        testsupport::PumpPending();
        session.g_WindowList.Unregister(kKindMktWatchDBHandler, &store);
        if (store.GetSafeHwnd()) store.DestroyWindow();
        CMarketWatch::SetLinks(nullptr);
        MarketWatchFirstWindowFlag = 0;
        WatchFixture::TearDown();
    }
    void AddContract(int32_t token, const char* symbol) {
        ldb_security_info c{};
        c.token = token;
        std::memcpy(c.instrument_name, "FUTCUR", 6);
        std::memcpy(c.symbol, symbol, std::strlen(symbol));
        std::memcpy(c.series, "XX", 2);
        std::memcpy(c.option_type, "XX", 2);
        c.expiry_date = 1420000000;
        c.strike_price = -1;
        c.price_precision = 4;
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
    }
    void StoreEntry(int16_t watch, int16_t row, int32_t token, int16_t market = 1) {
        ldb_watch_composition e{};
        e.watch_number = watch;
        e.entry_number = row;
        e.token = token;
        e.entry_type = 1;
        ASSERT_EQ(db_.WriteWatchComposition(&e, market, 1), 0);
    }
    // The tokens stored for a watch, in row order.
    std::vector<int32_t> Stored(int16_t watch, int16_t market = 1) {
        std::vector<ldb_watch_composition> rows;
        db_.ReadWatchComposition(watch, rows, market, 600);
        std::vector<int32_t> tokens;
        for (const auto& r : rows)
            if (r.token > 0) tokens.push_back(r.token);
        return tokens;
    }
    // The market watch frame as the factory opens it, with a view for each open pane.
    void OpenFrame(int views) {
        auto* info = new WND_CREATE_INFO{};
        info->cs.x = 10;
        info->cs.y = 10;
        info->cs.cx = 900;
        info->cs.cy = 400;
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW);
        info->view_class = RUNTIME_CLASS(CMarketWatch);
        info->kind = kKindMarketWatch;
        frame = new CMDIChild;
        frame->SetCreateInfo(info);
        ASSERT_TRUE(frame->Create(nullptr, "Market Watch", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                  CRect(10, 10, 910, 410), main));
        for (int i = 1; i < views; ++i) ASSERT_EQ(frame->AddPane(1), 1);
        frame->SelectPane(0);
        testsupport::PumpPending();
    }
    CMarketWatch* View(int i) {
        return dynamic_cast<CMarketWatch*>(session.GetRegisteredWindow(kKindMarketWatch, i));
    }
    CMarketWatch* ViewOfWatch(int watch) {
        for (int i = 0; i < 5; ++i)
            if (CMarketWatch* v = View(i); v && v->GetWatchNumber() == watch) return v;
        return nullptr;
    }
    int Views() const { return session.g_WindowList.Count(kKindMarketWatch); }
    std::string Value(const std::string& name, int market = 1) {
        std::string v;
        CAppRegistry().GetUserValue(name, v, market);
        return v;
    }
    std::string Text(const std::string& path) {
        std::string native;
        if (!platform::ResolvePath(path, native)) return "(unresolved)";
        std::ifstream in(native);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string Tab(int i) {
        char text[64] = {};
        TCITEM ti{};
        ti.mask = TCIF_TEXT;
        ti.pszText = text;
        ti.cchTextMax = sizeof text;
        reinterpret_cast<CTabCtrl*>(frame->GetTabCtrl())->GetItem(i, &ti);
        return text;
    }

    Links links;
    CMktWatchDBHandler store{session};
    CMDIFrameWnd* main = nullptr;
    CMDIChild* frame = nullptr;
};

TEST_F(PanesTest, PopupsByTheViewsOpen) {
    // Watch 3 closed too: one view, on watch 1.
    MarketWatchEntries[2][0] = -3;
    OpenFrame(1);
    ASSERT_EQ(Views(), 1);
    CMenu menu;
    menu.CreatePopupMenu();
    View(0)->AppendPaneMenus(menu);
    auto popups = ReadMenu(menu);
    // No close popup (the last open pane stays); the own pane is not offered for deletion but counts.
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0].title, "&Open Market Watch");
    EXPECT_EQ(popups[0].items, (std::vector<std::pair<std::string, UINT>>{{"&1\tSpot", 501}, {"&2\tMW3", 502}}));
    EXPECT_EQ(popups[1].title, "&Delete Market Watch");
    EXPECT_EQ(popups[1].items, (std::vector<std::pair<std::string, UINT>>{{"&2\tSpot", 511}, {"&3\tMW3", 512}}));

    // Two views: both can be closed, every pane deleted.
    MarketWatchEntries[2][0] = 3;
    ASSERT_EQ(frame->AddPane(1), 1);
    CMenu two;
    two.CreatePopupMenu();
    View(0)->AppendPaneMenus(two);
    popups = ReadMenu(two);
    ASSERT_EQ(popups.size(), 3u);
    EXPECT_EQ(popups[0].items, (std::vector<std::pair<std::string, UINT>>{{"&1\tSpot", 501}}));
    EXPECT_EQ(popups[1].title, "C&lose Market Watch");
    EXPECT_EQ(popups[1].items, (std::vector<std::pair<std::string, UINT>>{{"&1\tMW1", 505}, {"&2\tMW3", 507}}));
    EXPECT_EQ(popups[2].items,
              (std::vector<std::pair<std::string, UINT>>{{"&1\tMW1", 510}, {"&2\tSpot", 511}, {"&3\tMW3", 512}}));
    EXPECT_EQ(CMarketWatch::PaneMenuText(10, "Ten"), "1&0\tTen");
    EXPECT_EQ(CMarketWatch::PaneMenuText(9, "Nine"), "&9\tNine");
}

TEST_F(PanesTest, OpenAndCloseAPane) {
    OpenFrame(2);
    ASSERT_EQ(Views(), 2);
    EXPECT_EQ(Tab(0), "MW1");
    EXPECT_EQ(Tab(1), "MW3");
    // The second view's font is the first one's, still standing.
    EXPECT_EQ(View(0)->GetGrid()->GetFont(), session.GetFontObject(15));
    EXPECT_EQ(View(1)->GetGrid()->GetFont(), session.GetFontObject(15));
    CMarketWatch* first = View(0);
    // Ids that name no pane do nothing.
    for (UINT id : {503u, 504u, 515u, 526u}) first->SendMessage(WM_COMMAND, id, 0);
    EXPECT_EQ(Views(), 2);

    first->SendMessage(WM_COMMAND, 501, 0);  // open "Spot"
    testsupport::PumpPending();
    ASSERT_EQ(Views(), 3);
    CMarketWatch* spot = ViewOfWatch(2);
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->GetPaneName(), "Spot");
    EXPECT_EQ(Tab(2), "Spot");
    EXPECT_EQ(MarketWatchEntries[1][0], 2);
    EXPECT_EQ(spot->GetGrid()->GetCellText(0, mwcol::kSymbol), "GBPINR");
    EXPECT_EQ(links.schemes, 1);
    EXPECT_EQ(links.themed, std::vector<int>{2});
    frame->UpdateWindow();
    testsupport::PumpPending();
    auto picture = platform::display::Compose(frame->GetSafeHwnd());
    ASSERT_TRUE(picture);
    uitest::ExpectGolden(*picture, "mw_panes.png");

    // Closing watch 1 from the view of watch 3: watch 1's own layout and grid lines are kept.
    CMarketWatch* mw3 = ViewOfWatch(3);
    ViewOfWatch(1)->GetGrid()->SetColumnWidth(mwcol::kSymbol, 150);
    ViewOfWatch(1)->GetGrid()->SetLineColour(ViewOfWatch(1)->GetGrid()->GetDefaultBackColour(), 0);
    std::string layout;
    ViewOfWatch(1)->GetGrid()->GetColumnLayout(layout);
    mw3->SendMessage(WM_COMMAND, 505, 0);
    testsupport::PumpPending();
    EXPECT_EQ(Views(), 2);
    EXPECT_EQ(ViewOfWatch(1), nullptr);
    EXPECT_EQ(MarketWatchEntries[0][0], -1);
    EXPECT_EQ(Stored(1), (std::vector<int32_t>{1001, 1002}));  // its rows stay
    EXPECT_EQ(Value("MWColSettingsUser-MW1"), layout);
    EXPECT_EQ(Value("MWGridSettings-MW1"), "0");
    std::vector<PANE_ENTRY> panes;
    userlayout::ReadPaneInfo(1, panes);
    ASSERT_GE(panes.size(), 1u);
    EXPECT_EQ(panes[0].number, -1);
    EXPECT_EQ(CMarketWatch::GetShared().paneClosed, 0);
}

TEST_F(PanesTest, DeleteAnOpenAndAClosedPane) {
    OpenFrame(2);
    auto& boxes = platform::MessageBoxService::Instance();
    // No: nothing goes.
    boxes.PushAnswer(IDNO);
    View(0)->SendMessage(WM_COMMAND, 511, 0);
    EXPECT_EQ(boxes.Texts().back(), "Do you want to delete this Market Watch \"Spot\"?");
    EXPECT_EQ(Stored(2), std::vector<int32_t>{1003});
    // The closed pane goes through the store directly; no view is touched.
    View(0)->SendMessage(WM_COMMAND, 511, 0);
    testsupport::PumpPending();
    EXPECT_EQ(Views(), 2);
    EXPECT_TRUE(Stored(2).empty());
    EXPECT_EQ(CUtility::FindMarketWatchNumber(2), -1);
    EXPECT_EQ(CMarketWatch::GetShared().paneDeleted, 0);
    // The list closed up: watch 3 now stands at position 1. The view of watch 1 deletes itself.
    ASSERT_EQ(CUtility::GetPaneNumberAt(1), 3);
    View(0)->SendMessage(WM_COMMAND, 510, 0);
    testsupport::PumpPending();
    EXPECT_EQ(Views(), 1);
    EXPECT_EQ(ViewOfWatch(3), View(0));
    EXPECT_TRUE(Stored(1).empty());
    EXPECT_EQ(CUtility::FindMarketWatchNumber(1), -1);
    // The list is written to "PaneInfo" with the settings.
    store.OnSaveSettings(1, 6);
    std::vector<PANE_ENTRY> panes;
    userlayout::ReadPaneInfo(1, panes);
    ASSERT_GE(panes.size(), 1u);
    EXPECT_EQ(panes[0].number, 3);
    EXPECT_EQ(panes[0].title, "MW3");
}

TEST_F(PanesTest, NewPaneUntilFive) {
    OpenFrame(2);
    View(0)->SendMessage(WM_COMMAND, 9045, 0);
    testsupport::PumpPending();
    ASSERT_EQ(Views(), 3);
    CMarketWatch* added = View(2);
    EXPECT_EQ(added->GetWatchNumber(), 4);
    EXPECT_EQ(added->GetPaneName(), "MW4");
    EXPECT_EQ(links.themed, std::vector<int>{4});
    View(0)->SendMessage(WM_COMMAND, 9045, 0);
    EXPECT_EQ(CUtility::CountMarketWatches(), 5);
    EXPECT_EQ(platform::MessageBoxService::Instance().Count(), 0u);
    View(0)->SendMessage(WM_COMMAND, 9045, 0);
    EXPECT_EQ(CUtility::CountMarketWatches(), 5);
    EXPECT_EQ(Views(), 4);
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts().back(),
              "Maximum possible number of Panes have been created");
}

TEST_F(PanesTest, RenameRefusals) {
    OpenFrame(2);
    auto& boxes = platform::MessageBoxService::Instance();
    CMarketWatch* first = View(0);
    first->SetCurrentPane(first->GetWatchNumber());
    struct Case {
        const char* typed;
        const char* box;  // nullptr: taken
        const char* name;
    };
    const Case cases[] = {
        {"   ", "Cannot set a blank title!", "MW1"},
        {"A,B", "The title cannot contain any of the following characters:\n\t,  :  ;", "MW1"},
        {"MW3", "Couldn't set the title to the pane!", "MW1"},  // another pane's name
        {"Spot", "Couldn't set the title to the pane!", "MW1"},  // a closed pane's too
        {"Rates & FX", nullptr, "Rates && FX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.Clear();
        if (!frame->GetTitleEdit()) first->SendMessage(WM_COMMAND, 9046, 0);
        ASSERT_NE(frame->GetTitleEdit(), nullptr);
        frame->GetTitleEdit()->SetWindowText(c.typed);
        frame->SetPaneTitleFromEdit(1);
        if (c.box) {
            EXPECT_EQ(boxes.Texts().back(), c.box);
        } else {
            EXPECT_EQ(boxes.Count(), 0u);
        }
        EXPECT_EQ(MarketWatchNames[0], c.name);
    }
    EXPECT_EQ(first->GetPaneName(), "Rates && FX");
    EXPECT_EQ(frame->GetTitleEdit(), nullptr);
}

TEST_F(PanesTest, CompletelyErase) {
    OpenFrame(2);
    CMarketWatch* first = View(0);
    auto& boxes = platform::MessageBoxService::Instance();
    boxes.PushAnswer(IDNO);
    first->SendMessage(WM_COMMAND, 9047, 0);
    EXPECT_EQ(boxes.Texts().back(), "Do you want to erase this Market Watch");
    EXPECT_EQ(first->GetGrid()->GetCellText(1, mwcol::kSymbol), "EURINR");
    first->SendMessage(WM_COMMAND, 9047, 0);
    EXPECT_EQ(first->GetGrid()->GetCellText(0, mwcol::kSymbol), "");
    EXPECT_EQ(first->GetGrid()->GetCellText(1, mwcol::kSymbol), "");
    EXPECT_EQ(first->GetRowToken(1), 0);
    EXPECT_TRUE(Stored(1).empty());
    EXPECT_EQ(Stored(3), std::vector<int32_t>{1002});  // the other watch keeps its row
    EXPECT_EQ(first->GetGrid()->GetStyleBit(CGridCtrl::kRedraw), TRUE);
}

TEST_F(PanesTest, ContainerAndGridLineSettings) {
    OpenFrame(2);
    CMarketWatch* second = View(1);
    CAppRegistry reg;
    // A missing value leaves the frame (a value in a key not yet made cannot be read).
    CRect before;
    frame->GetWindowRect(&before);
    EXPECT_EQ(second->RestoreSettings(), 1);
    CRect after;
    frame->GetWindowRect(&after);
    EXPECT_EQ(after, before);
    // Empty: the default is written and applied.
    ASSERT_EQ(reg.SetUserValue("MW_CONTAINER", ""), 1);
    ASSERT_EQ(reg.SetUserValue("MW1", "0|"), 1);
    EXPECT_EQ(second->RestoreSettings(), 1);
    std::string v;
    reg.GetUserValue("MW_CONTAINER", v);
    EXPECT_EQ(v, CMarketWatch::kDefaultContainer);
    frame->GetWindowRect(&after);
    EXPECT_EQ(after.Width(), 801);
    EXPECT_EQ(after.Height(), 456);
    EXPECT_FALSE(frame->GetStyle() & WS_CAPTION);
    EXPECT_FALSE(second->AreGridLinesShown());  // "MW1" holds "0|"
    EXPECT_TRUE(View(0)->RestoreSettings());
    EXPECT_TRUE(View(0)->AreGridLinesShown());  // "MW0" empty

    // Stored and restored again: the same frame.
    frame->MoveWindow(40, 30, 700, 300, TRUE);
    frame->ModifyStyle(0, WS_CAPTION, SWP_FRAMECHANGED);
    frame->SetWindowText("Watches");
    frame->SelectPane(1);
    frame->GetWindowRect(&before);
    ASSERT_EQ(second->StoreSettings(0), 1);
    reg.GetUserValue("MW_CONTAINER", v);
    EXPECT_EQ(v, std::to_string(before.left) + "," + std::to_string(before.top) + "," + std::to_string(before.right) +
                     "," + std::to_string(before.bottom) + "|1|Watches|1|1|");
    reg.GetUserValue("MW1", v);
    EXPECT_EQ(v, "0|");
    frame->MoveWindow(0, 0, 300, 200, TRUE);
    frame->SelectPane(0);
    EXPECT_EQ(View(0)->RestoreSettings(), 1);
    frame->GetWindowRect(&after);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(frame->GetStyle() & WS_CAPTION);
    EXPECT_EQ(frame->GetCurrentPane(), 1);

    // A rectangle that does not parse or lies off the screen moves nothing.
    for (const char* bad : {"a,b,c,d|1|T|1|0|", "5000,5000,5400,5300|1|T|1|0|", "1,2,3|1|T|1|0|"}) {
        SCOPED_TRACE(bad);
        reg.SetUserValue("MW_CONTAINER", bad);
        View(0)->RestoreSettings();
        CRect now;
        frame->GetWindowRect(&now);
        EXPECT_EQ(now, after);
    }
}

// The save codes of the log-off against the real store: CD (1) current, CM (0) the given market of codes 1 and 2.
TEST_F(PanesTest, SaveCodes) {
    struct Case {
        int code;
        bool temp;      // MWTemp.dat made
        bool columns;   // the column and grid settings written
        bool cmFile;    // the given market's definition file written with both watches
        bool reset;     // the view rebuilds from the definition file when it goes
    };
    const Case cases[] = {
        {1, true, true, true, false}, {2, false, true, true, false}, {3, false, false, false, false},
        {4, false, true, false, false}, {5, false, false, false, true}, {6, false, true, false, false},
    };
    const std::string temp = CUtility::GetPath(1, 7) + "\\MWTemp.dat";
    const std::string cdFile = store.DefinitionFilePath(1, false);
    const std::string cmFile = store.DefinitionFilePath(0, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        OpenFrame(2);
        ASSERT_EQ(Views(), 2);
        CMktWatchDBHandler::DeleteTempFile(1);
        platform::SetReadOnly(cmFile, false);
        platform::DeleteFile(cmFile);
        // The CD definition file holds the two rows of watch 1 and the row of watch 3.
        ASSERT_EQ(store.SaveMWFile(1), 1);
        const int market = c.code <= 2 ? 0 : 1;
        CAppRegistry reg;
        reg.SetUserValue("MWColSettingsUser-MW1", "", market);
        reg.SetUserValue("MWGridSettings-MW3", "", market);
        MarketWatchFirstWindowFlag = 1;
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(View(i)->SendMessage(WM_SAVE_USER_SETTINGS, static_cast<WPARAM>(market), c.code), 1);
        EXPECT_EQ(MarketWatchFirstWindowFlag.load(), 0);
        EXPECT_EQ(platform::FileExists(temp), c.temp);
        if (c.temp) {
            EXPECT_EQ(Text(temp), Text(cdFile));
        }
        // Both watches of the current market survive the emptying (done once, by the first view).
        EXPECT_EQ(Stored(1), (std::vector<int32_t>{1001, 1002}));
        EXPECT_EQ(Stored(3), std::vector<int32_t>{1002});
        EXPECT_EQ(!Value("MWColSettingsUser-MW1", market).empty(), c.columns);
        EXPECT_EQ(Value("MWGridSettings-MW3", market), c.columns ? "1" : "");
        EXPECT_EQ(platform::FileExists(cmFile), c.cmFile);
        if (c.cmFile) {
            EXPECT_NE(Text(cmFile).find("1\t1\t1\t1002\t0\t0\n"), std::string::npos) << Text(cmFile);
            EXPECT_NE(Text(cmFile).find("3\t0\t1\t1002\t0\t0\n"), std::string::npos) << Text(cmFile);
            EXPECT_EQ(Stored(1, 0), (std::vector<int32_t>{1001, 1002}));
        }
        // A row added after the file was written: kept, unless the view rebuilds from the file.
        CONTRACT_KEY key{};
        std::memcpy(key.instrument, "FUTCUR", 6);
        std::memcpy(key.symbol, "GBPINR", 6);
        key.expiry = 1420000000;
        ASSERT_EQ(View(0)->AddContractRow(key, 2, 1, 1, 0, 1, 0), 0);
        testsupport::PumpPending();  // the row's announcement reaches the store
        frame->DestroyWindow();
        frame = nullptr;
        testsupport::PumpPending();
        EXPECT_EQ(Stored(1).size(), c.reset ? 2u : 3u);
        // Back as it was for the next code.
        CMarketWatch::GetShared() = CMarketWatch::Shared{};
        MarketWatchEntries[0] = {1, 2};
        MarketWatchEntries[2] = {3, 1};
        StoreEntry(1, 2, 0);
        ldb_watch_composition gone{};
        gone.watch_number = 1;
        gone.entry_number = 2;
        gone.entry_type = -1;
        int16_t status = 0;
        db_.UpdateWatchComposition(1, 2, &gone, &status, 1, 1);
    }
}

// One pane closed, another deleted, log off and on again (the user database
// emptied, so the watches come back from the definition file): the panes and
// their rows stand as they were left.
TEST_F(PanesTest, PanesComeBackAsLeftAfterLoggingOffAndOn) {
    OpenFrame(2);
    View(0)->SendMessage(WM_COMMAND, 501, 0);  // open "Spot" as a third tab
    ASSERT_EQ(Views(), 3);
    View(0)->SendMessage(WM_COMMAND, 507, 0);  // close MW3
    ViewOfWatch(2)->SendMessage(WM_COMMAND, 511, 0);  // Spot deletes itself
    testsupport::PumpPending();
    ASSERT_EQ(Views(), 1);
    ASSERT_EQ(CUtility::SaveUserSettings(1, CUtility::AskSaveSettings(1)), 1);
    frame->DestroyWindow();
    frame = nullptr;
    testsupport::PumpPending();
    session.g_WindowList.Unregister(kKindMktWatchDBHandler, &store);
    store.DestroyWindow();  // writes the definition file

    // The next logon: nothing of the last one in memory, an empty user database.
    MarketWatchEntries.assign(5, MARKET_WATCH_ENTRY{0, -1});
    MarketWatchNames.assign(5, "");
    CMarketWatch::GetShared() = CMarketWatch::Shared{};
    for (int16_t file : {6, 40, 5, 38, 39}) db_.InitializeFile(file, 1, 1, 1, 0);
    CMktWatchDBHandler next{session};
    next.CreateEx(0, AfxRegisterWndClass(0), "store", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
    session.RegisterWindow(kKindMktWatchDBHandler, &next, ::GetCurrentThreadId(), 0);
    EXPECT_EQ(CUtility::CountMarketWatches(), 2);
    EXPECT_EQ(MarketWatchEntries[0][0], 1);
    EXPECT_EQ(MarketWatchEntries[1][0], -3);
    EXPECT_EQ(MarketWatchNames[1], "MW3");
    OpenFrame(1);
    ASSERT_EQ(Views(), 1);
    EXPECT_EQ(View(0)->GetWatchNumber(), 1);
    EXPECT_EQ(View(0)->GetGrid()->GetCellText(0, mwcol::kSymbol), "USDINR");
    EXPECT_EQ(View(0)->GetGrid()->GetCellText(1, mwcol::kSymbol), "EURINR");
    View(0)->SendMessage(WM_COMMAND, 501, 0);  // MW3 opens again with its row
    testsupport::PumpPending();
    ASSERT_NE(ViewOfWatch(3), nullptr);
    EXPECT_EQ(ViewOfWatch(3)->GetGrid()->GetCellText(0, mwcol::kSymbol), "EURINR");
    frame->DestroyWindow();
    frame = nullptr;
    testsupport::PumpPending();
    session.g_WindowList.Unregister(kKindMktWatchDBHandler, &next);
    next.DestroyWindow();
}

}  // namespace
