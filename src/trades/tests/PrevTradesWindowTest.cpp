// The previous-trades window: the local page, paging and the trade window it
// feeds, the row click, the host's page and contract-status replies in both
// forms (read within their bytes), the selection, the column menu, export,
// copy and print.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/COTInitiator.h"
#include "common/CtrlNotify.h"
#include "common/HostMessage.h"
#include "inquiry/tests/InquiryFixture.h"
#include "localdb/tests/OrderTestDb.h"
#include "platform/display/Clipboard.h"
#include "platform/sys/Paths.h"
#include "printing/CPrintView.h"
#include "test-support/TempFolder.h"
#include "trades/CPreviousTradesInq.h"
#include "ui/CGridCtrl.h"

namespace {

using inqtest::InquiryTest;
using P = CPreviousTradesInq;
using W = CComInquiryWnd;
using testsupport::PumpPending;
using dbtest::Put;

// ---- The reply readers and the page texts --------------------------------------------------------------------

void Be16(std::vector<uint8_t>& b, size_t at, int16_t v) {
    // The cast to unsigned comes before the shift, so a negative value moves its bits plainly
    // instead of dragging its sign along. The high byte lands at the lower offset. Nothing checks
    // the range here: the caller must have sized the vector to hold at + 2 bytes.
    b[at] = uint8_t(uint16_t(v) >> 8);
    b[at + 1] = uint8_t(v);
}
void Be32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    // Shifts of 24, 16, 8 and 0 put the highest byte first whatever the machine's own byte order,
    // so 60 becomes 0, 0, 0, 60.
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(uint32_t(v) >> (24 - 8 * i));
}
void BeDouble(std::vector<uint8_t>& b, size_t at, double v) {
    uint64_t u;
    // A double cannot be shifted, so its bits are copied into an integer of the same size first;
    // memcpy does this without breaking the aliasing rules.
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) b[at + size_t(i)] = uint8_t(u >> (56 - 8 * i));
}

// Holds just the fields that differ between the tests; CdPage fills in the rest. `side` is the
// character '1' or '2', not a number, and `participant` must fit the 12 bytes reserved for it in
// the record.
struct CdTrade {
    char side;
    int32_t number;
    const char* participant;
    char giveUp;
};

// A 1061 of the derivatives form with `count` announced and `trades` present.
std::vector<uint8_t> CdPage(int16_t count, const std::vector<CdTrade>& trades) {
    // 94 bytes of header and 68 for each trade really present, so five trades make 434 bytes. The
    // size ignores `count`, which lets a test announce more trades than it sends.
    std::vector<uint8_t> b(94 + 68 * trades.size(), 0);
    const int16_t code = 1061;
    // The message code is copied in the machine's own byte order, while the numbers written after
    // it go high byte first. Writing it with Be16 would give the readers a different code.
    std::memcpy(b.data() + 10, &code, 2);
    Be16(b, 42, 2);
    Be32(b, 44, 5);
    Be32(b, 52, 60);
    Be32(b, 56, 832500000);
    Be32(b, 60, 2);
    BeDouble(b, 64, 2500000000000.0);  // 250000 times 10,000,000
    Be32(b, 72, 0);
    Be32(b, 84, 1);
    Be32(b, 88, 0);
    Be16(b, 92, count);
    for (size_t i = 0; i < trades.size(); ++i) {
        const size_t at = 94 + 68 * i;
        // Each record gets its own time, one second after the record before it.
        BeDouble(b, at, 1000 + double(i));
        b[at + 8] = uint8_t(trades[i].side);
        b[at + 9] = 'O';
        Be32(b, at + 10, trades[i].number);
        Be32(b, at + 14, 1);
        Be32(b, at + 18, 830000000);
        b[at + 40] = uint8_t(trades[i].giveUp);
        // The field is filled with blanks and the text laid over them, so a short name ends in
        // blanks and has no terminating zero. A name longer than 12 characters would run on into
        // the account at offset 54.
        std::memset(b.data() + at + 42, ' ', 12);
        std::memcpy(b.data() + at + 42, trades[i].participant, std::strlen(trades[i].participant));
        std::memcpy(b.data() + at + 54, "ACC1      ", 10);
        // These four bytes end at offset 68, exactly where the next record begins.
        Be32(b, at + 64, 1001);
    }
    return b;
}

// Points into the vector and notes its length at this moment, so a test that resizes its bytes
// must take a new View afterwards. It needs a named vector, since a temporary does not bind to the
// reference.
HostMessage View(std::vector<uint8_t>& b) { return HostMessage{b.data(), b.size()}; }

