// The order log on a test database: the row model's load and replacement,
// then the window fed confirmations built at the host's offsets, its
// filter, sorting, popup commands and export.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <random>
#include <sys/stat.h>

#include "OrderLogBytes.h"
#include "app/COTInitiator.h"
#include "inquiry/tests/InquiryFixture.h"
#include "localdb/tests/OrderTestDb.h"
#include "orderbook/COutstandingVListWnd.h"
#include "orderbook/OrderLogModel.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/framework/CommCtrls.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/Paths.h"
#include "test-support/TempFolder.h"
#include "test-support/GoldenText.h"

namespace {

using inqtest::ExpiryTime;
using inqtest::PumpPending;
using L = COutstandingVListWnd;
using orderlogtest::Confirmation;
using orderlogtest::ORDER_FIELDS;

// Order numbers are doubles. Whole numbers of this size are held exactly, so kFirst + n can be
// compared with == after the number has gone through the database, a message or a cell's text.
constexpr double kFirst = 1000000000001.0;

// Takes the place of the initiator that opens the order windows, so a test can read back which
// requests the log made, in the order it made them.
class RecordingInitiator : public COTInitiator {
public:
    int OpenOTWindow(OT_INIT_INFO* info) override {
        // Stores a copy, because the test reads the requests after the log's command handler has
        // returned.
        opened.push_back(*info);
        return 1;
    }
    std::vector<OT_INIT_INFO> opened;
};

// Puts rows straight into the test database. What these helpers add reaches a model or the log
// window only with the next load, not by itself.
class OrderLogFixture : public inqtest::InquiryTest {
protected:
    // Prices are in host units, ten million to one: 820000000 shows as 82.0000. Status 1 gives an
    // order the load takes, 5 a cancelled one it leaves out. The ASSERT inside ends only this
    // helper, so a failed insert is reported but the calling test runs on.
    void AddOrder(double number, int16_t side, int32_t price, int32_t time, int16_t status = 1) {
        ldb_order_info v = ordertest::Order(number, side, price, time, status);
        v.expiry_date = ExpiryTime(inqtest::kExpiry);
        v.quantity = v.quantity_remaining = 5;
        v.pro_client = 1;
        ASSERT_EQ(db_.AddOrdTrdLDB(&v, 1), 0);
    }
    // The two legs differ only in expiry, which is why a loaded spread shows both months, as in
    // DEC26JAN27. The difference uses the same units as a price, so 1500000 shows as 0.1500. Side
    // 1 shows as SSP and side 2 as BSP with the difference inverted.
    void AddSpread(double number, int16_t side, int32_t difference, int32_t time) {
        ldb_spd_order_info s{};
        s.activity = 1;
        s.current_flag = 1;
        s.order_kind = 1;
        s.order_number = number;
        dbtest::Put(s.leg1_instrument, "FUTCUR");
        dbtest::Put(s.leg1_symbol, "USDINR");
        s.leg1_expiry = ExpiryTime(inqtest::kExpiry);
        s.leg1_strike = -1;
        dbtest::Put(s.leg2_instrument, "FUTCUR");
        dbtest::Put(s.leg2_symbol, "USDINR");
        s.leg2_expiry = ExpiryTime(inqtest::kLaterExpiry);
        s.leg2_strike = -1;
        s.leg1.buy_sell = side;
        s.leg1.order_quantity = 7;
        s.price_difference = difference;
        s.order_field_b = 2;
        dbtest::Put(s.account_number, "ACC9");
        s.entry_time = time;
        ASSERT_EQ(Add(1, REC_USR_SPD_ORDER, s), 0);
    }
};

// ---- The row model ------------------------------------------------------------------------------------

class OrderLogModelTest : public OrderLogFixture {};

TEST_F(OrderLogModelTest, AnEmptyBookLoadsNoRow) {
    CFOOutOrdList model(db_, session.GetUtility());
    // Starts with one null entry, so the empty result below proves that LoadOrders clears the
    // vector it is given and doesn't just append to it.
    std::vector<OUT_ORD_LIST_INFO*> rows{nullptr};
    model.LoadOrders(rows);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(model.Count(), 0u);
}

TEST_F(OrderLogModelTest, RowsCarryTheOrdersAsTheLogShowsThem) {
    AddOrder(kFirst, 1, 820000000, 100);                    // a buy, held negated
    AddOrder(kFirst + 1, 2, 840000000, 101, 5);             // cancelled: not in the book
    ldb_order_info sl = ordertest::Order(kFirst + 2, 2, 830000000, 102);
    sl.book_type = 3;
    // The trigger of 82.9000 is set apart from the limit price of 83.0000, so the Price cell tells
    // which of the two was used.
    sl.signed_trigger_price = 829000000;
    sl.strike_price = 0;
    ASSERT_EQ(db_.AddOrdTrdLDB(&sl, 1), 0);
    ldb_order_info option = ordertest::Order(kFirst + 3, 1, 10000000, 103);
    dbtest::Put(option.instrument_name, "OPTCUR");
    // 745000000 in host units is the 74.5000 expected in the strike cell.
    option.strike_price = 745000000;
    dbtest::Put(option.option_type, "CE");
    ASSERT_EQ(db_.AddOrdTrdLDB(&option, 1), 0);
    AddSpread(kFirst + 4, 2, 1500000, 104);
    AddSpread(kFirst + 5, 1, 1500000, 105);

    CFOOutOrdList model(db_, session.GetUtility());
    std::vector<OUT_ORD_LIST_INFO*> rows;
    model.LoadOrders(rows);
    // Six orders went in and the cancelled one stays out, which leaves five: three normal orders,
    // then two spreads. The check is fatal because the lines after it index rows 0 to 4.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(model.Count(), 5u);
    const OUT_ORD_LIST_INFO& buy = *rows[0];
    // The number is right-aligned in 16 characters: three blanks before 13 digits. The export
    // writes the same text, blanks included.
    EXPECT_EQ(buy.OrderNo, "   1000000000001");
    EXPECT_EQ(buy.Price, "82.0000");
    EXPECT_EQ(buy.BuySell, "B");
    EXPECT_EQ(buy.ProCli, "CLI");
    EXPECT_EQ(buy.Expiry, inqtest::kExpiry);
    EXPECT_EQ(buy.Quantity, "5");
    EXPECT_EQ(buy.RowType, "N");
    EXPECT_EQ(buy.StrikePrice, "");
    EXPECT_EQ(buy.OptionType, "") << "a future's XX is not shown";
    const OUT_ORD_LIST_INFO& stop = *rows[1];
    EXPECT_EQ(stop.Price, "82.9000") << "a stop-loss order shows its trigger";
    EXPECT_EQ(stop.StrikePrice, "") << "strike 0";
    EXPECT_EQ(rows[2]->StrikePrice, "74.5000");
    EXPECT_EQ(rows[2]->OptionType, "CE");
    EXPECT_EQ(rows[2]->Instrument, "OPTCUR");
    // Spread orders follow the orders.
    const OUT_ORD_LIST_INFO& sell = *rows[3];
    EXPECT_EQ(sell.RowType, "S");
    EXPECT_EQ(sell.BuySell, "BSP");
    EXPECT_EQ(sell.Price, "-0.1500") << "side 2 shows the difference inverted";
    EXPECT_EQ(sell.Symbol2, "USDINR");
    EXPECT_EQ(sell.Expiry, "DEC26JAN27");
    EXPECT_EQ(sell.ProCli, "PRO");
    EXPECT_EQ(sell.Quantity, "7");
    EXPECT_EQ(rows[4]->BuySell, "SSP");
    EXPECT_EQ(rows[4]->Price, "0.1500");
    // Comes last, as buy, stop and sell refer to rows loaded by the model and must not be read
    // once it has been emptied.
    model.RemoveAll();
}

// The model takes ownership of a row through the unique_ptr and hands out a plain pointer to it.
// Views keep such pointers, so a second Add under the same number has to copy into the stored row
// and not put another object in its place.
TEST_F(OrderLogModelTest, AddOfAStoredNumberEditsTheStoredRowInPlace) {
    CFOOutOrdList model(db_, session.GetUtility());
    auto first = std::make_unique<OUT_ORD_LIST_INFO>();
    first->Quantity = "5";
    OUT_ORD_LIST_INFO* stored = model.Add(kFirst, std::move(first));
    // Marks the row as cancelled first, so the later check shows that a repeated Add also brings
    // it back.
    stored->Removed = 1;
    auto second = std::make_unique<OUT_ORD_LIST_INFO>();
    second->Quantity = "9";
    // A borrower of the first pointer sees the new values: nothing dangles.
    EXPECT_EQ(model.Add(kFirst, std::move(second)), stored);
    OUT_ORD_LIST_INFO* found = nullptr;
    ASSERT_TRUE(model.Lookup(kFirst, found));
    EXPECT_EQ(found, stored);
    EXPECT_EQ(stored->Quantity, "9");
    EXPECT_EQ(stored->Removed, 0);
    EXPECT_EQ(model.Count(), 1u);
    EXPECT_FALSE(model.Lookup(kFirst + 1, found));
    model.RemoveAll();
    EXPECT_EQ(model.Count(), 0u);
}

// ---- The window --------------------------------------------------------------------------------------------

class OrderLogWindowTest : public OrderLogFixture {
protected:
    // Builds the log the way the application does, as the view of an MDI child frame. The base
    // SetUp must run first, since it provides the main window and the session used here. No orders
    // are loaded at this point, so a test decides what the database holds before its first load.
    void SetUp() override {
        OrderLogFixture::SetUp();
        // The sort directions belong to the class and not to one window, so they outlast a test.
        // Without the reset, the first click on a column would sort in whichever direction an
        // earlier test had left.
        L::ResetDirectionFlags();
        COTInitiator::SetInstance(&initiator);
        auto* info = new WND_CREATE_INFO{};
        const CRect rect(0, 400, 700, 603);
        info->cs.x = rect.left;
        info->cs.y = rect.top;
        info->cs.cx = rect.Width();
        info->cs.cy = rect.Height();
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_OVERLAPPEDWINDOW);
        info->view_class = RUNTIME_CLASS(COutstandingVListWnd);
        info->kind = kKindOutstandingVListWnd;
        logFrame = new CMDIChild;
        logFrame->SetCreateInfo(info);
        ASSERT_TRUE(logFrame->Create(nullptr, "", WS_CHILD | WS_OVERLAPPEDWINDOW, rect, main));
        // The cast gives null if the frame made a view of another class, and the check after it
        // stops the setup before the pointer is used.
        log = dynamic_cast<L*>(logFrame->GetView());
        ASSERT_NE(log, nullptr);
        log->InitFrameDefaults();
        logFrame->ShowWindow(SW_SHOW);
    }
    // The initiator is a member of this fixture and is destroyed after TearDown, so the global
    // pointer to it is cleared first. Clearing the dialog service keeps a prepared answer from
    // reaching the next test.
    void TearDown() override {
        COTInitiator::SetInstance(nullptr);
        platform::fw::CommonDialogService::Instance().Clear();
        OrderLogFixture::TearDown();
    }
    void Load() {
        // Pumping after the reload lets work it left in the queue finish before a test reads the
        // rows.
        log->SendMessage(WM_LIST_RELOAD, 0, 0);
        PumpPending();
    }
    // Three orders entered at 100, 101 and 102, loaded: shown newest first.
    void LoadThree() {
        // The times rise with the numbers, so newest first means kFirst + 2, kFirst + 1, kFirst.
        // The sides are buy, sell, buy, which the filter tests rely on.
        AddOrder(kFirst, 1, 820000000, 100);
        AddOrder(kFirst + 1, 2, 840000000, 101);
        AddOrder(kFirst + 2, 1, 821000000, 102);
        Load();
    }
    // Sends the confirmation through the session's pooled message, so it arrives by way of the
    // window's message queue. Tests that need several confirmations handled with no paint or idle
    // work between them call TakeHostData instead.
    void Deliver(const Confirmation& c, bool pump = true) {
        const std::vector<uint8_t>& r = c.Bytes();
        ASSERT_EQ(session.GetUtility().PostPooledMessage(log, WM_HOST_DATA, static_cast<WORD>(0x0101), r.data(),
                                                         r.size()),
                  1);
        if (pump) PumpPending();
    }
    // The order numbers the list shows, top down, as its cells give them.
    std::vector<double> Shown() {
        // Reads what the user would see and not the model. Rows whose number cell is empty are
        // left out, so the result can be shorter than the item count. The leading blanks of the
        // number text do no harm, as atof skips them.
        std::vector<double> out;
        for (int r = 0; r < log->List()->GetItemCount(); ++r) {
            const std::string t = log->CellText(r, 6);
            if (!t.empty()) out.push_back(std::atof(t.c_str()));
        }
        return out;
    }
    // Matches what AddOrder stores: quantity 5 and the nearer expiry. The other fields keep the
    // defaults of ORDER_FIELDS, a USDINR future of client account ACC1 in book 1.
    static ORDER_FIELDS Fields(double number, int16_t side, int32_t price, int32_t time) {
        ORDER_FIELDS f;
        f.number = number;
        f.side = side;
        f.price = price;
        f.quantity = 5;
        f.entryTime = time;
        f.expiry = ExpiryTime(inqtest::kExpiry);
        return f;
    }

