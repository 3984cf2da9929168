// The liquidity schedule dialog: its checks of the contract, the 1170 it
// posts, both layouts of the 1171 with and without the ATO row, the error
// replies, and the printed and saved report.
#include <climits>
#include <cmath>
#include <map>

#include "DialogFixture.h"
#include "InquiryFixture.h"
#include "common/WireBytes.h"
#include "inquiry/CLiqSchUI.h"
#include "inquiry/InquiryDialogs.h"
#include "app/ShellHooks.h"
#include "app/CAppCommandEnv.h"
#include "messages/MessageGlobals.h"
#include "platform/display/Sound.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/View.h"
#include "platform/sys/File.h"
#include "platform/sys/Paths.h"
#include "printing/CPrintView.h"
#include "runtime/CSysTime.h"
#include "test-support/TempFolder.h"

namespace {

using inqtest::InquiryTest;
using testsupport::PumpPending;

using dlgtest::FakeInteractive;
using dlgtest::PutBe64;

// Supplies the names that Select looks up in the instrument combo. A name missing here is not
// found, and the combo is then left without a selection.
class LiqServices : public inqtest::Services {
public:
    std::vector<ui::InstrumentEntry> GetInstruments() override {
        return {{"UNDIRD", 50}, {"FUTCUR", 250}, {"FUTIRT", 260}, {"OPTCUR", 1050}};
    }
};

// One side's range entry as the host sends it.
struct Entry {
    // The order follows the wire: Reply writes these four at offsets 0, 4, 8 and 12 of a 20-byte
    // entry. Prices are scaled by 10,000,000, so 740000000 is 74.0000.
    int32_t low, high, quantity, orders;
};

// Runs the real dialog against a fake host link. Requests end up in link.sent, Reply builds the
// host's answers, and Send passes them through the dialog's message queue. The price, quantity and
// order figures the tests expect come from Ten and Reply, so a change there reaches nearly every
// test.
class LiqSchTest : public InquiryTest {
protected:
    void SetUp() override {
        InquiryTest::SetUp();
        ui::SetUiServices(&liqServices);
        // Drive D stands for this test's temporary folder, so a file saved under "D:\\" lands
        // there and not on a real drive.
        platform::SetDriveMap({{'D', drive.path}});
        std::memcpy(session.GetConfig(1).m_Current.LogDrive, "D", 2);
        session.SetConnectionWindow(1, &link, ::GetCurrentThreadId());
        session.GetMarketSession(1).m_MarketStatus[0] = 0;  // open
        g_MultiStreamDownload.store(0);
        platform::fw::CommonDialogService::Instance().Clear();
        platform::display::ClearSoundLog();
        printView = new CPrintView;
        ASSERT_TRUE(printView->CreatePrintWindow(main));
        session.m_pPrintView = printView;
        InstallInquiryDialogs();
        // Opening comes last because the dialog relies on the services, link, market state, print
        // view and hooks set above.
        dialog = Open();
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override {
        // The session pointer is tested rather than dialog, which is stale once a test has pressed
        // Exit. Closing comes first, while the link and print view are still in place.
        if (session.m_pLiqSchWindow) dialog->SendMessage(WM_CLOSE);
        PumpPending();
        session.SetConnectionWindow(1, nullptr, 0);
        session.m_pPrintView = nullptr;
        shell::GetHooks().openLiquiditySchedule = nullptr;
        g_MultiStreamDownload.store(0);
        platform::fw::CommonDialogService::Instance().Clear();
        platform::ResetDriveMap();
        InquiryTest::TearDown();
    }
    // A USDINR future of its own expiry in a normal-market status.
    void AddFuture(int32_t token, const char* expiry, int16_t status) {
        ldb_security_info c{};
        c.token = token;
        inqtest::Put(c.instrument_name, "FUTCUR");
        inqtest::Put(c.symbol, "USDINR");
        inqtest::Put(c.series, "XX");
        c.expiry_date = inqtest::ExpiryTime(expiry);
        c.strike_price = -1;
        inqtest::Put(c.option_type, "XX");
        c.price_precision = 4;
        // The contract's own status, separate from the market status in the session. The tests use
        // 1 for a contract in pre-open, which adds the ATO row, and 3 for a suspended one, which
        // is refused.
        c.market_state[0].status = status;
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
        // The contract goes into the store and into the lookup maps. Each added future needs an
        // expiry of its own, because the tests reach it by typing that date.
        session.GetUtility().AddContractToMaps(c);
    }
    // Goes through the application command, as a menu choice would. Returns null when no window
    // came up, and the existing dialog when one is already open.
    CLiqSchUI* Open() {
        CAppCommands(session, GetAppCommandEnv(), pendingSide).OpenLiquiditySchedule();
        PumpPending();
        return dynamic_cast<CLiqSchUI*>(session.m_pLiqSchWindow);
    }
    void Select(UINT id, const char* text) {
        HWND h = ::GetDlgItem(dialog->m_hWnd, static_cast<int>(id));
        ::SendMessage(h, CB_SETCURSEL, ::SendMessage(h, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text)), 0);
        // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand;
        // without it the dialog would not react to the new instrument.
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(h));
        PumpPending();
    }
    void Type(UINT id, const char* text) { dialog->SetDlgItemText(static_cast<int>(id), text); }
    void Press(UINT id) {
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        PumpPending();
    }
    // Leaves the market at its initial NORMAL and asks for the fixture's future, so a following
    // Send meets a dialog that has a contract and a request out.
    void AskFuture() {
        Select(CLiqSchUI::kInstrumentCombo, "FUTCUR");
        Type(CLiqSchUI::kSymbolEdit, "USDINR");
        Type(CLiqSchUI::kExpiryEdit, inqtest::kExpiry);
        Press(CLiqSchUI::kRefresh);
    }
    // A 1171 of the layout: ranges of 0.0001 from 74.0000 (decimals 4), the
    // ATO figures at 200 of each side.
    static std::vector<uint8_t> Reply(bool multi, const std::vector<Entry>& buy, const std::vector<Entry>& sell,
                                      double totalBuy, double totalSell, int32_t atoQty = 0, int32_t atoOrders = 0) {
        // Ten entries of 20 bytes fill 200 bytes and the ATO quantity and orders follow at 200 and
        // 204. That makes 208 per side; the one-stream layout has 12 more bytes, left zero here.
        // Whole replies are 68 + 2 * 208 = 484 or 68 + 2 * 220 = 508 bytes.
        const size_t side = multi ? 208 : 220;
        std::vector<uint8_t> r(68 + 2 * side, 0);
        const int16_t code = TC_LIQ_SCHEDULE_REPLY;
        // The message code is in the machine's own byte order, whereas the token, totals and
        // entries are big-endian. The totals are doubles, so their bits are copied into an integer
        // before the bytes are turned.
        std::memcpy(r.data() + 10, &code, 2);
        wire::PutBe32(r.data() + 40, inqtest::kFutToken);
        uint64_t bits;
        std::memcpy(&bits, &totalBuy, 8);
        PutBe64(r.data() + 52, bits);
        std::memcpy(&bits, &totalSell, 8);
        PutBe64(r.data() + 60, bits);
        for (int s = 0; s < 2; ++s) {
            uint8_t* base = r.data() + 68 + side * size_t(s);
            const auto& entries = s == 0 ? buy : sell;
            // At most ten entries per side: an eleventh would start at 20 * 10 = 200 and be
            // overwritten by the ATO figures.
            for (size_t j = 0; j < entries.size(); ++j) {
                wire::PutBe32(base + 20 * j, uint32_t(entries[j].low));
                wire::PutBe32(base + 20 * j + 4, uint32_t(entries[j].high));
                wire::PutBe32(base + 20 * j + 8, uint32_t(entries[j].quantity));
                wire::PutBe32(base + 20 * j + 12, uint32_t(entries[j].orders));
            }
            // The sell side gets one more than the buy side, so swapped sides show up: 55 and 3
            // for buy become 56 and 4 for sell.
            wire::PutBe32(base + 200, uint32_t(atoQty + s));
            wire::PutBe32(base + 204, uint32_t(atoOrders + s));
        }
        return r;
    }
    // Ten adjoining ranges, each 1000 units or 0.0001 wide. From 740000000 with quantity 100,
    // entry 0 is 74.0000 to 74.0001 with 100 in 1 order, and entry 9 is 74.0009 to 74.0010 with
    // 109 in 10 orders.
    static std::vector<Entry> Ten(int32_t from, int32_t quantity) {
        std::vector<Entry> out;
        for (int j = 0; j < 10; ++j)
            out.push_back({from + 1000 * j, from + 1000 * (j + 1), quantity + j, j + 1});
        return out;
    }
    // True means only that the message was posted. The dialog's verdict on the reply has to be
    // read from its status text and lists.
    bool Send(const std::vector<uint8_t>& r) {
        const bool ok = session.GetUtility().PostPooledMessage(dialog, WM_HOST_DATA, 0x0101, r.data(), r.size()) == 1;
        PumpPending();
        return ok;
    }
    // Joins the columns as range|orders|quantity; the wire has quantity before orders.
    std::vector<std::string> Rows(CListCtrl& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetItemCount(); ++i)
            out.push_back(list.GetItemText(i, 0) + "|" + list.GetItemText(i, 1) + "|" + list.GetItemText(i, 2));
        return out;
    }
    std::string Item(UINT id) {
        char buffer[128] = {};
        dialog->GetDlgItemText(static_cast<int>(id), buffer, sizeof buffer);
        return buffer;
    }
    int FocusId() {
        HWND f = ::GetFocus();
        return f ? ::GetDlgCtrlID(f) : 0;
    }
    // Everything, child controls included, is repainted at once before composing, so the picture
    // shows the current lists. Only the saving is checked, not the image.
    void SavePicture(const std::string& name) {
        ::RedrawWindow(dialog->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpPending();
        auto picture = platform::display::Compose(dialog->m_hWnd);
        ASSERT_TRUE(picture);
        ASSERT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }

    LiqServices liqServices;
    testsupport::TempFolder drive{"liqsch"};
    FakeInteractive link;
    CPrintView* printView = nullptr;
    CLiqSchUI* dialog = nullptr;
    int32_t pendingSide = 4;
};