// The rows taken are limited three ways: by the count announced, by the whole records present and
// by the four rows of a page. `announced` is still reported as sent, so nine stays nine when four
// are taken.
TEST(PrevTradesWindowReplies, DerivativesPageWithinItsBytes) {
    struct Case {
        const char* name;
        int16_t announced;
        size_t present;
        int taken;
    };
    // In the first case there is room for five records in 434 bytes and nine are named, yet the
    // page stops at four. In the second the bytes run out after two, before the announced four are
    // reached.
    const Case cases[] = {{"nine named, five sent: four taken", 9, 5, 4},
                          {"four named, two sent: two taken", 4, 2, 2},
                          {"none named", 0, 0, 0}};
    for (const Case& c : cases) {
        std::vector<CdTrade> trades(c.present, CdTrade{'1', 7, "M0042", 'A'});
        auto bytes = CdPage(c.announced, trades);
        prevtrades::PageReply r;
        ASSERT_EQ(prevtrades::ReadCdPage(View(bytes), "M0042", 1000, r), prevtrades::ReplyRead::Page) << c.name;
        EXPECT_EQ(r.taken, c.taken) << c.name;
        EXPECT_EQ(r.announced, c.announced) << c.name;
        // Record fields are copied to locals before they are compared, because the assertion
        // macros take their arguments by reference; the local gives them an ordinary variable to
        // refer to.
        const int32_t lastPrice = r.last.last_traded_price;
        EXPECT_EQ(lastPrice, 832500000) << c.name;
    }
    // A single sale by another participant shows the conversions: the character '2' becomes the
    // number 2, the blank-padded name loses its padding, and the member id passed with a trailing
    // blank is stored without it.
    auto bytes = CdPage(1, {{'2', 77, "OTHER", 'R'}});
    prevtrades::PageReply r;
    prevtrades::ReadCdPage(View(bytes), "M0042 ", 1000, r);
    const PREVTRD_PAGE_ROW& row = r.rows[0];
    const int16_t side = row.side;
    const int32_t number = row.trade_number;
    EXPECT_EQ(side, 2);
    EXPECT_EQ(number, 77);
    EXPECT_EQ(std::string(row.participant), "OTHER");
    EXPECT_EQ(std::string(row.trading_member_id), "M0042");
    EXPECT_EQ(row.cover, 'U');
    // 2,500,000,000,000 / 10,000,000 over 2 lots of multiplier 1000.
    EXPECT_DOUBLE_EQ(r.totals.buy_average_price, 125.0);
    // The value is only divided by 10,000,000; the lots and the multiplier of 1000 enter the
    // average alone.
    EXPECT_DOUBLE_EQ(r.totals.buy_value, 250000.0);
    // One byte less than the 94-byte header. Even a page with no trades needs the whole header, so
    // this must be reported as short and not as an empty page.
    bytes.resize(93);
    EXPECT_EQ(prevtrades::ReadCdPage(View(bytes), "M0042", 1000, r), prevtrades::ReplyRead::Short);
}

TEST(PrevTradesWindowReplies, CapitalMarketPageStatusAndErrors) {
    // The header is again 94 bytes, but a capital market record takes 42 bytes instead of 68.
    std::vector<uint8_t> b(94 + 42, 0);
    const int16_t code = 1061;
    std::memcpy(b.data() + 10, &code, 2);
    Be32(b, 56, 12345);
    Be32(b, 60, 4);
    // 10000 hundredths are 100.00, and over the quantity of 4 that gives an average of 25.0. No
    // contract multiplier takes part, unlike in the derivatives form.
    BeDouble(b, 64, 10000.0);  // hundredths
    Be16(b, 92, 1);
    // The side is a two-byte number here, where the derivatives record has a character.
    Be16(b, 94 + 8, 1);
    Be16(b, 94 + 10, 2);
    Be32(b, 94 + 12, 31);
    prevtrades::PageReply r;
    // The 4 passed in is the market type. It is not read from the reply but handed through to
    // `cm_last.market_type`, which is checked below.
    ASSERT_EQ(prevtrades::ReadCmPage(View(b), 4, r), prevtrades::ReplyRead::Page);
    EXPECT_EQ(r.taken, 1);
    const int32_t trade = r.cm_rows[0].trade_number;
    const int16_t pro = r.cm_rows[0].pro_client, type = r.cm_last.market_type;
    EXPECT_EQ(trade, 31);
    EXPECT_EQ(pro, 2);
    EXPECT_EQ(type, 4);
    EXPECT_DOUBLE_EQ(r.totals.buy_value, 100.0);
    EXPECT_DOUBLE_EQ(r.totals.buy_average_price, 25.0);

    // Both buffers are exactly as long as their reply: the last field starts at 58 or 56 and is
    // four bytes long, ending at 62 or 60. Taking one byte off must therefore turn the derivatives
    // status into a short reply.
    std::vector<uint8_t> cd(62, 0), cm(60, 0);
    Be32(cd, 46, 830000000);
    Be32(cd, 58, 90);
    Be32(cm, 44, 2500);
    Be32(cm, 56, 70);
    PREVTRD_LAST_TRADE last{};
    PREVTRD_CM_LAST_TRADE cmLast{};
    ASSERT_EQ(prevtrades::ReadCdStatus(View(cd), last), prevtrades::ReplyRead::Page);
    ASSERT_EQ(prevtrades::ReadCmStatus(View(cm), cmLast), prevtrades::ReplyRead::Page);
    const int32_t p1 = last.last_traded_price, t1 = last.total_traded_quantity;
    const int32_t p2 = cmLast.last_traded_price, t2 = cmLast.total_traded_quantity;
    EXPECT_EQ(p1, 830000000);
    EXPECT_EQ(t1, 90);
    EXPECT_EQ(p2, 2500);
    EXPECT_EQ(t2, 70);
    cd.resize(61);
    EXPECT_EQ(prevtrades::ReadCdStatus(View(cd), last), prevtrades::ReplyRead::Short);

    // An error text ends at its first '.', and never past the bytes.
    std::vector<uint8_t> e(70, 0);
    const int16_t error = 16000;
    std::memcpy(e.data() + 12, &error, 2);
    // The 16 bytes fill offsets 54 to 69, right up to the end, so there is no terminating zero for
    // a string function to stop at.
    std::memcpy(e.data() + 54, "No trades. Try later.", 16);  // cut by the length
    EXPECT_EQ(prevtrades::ReadCdPage(View(e), "M", 1, r), prevtrades::ReplyRead::Error);
    EXPECT_EQ(prevtrades::ErrorText(View(e), 1), "No trades.");
    // With neither a '.' nor a zero in the text, only the length can end it: 60 bytes less the 54
    // before the text leave six characters.
    std::vector<uint8_t> s(60, 'x');
    std::memcpy(s.data() + 12, &error, 2);
    EXPECT_EQ(prevtrades::ErrorText(View(s), 1), "xxxxxx");
}