    RecordingInitiator initiator;
    CMDIChild* logFrame = nullptr;
    L* log = nullptr;
};

TEST_F(OrderLogWindowTest, LoadsNewestFirstAndLoadsAgainWithoutKeepingOldRows) {
    EXPECT_FALSE(log->IsLoaded());
    // Sent before the first load. The log drops it and doesn't even create a model, and the order
    // is absent from the rows loaded later.
    Deliver(orderlogtest::Order(2073, Fields(kFirst + 9, 1, 820000000, 200)));
    EXPECT_EQ(log->Model(), nullptr) << "nothing before the load";
    LoadThree();
    EXPECT_TRUE(log->IsLoaded());
    EXPECT_EQ(Shown(), (std::vector<double>{kFirst + 2, kFirst + 1, kFirst}));
    // Column numbers follow the export's heading line, counted from 0: 2 is Symbol2, 3 Expiry, 5
    // Option Type, 6 Order No, 7 B/S, 8 Quantity and 9 Price.
    EXPECT_EQ(log->CellText(0, 9), "82.1000");
    EXPECT_EQ(log->CellText(1, 7), "S");
    // The second load reads the same three orders. A load that kept the old rows would leave six
    // in the list.
    Load();
    EXPECT_EQ(log->Model()->Count(), 3u);
    EXPECT_EQ(Shown().size(), 3u);
}