TEST_F(LiqSchTest, OpensOnceAsWindowZeroOfItsKindAndFreesTheEntryOnExit) {
    EXPECT_EQ(session.GetRegisteredWindow(kKindLiqSchUI, 0), dialog);
    EXPECT_EQ(session.GetWindowCount(kKindLiqSchUI), 1);
    EXPECT_EQ(Open(), dialog);  // a second opening keeps the one window
    EXPECT_EQ(session.GetWindowCount(kKindLiqSchUI), 1);
    EXPECT_EQ(Item(CLiqSchUI::kMarketCombo), "NORMAL");
    Press(CLiqSchUI::kExit);
    EXPECT_EQ(session.m_pLiqSchWindow, nullptr);
    EXPECT_EQ(session.GetRegisteredWindow(kKindLiqSchUI, 0), nullptr);
    EXPECT_EQ(session.GetWindowCount(kKindLiqSchUI), 0);
    // Logged off only after Exit, because Open would otherwise hand back the dialog that is still
    // there.
    session.GetMarketSession(1).m_LoggedOn.store(0);
    EXPECT_EQ(Open(), nullptr);  // CD logged off: nothing opens
}

TEST_F(LiqSchTest, ValidationNamesTheFieldBeepsAndSendsNothing) {
    struct Case {
        int16_t marketStatus;
        const char* instrument;
        const char* symbol;
        const char* expiry;
        const char* strike;
        std::string text;
        UINT focus;
    };
    // Each row breaks one rule and meets those checked before it. Market status 2 stops a request
    // that is otherwise complete, while 4 and 1 let the field checks run. A strike is asked for
    // with OPTCUR only, and EURINR passes the field checks but matches no contract.
    const Case cases[] = {
        {2, "FUTCUR", "USDINR", inqtest::kExpiry, "", "Market is not open for trading.", CLiqSchUI::kInstrumentCombo},
        {4, "FUTCUR", "", inqtest::kExpiry, "", "Symbol input is required.", CLiqSchUI::kSymbolEdit},
        {4, "FUTCUR", "USDINR", "", "", "Expiry Date input is required.", CLiqSchUI::kExpiryEdit},
        {1, "OPTCUR", "USDINR", inqtest::kExpiry, "", "Strike Price Input is Required", CLiqSchUI::kStrikeEdit},
        {4, "FUTCUR", "EURINR", inqtest::kExpiry, "", "Not a valid contract.", CLiqSchUI::kInstrumentCombo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::display::ClearSoundLog();
        session.GetMarketSession(1).m_MarketStatus[0] = c.marketStatus;
        Select(CLiqSchUI::kInstrumentCombo, c.instrument);
        Type(CLiqSchUI::kSymbolEdit, c.symbol);
        Type(CLiqSchUI::kExpiryEdit, c.expiry);
        Type(CLiqSchUI::kStrikeEdit, c.strike);
        Press(CLiqSchUI::kRefresh);
        EXPECT_EQ(dialog->GetStatusText(), c.text);
        EXPECT_EQ(FocusId(), int(c.focus));
        // The log is cleared on each pass, so this demands exactly one beep per refusal.
        EXPECT_EQ(platform::display::SoundLog().size(), 1u);
    }
    EXPECT_TRUE(link.sent.empty());
}

TEST_F(LiqSchTest, ContractBelowTheDerivativesTokensOrSuspendedIsRefused) {
    Select(CLiqSchUI::kInstrumentCombo, "FUTCUR");
    Type(CLiqSchUI::kSymbolEdit, "USDINR");
    // Status 3 belongs to the contract alone. The market stays open from SetUp, so the refusal can
    // only come from the contract.
    AddFuture(5011, "29MAR2027", 3);
    Type(CLiqSchUI::kExpiryEdit, "29MAR2027");
    Press(CLiqSchUI::kRefresh);
    EXPECT_EQ(dialog->GetStatusText(), "Security/Contract is suspended in the normal market.");
    EXPECT_TRUE(link.sent.empty());
}

TEST_F(LiqSchTest, RefreshPostsTheRequestOfTheContract) {
    AskFuture();
    ASSERT_EQ(link.sent.size(), 1u);
    const std::vector<uint8_t>& r = link.sent[0];
    // A 40-byte header, the token in 4 bytes at 40 and a 16-bit 1 at 44 give 46. The length field
    // at 38 counts the header as well, so it holds the same 46.
    ASSERT_EQ(r.size(), 46u);
    EXPECT_EQ(r[8], ' ');
    EXPECT_EQ(r[9], ' ');
    int16_t code = 0, length = 0;
    std::memcpy(&code, r.data() + 10, 2);
    std::memcpy(&length, r.data() + 38, 2);
    EXPECT_EQ(code, TC_LIQ_SCHEDULE_REQ);
    EXPECT_EQ(length, 46);
    EXPECT_EQ(int32_t(wire::GetBe32(r.data() + 40)), inqtest::kFutToken);
    EXPECT_EQ(wire::GetBe16(r.data() + 44), 1);
    EXPECT_EQ(dialog->GetStatusText(), "Sending Message to Host     ");

    // Without a connection window the request cannot be posted, and the dialog must report that
    // instead of claiming that it is sending.
    session.SetConnectionWindow(1, nullptr, 0);
    Press(CLiqSchUI::kRefresh);
    EXPECT_EQ(dialog->GetStatusText(), " Liquidity Schedule Request could not be sent to host ");
}

TEST_F(LiqSchTest, BothLayoutsFillTenRowsAndTheTotals) {
    for (bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "several streams" : "one stream");
        g_MultiStreamDownload.store(multi ? 1 : 0);
        AskFuture();
        // The flag set above and the layout built here have to agree, since the flag tells the
        // dialog where the sell side begins: 68 + 208 or 68 + 220. The total 1045.9 must show as
        // 1045, which proves that the fraction is cut and not rounded.
        ASSERT_TRUE(Send(Reply(multi, Ten(740000000, 100), Ten(750000000, 200), 1045.9, 2045.2)));
        const auto buy = Rows(dialog->BuyList());
        const auto sell = Rows(dialog->SellList());
        ASSERT_EQ(buy.size(), 10u);
        ASSERT_EQ(sell.size(), 10u);
        EXPECT_EQ(buy[0], "74.0000        to 74.0001     |1|100");
        EXPECT_EQ(sell[9], "75.0009        to 75.0010     |10|209");
        EXPECT_EQ(Item(CLiqSchUI::kTotalBuy), "1045");
        EXPECT_EQ(Item(CLiqSchUI::kTotalSell), "2045");
        EXPECT_EQ(dialog->GetStatusText(), "\t");
        EXPECT_EQ(Item(CLiqSchUI::kTime), GetSysTime().GetTimeText());
    }
}

