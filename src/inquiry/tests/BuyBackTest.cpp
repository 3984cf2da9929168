// The buy-back trades window: one 1300 at the first showing, 1301 pages of 6,
// 12 and 15 entries listed once the last arrives, nothing asked at the next
// showing, the CM 7211 update (the CD one ignored), the list's texts, the
// printed lines, a host refusal and a request that cannot be posted.
#include <cstring>

#include "InquiryFixture.h"
#include "common/SessionRecords.h"
#include "common/WireBytes.h"
#include "inquiry/CBuyBack.h"
#include "printing/CPrintView.h"
#include "runtime/PooledMessage.h"

namespace inqtest {
namespace {

// Drives a real CBuyBack dialog from both ends: Link stands in for the connection window and keeps
// the bytes of the requests posted to it, while Page and Broadcast build host messages that
// Deliver posts to the dialog. SetUp wires session, link and print view together before the dialog
// is created; a test then calls Show to trigger the request and Deliver to feed the replies.
// Whether a showing asks the host hangs on buyback::InquiryNeeded, which outlives the dialog, so
// the fixture sets it to 1 before and after each test. Message codes are copied in native byte
// order, counts and entry fields are big-endian.
struct Entry {
    int16_t id;
    const char* symbol = "INFY";
    // The half in previousVolume separates the column that drops the fraction (250) from the total
    // that keeps it (1500 + 250.5 = 1750.50).
    double volume = 1500, previousVolume = 250.5;
    // Prices are whole hundredths: 123450 is listed as 1234.50.
    int32_t low = 123450, high = 130000, wap = 125025;
};

// Fills one 62-byte host entry at p; the caller must provide that much room.
void PutEntry(uint8_t* p, const Entry& e) {
    std::memset(p, 0, 62);
    wire::PutBe16(p, uint16_t(e.id));
    // Bytes 2 to 13 are blanked first, so a short symbol is padded with spaces up to the series in
    // the last two. A symbol may hold ten characters at most, or the series at offset 12
    // overwrites its end.
    std::memset(p + 2, ' ', 12);
    std::memcpy(p + 2, e.symbol, std::strlen(e.symbol));
    std::memcpy(p + 12, "EQ", 2);
    // Sends the 64 bits of the double high word first, which makes all eight bytes big-endian.
    auto putDouble = [](uint8_t* at, double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        wire::PutBe32(at, uint32_t(bits >> 32));
        wire::PutBe32(at + 4, uint32_t(bits));
    };
    putDouble(p + 14, e.previousVolume);
    wire::PutBe32(p + 22, 140000);
    wire::PutBe32(p + 26, 120000);
    wire::PutBe32(p + 30, 131000);
    putDouble(p + 34, e.volume);
    wire::PutBe32(p + 42, uint32_t(e.high));
    wire::PutBe32(p + 46, uint32_t(e.low));
    wire::PutBe32(p + 50, uint32_t(e.wap));
    wire::PutBe32(p + 54, uint32_t(ExpiryTime("01DEC2026")));
    wire::PutBe32(p + 58, uint32_t(ExpiryTime("31DEC2026")));
}

// Builds one reply page. count is the running total of entries sent so far, not the number in this
// page: the second page of six carries 12.
std::vector<uint8_t> Page(const std::vector<Entry>& entries, int16_t count, bool last) {
    std::vector<uint8_t> m(500, 0);
    const int16_t code = TC_BUY_BACK_REPLY;
    std::memcpy(m.data() + 10, &code, 2);
    // Entries start 76 bytes apart although 62 bytes are filled. Six of them end at 40 + 6 * 76 =
    // 496, exactly where the count begins, so a caller must not pass more than six.
    for (size_t i = 0; i < entries.size(); ++i) PutEntry(m.data() + 40 + 76 * i, entries[i]);
    wire::PutBe16(m.data() + 496, uint16_t(count));
    if (last) m[498] = 'T';
    return m;
}

// Unlike a reply page, the broadcast packs its entries without gaps, and its count at offset 40 is
// the number of entries in this very message.
std::vector<uint8_t> Broadcast(const std::vector<Entry>& entries) {
    std::vector<uint8_t> m(42 + 62 * entries.size(), 0);
    const int16_t code = TC_BCAST_BUY_BACK;
    std::memcpy(m.data() + 10, &code, 2);
    wire::PutBe16(m.data() + 40, uint16_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) PutEntry(m.data() + 42 + 62 * i, entries[i]);
    return m;
}

// Both ends are included, so Ids(7, 12) gives six entries that differ in nothing but their id.
std::vector<Entry> Ids(int from, int to) {
    std::vector<Entry> out;
    for (int i = from; i <= to; ++i) out.push_back(Entry{int16_t(i)});
    return out;
}

class BuyBackTest : public InquiryTest {
protected:
    void SetUp() override {
        InquiryTest::SetUp();
        buyback::InquiryNeeded() = 1;
        // A request needs both the logged-on flag of market 0 and a connection window;
        // ARequestThatCannotGoOutSaysSo takes away one at a time.
        session.GetMarketSession(0).m_LoggedOn.store(1);
        session.SetConnectionWindow(kConnInteractiveCM, &link, ::GetCurrentThreadId());
        printView = new CPrintView;
        ASSERT_TRUE(printView->CreatePrintWindow(main));
        session.m_pPrintView = printView;
        dialog = new CBuyBack(main);
        ASSERT_TRUE(dialog->Create(CBuyBack::IDD, main));
        EXPECT_FALSE(dialog->IsWindowVisible());
    }
    void TearDown() override {
        if (::IsWindow(dialog->m_hWnd)) dialog->DestroyWindow();
        delete dialog;
        // The session must let go of the link here, because link is a member of the fixture and is
        // destroyed after TearDown.
        session.SetConnectionWindow(kConnInteractiveCM, nullptr, 0);
        session.m_pPrintView = nullptr;
        buyback::InquiryNeeded() = 1;
        InquiryTest::TearDown();
    }
    void Show() {
        // Hiding first makes SW_SHOW a real change of visibility even when the dialog is already
        // up, so each call counts as a new showing.
        dialog->ShowWindow(SW_HIDE);
        dialog->ShowWindow(SW_SHOW);
        PumpPending();
    }
    // Posts m the way host data arrives, with the market in the low byte of the word (0 for CM, 1
    // for CD), and pumps the queue so that the dialog has handled it before the test goes on.
    void Deliver(const std::vector<uint8_t>& m, int market = 0) {
        session.GetUtility().PostPooledMessage(dialog, WM_HOST_DATA, static_cast<WORD>(0x0100 | market), m.data(),
                                               m.size());
        PumpPending();
    }
    void TakeAllPages() {
        Show();
        Deliver(Page(Ids(1, 6), 6, false));
        Deliver(Page(Ids(7, 12), 12, false));
        Deliver(Page(Ids(13, 15), 15, true));
    }