TEST_F(OrderLogWindowTest, EntriesAddOnTopWhateverTheSortAndRestoreRemovedRows) {
    LoadThree();
    log->SortByColumn(8);  // by quantity
    // Entry time 50 is older than the loaded 100 to 102, so a sorted insert would put this order
    // last. Seeing it in row 0 shows that a new entry skips the sort.
    Deliver(orderlogtest::Order(2073, Fields(kFirst + 5, 2, 850000000, 50)));
    ASSERT_EQ(Shown().size(), 4u);
    EXPECT_EQ(Shown()[0], kFirst + 5) << "a new order goes on top, older entry time or not";
    EXPECT_EQ(log->CellText(0, 9), "85.0000");
    EXPECT_EQ(log->CellText(0, 3), inqtest::kExpiry);

    // Shown already: a second entry of the same number changes nothing.
    ORDER_FIELDS again = Fields(kFirst + 5, 2, 860000000, 50);
    Deliver(orderlogtest::Order(2073, again));
    EXPECT_EQ(log->CellText(0, 9), "85.0000");

    // Cancelled but not yet dropped, then entered again: the row a visible
    // pointer holds takes the new values (run under the sanitizers, a
    // replaced row would be read after it was freed).
    const std::vector<uint8_t> cancelled = orderlogtest::Order(2075, again).Bytes();
    const std::vector<uint8_t> entered = orderlogtest::Order(2073, again).Bytes();
    // Handed over directly so that no paint comes between the cancellation and the new entry. The
    // cancelled row is then still in the visible list, only marked, as the next check confirms.
    log->TakeHostData(cancelled.data(), cancelled.size());
    ASSERT_EQ(log->VisibleRows()[0]->Removed, 1);
    log->TakeHostData(entered.data(), entered.size());
    // Shown again, re-filtered into the entry-time order.
    EXPECT_EQ(Shown(), (std::vector<double>{kFirst + 2, kFirst + 1, kFirst, kFirst + 5}));
    EXPECT_EQ(log->CellText(3, 9), "86.0000");
}

// The cases run in order on one list and build on each other: the auction trade must leave the
// quantity of 3 that the partial fill before it set. A new case has to fit the state left by those
// above it.
TEST_F(OrderLogWindowTest, ConfirmationsChangeOrHideTheirRow) {
    LoadThree();
    struct Case {
        const char* what;
        Confirmation message;
        double number;
        int column;
        std::string text;  // "" : the row is gone
    };
    // Limit 80.0000 and trigger 81.0000 differ, so the expected 81.0000 can come only from the
    // trigger. It also differs from the 81.5000 that the previous trigger message left in the row.
    ORDER_FIELDS stop = Fields(kFirst, 1, 800000000, 100);
    stop.book = 3;
    stop.trigger = 810000000;
    ORDER_FIELDS auction = Fields(kFirst + 1, 2, 840000000, 101);
    // The same order with book 7. Its cancellation would hide kFirst + 1 if the log did not check
    // the book, and that row is the one expected to remain at the end.
    auction.book = 7;
    const Case cases[] = {
        {"a partial fill sets the remaining quantity", orderlogtest::Trade(kFirst + 2, 3), kFirst + 2, 8, "3"},
        {"an auction trade is not the log's", orderlogtest::Trade(kFirst + 2, 0, '7'), kFirst + 2, 8, "3"},
        {"a stop-loss trigger without the flag changes the price", orderlogtest::Trigger(kFirst, 815000000, false),
         kFirst, 9, "81.5000"},
        {"a price change of a stop-loss order shows its trigger", orderlogtest::Order(2012, stop), kFirst, 9,
         "81.0000"},
        {"an auction cancellation is not the log's", orderlogtest::Order(2075, auction), kFirst + 1, 9, "84.0000"},
        {"a full fill hides the row", orderlogtest::Trade(kFirst + 2, 0), kFirst + 2, 8, ""},
        {"a trigger with the flag hides the row", orderlogtest::Trigger(kFirst, 815000000, true), kFirst, 9, ""},
    };
    for (const Case& c : cases) {
        Deliver(c.message);
        log->List()->Invalidate();
        log->List()->UpdateWindow();  // a paint drops rows marked removed
        const std::vector<double> shown = Shown();
        // The row is looked up by order number each time, since its position shifts when rows
        // above it are dropped.
        const auto at = std::find(shown.begin(), shown.end(), c.number);
        if (c.text.empty()) {
            EXPECT_EQ(at, shown.end()) << c.what;
            continue;
        }
        // Fatal, because the next line works out a row index from the iterator, which is
        // meaningless when the order was not found.
        ASSERT_NE(at, shown.end()) << c.what;
        EXPECT_EQ(log->CellText(static_cast<int>(at - shown.begin()), c.column), c.text) << c.what;
    }
    EXPECT_EQ(Shown(), std::vector<double>{kFirst + 1});
}