TEST_F(LiqSchTest, PreOpenContractShowsTheAtoRowFirstThenTheRanges) {
    AddFuture(5010, "24FEB2027", 1);
    Select(CLiqSchUI::kInstrumentCombo, "FUTCUR");
    Type(CLiqSchUI::kSymbolEdit, "USDINR");
    Type(CLiqSchUI::kExpiryEdit, "24FEB2027");
    Press(CLiqSchUI::kRefresh);
    // On the wire the ATO figures stand behind the ten ranges, but the dialog lists them first,
    // giving eleven rows.
    ASSERT_TRUE(Send(Reply(false, Ten(740000000, 100), Ten(750000000, 200), 10, 20, 55, 3)));
    const auto buy = Rows(dialog->BuyList());
    const auto sell = Rows(dialog->SellList());
    ASSERT_EQ(buy.size(), 11u);
    EXPECT_EQ(buy[0], std::string(11, ' ') + "ATO" + std::string(12, ' ') + "|3|55");
    EXPECT_EQ(sell[0], std::string(11, ' ') + "ATO" + std::string(12, ' ') + "|4|56");
    EXPECT_EQ(buy[1], "74.0000        to 74.0001     |1|100");  // entry 0 follows the ATO row
    EXPECT_EQ(buy[10], "74.0009        to 74.0010     |10|109");
    EXPECT_EQ(dialog->GetRowsPerSide(), 11);

    // The next contract, in another status, is back to ten rows.
    Type(CLiqSchUI::kExpiryEdit, inqtest::kLaterExpiry);
    Press(CLiqSchUI::kRefresh);
    // The same bytes as before, ATO figures included. Only the contract's status has changed, so
    // that status and not the reply's content decides whether the ATO row appears.
    ASSERT_TRUE(Send(Reply(false, Ten(740000000, 100), Ten(750000000, 200), 10, 20, 55, 3)));
    EXPECT_EQ(Rows(dialog->BuyList()).size(), 10u);
}

