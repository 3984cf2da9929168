// The window initiator on the session's window registry, with windows of
// lists 20, 21, 22, 40 and 41 that keep the requests they get.
#include <functional>
#include <memory>

#include "OrderEntryFixture.h"
#include "common/OrderEntrySettings.h"
#include "app/COTInitiator.h"
#include "orderentry/COTInitiatorImpl.h"
#include "orderentry/OrderEntryWiring.h"
#include "orderentry/CSecurityListSelection.h"

using namespace oetest;

class InitiatorTest : public OrderEntryTest {
protected:
    void SetUp() override {
        OrderEntryTest::SetUp();
        initiator = std::make_unique<COTInitiatorImpl>(session, link.get());
        initiator->selectedRowType = [] { return -1; };
        initiator->createStatusWindow = [this](int kind) -> CWnd* {
            CWnd* w = Window();
            session.g_WindowList.Register(kind, w, GetCurrentThreadId());
            ++created;
            return w;
        };
        for (int list : {20, 21, 22}) {
            windows[list] = Window();
            session.g_WindowList.Register(list, windows[list], GetCurrentThreadId());
            session.g_WindowList.SetFreeFlag(list, 0, 1);
        }
        g_ClientDetail[1] = CLIENT_DETAIL{};
        g_ColDefault = 0;
        g_OfflineSending = 0;
    }
    void TearDown() override {
        for (int kind : {20, 21, 22, 40, 41})
            while (session.g_WindowList.Count(kind) > 0) session.g_WindowList.ReleaseEntry(kind, 0);
        session.g_ModelessTable.ClearAll();
        for (auto& w : owned) w->DestroyWindow();
        OrderEntryTest::TearDown();
    }
    RequestWnd* Window() {
        owned.push_back(std::make_unique<RequestWnd>());
        owned.back()->CreateEx(0, AfxRegisterWndClass(0), "window", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        return owned.back().get();
    }
    static OT_INIT_INFO Request(int16_t kind, int16_t source = 1) {
        OT_INIT_INFO r{};
        r.side = 1;
        r.requestKind = kind;
        r.source = source;
        Put(r.instrument, "FUTCUR");
        Put(r.symbol, "USDINR");
        Put(r.expiry, kExpiry);
        Put(r.bookType, "N");
        return r;
    }
    // The requests a window got.
    std::vector<OT_INIT_INFO> Got(CWnd* w) {
        PumpPending();
        std::vector<OT_INIT_INFO> out;
        for (const auto& data : static_cast<RequestWnd*>(w)->Of(WM_VIEW_REQUEST)) {
            EXPECT_EQ(data.size(), sizeof(OT_INIT_INFO));
            OT_INIT_INFO r{};
            std::memcpy(&r, data.data(), std::min(data.size(), sizeof r));
            out.push_back(r);
        }
        return out;
    }
    size_t AllGot() {
        size_t n = 0;
        for (auto& w : owned) n += Got(w.get()).size();
        return n;
    }

    std::unique_ptr<COTInitiatorImpl> initiator;
    std::map<int, RequestWnd*> windows;
    std::vector<std::unique_ptr<RequestWnd>> owned;
    int created = 0;
};

TEST_F(InitiatorTest, BookTypeTextsMap) {
    const std::pair<const char*, const char*> cases[] = {
        {"N", "RL"}, {"n", "RL"}, {"O", "OL"}, {"d", "RD"}, {"a", "AU"}, {"SL", "RL"}, {"AL", "RL"}, {"", "RL"}};
    for (const auto& [given, mapped] : cases) {
        char book[3] = {};
        Put(book, given);
        COTInitiatorImpl::MapBookTypeCode(book);
        EXPECT_EQ(localdb::FieldText(book), mapped) << given;
    }
}

TEST_F(InitiatorTest, RequestKindsGoToTheirWindows) {
    const std::pair<int16_t, int> cases[] = {{1, 22}, {2, 22}, {3, 20}, {4, 20}, {5, 20}, {6, 20}, {7, 21}};
    for (const auto& [kind, list] : cases) {
        OT_INIT_INFO r = Request(kind);
        EXPECT_EQ(initiator->OpenOTWindow(&r), 1) << kind;
        const auto got = Got(windows[list]);
        ASSERT_FALSE(got.empty()) << kind;
        EXPECT_EQ(got.back().requestKind, kind);
        session.g_WindowList.SetFreeFlag(list, 0, 1);  // the window hides again
    }
    // Kinds nobody serves, and a kind of the offline entry from another source.
    for (int16_t kind : {10, 11, 12, 0}) {
        OT_INIT_INFO r = Request(kind);
        EXPECT_EQ(initiator->OpenOTWindow(&r), 0) << kind;
    }
    EXPECT_EQ(AllGot(), 7u);
}

TEST_F(InitiatorTest, AnOrderRequestIsCompletedWithTheDefaults) {
    ORDER_ENTRY_DEFAULT& d = initiator->GetOrderDefault(1);
    Put(d.remarks, "MY REMARKS");
    d.market_type = 1;
    d.pro_client = 2;
    Put(d.account_number, "ACC9");
    g_ColDefault = 1;
    OT_INIT_INFO r = Request(5);
    ASSERT_EQ(initiator->OpenOTWindow(&r), 1);
    const OT_INIT_INFO got = Got(windows[20]).back();
    EXPECT_EQ(got.market, 1);
    EXPECT_EQ(localdb::FieldText(got.bookType), "RL");
    EXPECT_EQ(localdb::FieldText(got.price), "000.0000000");
    EXPECT_EQ(localdb::FieldText(got.quantity), "1");  // the contract's minimum lot
    EXPECT_EQ(localdb::FieldText(got.quantity2), "1");
    EXPECT_EQ(localdb::FieldText(got.remarks), "MY REMARKS");
    EXPECT_EQ(got.proClient, 2);
    EXPECT_EQ(localdb::FieldText(got.account), "ACC9");
    EXPECT_EQ(got.colOrder, 1);

    struct Case {
        const char* name;
        std::function<void(ORDER_ENTRY_DEFAULT&, OT_INIT_INFO&)> edit;
        std::function<void(const OT_INIT_INFO&)> check;
    };
    const Case cases[] = {
        {"fixed quantity", [](ORDER_ENTRY_DEFAULT& d, OT_INIT_INFO&) { d.quantity_mode = 2;
                                                                        Put(d.default_quantity, "25"); },
         [](const OT_INIT_INFO& g) { EXPECT_EQ(localdb::FieldText(g.quantity), "25"); EXPECT_EQ(localdb::FieldText(g.quantity2), "25"); }},
        {"fixed quantity of 0", [](ORDER_ENTRY_DEFAULT& d, OT_INIT_INFO&) { d.quantity_mode = 2;
                                                                             Put(d.default_quantity, "0"); },
         [](const OT_INIT_INFO& g) { EXPECT_EQ(localdb::FieldText(g.quantity), "1"); }},
        {"watch quantity kept", [](ORDER_ENTRY_DEFAULT& d, OT_INIT_INFO& r) { d.quantity_mode = 1;
                                                                               Put(r.quantity, "40"); },
         [](const OT_INIT_INFO& g) { EXPECT_EQ(localdb::FieldText(g.quantity), "40"); EXPECT_EQ(localdb::FieldText(g.quantity2), "1"); }},
        {"a depth click keeps its quantity", [](ORDER_ENTRY_DEFAULT&, OT_INIT_INFO& r) { r.source = 4;
                                                                                          Put(r.quantity, "7"); },
         [](const OT_INIT_INFO& g) { EXPECT_EQ(localdb::FieldText(g.quantity), "7"); }},
        {"own orders", [](ORDER_ENTRY_DEFAULT& d, OT_INIT_INFO&) { d.pro_client = 1; },
         [](const OT_INIT_INFO& g) { EXPECT_EQ(g.proClient, 1); EXPECT_EQ(localdb::FieldText(g.account), "DEM01"); }},
        {"remembered account", [](ORDER_ENTRY_DEFAULT&, OT_INIT_INFO&) {
             g_ClientDetail[1].remember_account = 1;
             g_ClientDetail[1].pro_cli = 2;
             Put(g_ClientDetail[1].account, "LAST1");
         }, [](const OT_INIT_INFO& g) { EXPECT_EQ(localdb::FieldText(g.account), "LAST1"); }},
        {"an auction stays an auction", [](ORDER_ENTRY_DEFAULT&, OT_INIT_INFO& r) { Put(r.bookType, "A"); },
         [](const OT_INIT_INFO& g) { EXPECT_EQ(localdb::FieldText(g.bookType), "AU"); }},
        {"an unknown contract takes the default lot", [](ORDER_ENTRY_DEFAULT&, OT_INIT_INFO& r) {
             Put(r.symbol, "NOSUCH");
         }, [](const OT_INIT_INFO& g) { EXPECT_EQ(localdb::FieldText(g.quantity), "1"); }},
    };
    for (const Case& c : cases) {
        g_ClientDetail[1] = CLIENT_DETAIL{};
        ORDER_ENTRY_DEFAULT& defaults = initiator->GetOrderDefault(1);
        defaults = ORDER_ENTRY_DEFAULT{};
        OT_INIT_INFO request = Request(5);
        c.edit(defaults, request);
        session.g_WindowList.SetFreeFlag(20, 0, 1);
        ASSERT_EQ(initiator->OpenOTWindow(&request), 1) << c.name;
        c.check(Got(windows[20]).back());
    }
}

TEST_F(InitiatorTest, PlaceholdersForUnknownInstrumentsAndClosedMarkets) {
    OT_INIT_INFO unknown = Request(5);
    Put(unknown.instrument, "NOSUCH");
    ASSERT_EQ(initiator->OpenOTWindow(&unknown), 1);
    OT_INIT_INFO got = Got(windows[20]).back();
    EXPECT_EQ(localdb::FieldText(got.instrument), "FUTCUR");
    EXPECT_EQ(localdb::FieldText(got.symbol), "SYMBOL");
    EXPECT_EQ(localdb::FieldText(got.expiry), "DDMMMYYYY");
    EXPECT_EQ(localdb::FieldText(got.price), "000.0000000");
    EXPECT_EQ(localdb::FieldText(got.quantity), "ORD QTY");
    // Quick cancellation without a selection: all instruments.
    OT_INIT_INFO quick = Request(6);
    Put(quick.instrument, "");
    session.g_WindowList.SetFreeFlag(20, 0, 1);
    ASSERT_EQ(initiator->OpenOTWindow(&quick), 1);
    EXPECT_EQ(localdb::FieldText(Got(windows[20]).back().instrument), "INSTR");
    // A CD contract while the CD market is not logged on.
    session.GetMarketSession(1).m_LoggedOn.store(0);
    OT_INIT_INFO closed = Request(5);
    session.g_WindowList.SetFreeFlag(20, 0, 1);
    ASSERT_EQ(initiator->OpenOTWindow(&closed), 1);
    EXPECT_EQ(localdb::FieldText(Got(windows[20]).back().symbol), "SYMBOL");
    // Further multi-leg requests without an order number need the CD market.
    OT_INIT_INFO multi = Request(8);
    EXPECT_EQ(initiator->OpenOTWindow(&multi), 0);
}

TEST_F(InitiatorTest, WindowsInUseAndHiddenWindows) {
    // A trade window in use: order entry opens nothing and says nothing.
    session.g_WindowList.SetFreeFlag(22, 0, 0);
    OT_INIT_INFO r = Request(5);
    EXPECT_EQ(initiator->OpenOTWindow(&r), 0);
    EXPECT_EQ(platform::MessageBoxService::Instance().Count(), 0u);
    session.g_WindowList.SetFreeFlag(22, 0, 1);
    // The order window busy and visible: it takes the new request.
    session.g_WindowList.SetFreeFlag(20, 0, 0);
    windows[20]->ShowWindow(SW_SHOW);
    EXPECT_EQ(initiator->OpenOTWindow(&r), 1);
    EXPECT_EQ(Got(windows[20]).size(), 1u);
    // Busy and hidden: the message, nothing opens.
    windows[20]->ShowWindow(SW_HIDE);
    EXPECT_EQ(initiator->OpenOTWindow(&r), 0);
    const auto texts = platform::MessageBoxService::Instance().Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Can not open more windows of this type");
    // A row with an order number frees the busy order window first.
    OT_INIT_INFO row = Request(4, 14);
    row.orderNumber = 2026000000042.0;
    EXPECT_EQ(initiator->OpenOTWindow(&row), 1);
    EXPECT_EQ(Got(windows[20]).back().orderNumber, 2026000000042.0);
    // With offline orders being sent nothing opens.
    RequestWnd* offline = Window();
    session.g_ModelessTable.Set(8, {offline, offline, GetCurrentThreadId()});
    g_OfflineSending = 1;
    session.g_WindowList.SetFreeFlag(20, 0, 1);
    EXPECT_EQ(initiator->OpenOTWindow(&r), 0);
    OT_INIT_INFO status = Request(13);
    EXPECT_EQ(initiator->OpenOTWindow(&status), 0);
    EXPECT_EQ(created, 0);
}

TEST_F(InitiatorTest, StatusWindowsAreCreatedWhenNoneExists) {
    OT_INIT_INFO r = Request(13, 10);
    r.orderNumber = 2026000000042.0;
    ASSERT_EQ(initiator->OpenOTWindow(&r), 1);
    EXPECT_EQ(created, 1);
    CWnd* status = session.g_WindowList.GetWindow(40, 0);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(Got(status).size(), 1u);
    // The next request reuses it.
    ASSERT_EQ(initiator->OpenOTWindow(&r), 1);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(Got(status).size(), 2u);
    OT_INIT_INFO spread = Request(14, 15);
    spread.orderNumber = 2026000000043.0;
    ASSERT_EQ(initiator->OpenOTWindow(&spread), 1);
    EXPECT_EQ(created, 2);
    EXPECT_EQ(Got(session.g_WindowList.GetWindow(41, 0)).size(), 1u);
}

TEST_F(InitiatorTest, ContractsPassedOnToOpenDialogs) {
    RequestWnd* closeOut = Window();
    session.g_ModelessTable.Set(30, {closeOut, closeOut, GetCurrentThreadId()});
    OT_INIT_INFO r = Request(16, 2);
    EXPECT_EQ(initiator->OpenOTWindow(&r), 1);
    EXPECT_EQ(Got(closeOut).size(), 1u);
    // An open close-out dialog keeps the order window from opening.
    OT_INIT_INFO order = Request(5);
    EXPECT_EQ(initiator->OpenOTWindow(&order), 0);
    // The offline entry is not open: its transfer goes nowhere.
    OT_INIT_INFO offline = Request(10, 2);
    EXPECT_EQ(initiator->OpenOTWindow(&offline), 0);
    EXPECT_EQ(AllGot(), 1u);
}

// The security list page's selected row names the contract of a request from
// that page, or of one without a contract; a row of another window keeps its own.
TEST_F(InitiatorTest, TheSecurityListRowNamesTheContractOfItsOwnRequests) {
    struct Page : CSecurityListSelection {
        int visible = 1;
        bool selected = true;
        int IsPageVisible() override { return visible; }
        int GetFirstSelectedRow(Row& out) override {
            if (!selected) return 0;
            out.market = 1;
            const char* texts[] = {"N", "OPTCUR", "USDINR", "", oetest::kExpiry, "74.5", "CE"};
            for (size_t i = 0; i < out.columns.size(); ++i) out.columns[i] = texts[i];
            return 1;
        }
    } page;
    CSecurityListSelection::Install(&page);
    session.GetMarketSession(1).m_SystemValues88[0] = 3;  // the market's default lot
    OT_INIT_INFO fromPage = Request(5, 7);
    Put(fromPage.instrument, "");
    Put(fromPage.symbol, "");
    EXPECT_EQ(initiator->FillFromSelectedContract(&fromPage), 1);
    EXPECT_EQ(localdb::FieldText(fromPage.instrument), "OPTCUR");
    EXPECT_EQ(localdb::FieldText(fromPage.strike), "74.5");
    EXPECT_EQ(localdb::FieldText(fromPage.optionType), "CE");
    EXPECT_EQ(localdb::FieldText(fromPage.expiry), kExpiry);
    EXPECT_EQ(localdb::FieldText(fromPage.quantity), "3");
    EXPECT_EQ(localdb::FieldText(fromPage.price), "000");

    Put(fromPage.instrument, "");
    ASSERT_EQ(initiator->OpenOTWindow(&fromPage), 1);
    EXPECT_EQ(localdb::FieldText(Got(windows[20]).back().instrument), "OPTCUR");
    EXPECT_EQ(localdb::FieldText(Got(windows[20]).back().bookType), "RL");
    session.g_WindowList.SetFreeFlag(20, 0, 1);
    OT_INIT_INFO fromWatch = Request(5, 2);
    ASSERT_EQ(initiator->OpenOTWindow(&fromWatch), 1);
    EXPECT_EQ(localdb::FieldText(Got(windows[20]).back().instrument), "FUTCUR");

    // Hidden, or without a selection: nothing is taken.
    page.visible = 0;
    OT_INIT_INFO r = Request(5, 7);
    EXPECT_EQ(initiator->FillFromSelectedContract(&r), 0);
    EXPECT_EQ(localdb::FieldText(r.symbol), "USDINR");
    page.visible = 1;
    page.selected = false;
    EXPECT_EQ(initiator->FillFromSelectedContract(&r), 0);
    CSecurityListSelection::Install(nullptr);
    EXPECT_EQ(initiator->FillFromSelectedContract(&r), 0);
}

// Each start of the terminal installs order entry on its own session: the
// link and the initiator of an earlier start in the same process, whose
// session is gone, are not kept.
TEST(OrderEntryInstall, EachStartOfTheTerminalGetsALinkAndAnInitiatorOfItsSession) {
    auto first = std::make_unique<CAppSession>();
    InstallOrderEntry(*first, nullptr);
    const COrderEntryLink* firstLink = GetOrderEntryLink();
    ASSERT_NE(COTInitiatorImpl::GetInstance(), nullptr);
    first.reset();

    CAppSession second;
    second.SetCurrentMarket(1);
    InstallOrderEntry(second, nullptr);
    ASSERT_NE(GetOrderEntryLink(), firstLink);
    EXPECT_EQ(GetOrderEntryLink()->CurrentMarket(), 1);
    COTInitiatorImpl* initiator = COTInitiatorImpl::GetInstance();
    ASSERT_NE(initiator, nullptr);
    EXPECT_EQ(COTInitiator::GetInstance(), initiator);
    OT_INIT_INFO r{};
    r.requestKind = 5;
    initiator->SetDefaultContract(&r);
    EXPECT_EQ(r.market, 1);
    EXPECT_STREQ(r.instrument, "FUTCUR");
    COTInitiator::SetInstance(nullptr);
    SetOrderEntryLink(nullptr);
}