// Each message is cut just before the end of a field the log needs. The log must then leave its
// rows as they are and not read past the end.
TEST_F(OrderLogWindowTest, ShortConfirmationsChangeNothing) {
    LoadThree();
    AddSpread(kFirst + 7, 1, 1500000, 300);
    Load();
    ORDER_FIELDS spread = Fields(kFirst + 8, 1, 2500000, 400);
    // The second leg's expiry takes bytes 340 to 343, so a length of 343 lacks its last byte,
    // while 344 is just enough and is accepted further down.
    Deliver(orderlogtest::Spread(2124, spread, ExpiryTime(inqtest::kLaterExpiry)).Cut(343));
    // The book character is at 166, so a length of 166 ends right before it. With remaining
    // quantity 0, a trade that was accepted would hide the row.
    Deliver(orderlogtest::Trade(kFirst + 2, 0).Cut(166));
    // The book is two bytes at 116, and a length of 117 keeps only the first of them.
    Deliver(orderlogtest::Order(2075, Fields(kFirst, 1, 0, 0)).Cut(117));
    EXPECT_EQ(Shown(), (std::vector<double>{kFirst + 7, kFirst + 2, kFirst + 1, kFirst}));
    // The full spread entry is read: the second leg's fields at 330 and 340.
    Deliver(orderlogtest::Spread(2124, spread, ExpiryTime(inqtest::kLaterExpiry)).Cut(344));
    ASSERT_EQ(Shown()[0], kFirst + 8);
    EXPECT_EQ(log->CellText(0, 7), "SSP");
    EXPECT_EQ(log->CellText(0, 3), "DEC26JAN27");
    EXPECT_EQ(log->CellText(0, 2), "USDINR");
    EXPECT_EQ(log->CellText(0, 9), "0.2500");
}

// A change doesn't re-filter at once but leaves a debt, so a burst of changes costs one pass. The
// debt is paid when the queue runs empty or when something reads the rows, whichever comes first.
TEST_F(OrderLogWindowTest, ARunOfChangesRefiltersOnceBeforeTheRowsAreRead) {
    LoadThree();
    log->SetCtrlText(L::kBuySell, "B");
    log->OnFilter();
    ASSERT_EQ(Shown(), (std::vector<double>{kFirst + 2, kFirst}));
    // Two changes arrive together: the buy becomes a sell, the sell a buy.
    // Handled as the queue hands them over, before the list paints again.
    for (const Confirmation& c : {orderlogtest::Order(2074, Fields(kFirst, 2, 830000000, 100)),
                                  orderlogtest::Order(2074, Fields(kFirst + 1, 1, 830000000, 101)),
                                  orderlogtest::Order(2074, Fields(kFirst + 6, 1, 830000000, 101))}) {
        log->TakeHostData(c.Bytes().data(), c.Bytes().size());
        // The third message names an order the log doesn't hold. The debt seen after it is still
        // the one from the two changes before.
        EXPECT_TRUE(log->RefilterPending()) << "the change owes the re-filter";
    }
    PumpPending();
    EXPECT_FALSE(log->RefilterPending()) << "paid once the queue is empty";
    // With the filter on buys, kFirst has left as a sell and kFirst + 1 has come in as a buy.
    // Their times of 102 and 101 give the order.
    EXPECT_EQ(Shown(), (std::vector<double>{kFirst + 2, kFirst + 1})) << "as re-filtering after each would give";
    // A command that reads the rows pays a debt still owed first.
    const std::vector<uint8_t> back = orderlogtest::Order(2074, Fields(kFirst, 1, 830000000, 100)).Bytes();
    log->TakeHostData(back.data(), back.size());
    // No pump runs before this call, so VisibleRows itself has to pay. All three orders are buys
    // by now and pass the filter.
    EXPECT_EQ(log->VisibleRows().size(), 3u);
    EXPECT_EQ(log->Model()->Count(), 3u) << "a change of an unknown order adds nothing";

    // An entry while a re-filter is owed goes on top of the re-filtered rows;
    // a change after it sorts it with the rest.
    log->SetCtrlText(L::kBuySell, "ALL");
    log->OnFilter();
    auto take = [&](const Confirmation& c) { log->TakeHostData(c.Bytes().data(), c.Bytes().size()); };
    take(orderlogtest::Order(2074, Fields(kFirst, 2, 830000000, 100)));
    take(orderlogtest::Order(2073, Fields(kFirst + 7, 1, 830000000, 50)));
    // Reading pays the debt: the known rows are sorted by time, and kFirst + 7 stays above them
    // although its time is 50.
    EXPECT_EQ(Shown(), (std::vector<double>{kFirst + 7, kFirst + 2, kFirst + 1, kFirst}));
    take(orderlogtest::Order(2074, Fields(kFirst + 1, 2, 830000000, 101)));
    take(orderlogtest::Order(2073, Fields(kFirst + 8, 1, 830000000, 40)));
    // This change comes after the entry of kFirst + 8, so that order loses its place on top. All
    // five rows are sorted by time: 102, 101, 100, 50, 40.
    take(orderlogtest::Order(2074, Fields(kFirst, 1, 830000000, 100)));
    EXPECT_EQ(Shown(), (std::vector<double>{kFirst + 2, kFirst + 1, kFirst, kFirst + 7, kFirst + 8}));
}