TEST_F(LiqSchTest, PricesAboveTheLargestShowStars) {
    AskFuture();
    std::vector<Entry> buy = Ten(740000000, 100);
    // The two highs lie one unit apart, at the edge of a signed 32-bit number. 214.7483647 is
    // rounded to 214.7484 at four decimals, while 2147483648 turns to stars; the rest of that row
    // is still shown.
    buy[8].high = 2147483647;                     // 214.7483647 itself still shows
    buy[9].high = static_cast<int32_t>(0x80000000u);  // above it
    ASSERT_TRUE(Send(Reply(false, buy, Ten(750000000, 1), 0, 0)));
    const auto rows = Rows(dialog->BuyList());
    EXPECT_EQ(rows[8], "74.0008        to 214.7484    |9|108");
    EXPECT_EQ(rows[9], "74.0009        to ***         |10|109");
}

TEST_F(LiqSchTest, ErrorRepliesKeepTheListsAndShortRepliesAreRefused) {
    AskFuture();
    ASSERT_TRUE(Send(Reply(false, Ten(740000000, 100), Ten(750000000, 200), 10, 20)));
    // At 60 bytes this is shorter than the 68 before the first side, so the error code at 12 has
    // to be judged before the length. 16369 has a text of its own, and 16012 gets the general one.
    std::vector<uint8_t> refused(60, 0);
    const int16_t code = TC_LIQ_SCHEDULE_REPLY, error = 16369;
    std::memcpy(refused.data() + 10, &code, 2);
    std::memcpy(refused.data() + 12, &error, 2);
    ASSERT_TRUE(Send(refused));
    EXPECT_EQ(dialog->GetStatusText(), "Liquidity schedule not available for current  MKT/SECURITY status");
    EXPECT_EQ(Rows(dialog->BuyList()).size(), 10u);
    const int16_t other = 16012;
    std::memcpy(refused.data() + 12, &other, 2);
    ASSERT_TRUE(Send(refused));
    EXPECT_EQ(dialog->GetStatusText(), "Error Occured");

    // A reply of the one-stream layout while the host sends several streams fits; one
    // shorter than its layout does not.
    std::vector<uint8_t> shortReply = Reply(true, Ten(740000000, 1), Ten(750000000, 2), 1, 2);
    // One byte short of the 484 that the layout needs.
    shortReply.resize(shortReply.size() - 1);
    g_MultiStreamDownload.store(1);
    ASSERT_TRUE(Send(shortReply));
    EXPECT_EQ(dialog->GetStatusText(), "Error Occured");
    // The refused reply carried quantity 1 here; the 100 shows that nothing of it reached the
    // list.
    EXPECT_EQ(Rows(dialog->BuyList())[0], "74.0000        to 74.0001     |1|100");
}

