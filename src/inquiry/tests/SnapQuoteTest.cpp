// The snap quote: a local quote without a request, the 1120 request and its
// 1121 reply (flags, SUSPENDED and back), a reply for another contract, the
// snap timer, short descriptors, tooltips and the export bytes.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "InquiryFixture.h"
#include "common/SessionRecords.h"
#include "common/WireBytes.h"
#include "inquiry/CSnapQuote.h"
#include "platform/sys/Paths.h"
#include "runtime/PooledMessage.h"
#include "test-support/TempFolder.h"
#include "ui/CGEdit.h"
#include "ui/CGridCtrl.h"

namespace inqtest {
namespace {

class SnapQuoteTest : public InquiryTest {
protected:
    // The link and the number of seconds are set before the view exists. The frame then creates
    // the view from the runtime class in `info`, and the tests work with that view through
    // `quote`.
    void SetUp() override {
        InquiryTest::SetUp();
        session.SetConnectionWindow(kConnInteractiveCD, &link, ::GetCurrentThreadId());
        session.GetMarketSession(1).m_SystemValue66 = 5;  // seconds a quote stays up
        auto* info = new WND_CREATE_INFO{};
        const CRect rect(2, 286, 1006, 330);
        info->cs.x = rect.left;
        info->cs.y = rect.top;
        info->cs.cx = rect.Width();
        info->cs.cy = rect.Height();
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_OVERLAPPEDWINDOW);
        info->view_class = RUNTIME_CLASS(CSnapQuote);
        info->kind = kKindSnapQuote;
        quoteFrame = new CMDIChild;
        quoteFrame->SetCreateInfo(info);
        ASSERT_TRUE(quoteFrame->Create(nullptr, "", WS_CHILD | WS_OVERLAPPEDWINDOW, rect, main));
        quote = dynamic_cast<CSnapQuote*>(quoteFrame->GetView());
        ASSERT_NE(quote, nullptr);
        quote->InitFrameDefaults();
        quote->ShowView(10, 0);
        PumpPending();
    }
    // The session lets go of the link's window first, since `link` is a member and is destroyed
    // with the fixture.
    void TearDown() override {
        session.SetConnectionWindow(kConnInteractiveCD, nullptr, 0);
        InquiryTest::TearDown();
    }
    // Fills in the contract and runs the default action. Pumping afterwards hands a posted request
    // to `link`, so `sent` is complete on return.
    void Enter() {
        quote->SetCtrlText(W::kInstrument, "FUTCUR");
        quote->SetCtrlText(W::kSymbol, "USDINR");
        quote->SetCtrlText(W::kExpiry, kExpiry);
        quote->OnDefaultAction();
        PumpPending();
    }
    // Stores the two records a local quote is made of, prices and open interest, both under the
    // future's token. Call it before Enter(); without them the view asks the host.
    void AddMarketInfo() {
        ldb_market_info m{};
        m.token = kFutToken;
        m.book_type = 1;
        m.last_traded_price = 745100000;
        m.net_change_indicator = '+';
        // The depth levels as the broadcast store keeps them: in the host's order.
        auto level = [](LDB_MBP_ENTRY& e, int32_t qty, int32_t price) {
            // The three fields of a level are stored big-endian inside a record whose other
            // fields, such as the token, keep the machine's own order.
            wire::PutBe32(reinterpret_cast<uint8_t*>(&e.quantity), uint32_t(qty));
            wire::PutBe32(reinterpret_cast<uint8_t*>(&e.price), uint32_t(price));
            wire::PutBe16(reinterpret_cast<uint8_t*>(&e.orders), 1);
        };
        // Level 0 supplies the buy side of the quote and level 5 the sell side: 745000000 shows as
        // 74.5000 and 745200000 as 74.5200.
        level(m.price_depth[0], 10, 745000000);
        level(m.price_depth[5], 12, 745200000);
        ASSERT_EQ(Add(-1, REC_COM_MARKET, m), 0);
        ldb_oi_info oi{};
        oi.token = kFutToken;
        oi.open_interest = 3300;
        ASSERT_EQ(Add(-1, REC_COM_OPEN_INTEREST, oi), 0);
    }
    // Builds a normal reply of 78 bytes. The code at byte 10 is in the machine's own order; the
    // numbers from byte 40 on are big-endian. The buy quantity and price come first, then the sell
    // pair, the last price and the open interest.
    static std::vector<uint8_t> Reply(int32_t token, int16_t status, uint8_t flags) {
        std::vector<uint8_t> r(78, 0);
        const int16_t code = TC_SNAP_QUOTE_REPLY;
        std::memcpy(r.data() + 10, &code, 2);
        wire::PutBe32(r.data() + 40, uint32_t(token));
        wire::PutBe16(r.data() + 46, uint16_t(status));
        r[48] = flags;
        wire::PutBe32(r.data() + 50, 7);
        wire::PutBe32(r.data() + 54, 745000000);
        wire::PutBe32(r.data() + 58, 9);
        wire::PutBe32(r.data() + 62, 745500000);
        wire::PutBe32(r.data() + 66, 745300000);
        wire::PutBe32(r.data() + 74, 4400);
        return r;
    }
    // Posts the reply as the connection would, with market 1 in the low byte of wParam, and pumps
    // until the view has handled it.
    void Deliver(const std::vector<uint8_t>& r) {
        session.GetUtility().PostPooledMessage(quote, WM_HOST_DATA, 0x0101, r.data(), r.size());
        PumpPending();
    }
    std::string Cell(int c) const { return quote->Grid()->GetCellText(0, c); }
    void SaveQuote(const std::string& name) {
        quoteFrame->UpdateWindow();
        PumpPending();
        // The frame is one row high; the view shows the row without the caption.
        quoteFrame->MoveWindow(2, 286, 1004, 60);
        PumpPending();
        auto picture = platform::display::Compose(quote->GetSafeHwnd());
        ASSERT_TRUE(picture);
        ASSERT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }

    // Stands in for the connection's window. It has to be a real window, because requests arrive
    // as posted messages, but it is never shown.
    struct Link : CWnd {
        Link() { CreateEx(0, AfxRegisterWndClass(0), "link", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr); }
        ~Link() override {
            if (GetSafeHwnd()) DestroyWindow();
        }
        std::vector<std::vector<uint8_t>> sent;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_SEND_TO_HOST) {
                const CPooledMessage posted(wParam, lParam);
                // The bytes are copied, so tests can read them after the handler has returned. A
                // message without a buffer is not recorded.
                if (posted) sent.emplace_back(posted.data(), posted.data() + posted.length());
                return 0;
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } link;
    CMDIChild* quoteFrame = nullptr;
    CSnapQuote* quote = nullptr;
};

// The instrument list holds the derivatives' instruments (codes above 200)
// but "UNDINT", whatever the inquiry base listed.
TEST_F(SnapQuoteTest, TheInstrumentListHoldsTheDerivativesInstruments) {
    ldb_instrument_info undint{};
    Put(undint.instrument_name, "UNDINT");
    // 280 lies above 200, so the code alone would let this instrument into the list; it is the
    // name that keeps it out.
    undint.instrument_id = 280;
    ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, undint), 0);
    session.SetCurrentMarket(1);
    // Shown again so that the list is filled with the record just added.
    quote->ShowView(10, 0);
    PumpPending();
    auto* list = dynamic_cast<CGEdit*>(quote->GetCtrl(W::kInstrument));
    ASSERT_NE(list, nullptr);
    std::vector<std::string> names;
    // An entry may hold more text after a line break; the name is the part before it. Sorting then
    // makes the check independent of the list's order.
    for (const std::string& entry : list->GetListEntries()) names.push_back(entry.substr(0, entry.find('\n')));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"FUIIDX", "FUTCUR", "FUTIRT", "OPTCUR"}));
    EXPECT_EQ(quote->GetCtrlText(W::kInstrument), "FUTCUR");
}