TEST(PrevTradesWindowTexts, RoundingSeparatorsAndRights) {
    // The flag tells whether the value already includes the multiplier. With true, 1234.5678 is
    // only rounded; with false, 1.2345678 is first multiplied by 1000, and both end as 1234.57.
    EXPECT_EQ(prevtrades::Fixed(prevtrades::RoundedValue(1234.5678, true, 1000), 2), "1234.57");
    EXPECT_EQ(prevtrades::Fixed(prevtrades::RoundedValue(1.2345678, false, 1000), 2), "1234.57");
    // The extension decides, here in capitals. Text files are separated by blanks alone, while an
    // extension without a rule of its own, such as .doc, gets the comma form of .csv.
    EXPECT_EQ(prevtrades::ExportSeparator("/tmp/a.TXT"), "       ");
    EXPECT_EQ(prevtrades::ExportSeparator("/tmp/a.csv"), "      ,");
    EXPECT_EQ(prevtrades::ExportSeparator("/tmp/a.doc"), "      ,");
    struct Rights {
        int type;
        bool tm, branch, dealer;
    };
    // Type 0 is the ordinary dealer the window tests run as. It has no rights at all, which is why
    // the member and dealer fields are disabled in the criteria form.
    for (const Rights r : {Rights{0, false, false, false}, {1, true, true, true}, {2, true, true, true},
                           {3, false, false, false}, {4, false, true, true}, {5, false, false, true},
                           {6, false, true, true}}) {
        const P::FilterRights got = P::RightsOf(r.type);
        EXPECT_EQ(got.tm, r.tm) << r.type;
        EXPECT_EQ(got.branch, r.branch) << r.type;
        EXPECT_EQ(got.dealer, r.dealer) << r.type;
    }
    // When the participant is the trading member itself, there is no give-up to show: the
    // indicator is a single blank and the participant cell is empty.
    PREVTRD_PAGE_ROW own{};
    std::strcpy(own.participant, "M0042");
    std::strcpy(own.trading_member_id, "M0042");
    EXPECT_EQ(prevtrades::GiveUpText(own), " ");
    EXPECT_EQ(prevtrades::ParticipantText(own, "M0042"), "");
    std::strcpy(own.participant, "OTHER");
    // With another participant the status counts. 'X' is not shown as it stands but as 'P',
    // whereas the host page test below sees 'R' shown as 'R'.
    own.participant_status = 'X';
    EXPECT_EQ(prevtrades::GiveUpText(own), "P");
}

// ---- The window ------------------------------------------------------------------------------------------------

struct PrevTradesWindowInitiator : COTInitiator {
    // Copies of the requests in the order they were made, so a test can read them after the
    // window's own structure is gone. No trade window is really opened.
    std::vector<OT_INIT_INFO> opened;
    int OpenOTWindow(OT_INIT_INFO* info) override {
        opened.push_back(*info);
        return 1;
    }
};

// Stands in for the host connection. It accepts each request and answers none; a test plays the
// host's part by calling Reply afterwards.
struct PrevTradesWindowSender : IPrevTradesSender {
    std::vector<std::vector<uint8_t>> sent;
    bool Post(const uint8_t* bytes, size_t length) override {
        // The bytes are copied, as the pointer need only be valid during the call.
        sent.emplace_back(bytes, bytes + length);
        return true;
    }
};

// A visible trade window in its frame that records the keys it is handed.
struct PrevTradesWindowTradeWnd : CWnd {
    PrevTradesWindowTradeWnd() {
        // The frame has to exist first, because its handle is the parent of the child created
        // next.
        frame.CreateEx(0, AfxRegisterWndClass(0), "trade frame", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr);
        CreateEx(0, AfxRegisterWndClass(0), "trade", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame.m_hWnd, nullptr);
    }
    ~PrevTradesWindowTradeWnd() override {
        // The child goes before its frame. Each handle is checked, since destroying the frame
        // first elsewhere would already have taken the child with it.
        if (GetSafeHwnd()) DestroyWindow();
        if (frame.GetSafeHwnd()) frame.DestroyWindow();
    }
    std::vector<std::pair<WPARAM, LPARAM>> keys;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TRADE_NUMBER_KEY) {
            keys.emplace_back(wParam, lParam);
            // Returning 1 marks the key as handled; other messages take the normal path through
            // CWnd.
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    CWnd frame;
};