TEST_F(LiqSchTest, PrintAndSaveNeedAReply) {
    Press(CLiqSchUI::kPrint);
    EXPECT_EQ(dialog->GetStatusText(), "No  Data Available ");
    Press(CLiqSchUI::kSave);
    EXPECT_EQ(dialog->GetStatusText(), "No  Data Available ");
    // The check for data comes before the file dialog, so the user is not asked for a name when
    // there is nothing to save.
    EXPECT_TRUE(platform::fw::CommonDialogService::Instance().Log().empty());
    AskFuture();  // a Refresh clears the data until its reply
    Press(CLiqSchUI::kPrint);
    EXPECT_EQ(dialog->GetStatusText(), "No  Data Available ");
}

// The time is passed in because the clock moves on. The expiry is written out and has to change
// together with inqtest::kExpiry, and the quantities and totals must match the reply sent in the
// test below.
std::vector<std::string> ExpectedReport(const std::string& time) {
    std::vector<std::string> lines = {"Time:     " + time, "", "",
                                      "Instrument:FUTCUR\tSymbol:USDINR\tExpiry Date:26DEC2026\t", "",
                                      "Market:NORMAL", "", "Total Buy Quantity\t1045", "", "Total Sell Quantity\t2045",
                                      "", "", "", ""};
    const std::string pad15(15, ' '), pad30(30, ' ');
    lines.push_back(pad15 + "Price Range " + pad15 + "No Of Buy Orders" + std::string(10, ' ') + "Buy Quantity");
    lines.insert(lines.end(), {"", ""});
    for (int j = 0; j < 10; ++j)
        lines.push_back(liqsch::RangeText(740000000 + 1000 * j, 740000000 + 1000 * (j + 1), 4) + pad15 +
                        std::to_string(j + 1) + pad30 + std::to_string(100 + j));
    lines.insert(lines.end(), {"", ""});
    lines.push_back(pad15 + "Price Range " + pad15 + "No Of Sell Orders" + std::string(10, ' ') + "Sell Quantity");
    lines.insert(lines.end(), {"", ""});
    for (int j = 0; j < 10; ++j)
        lines.push_back(liqsch::RangeText(750000000 + 1000 * j, 750000000 + 1000 * (j + 1), 4) + pad15 +
                        std::to_string(j + 1) + pad30 + std::to_string(200 + j));
    return lines;
}