    struct Link : CWnd {
        Link() { CreateEx(0, AfxRegisterWndClass(0), "link", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr); }
        // The window is destroyed while this is still a Link, so messages sent during destruction
        // reach the override below with sent still alive.
        ~Link() override {
            if (GetSafeHwnd()) DestroyWindow();
        }
        std::vector<std::vector<uint8_t>> sent;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_SEND_TO_HOST) {
                const CPooledMessage posted(wParam, lParam);
                // The bytes are copied out, since the pooled message goes out of scope when the
                // handler returns.
                if (posted) sent.emplace_back(posted.data(), posted.data() + posted.length());
                return 0;
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } link;
    CBuyBack* dialog = nullptr;
    CPrintView* printView = nullptr;
};

TEST_F(BuyBackTest, PagesAreListedOnceTheLastArrivesAndNotAskedAgain) {
    Show();
    ASSERT_EQ(link.sent.size(), 1u);
    const auto& q = link.sent[0];
    ASSERT_EQ(q.size(), 502u);
    int16_t code = 0, length = 0;
    std::memcpy(&code, q.data() + 10, 2);
    // The request states its own length at offset 38, and it has to match the 502 bytes posted.
    std::memcpy(&length, q.data() + 38, 2);
    EXPECT_EQ(code, 1300);
    EXPECT_EQ(length, 502);
    EXPECT_EQ(q[8], ' ');
    EXPECT_EQ(q[9], ' ');
    EXPECT_EQ(dialog->Text(CBuyBack::kStatus), "Waiting for Host to reply...");
    EXPECT_FALSE(dialog->GetDlgItem(CBuyBack::kPrint)->IsWindowEnabled());

    Deliver(Page(Ids(1, 6), 6, false));
    Deliver(Page(Ids(7, 12), 12, false));
    EXPECT_EQ(dialog->List().GetItemCount(), 0);  // nothing shown before the last page
    // The entries of both pages are already stored, although the list is still empty.
    EXPECT_EQ(dialog->ReceivedCount(), 12);
    Deliver(Page(Ids(13, 15), 15, true));
    EXPECT_EQ(dialog->List().GetItemCount(), 15);
    EXPECT_EQ(dialog->Text(CBuyBack::kStatus), "");
    EXPECT_TRUE(dialog->GetDlgItem(CBuyBack::kPrint)->IsWindowEnabled());
    EXPECT_EQ(dialog->Text(CBuyBack::kSymbol), "INFY");
    EXPECT_EQ(buyback::InquiryNeeded(), 0);

    // The complete answer has set InquiryNeeded to 0, so this showing lists what is stored and
    // posts nothing.
    Show();
    EXPECT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(dialog->List().GetItemCount(), 15);
}

TEST_F(BuyBackTest, APageTakesAtMostSixEntries) {
    Show();
    Deliver(Page(Ids(1, 6), 40, true));  // a count beyond the page
    EXPECT_EQ(dialog->ReceivedCount(), 6);
    EXPECT_EQ(dialog->List().GetItemCount(), 6);
}

TEST_F(BuyBackTest, ListTexts) {
    Show();
    Deliver(Page({Entry{4}}, 1, true));
    CListCtrl& l = dialog->List();
    ASSERT_EQ(l.GetItemCount(), 1);
    // Column 6 drops the half of 250.5, while column 10 is the sum of both volumes with two
    // decimals. Columns 7 to 9 come from the fixed prices in PutEntry, the 1200.00 at offset 26
    // ahead of the 1400.00 at offset 22.
    const char* expected[CBuyBack::kColumns] = {"INFY",   "EQ",      "1234.50", "1300.00",   "1250.25",
                                                "1500",   "250",     "1200.00", "1400.00",   "1310.00",
                                                "1750.50", "01DEC2026", "31DEC2026"};
    for (int k = 0; k < CBuyBack::kColumns; ++k) EXPECT_EQ(l.GetItemText(0, k), expected[k]) << "column " << k;
}

TEST_F(BuyBackTest, TheCmBroadcastUpdatesTheVisibleListTheCdOneNothing) {
    TakeAllPages();
    // Id 3 sits in row 2, because TakeAllPages listed the ids 1 to 15 in order.
    Entry changed{3, "TCS"};
    changed.volume = 9;
    Deliver(Broadcast({changed}), 1);
    EXPECT_EQ(dialog->List().GetItemText(2, 0), "INFY");
    // An entry whose id is known replaces its row in place, and an unknown id adds one: 15 rows
    // become 16.
    Deliver(Broadcast({changed, Entry{16}}), 0);
    ASSERT_EQ(dialog->List().GetItemCount(), 16);
    EXPECT_EQ(dialog->List().GetItemText(2, 0), "TCS");
    EXPECT_EQ(dialog->List().GetItemText(2, 5), "9");
    // Hidden: stored, listed at the next showing.
    dialog->ShowWindow(SW_HIDE);
    Deliver(Broadcast({Entry{17}}), 0);
    EXPECT_EQ(dialog->List().GetItemCount(), 16);
    Show();
    EXPECT_EQ(dialog->List().GetItemCount(), 17);
    dialog->UpdateWindow();
    PumpPending();
    // Composes the dialog into a picture for viewing; the test checks that it can be made and
    // saved, not its pixels.
    auto picture = platform::display::Compose(dialog->GetSafeHwnd());
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->SavePng(testsupport::OutputPath("buy_back.png")));
}

TEST_F(BuyBackTest, PrintedRowsAreCutAtAHundredCharacters) {
    TakeAllPages();
    dialog->PrepareReport();
    const auto& lines = printView->m_lines;
    // Two title lines come first, then groups of three: text, its continuation and a rule of
    // dashes.
    ASSERT_GE(lines.size(), 2u + 3 * 16);  // the heading and 15 rows, three lines each
    EXPECT_EQ(lines[0], "BUY BACK TRADES  REPORT");
    EXPECT_EQ(lines[1], "End of BUY BACK TRADES  REPORT");
    for (size_t i = 2; i + 2 < lines.size(); i += 3) {
        EXPECT_LE(lines[i].size(), 100u);
        EXPECT_EQ(lines[i + 2], std::string(100, '-'));
    }
    EXPECT_EQ(lines[2].size(), 100u);  // the heading line is longer: it goes on
    EXPECT_FALSE(lines[3].empty());
}

TEST_F(BuyBackTest, ARefusalIsShownAndTheNextShowingAsksAgain) {
    Show();
    std::vector<uint8_t> refused(200, 0);
    const int16_t code = TC_BUY_BACK_REPLY, error = 16001;
    std::memcpy(refused.data() + 10, &code, 2);
    // A nonzero error at offset 12 turns the reply into a refusal, whose text is read from offset
    // 52 and ends at the zero bytes behind it.
    std::memcpy(refused.data() + 12, &error, 2);
    std::memcpy(refused.data() + 52, "No buy backs today.", 19);
    Deliver(refused);
    const auto boxes = platform::MessageBoxService::Instance().Texts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("No buy backs today"), std::string::npos);
    EXPECT_EQ(dialog->Text(CBuyBack::kStatus), "");
    // A refusal does not count as an answer, so the second showing posts a second request.
    Show();
    EXPECT_EQ(link.sent.size(), 2u);
}

TEST_F(BuyBackTest, ARequestThatCannotGoOutSaysSo) {
    session.SetConnectionWindow(kConnInteractiveCM, nullptr, 0);
    Show();
    EXPECT_EQ(dialog->Text(CBuyBack::kStatus), " Buy Back Request could not be sent to host ");
    // The flag stays 1 after a failed post; that is what lets a later showing try again.
    EXPECT_EQ(buyback::InquiryNeeded(), 1);
    session.SetConnectionWindow(kConnInteractiveCM, &link, ::GetCurrentThreadId());
    session.GetMarketSession(0).m_LoggedOn.store(0);  // the link is there, the market is not logged on
    Show();
    EXPECT_EQ(dialog->Text(CBuyBack::kStatus), " Buy Back Request could not be sent to host ");
    EXPECT_TRUE(link.sent.empty());
    session.GetMarketSession(0).m_LoggedOn.store(1);
    Show();
    EXPECT_EQ(link.sent.size(), 1u);
}

}  // namespace
}  // namespace inqtest