// Opens the window inside a real frame and lets a test feed it from either side: Trade puts rows
// in the local database, Reply delivers host bytes. EnterFuture fills in the form and submits it,
// after which Notify and Key act as the grid.
class PrevTradesWindowTest : public InquiryTest {
protected:
    void SetUp() override {
        InquiryTest::SetUp();
        CMarketSession& cd = session.GetMarketSession(1);
        // User type 0 takes its trades from the local database. The tests of the host path set the
        // type to 1 after SetUp and before EnterFuture, in time for the query to see it.
        cd.m_UserType = 0;
        cd.m_UserTraderNumber = 7;
        // Six bytes take the terminating zero along with the five characters.
        std::memcpy(cd.m_MemberId, "M0042", 6);
        session.SetCurrentMarket(1);
        printView = new CPrintView;
        ASSERT_TRUE(printView->CreatePrintWindow(main));
        session.m_pPrintView = printView;
        auto* info = new WND_CREATE_INFO{};
        const CRect rect(0, 210, 1024, 420);
        info->cs.x = rect.left;
        info->cs.y = rect.top;
        info->cs.cx = rect.Width();
        info->cs.cy = rect.Height();
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_OVERLAPPEDWINDOW);
        info->view_class = RUNTIME_CLASS(CPreviousTradesInq);
        info->kind = kKindPreviousTradesInq;
        tradesFrame = new CMDIChild;
        // The frame must have this information before Create, which builds the view named by
        // `view_class`. The fixture keeps no pointer to it and does not delete it.
        tradesFrame->SetCreateInfo(info);
        ASSERT_TRUE(tradesFrame->Create(nullptr, "", WS_CHILD | WS_OVERLAPPEDWINDOW, rect, main));
        // Null if the frame built a view of another class, so the next check ends the setup before
        // a test can use a wrong pointer.
        trades = dynamic_cast<P*>(tradesFrame->GetView());
        ASSERT_NE(trades, nullptr);
        trades->SetHostSender(&sender);
        // A fixed time, so that whatever the window derives from its clock is the same in each
        // run.
        trades->SetClock([] { return 2000000000; });
        COTInitiator::SetInstance(&initiator);
    }
    void TearDown() override {
        // The initiator is a member of this fixture but is reached through a global pointer. That
        // pointer and the session's print view are cleared before the base class takes its part
        // down, so nothing there can reach them by this route.
        COTInitiator::SetInstance(nullptr);
        session.m_pPrintView = nullptr;
        InquiryTest::TearDown();
    }
    void Trade(int16_t side, int32_t n, const char* participant = "M0042") {
        // The order number 100 + 2n + side stays unique for sides 1 and 2: trade 1 gives 103 or
        // 104, and trade 2 starts at 105.
        ldb_order_info f = ordertest::Order(100 + n * 2 + side, side, 0, 1000 * n, 11);
        Put(f.broker_id, "M0042");
        f.row_kind = 2;
        // The same expiry that EnterFuture types into the form; with another one the trades would
        // belong to a different contract.
        f.expiry_date = inqtest::ExpiryTime(inqtest::kExpiry);
        // This is the number that Numbers and the recorded keys report later. The time below grows
        // by a minute with n, so numbers and times run in the same order.
        f.fill_number = n;
        f.fill_time = 40000 + 60 * n;
        f.fill_quantity = 1;
        f.fill_price = 830000000;
        f.cover_uncover = 'V';
        f.open_close = 'O';
        f.user_id = 1001;
        Put(f.participant_code, participant);
        ASSERT_EQ(db_.AddOrdTrdLDB(&f, 1), 0);
    }
    void EnterFuture() {
        trades->ShowView(6, 0);
        PumpPending();
        trades->SetCtrlText(W::kInstrument, "FUTCUR");
        // Setting the text alone does not run the window's reaction to a choice. The arrow key
        // does, and it settles the segment, so it comes before the fields that depend on the
        // instrument.
        trades->OnArrowKey(W::kInstrument);
        // An ordinary dealer already has the member filled in and cannot edit it. For other user
        // types the field may be empty, and then the query needs it typed.
        if (trades->GetCtrlText(P::kTm).empty()) trades->SetCtrlText(P::kTm, "M0042");
        trades->SetCtrlText(W::kSymbol, "USDINR");
        trades->SetCtrlText(W::kExpiry, inqtest::kExpiry);
        trades->OnDefaultAction();
        PumpPending();
    }
    // Plays a notification from a grid: the row travels in `value`, the column in `flag`. The
    // structure lives on the stack, which is enough because OnNotify is called directly. The
    // result starts at -1, so an answer of 0 or 1 can be told from none.
    LRESULT Notify(UINT id, UINT code, int row, int col, intptr_t x = 0, intptr_t y = 0) {
        CTRL_NOTIFY n{};
        n.hdr.idFrom = id;
        n.hdr.code = code;
        n.value = row;
        n.flag = col;
        n.x = x;
        n.y = y;
        LRESULT result = -1;
        trades->OnNotify(id, reinterpret_cast<LPARAM>(&n), &result);
        PumpPending();
        return result;
    }
    // The key code travels in `y`. Row and column are 0 for each key, so the row acted on is the
    // grid's current one; tests choose it with SelectRow beforehand.
    LRESULT Key(UINT vk) { return Notify(P::kTradeGridId, CGridCtrl::kCodeKeyDown, 0, 0, 0, vk); }
    std::vector<int32_t> Numbers() const {
        std::vector<int32_t> out;
        for (int r = 0; r < 4; ++r)
            if (int32_t n = trades->Rows().TradeNumber(r)) out.push_back(n);
        return out;
    }
    bool On(int n) const { return trades->GetCtrl(n) && trades->GetCtrl(n)->IsWindowEnabled(); }
    std::string Cell(UINT grid, int r, int c) const { return trades->Grid(grid)->GetCellText(r, c); }
    // A host reply as the connection delivers it: a pooled copy in WM_HOST_DATA.
    void Reply(const std::vector<uint8_t>& bytes, int market = 1) {
        // The message is posted, not sent, so the window sees it only once the queue is pumped. A
        // failed ASSERT in this helper leaves the helper alone; the calling test carries on.
        ASSERT_EQ(session.GetUtility().PostPooledMessage(trades->GetSafeHwnd(), WM_HOST_DATA, static_cast<WORD>(market),
                                                         bytes.data(), bytes.size()),
                  1);
        PumpPending();
    }
    void SaveTrades(const std::string& name) {
        // Pending painting is finished first so that the picture shows the current state. The file
        // is for looking at; no test compares it.
        tradesFrame->UpdateWindow();
        PumpPending();
        auto picture = platform::display::Compose(tradesFrame->GetSafeHwnd());
        ASSERT_TRUE(picture);
        ASSERT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }

    PrevTradesWindowInitiator initiator;
    PrevTradesWindowSender sender;
    CPrintView* printView = nullptr;
    CMDIChild* tradesFrame = nullptr;
    P* trades = nullptr;
};