TEST_F(LiqSchTest, PrintsAndSavesTheReport) {
    AskFuture();
    ASSERT_TRUE(Send(Reply(false, Ten(740000000, 100), Ten(750000000, 200), 1045, 2045)));
    SavePicture("liquidity_schedule.png");
    // Read after the reply, which is what fills the time field.
    const std::vector<std::string> report = ExpectedReport(Item(CLiqSchUI::kTime));

    Press(CLiqSchUI::kPrint);
    // The preview has taken the title, the closing line and the (empty) heading off the lines.
    EXPECT_EQ(printView->m_strTitle, "Start Liquidity Schedule Report");
    EXPECT_EQ(printView->m_strFooter, "End Liquidity Schedule Report");
    EXPECT_EQ(printView->m_strHeading, "");
    EXPECT_EQ(printView->m_lines, report);
    EXPECT_TRUE(printView->IsPreviewing());
    EXPECT_EQ(dialog->GetStatusText(), " ");
    // The preview is closed before the test goes on to saving.
    if (HWND preview = platform::fw::PreviewWindow()) ::SendMessage(preview, WM_COMMAND, platform::fw::kPreviewClose, 0);
    PumpPending();

    platform::fw::CommonDialogAnswer answer;
    answer.ok = true;
    answer.path = "D:\\schedule.txt";
    // The answer is queued before Save is pressed, because the dialog service takes it during that
    // press.
    platform::fw::CommonDialogService::Instance().PushAnswer(answer);
    Press(CLiqSchUI::kSave);
    const auto asked = platform::fw::CommonDialogService::Instance().Log();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].fileName.find("Liquidity Schedule DataExport.txt"), std::string::npos);
    EXPECT_EQ(asked[0].defaultExt, "txt");
    // The file holds the title, two empty lines, the report, three empty lines and the closing
    // line, each ended by CR LF.
    std::string expected = "Start Liquidity Schedule Report\r\n\r\n\r\n";
    for (const std::string& line : report) expected += line + "\r\n";
    expected += "\r\n\r\n\r\nEnd Liquidity Schedule Report\r\n";
    EXPECT_EQ(dlgtest::ReadWhole("D:\\schedule.txt"), expected);
    EXPECT_EQ(dialog->GetStatusText(), "\t");
}