TEST_F(OrderLogWindowTest, FilterTable) {
    LoadThree();
    ldb_order_info option = ordertest::Order(kFirst + 3, 1, 10000000, 103);
    dbtest::Put(option.instrument_name, "OPTCUR");
    option.strike_price = 750000000;
    dbtest::Put(option.option_type, "CE");
    // The value 2 shows as PRO, so the Pro/Cli case finds this option together with the spread,
    // while the three loaded orders are client orders.
    option.pro_client = 2;
    ASSERT_EQ(db_.AddOrdTrdLDB(&option, 1), 0);
    AddSpread(kFirst + 4, 2, 1500000, 104);
    Load();
    // One filter setting and the rows it must leave. The symbol is a separate member because the
    // strike text is completed with that symbol's decimals: 75 matches the cell 75.0000 only when
    // a symbol is chosen.
    struct Case {
        int control;
        const char* text;
        const char* symbol;
        std::vector<double> shown;
    };
    const std::vector<double> all{kFirst + 4, kFirst + 3, kFirst + 2, kFirst + 1, kFirst};
    const Case cases[] = {
        {L::kStrike, "75", "USDINR", {kFirst + 3}},  // 75 becomes 75.0000 with the symbol's decimals
        {L::kStrike, "75", "SYMBOL", {}},             // without a symbol the text stays 75
        {L::kStrike, "75.0000", "", {kFirst + 3}},
        {L::kBuySell, "SPD", "SYMBOL", {kFirst + 4}},
        {L::kBuySell, "RL", "SYMBOL", {kFirst + 3, kFirst + 2, kFirst + 1, kFirst}},
        {L::kBuySell, "S", "SYMBOL", {kFirst + 1}},
        {L::kBuySell, "BSP", "SYMBOL", {kFirst + 4}},
        {L::kBuySell, "SSP", "SYMBOL", {}},
        {L::kBuySell, "XYZ", "SYMBOL", {}},
        {L::kInstrument, "OPTCUR", "SYMBOL", {kFirst + 3}},
        {L::kOptionType, "CE", "SYMBOL", {kFirst + 3}},
        {L::kProCli, "PRO", "SYMBOL", {kFirst + 4, kFirst + 3}},
        {L::kExpiry, inqtest::kExpiry, "SYMBOL", {kFirst + 2, kFirst + 1, kFirst}},
        {L::kSymbol, "EURINR", "EURINR", {}},
        {L::kAccount, "ACC9", "SYMBOL", {kFirst + 4}},
    };
    for (const Case& c : cases) {
        // Puts the controls back to ALL or their cue text, which filter nothing, so no case
        // inherits the setting of the one before it.
        for (int n : {L::kInstrument, L::kOptionType, L::kProCli, L::kBuySell}) log->SetCtrlText(n, "ALL");
        log->SetCtrlText(L::kStrike, "STRIKE");
        log->SetCtrlText(L::kExpiry, "DDMMMYYYY");
        log->SetCtrlText(L::kAccount, "ACCOUNT");
        log->SetCtrlText(L::kSymbol, c.symbol);
        // Set last, so that a case which filters on a control reset above has its own text win.
        log->SetCtrlText(c.control, c.text);
        log->SendMessage(WM_COMMAND, L::kFilterButtonId, 0);
        // SPD takes the spreads and RL the normal orders, while S, BSP and SSP have to equal the
        // B/S cell. S therefore does not find the spread, and an unknown text such as XYZ finds no
        // row.
        EXPECT_EQ(Shown(), c.shown) << c.text << " with symbol " << c.symbol;
    }
    log->SetCtrlText(L::kAccount, "ACCOUNT");
    log->SetCtrlText(L::kSymbol, "SYMBOL");
    log->SendMessage(WM_COMMAND, L::kFilterButtonId, 0);
    EXPECT_EQ(Shown(), all);
}

TEST_F(OrderLogWindowTest, ProCliOtherThanCliResetsAndDisablesTheAccount) {
    CWnd* account = log->GetCtrl(L::kAccount);
    ASSERT_NE(account, nullptr);
    EXPECT_FALSE(account->IsWindowEnabled());
    CTRL_NOTIFY n{};
    n.hdr.idFrom = L::kProCli;
    n.hdr.code = 40;
    log->SetCtrlText(L::kProCli, "CLI");
    // The handler is called directly after the text is set. It decides from the text the control
    // holds at that moment, so the order of these two steps matters.
    log->OnNotify(L::kProCli, reinterpret_cast<LPARAM>(&n), nullptr);
    EXPECT_TRUE(account->IsWindowEnabled());
    log->SetCtrlText(L::kAccount, "ACC1");
    log->SetCtrlText(L::kProCli, "PRO");
    log->OnNotify(L::kProCli, reinterpret_cast<LPARAM>(&n), nullptr);
    EXPECT_FALSE(account->IsWindowEnabled());
    // The typed ACC1 is gone as well. If it stayed in the disabled control, the filter would go on
    // using an account the user could no longer edit.
    EXPECT_EQ(log->GetCtrlText(L::kAccount), "ACCOUNT");
    // Tab out of an emptied edit puts its cue text back.
    log->SetCtrlText(L::kStrike, "");
    n.hdr.idFrom = L::kStrike;
    n.hdr.code = 9;
    log->OnNotify(L::kStrike, reinterpret_cast<LPARAM>(&n), nullptr);
    EXPECT_EQ(log->GetCtrlText(L::kStrike), "STRIKE");
}