TEST_F(PrevTradesWindowTest, CriteriaFormFollowsTheDealer) {
    trades->ShowView(6, 0);
    PumpPending();
    EXPECT_FALSE(trades->InResultMode());
    EXPECT_EQ(trades->GetCtrlText(P::kTm), "M0042");
    // The trader number 7 from SetUp appears as the branch.
    EXPECT_EQ(trades->GetCtrlText(P::kBranch), "7");
    EXPECT_EQ(trades->GetCtrlText(P::kDealer), "1001");
    EXPECT_EQ(trades->GetCtrlText(P::kFor), "ALL");
    EXPECT_EQ(trades->GetCtrlText(P::kType), "ALL");
    EXPECT_EQ(trades->GetCtrlText(P::kStartTime), "HH:MM");
    EXPECT_FALSE(On(P::kTm));
    EXPECT_FALSE(On(P::kDealer));
    EXPECT_TRUE(On(P::kPos));
    // The book type is a control of the common inquiry window that exists here too, but hidden;
    // the time range is shown in this form.
    EXPECT_FALSE(trades->GetCtrl(W::kBookType)->IsWindowVisible());
    EXPECT_TRUE(trades->GetCtrl(P::kEndTime)->IsWindowVisible());
    EXPECT_FALSE(trades->Grid(P::kTradeGridId)->IsWindowVisible());
    trades->SetCtrlText(W::kInstrument, "FUTCUR");
    trades->SetCtrlText(W::kSymbol, "USDINR");
    trades->SetCtrlText(W::kExpiry, inqtest::kExpiry);
    SaveTrades("prev_trades_criteria.png");
}

// The client pick list's answer fills "For"; a cancelled pick (wParam 1)
// leaves it alone but still gives its buffer back.
TEST_F(PrevTradesWindowTest, ThePickedClientFillsForAndACancelledPickGivesItsBufferBack) {
    trades->ShowView(6, 0);
    PumpPending();
    ldb_client_info picked{};
    localdb::SetText(picked.account_number, "AC77");
    // The block is a copy of `picked`, which can therefore be changed for the second half of the
    // test.
    session.GetUtility().PostPooledMessage(trades, WM_CLIENT_PICKED, 0, &picked, sizeof picked);
    PumpPending();
    EXPECT_EQ(trades->GetCtrlText(P::kFor), "AC77");

    localdb::SetText(picked.account_number, "AC88");
    // Counted before the copy is made, so the same count afterwards proves that the cancelled pick
    // released its block.
    const int before = inqtest::PooledBlocksInUse();
    MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(&picked, sizeof picked);
    ASSERT_NE(node, nullptr);
    // SendMessage returns only after the window has handled the message, so no pumping is needed.
    // The handler gives the node back to the pool; the test must not release it as well.
    trades->SendMessage(WM_CLIENT_PICKED, 1, reinterpret_cast<LPARAM>(node));
    EXPECT_EQ(trades->GetCtrlText(P::kFor), "AC77");
    EXPECT_EQ(inqtest::PooledBlocksInUse(), before);
}

TEST_F(PrevTradesWindowTest, TheAuctionNumberOpensForAnAuctionOfTheCapitalMarket) {
    // SetUp prepares only market 1. Market 0 has to count as logged on before the form can move to
    // the capital market segment.
    session.GetMarketSession(0).m_LoggedOn.store(1);
    trades->ShowView(6, 0);
    PumpPending();
    trades->SetCtrlText(W::kInstrument, "UNDIRD");
    trades->OnArrowKey(W::kInstrument);
    EXPECT_EQ(trades->Segment(), 0);
    EXPECT_EQ(trades->GetCtrlText(W::kMkt), "N");  // the regular lot's letter
    EXPECT_FALSE(On(W::kAuctionNo));
    trades->SetCtrlText(W::kMkt, "A");
    trades->OnArrowKey(W::kMkt);
    EXPECT_TRUE(On(W::kAuctionNo));
    // The number is filled in first to show that leaving the auction market also empties the
    // field, and does not merely disable it.
    trades->SetCtrlText(W::kAuctionNo, "12");
    trades->SetCtrlText(W::kMkt, "N");
    trades->OnArrowKey(W::kMkt);
    EXPECT_FALSE(On(W::kAuctionNo));
    EXPECT_EQ(trades->GetCtrlText(W::kAuctionNo), "");
    // Back to an auction, so that the change to a derivatives instrument has something to undo:
    // the market returns to "N" and the number closes without a separate market choice.
    trades->SetCtrlText(W::kMkt, "A");
    trades->OnArrowKey(W::kMkt);
    trades->SetCtrlText(W::kInstrument, "FUTCUR");
    trades->OnArrowKey(W::kInstrument);
    EXPECT_EQ(trades->Segment(), 1);
    EXPECT_EQ(trades->GetCtrlText(W::kMkt), "N");
    EXPECT_FALSE(On(W::kAuctionNo));
}