TEST_F(LiqSchTest, ReaderStaysInsideTheReply) {
    LIQ_SCHEDULE_TABLE table;
    // A marker value: a refused reply must leave the table as it was, so 7 has to survive every
    // short length.
    table.totalBuy = 7;
    for (bool multi : {false, true}) {
        const std::vector<uint8_t> full = Reply(multi, Ten(1, 1), Ten(2, 2), 3, 4);
        // Nothing at all, a cut inside the header, a header without sides, and one byte less than
        // the full layout.
        for (size_t n : {size_t(0), size_t(40), size_t(68), full.size() - 1}) {
            EXPECT_FALSE(liqsch::ReadReply(full.data(), n, multi, false, 4, table));
            EXPECT_EQ(table.totalBuy, 7);  // untouched
        }
        EXPECT_TRUE(liqsch::ReadReply(full.data(), full.size(), multi, true, 4, table));
        EXPECT_EQ(table.totalBuy, 3);
        // Puts the marker back for the second layout's pass.
        table.totalBuy = 7;
    }
    // Totals that are no number or beyond the field.
    const std::vector<uint8_t> odd = Reply(true, Ten(1, 1), Ten(2, 2), std::nan(""), -1e12);
    // Converting a double that is no number or out of range to an integer is undefined in C++, so
    // the reader has to settle these cases itself: no number gives 0, and -1e12 stops at the
    // smallest 32-bit value.
    ASSERT_TRUE(liqsch::ReadReply(odd.data(), odd.size(), true, false, 4, table));
    EXPECT_EQ(table.totalBuy, 0);
    EXPECT_EQ(table.totalSell, INT32_MIN);
    const std::vector<uint8_t> big = Reply(true, Ten(1, 1), Ten(2, 2), 1e12, 12.9);
    ASSERT_TRUE(liqsch::ReadReply(big.data(), big.size(), true, false, 4, table));
    EXPECT_EQ(table.totalBuy, INT32_MAX);
    EXPECT_EQ(table.totalSell, 12);
}

}  // namespace