// Quantities are 5, 5, 50 and 9, so sorting by value and sorting by text give different results:
// as text, 50 would come before 9. A second click on the same column reverses the direction.
TEST_F(OrderLogWindowTest, ColumnClicksSortByTheColumnsKeysAndFlags) {
    AddOrder(kFirst, 1, 820000000, 100);
    AddOrder(kFirst + 1, 2, 840000000, 101);
    ldb_order_info option = ordertest::Order(kFirst + 2, 1, 10000000, 102);
    dbtest::Put(option.instrument_name, "OPTCUR");
    option.strike_price = 750000000;
    dbtest::Put(option.option_type, "CE");
    option.quantity = 50;
    ASSERT_EQ(db_.AddOrdTrdLDB(&option, 1), 0);
    ldb_order_info big = ordertest::Order(kFirst + 3, 2, 830000000, 103);
    big.quantity = 9;
    ASSERT_EQ(db_.AddOrdTrdLDB(&big, 1), 0);
    Load();
    // Builds the notification that a list header sends on a click, and passes it to the log's own
    // handler.
    auto click = [&](int column) {
        NMLISTVIEW n{};
        n.hdr.idFrom = L::kListId;
        n.hdr.code = LVN_COLUMNCLICK;
        n.iSubItem = column;
        log->OnNotify(L::kListId, reinterpret_cast<LPARAM>(&n), nullptr);
    };
    auto column = [&](int c) {
        std::vector<std::string> out;
        for (int r = 0; r < log->List()->GetItemCount(); ++r) out.push_back(log->CellText(r, c));
        return out;
    };
    click(8);
    EXPECT_EQ(column(8), (std::vector<std::string>{"5", "5", "9", "50"})) << "a number first sorts ascending";
    click(8);
    EXPECT_EQ(column(8), (std::vector<std::string>{"50", "9", "5", "5"}));
    click(0);
    EXPECT_EQ(column(0)[0], "OPTCUR") << "a text first sorts descending";
    click(5);  // Option Type shares Instrument's flag: now ascending
    EXPECT_EQ(column(5), (std::vector<std::string>{"", "", "", "CE"}));
    // The buys at 1.0000 and 82.0000 are held as negative prices. Sorting by the held value would
    // put 82.0000 first, so this order shows that the sort goes by the price as shown.
    click(9);
    EXPECT_EQ(column(9), (std::vector<std::string>{"1.0000", "82.0000", "83.0000", "84.0000"}));
    // A new order still goes on top; a re-filter restores the entry order.
    Deliver(orderlogtest::Order(2073, Fields(kFirst + 5, 2, 850000000, 10)));
    EXPECT_EQ(log->CellText(0, 9), "85.0000");
    // The column sort is not kept. The list returns to newest first, and kFirst + 5 with time 10
    // moves from the top to the end.
    log->ApplyFilter();
    EXPECT_EQ(Shown(), (std::vector<double>{kFirst + 3, kFirst + 2, kFirst + 1, kFirst, kFirst + 5}));
}

// Row 0 is the spread and row 1 the normal order kFirst + 2. The same status command must ask for
// kind 14 on a spread and kind 13 on a normal order.
TEST_F(OrderLogWindowTest, PopupAndMainFrameRequestsNameTheSelectedOrder) {
    LoadThree();
    AddSpread(kFirst + 4, 1, 1500000, 300);
    Load();
    ASSERT_EQ(Shown()[0], kFirst + 4);
    CListCtrl* list = log->List();
    // No selection: the commands do nothing.
    log->SendMessage(WM_COMMAND, L::kCmdCancel, 0);
    EXPECT_TRUE(initiator.opened.empty());
    list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    log->SendMessage(WM_COMMAND, L::kCmdStatus, 0);
    // Row 0 is not deselected by the test, yet the requests that follow must name the order in row
    // 1.
    list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    log->SendMessage(WM_COMMAND, L::kCmdCancel, 0);
    log->SendMessage(WM_COMMAND, L::kCmdModify, 0);
    log->SendMessage(WM_COMMAND, L::kCmdStatus, 0);
    list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    log->SendMessage(WM_ORDER_LOG_ACTION, 13, 0);  // a spread row: the order status window gets no number
    log->SendMessage(WM_ORDER_LOG_ACTION, 14, 0);
    struct Want {
        int16_t kind;
        double number;
        int16_t source;
    };
    // Kind, order number and source of the requests, in the order they were made. Source is 14 for
    // the popup commands and 0 for requests that come through WM_ORDER_LOG_ACTION. Action 13 on a
    // spread still opens a request, but with order number 0.
    const Want want[] = {{14, kFirst + 4, 14}, {4, kFirst + 2, 14}, {3, kFirst + 2, 14},
                         {13, kFirst + 2, 14}, {13, 0, 0},          {14, kFirst + 4, 0}};
    // Fatal, since the loop below indexes opened by the length of want.
    ASSERT_EQ(initiator.opened.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        const OT_INIT_INFO& o = initiator.opened[i];
        EXPECT_EQ(o.requestKind, want[i].kind) << i;
        EXPECT_EQ(o.orderNumber, want[i].number) << i;
        EXPECT_EQ(o.source, want[i].source) << i;
        EXPECT_EQ(o.market, 1) << i;
    }
    EXPECT_EQ(log->GetRowType(kFirst + 4), "S");
    EXPECT_EQ(log->GetRowType(kFirst), "N");
    // No row has the number 5, and the answer for an unknown number is E, not an empty text.
    EXPECT_EQ(log->GetRowType(5), "E");
    std::vector<std::string> menu;
    for (const L::MenuEntry& e : L::OrderMenu()) menu.push_back(e.text);
    EXPECT_EQ(menu, (std::vector<std::string>{"Order Cancellation", "", "Order Modification", "", "Order Status", "",
                                              "Export"}));
}

// What the window exports, byte for byte as it always has.
TEST_F(OrderLogWindowTest, ExportFileAsBefore) {
    testsupport::TempFolder folder;
    // Maps drive E to the temporary folder, so the export can be given a Windows path while the
    // file lands where the test reads it. The map is global and is reset after the export.
    platform::SetDriveMap({{'E', folder.path}});
    LoadThree();
    EXPECT_EQ(log->ExportToFile("E:\\log.csv"), 1);
    platform::ResetDriveMap();
    const std::string all = testsupport::FileBytes(folder.path + "/log.csv");
    EXPECT_EQ(all, testsupport::GoldenText("lists/order-log.txt", all));
}