// Browsing an auction with no trades of the dealer's: the trade book's own
// text, not order entry's auction-number refusal.
TEST_F(PrevTradesWindowTest, AnAuctionWithoutTradesSaysSo) {
    // The dealer's identity is set again here because SetUp gave it to market 1 only, and this
    // query runs against market 0.
    CMarketSession& cm = session.GetMarketSession(0);
    cm.m_LoggedOn.store(1);
    cm.m_UserType = 0;
    cm.m_UserTraderNumber = 7;
    cm.m_UserId = 1001;
    std::memcpy(cm.m_MemberId, "M0042", 6);
    session.SetCurrentMarket(0);
    trades->ShowView(6, 0);
    PumpPending();
    trades->SetCtrlText(W::kInstrument, "UNDIRD");
    trades->OnArrowKey(W::kInstrument);
    trades->SetCtrlText(W::kMkt, "A");
    trades->OnArrowKey(W::kMkt);
    trades->SetCtrlText(W::kAuctionNo, "12");
    trades->SetCtrlText(W::kSymbol, "SYMBOL");
    trades->OnDefaultAction();
    PumpPending();
    EXPECT_FALSE(trades->InResultMode());
    EXPECT_EQ(trades->GetStatusText(), "No trades available for this auction number.");
    SaveTrades("prev_trades_auction_without_trades.png");
}

TEST_F(PrevTradesWindowTest, LocalPagesBuysThenSellsAndTheTradeWindowHearsThem) {
    // Four buys fill the first page exactly, so the two sells must start the second one.
    for (int n = 1; n <= 4; ++n) Trade(1, n);
    Trade(2, 5, "OTHER");
    Trade(2, 6);
    EnterFuture();
    ASSERT_TRUE(trades->InResultMode()) << trades->GetStatusText();
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(Cell(P::kContractGridId, 0, 2), "USDINR");
    EXPECT_EQ(Cell(P::kContractGridId, 0, 5), "");  // no strike for a future
    // The totals cover the whole result, not the visible page: the four buys count 4 and the sells
    // count 2, although no sell is on this page.
    EXPECT_EQ(Cell(P::kTotalsGridId, 0, 0), "4");
    EXPECT_EQ(Cell(P::kTotalsGridId, 0, 4), "2");
    EXPECT_EQ(Cell(P::kTradeGridId, 0, 0), "B");
    EXPECT_EQ(Cell(P::kTradeGridId, 0, 3), "");   // the member's own trade
    EXPECT_EQ(Cell(P::kTradeGridId, 0, 11), " ");
    EXPECT_EQ(Cell(P::kTradeGridId, 0, 9), "83.0000");
    SaveTrades("prev_trades.png");

    Key(VK_NEXT);
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(Cell(P::kTradeGridId, 0, 3), "OTHER");
    Key(VK_HOME);
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{1, 2, 3, 4}));

    // With a trade window open the keys reach it with the row's trade number.
    PrevTradesWindowTradeWnd window;
    // Both steps are needed before the window can be found as the active one: its entry in the
    // window list and its frame's place in the z-order.
    ASSERT_GE(session.g_WindowList.Register(kKindTradeWindow, &window, ::GetCurrentThreadId()), 0);
    session.UpdateZOrder(&window.frame, 20);
    ASSERT_EQ(CUtility::GetActiveWindowOfKind(kKindTradeWindow), &window);
    // Row 3 holds trade 4, so Down sends 4 again and Up moves to row 2 and sends 3. From row 0, Up
    // sends 1. Page down brings trades 5 and 6 and sends 5. Enter and Esc carry no trade and send
    // 0.
    trades->Grid(P::kTradeGridId)->SelectRow(3);
    Key(VK_DOWN);  // the last row stays and is sent again
    Key(VK_UP);
    trades->Grid(P::kTradeGridId)->SelectRow(0);
    Key(VK_UP);    // row 0 stays
    Key(VK_NEXT);  // the new page's current row
    Key(VK_RETURN);
    Key(VK_ESCAPE);
    using K = std::vector<std::pair<WPARAM, LPARAM>>;
    EXPECT_EQ(window.keys, (K{{VK_DOWN, 4}, {VK_UP, 3}, {VK_UP, 1}, {VK_NEXT, 5}, {VK_RETURN, 0}, {VK_ESCAPE, 0}}));
    EXPECT_TRUE(trades->InResultMode());  // Esc went to the trade window
    // Taken out of both lists before the next Esc. With no trade window to receive it, the key now
    // acts on this window and returns it to the form.
    session.RemoveFromZOrder(&window.frame);
    session.g_WindowList.Unregister(kKindTradeWindow, &window);
    Key(VK_ESCAPE);
    EXPECT_FALSE(trades->InResultMode());
}