TEST_F(SnapQuoteTest, ALocalQuoteShowsAtOnce) {
    AddMarketInfo();
    Enter();
    ASSERT_TRUE(quote->IsGridShown()) << quote->GetStatusText();
    EXPECT_TRUE(link.sent.empty());
    EXPECT_EQ(Cell(0), "FUTCUR");
    EXPECT_EQ(Cell(2), kExpiry);
    EXPECT_EQ(Cell(3), "");
    EXPECT_EQ(Cell(4), "");
    EXPECT_EQ(Cell(5), "28DEC2026");  // the contract record's value date
    EXPECT_EQ(Cell(7), "10");
    EXPECT_EQ(Cell(8), "74.5000");
    EXPECT_EQ(Cell(9), "74.5200");
    EXPECT_EQ(Cell(11), "74.5100");
    EXPECT_EQ(Cell(12), "+");
    EXPECT_EQ(Cell(13), "3300");
    // The five seconds set in SetUp(), in milliseconds.
    EXPECT_EQ(quote->TimerMilliseconds(), 5000u);
    std::string tip;
    // A tip is the column's title and the cell's text, and 1 reports that there is one. Column 6
    // has none here and gives 0.
    EXPECT_EQ(quote->GetCellTip(8, tip), 1);
    EXPECT_EQ(tip, "Buy Price: 74.5000");
    EXPECT_EQ(quote->GetCellTip(6, tip), 0);
    SaveQuote("snap_quote.png");
}

TEST_F(SnapQuoteTest, WithoutMarketInformationTheHostIsAsked) {
    Enter();
    ASSERT_EQ(link.sent.size(), 1u);
    const auto& q = link.sent[0];
    ASSERT_EQ(q.size(), 46u);
    int16_t code = 0, length = 0;
    std::memcpy(&code, q.data() + 10, 2);
    std::memcpy(&length, q.data() + 38, 2);
    EXPECT_EQ(code, 1120);
    EXPECT_EQ(length, 46);
    EXPECT_EQ(q[8], 'U');
    EXPECT_EQ(q[9], 'S');
    // The future is named by its token in the body, followed by the book type; together they take
    // the request from 40 to 46 bytes.
    EXPECT_EQ(int32_t(wire::GetBe32(q.data() + 40)), kFutToken);
    EXPECT_EQ(wire::GetBe16(q.data() + 44), 1);
    EXPECT_EQ(quote->GetStatusText(), "Your request is being processed..");
    EXPECT_FALSE(quote->IsGridShown());

    // Another contract's reply is not shown under this one's name.
    Deliver(Reply(kFutLaterToken, 0, 0));
    // The reply is well formed, but its token belongs to another expiry, so the view goes on
    // waiting for its own.
    EXPECT_FALSE(quote->IsGridShown());
    // Suspended: the span from column 5, nothing after it.
    Deliver(Reply(kFutToken, 3, 0xE0));
    ASSERT_TRUE(quote->IsGridShown());
    EXPECT_EQ(Cell(5), "SUSPENDED");
    // The reply did carry a buy price, yet it stays hidden while the contract is suspended.
    EXPECT_EQ(Cell(8), "");
    std::string tip;
    quote->GetCellTip(5, tip);
    EXPECT_EQ(tip, "Security Status: SUSPENDED");
    // The next normal quote (asked again) clears it; 0x80 wins over 0x40.
    quote->OnEscape();
    Enter();
    ASSERT_EQ(link.sent.size(), 2u);
    Deliver(Reply(kFutToken, 0, 0xE0));
    EXPECT_EQ(Cell(5), "28DEC2026");  // the reply has none: the contract record's
    EXPECT_EQ(Cell(6), "#");
    // The flags 0xE0 set both 0x80 and 0x40, so this sign shows which of them decides.
    EXPECT_EQ(Cell(12), "+");
    EXPECT_EQ(Cell(8), "74.5000");
    EXPECT_EQ(Cell(10), "9");
    EXPECT_EQ(Cell(13), "4400");
}