TEST_F(OrderLogWindowTest, ExportWritesTheShownRowsAndTellsWhenItCannot) {
    testsupport::TempFolder folder;
    platform::SetDriveMap({{'E', folder.path}});
    // Runs one export through the menu command. The file dialog's answer has to be queued before
    // the command is sent, and the message boxes are cleared first, so the returned texts belong
    // to this export alone.
    auto exportTo = [&](const std::string& path) {
        platform::MessageBoxService::Instance().Clear();
        platform::fw::CommonDialogAnswer answer;
        answer.ok = true;
        answer.path = path;
        platform::fw::CommonDialogService::Instance().PushAnswer(answer);
        log->SendMessage(WM_COMMAND, L::kCmdExport, 0);
        return platform::MessageBoxService::Instance().Texts();
    };
    // Nothing has been loaded yet. The log reports that there is no data, and the check after this
    // one makes sure no empty file is left behind.
    EXPECT_EQ(exportTo("E:\\empty.csv"), std::vector<std::string>{L::kTextNoData});
    EXPECT_FALSE(std::ifstream(folder.path + "/empty.csv").good());

    LoadThree();
    Deliver(orderlogtest::Trade(kFirst + 1, 0));  // marked, not yet dropped
    EXPECT_TRUE(exportTo("E:\\log.csv").empty());
    const platform::fw::CommonDialogRequest asked = platform::fw::CommonDialogService::Instance().Log().back();
    EXPECT_EQ(asked.fileName, "OrderLogExport");
    std::ifstream in(folder.path + "/log.csv");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        // Strips a carriage return from the end of a line, so the comparison looks at the cells
        // and not at the kind of line ending.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    const std::vector<std::string> golden{
        "Instrument,Symbol1,Symbol2,Expiry,Strike Price,Option Type,Order No,B/S,Quantity,Price,Pro/Cli,Account",
        "FUTCUR,USDINR,,26DEC2026,,,   1000000000003,B,5,82.1000,CLI,ACC1",
        "FUTCUR,USDINR,,26DEC2026,,,   1000000000001,B,5,82.0000,CLI,ACC1",
    };
    // Two data lines, not three: the filled order kFirst + 1 is left out. Symbol2, strike and
    // option type are empty cells for a future, which gives the commas in a row.
    EXPECT_EQ(lines, golden);

    // A directory that already has the file's name makes opening it for writing fail, which brings
    // up the busy message.
    ASSERT_EQ(::mkdir((folder.path + "/held.csv").c_str(), 0700), 0);
    EXPECT_EQ(exportTo("E:\\held.csv"), std::vector<std::string>{L::kTextFileBusy});
    platform::ResetDriveMap();
}

TEST_F(OrderLogWindowTest, CancellationsOutsideAConfirmationOnlyHide) {
    LoadThree();
    const double number = kFirst + 1;
    // The message carries only the order number, as the eight bytes of a double. That is enough to
    // find the row and hide it.
    ASSERT_EQ(session.GetUtility().PostPooledMessage(log, WM_ORDER_BOOK_CHANGED, 0, &number, sizeof number), 1);
    PumpPending();
    EXPECT_EQ(Shown(), (std::vector<double>{kFirst + 2, kFirst}));
    // An entry confirmation of it shows it again.
    Deliver(orderlogtest::Order(2073, Fields(number, 2, 840000000, 101)));
    // The order returns to its place between the others by its time of 101. It is not put on top,
    // as a number new to the log would be.
    EXPECT_EQ(Shown(), (std::vector<double>{kFirst + 2, kFirst + 1, kFirst}));
}

}  // namespace

// The log's rows, confirmation after confirmation, against the rule that
// every re-filter walks the whole book and sorts it: entries (new, and of a
// cancelled order), changes of side, time and quantity, cancellations, fills
// and column sorts at random, read back at random moments (a read pays a
// re-filter still owed). The log moves only the rows that changed; what it
// shows must be what the whole walk gives.
class OrderLogRefilterTest : public OrderLogWindowTest {
protected:
    // The few fields of an order that decide whether and where its row is shown. Price is left
    // out, as no step in this test sorts or filters by it.
    struct Held {
        int16_t side = 1;
        int32_t time = 0, quantity = 5;
        bool removed = false;
    };
    // The rule, on the order numbers: the log as the whole walk keeps it.
    std::map<double, Held> book;
    // visible is the list from top to bottom, and it may still hold cancelled orders, which are
    // skipped when it is read. onTop collects the entries that arrive while a re-filter is owed,
    // oldest first.
    std::vector<double> visible, onTop;
    bool pending = false;
    std::string sideFilter = "ALL";
    // Stands for the log's own flag for the quantity column: 1 means the next sort is ascending.
    // It agrees with the log at the start because SetUp resets the class's flags.
    int quantityDirection = 1;

    // With a filter other than ALL, both comparisons must agree: B with side 1 gives true == true,
    // S with side 2 gives false == false, and mixed pairs fail.
    bool Passes(double n) const {
        const Held& h = book.at(n);
        return !h.removed && (sideFilter == "ALL" || (sideFilter == "B") == (h.side == 1));
    }
    void WholeWalk() {
        visible.clear();
        for (const auto& [n, h] : book)
            if (Passes(n)) visible.push_back(n);
        // Newest time first, and for equal times the higher order number first. The second rule
        // matters because orders share times: the first three start at 100 and must show as
        // offsets 2, 1, 0.
        std::sort(visible.begin(), visible.end(), [&](double a, double b) {
            const Held &x = book.at(a), &y = book.at(b);
            return x.time != y.time ? x.time > y.time : a > b;
        });
        pending = false;
        onTop.clear();
    }
    // Settles an owed re-filter: everything is walked and sorted, then the entries that came in
    // since the last change are lifted back to the top, latest first. With sorted rows A, B and
    // entries C, then D, the result is D, C, A, B.
    void Pay() {
        if (!pending) return;
        // Copied before the walk, because WholeWalk empties onTop.
        const std::vector<double> top = onTop;
        WholeWalk();
        std::erase_if(visible, [&](double n) { return std::find(top.begin(), top.end(), n) != top.end(); });
        // Cancelled entries are not put back, and a number that was collected twice is placed
        // once, at its latest position.
        std::vector<double> put;
        for (auto it = top.rbegin(); it != top.rend(); ++it)
            if (!book.at(*it).removed && std::find(put.begin(), put.end(), *it) == put.end()) put.push_back(*it);
        visible.insert(visible.begin(), put.begin(), put.end());
    }
    // Cancelled orders are skipped in the result but stay in visible, as a cancellation hides a
    // row without causing a re-filter. WholeWalk is what drops them from it.
    std::vector<double> Expected() {
        Pay();
        std::vector<double> out;
        for (double n : visible)
            if (!book.at(n).removed) out.push_back(n);
        return out;
    }
    // Passes the message on without pumping the queue, so a re-filter stays owed across steps
    // until something reads or sorts the rows.
    void Take(const Confirmation& c) { log->TakeHostData(c.Bytes().data(), c.Bytes().size()); }
    // Turns order numbers into small offsets from kFirst, so a failed comparison prints lists such
    // as 2, 1, 0 and not 13-digit numbers.
    static std::vector<int> Offsets(const std::vector<double>& numbers) {
        std::vector<int> out;
        for (double n : numbers) out.push_back(static_cast<int>(n - kFirst));
        return out;
    }
    // Builds the message from the rule's own record, so a step that changes an order must update
    // book before calling this.
    ORDER_FIELDS FieldsOf(double n) const {
        const Held& h = book.at(n);
        ORDER_FIELDS f = Fields(n, h.side, 830000000, h.time);
        f.quantity = h.quantity;
        return f;
    }
};