TEST_F(PrevTradesWindowTest, RowClicksOpenTheTradeWindowAndRowActionsToo) {
    Trade(1, 11);
    Trade(2, 12);
    EnterFuture();
    ASSERT_TRUE(trades->InResultMode()) << trades->GetStatusText();
    // Row 1 holds trade 12 and row 0 trade 11. The four actions open three windows, as the click
    // on empty row 3 is ignored.
    Notify(P::kTradeGridId, CGridCtrl::kCodeLDown, 1, 0);
    Notify(P::kTradeGridId, CGridCtrl::kCodeLDbl, 0, 0);
    Notify(P::kTradeGridId, CGridCtrl::kCodeLDown, 3, 0);  // an empty row opens nothing
    trades->Grid(P::kTradeGridId)->SelectRow(1);
    // A row action carries no row, so it uses the one selected just before.
    trades->SendMessage(WM_ROW_ACTION, 1, 0);
    ASSERT_EQ(initiator.opened.size(), 3u);
    struct Want {
        int16_t kind;
        int32_t trade;
        int16_t source, market;
        int32_t lookUp;
    };
    // The single and the double click differ only in the last value, 0 against 1, apart from their
    // trade. The row action has another request kind and source 0.
    const Want want[] = {{2, 12, 16, 1, 0}, {2, 11, 16, 1, 1}, {1, 12, 0, 1, 0}};
    for (size_t i = 0; i < 3; ++i) {
        const OT_INIT_INFO& o = initiator.opened[i];
        const int16_t kind = o.requestKind, source = o.source, market = o.market;
        const int32_t trade = o.tradeNumber, lookUp = o.listFlag;
        EXPECT_EQ(kind, want[i].kind) << i;
        EXPECT_EQ(trade, want[i].trade) << i;
        EXPECT_EQ(source, want[i].source) << i;
        EXPECT_EQ(market, want[i].market) << i;
        EXPECT_EQ(lookUp, want[i].lookUp) << i;
    }
    OT_INIT_INFO sel{};
    trades->GetSelection(&sel);
    const int32_t selected = sel.tradeNumber;
    const int16_t source = sel.source;
    // The two twelves are unrelated: the first is the trade number in the selected row, the second
    // the source value that GetSelection sets.
    EXPECT_EQ(selected, 12);
    EXPECT_EQ(source, 12);
    EXPECT_STREQ(sel.symbol, "USDINR");
    EXPECT_STREQ(sel.expiry, inqtest::kExpiry);
}

TEST_F(PrevTradesWindowTest, HostPagesAndTheirEnds) {
    session.GetMarketSession(1).m_UserType = 1;  // a control user asks the host
    EnterFuture();
    // The window stays in its form after sending the request; only a reply switches it to the
    // results.
    ASSERT_FALSE(trades->InResultMode());
    ASSERT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(sender.sent[0].size(), sizeof(PREVTRD_REQUEST));
    // Nine are announced and five sent. The fifth, trade 25, fits the bytes but not the page, so
    // four rows remain and `row_count` says 4, not 9.
    Reply(CdPage(9, {{'1', 21, "M0042", 'A'}, {'1', 22, "OTHER", 'R'}, {'2', 23, "", ' '}, {'2', 24, "M0042", 'A'},
                     {'2', 25, "M0042", 'A'}}));
    ASSERT_TRUE(trades->InResultMode());
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{21, 22, 23, 24}));
    EXPECT_EQ(trades->Strategy()->m_Page.row_count, 4);
    EXPECT_EQ(Cell(P::kTradeGridId, 0, 3), "");
    EXPECT_EQ(Cell(P::kTradeGridId, 1, 3), "OTHER");
    EXPECT_EQ(Cell(P::kTradeGridId, 1, 11), "R");
    EXPECT_EQ(Cell(P::kTradeGridId, 2, 11), " ");
    EXPECT_EQ(Cell(P::kTotalsGridId, 0, 2), "250000.00");  // scaled by the host: no multiplier
    EXPECT_EQ(Cell(P::kContractGridId, 0, 7), "O");
    // The contract-status reply fills the last-trade cells.
    std::vector<uint8_t> status(62, 0);
    const int16_t code = 1141;
    std::memcpy(status.data() + 10, &code, 2);
    Be32(status, 46, 840000000);
    Be32(status, 58, 77);
    Reply(status);
    EXPECT_EQ(Cell(P::kContractGridId, 0, 8), "84.0000");
    EXPECT_EQ(Cell(P::kContractGridId, 0, 11), "77");
    EXPECT_EQ(trades->Strategy()->m_RequestPending, 0);
    // An empty page that was awaited would clear the rows, as the next test shows. The four rows
    // still being there proves that this one was not applied.
    Reply(CdPage(0, {}));  // nothing pending now: dropped
    EXPECT_EQ(Numbers().size(), 4u);
}