TEST_F(SnapQuoteTest, HostRefusalShowsItsText) {
    Enter();
    std::vector<uint8_t> e(140, 0);
    const int16_t code = TC_SNAP_QUOTE_REPLY, error = 4;
    // The error number at byte 12 is what marks this as a refusal; the code is that of a normal
    // reply. The text starts at byte 54.
    std::memcpy(e.data() + 10, &code, 2);
    std::memcpy(e.data() + 12, &error, 2);
    std::memcpy(e.data() + 54, "Security not found.", 19);
    Deliver(e);
    // The host's 19 characters end in a full stop, which the status line leaves out.
    EXPECT_EQ(quote->GetStatusText(), "Security not found");
    EXPECT_FALSE(quote->IsGridShown());
}

TEST_F(SnapQuoteTest, WithNoMarketLoggedOnTheTimerIsZero) {
    AddMarketInfo();
    // Logged off after SetUp() has set five seconds, so the zero below comes from the missing
    // logon and not from the setting. The local quote still shows.
    session.GetMarketSession(1).m_LoggedOn.store(0);
    Enter();
    ASSERT_TRUE(quote->IsGridShown()) << quote->GetStatusText();
    EXPECT_EQ(quote->TimerMilliseconds(), 0u);
    // The timer's tick resets and hides.
    quote->SendMessage(WM_TIMER, CSnapQuote::kSnapTimer, 0);
    EXPECT_FALSE(quote->IsGridShown());
    EXPECT_FALSE(quoteFrame->IsWindowVisible());
}

TEST_F(SnapQuoteTest, EscTakesAShortDescriptor) {
    // With no quote on show, Esc switches between entering a contract and entering a short
    // descriptor. In the second mode the symbol field takes the descriptor and the instrument
    // field is hidden.
    quote->OnEscape();
    EXPECT_TRUE(quote->InShortDescriptorMode());
    EXPECT_FALSE(quote->GetCtrl(W::kInstrument)->IsWindowVisible());
    quote->SetCtrlText(W::kSymbol, "NOPE");
    quote->OnDefaultAction();
    EXPECT_EQ(quote->GetStatusText(), " Short Descriptor Does Not Exist");
    quote->OnEscape();
    EXPECT_FALSE(quote->InShortDescriptorMode());
}

TEST_F(SnapQuoteTest, ADescriptorWithoutItsContractIsRefused) {
    ldb_shortdescriptor_info d{};
    d.token = 9999;  // no contract of this token
    Put(d.descriptor, "GHOST");
    d.market_type = 1;
    // The descriptor itself is found, unlike "NOPE" in the test before. The search fails one step
    // later, when no contract has its token, and so gives another text.
    ASSERT_EQ(Add(1, REC_USR_SHORTDESC, d), 0);
    quote->OnEscape();
    quote->SetCtrlText(W::kSymbol, "GHOST");
    quote->OnDefaultAction();
    PumpPending();
    EXPECT_EQ(quote->GetStatusText(), "Not a valid contract");
    EXPECT_TRUE(link.sent.empty());
    EXPECT_FALSE(quote->IsGridShown());
}

TEST_F(SnapQuoteTest, TheExportStartsWithThirteenCommas) {
    AddMarketInfo();
    Enter();
    testsupport::TempFolder folder;
    platform::SetDriveMap({{'E', folder.path}});
    EXPECT_EQ(quote->WriteExport("E:\\q.csv"), 1);
    platform::ResetDriveMap();
    // Opened by its real path, so the drive mapping is no longer needed. Binary mode keeps the
    // line ends as they were written.
    std::ifstream in(folder.path + "/q.csv", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    // Thirteen commas separate fourteen empty fields, one for each column from 0 to 13. With the
    // line break this takes 14 bytes, so the quote's row starts at offset 14.
    EXPECT_EQ(text.substr(0, 14), std::string(13, ',') + "\n");
    EXPECT_EQ(text.substr(14, 14), "FUTCUR,USDINR,");
    EXPECT_NE(text.back(), '\n');
}

}  // namespace
}  // namespace inqtest