TEST_F(OrderLogRefilterTest, MovingTheChangedRowsShowsWhatAWholeWalkShows) {
    // Sides alternate, and three orders in a row share a time: offsets 0 to 2 have 100, and 12 to
    // 14 have 104. The same values go into the database and into book, so both sides start equal.
    for (int i = 0; i < 15; ++i) {
        AddOrder(kFirst + i, static_cast<int16_t>(1 + i % 2), 820000000, 100 + i / 3);
        book[kFirst + i] = Held{static_cast<int16_t>(1 + i % 2), 100 + i / 3, 5, false};
    }
    Load();
    WholeWalk();
    // The fixed seed gives the same steps on each run, so a failure at some step can be repeated.
    // Adding or removing a call to rng changes all the steps after it.
    std::mt19937 rng(11);
    int next = 15;
    for (int step = 0; step < 600; ++step) {
        // Any number handed out so far, cancelled orders and those the filter hides included, so
        // the messages also meet rows that are not on the list.
        const double known = kFirst + static_cast<double>(rng() % static_cast<unsigned>(next));
        std::string what;
        switch (rng() % 9) {
            case 0:
            case 1: {  // a new order, its time mostly the newest
                const double n = kFirst + next++;
                const int32_t time = rng() % 4 == 0 ? 100 + static_cast<int32_t>(rng() % 30) : 200 + step;
                book[n] = Held{static_cast<int16_t>(1 + rng() % 2), time, 5, false};
                Take(orderlogtest::Order(2073, FieldsOf(n)));
                // The two lines are alternatives. While a re-filter is owed the entry waits in
                // onTop, otherwise it goes straight to the top. An order the filter rejects is
                // only kept in book.
                if (Passes(n) && pending) onTop.push_back(n);
                if (Passes(n) && !pending) visible.insert(visible.begin(), n);
                what = "entry";
                break;
            }
            case 2: {  // an entry of a known order: shown again when cancelled
                Held& h = book.at(known);
                Take(orderlogtest::Order(2073, FieldsOf(known)));
                // Only a cancelled order is affected: it returns through a whole walk, which also
                // settles any debt. For an order still alive the entry changes nothing, even if
                // the filter hides it.
                if (h.removed) {
                    h.removed = false;
                    WholeWalk();
                }
                what = "entry again";
                break;
            }
            case 3:
            case 4: {  // a change: side, time or nothing that moves it
                Held& h = book.at(known);
                // 3 minus the side swaps 1 and 2.
                if (rng() % 2) h.side = static_cast<int16_t>(3 - h.side);
                if (rng() % 2) h.time = 100 + static_cast<int32_t>(rng() % 300);
                // A change also revives a cancelled order, so its row may show again after the
                // next re-filter.
                h.removed = false;
                Take(orderlogtest::Order(2074, FieldsOf(known)));
                // Owed even when neither side nor time was altered. Emptying onTop makes earlier
                // entries lose their place on top and be sorted with the rest.
                pending = true;
                onTop.clear();
                what = "change";
                break;
            }
            case 5:
                // Only the mark is set. No re-filter becomes owed, so the rows around the
                // cancelled one keep their order.
                book.at(known).removed = true;
                Take(orderlogtest::Order(2075, FieldsOf(known)));
                what = "cancel";
                break;
            case 6: {
                // Remaining is 0, 1 or 2. Zero hides the order, while the other values only set
                // its quantity, and they do not revive an order that was already cancelled.
                const int32_t remaining = static_cast<int32_t>(rng() % 3);
                Take(orderlogtest::Trade(known, remaining));
                if (remaining == 0) book.at(known).removed = true;
                else book.at(known).quantity = remaining;
                what = "fill";
                break;
            }
            case 7: {  // sorted by quantity (ascending, then descending)
                // The debt has to be paid before sorting. Paid afterwards, the walk would put the
                // rows back in time order and undo the sort.
                Pay();
                log->SortByColumn(8);
                const bool up = quantityDirection == 1;
                // Stable, because many orders share a quantity and equal rows must keep the order
                // they had. The log is held to the same rule by the comparison.
                std::stable_sort(visible.begin(), visible.end(), [&](double a, double b) {
                    return up ? book.at(a).quantity < book.at(b).quantity : book.at(a).quantity > book.at(b).quantity;
                });
                quantityDirection = up ? 0 : 1;
                what = "sort";
                break;
            }
            default:
                // Two times out of three this step does nothing. Otherwise the filter is set
                // again, perhaps to the same side, and a full walk follows that settles any debt.
                if (rng() % 3 == 0) {
                    sideFilter = std::array<const char*, 3>{"ALL", "B", "S"}[rng() % 3];
                    log->SetCtrlText(L::kBuySell, sideFilter);
                    log->OnFilter();
                    WholeWalk();
                    what = "filter";
                }
                break;
        }
        // Only about one step in three reads the rows. Reading pays the debt on both sides, so
        // checking after each step would not let changes and entries pile up.
        if (rng() % 3 != 0) continue;
        ASSERT_EQ(Offsets(Shown()), Offsets(Expected())) << "step " << step << " after " << what;
    }
    // The last steps may have gone unread, so one more comparison covers whatever they left owed.
    ASSERT_EQ(Offsets(Shown()), Offsets(Expected()));
}