TEST_F(PrevTradesWindowTest, HostEndErrorAndShortReplies) {
    session.GetMarketSession(1).m_UserType = 1;
    EnterFuture();
    // Unlike an error, an awaited page without trades does open the results, with empty rows and
    // the end-of-list text.
    Reply(CdPage(0, {}));
    EXPECT_TRUE(trades->InResultMode());
    EXPECT_TRUE(Numbers().empty());
    EXPECT_EQ(trades->GetStatusText(), "End of list.");
    // Goes back to the form, so that the error reply below can be seen to leave the window there.
    trades->OnEscape();
    EnterFuture();
    std::vector<uint8_t> e(200, 0);
    const int16_t code = 1061, error = 16000;
    std::memcpy(e.data() + 10, &code, 2);
    std::memcpy(e.data() + 12, &error, 2);
    std::strcpy(reinterpret_cast<char*>(e.data() + 54), "No trades found. Ask again");
    Reply(e);
    EXPECT_FALSE(trades->InResultMode());
    EXPECT_EQ(trades->GetStatusText(), "No trades found.");
    // A reply is taken only while a request is pending, so each one needs a new query before it.
    EnterFuture();
    auto shortReply = CdPage(1, {});
    // 80 bytes break off inside the 94-byte header. No error code is set, so the length alone
    // makes the reply unusable.
    shortReply.resize(80);
    Reply(shortReply);
    EXPECT_FALSE(trades->InResultMode());
    EXPECT_EQ(trades->GetStatusText(), "Communications has failed - Call Support");
}

TEST_F(PrevTradesWindowTest, ColumnMenuBySegmentAndToggles) {
    Trade(1, 1);
    EnterFuture();
    ASSERT_TRUE(trades->InResultMode());
    // Builds the menu anew at each call, so the list reflects the columns as they are after the
    // last toggle.
    auto columns = [this] {
        std::vector<std::string> out;
        for (const auto& e : trades->BuildContextMenu())
            if (e.inColumns) out.push_back(e.text);
        return out;
    };
    const auto cd = columns();
    EXPECT_EQ(cd.size(), 11u);
    EXPECT_EQ(cd[2], "&Cover Uncover Indicator");
    // The command is a toggle: the first call takes the column's width to 0, the second gives it a
    // width again.
    trades->OnMenuCommand(22409);  // Open/Close hidden
    EXPECT_EQ(trades->Grid(P::kTradeGridId)->GetColumnWidth(1), 0);
    EXPECT_EQ(columns().size(), 11u);  // still listed in the derivatives segment
    trades->OnMenuCommand(22409);
    EXPECT_GT(trades->Grid(P::kTradeGridId)->GetColumnWidth(1), 0);
    // The same kind of toggle coming from the grid itself, which names the column directly, here
    // 3.
    Notify(P::kTradeGridId, CGridCtrl::kCodeColumnToggle, 0, 3);
    EXPECT_EQ(trades->Grid(P::kTradeGridId)->GetColumnWidth(3), 0);
    std::string tip;
    // For a tip, `y` carries the address of the string to fill, and the result 1 says that it was
    // filled.
    EXPECT_EQ(Notify(P::kTradeGridId, CGridCtrl::kCodeTip, 0, 6, 1, reinterpret_cast<intptr_t>(&tip)), 1);
    EXPECT_EQ(tip, "Client A/c No.");
    trades->OnMenuCommand(P::kCmdGridLines);
    EXPECT_EQ(trades->GridLinesShown(), 1);
}

TEST_F(PrevTradesWindowTest, ExportCopyAndPrint) {
    Trade(1, 1);
    EnterFuture();
    ASSERT_TRUE(trades->InResultMode());
    testsupport::TempFolder folder;
    // Maps drive E to the temporary folder, so paths in the Windows form end up where the test can
    // read and remove the files.
    platform::SetDriveMap({{'E', folder.path}});
    ASSERT_EQ(trades->WriteExport("E:\\out.TXT"), 1);
    ASSERT_EQ(trades->WriteExport("E:\\out.csv"), 1);
    const std::string txt = folder.path + "/out.TXT", csv = folder.path + "/out.csv";
    // A file that could not be opened reads as an empty string, which the checks on the heading
    // then catch.
    auto read = [](const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    const std::string t = read(txt), c = read(csv);
    // Searching backwards from position 0 can match only at the very start, so this tests what the
    // report begins with.
    EXPECT_EQ(t.rfind(std::string(47, ' ') + "PREVIOUS TRADES  REPORT", 0), 0u) << t;
    EXPECT_NE(t.find("End of PREVIOUS TRADES  REPORT"), std::string::npos);
    EXPECT_NE(t.find("USDINR"), std::string::npos);
    // The two files must differ in their separator: the comma form may appear in the .csv only.
    EXPECT_EQ(t.find("      ,"), std::string::npos);
    EXPECT_NE(c.find("      ,"), std::string::npos);
    EXPECT_EQ(trades->WriteExport("E:\\no\\such\\folder\\x.csv"), 0);  // nothing can be written there
    platform::ResetDriveMap();

    trades->CopyToClipboard();
    std::string copied;
    ASSERT_TRUE(platform::display::GetClipboardText(copied));
    EXPECT_EQ(copied.rfind(std::string(47, ' ') + "PREVIOUS TRADES  REPORT\r\n\r\n", 0), 0u);
    EXPECT_NE(copied.find("\t"), std::string::npos);

    trades->PrepareReport();
    ASSERT_GE(printView->m_lines.size(), 4u);
    EXPECT_EQ(printView->m_lines[0], "PREVIOUS TRADES REPORT");
    EXPECT_EQ(printView->m_lines[1], "End of PREVIOUS TRADES  REPORT");
    EXPECT_EQ(printView->m_lines[2], "");
    EXPECT_EQ(printView->m_lines[3].rfind("            ", 0), 0u);
    // Two heading lines, then two for each of the six rows, an empty one and the text, make 14.
    // All four trade rows are printed although only one holds a trade.
    EXPECT_EQ(printView->m_lines.size(), 2u + 2u * 6u);  // one contract row, four trade rows, one totals row
}

}  // namespace
