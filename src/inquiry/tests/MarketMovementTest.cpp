// The market movement dialog: the requests of both markets, replies over
// several messages, the summary entry, the column sets, the presets by the
// logged-on markets, the errors, and the printed and saved reports.
#include "DialogFixture.h"
#include "InquiryFixture.h"
#include "inquiry/CMarketMovement.h"
#include "platform/display/Sound.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/Paths.h"
#include "printing/CPrintView.h"
#include "test-support/TempFolder.h"

namespace {

using dlgtest::FakeInteractive;
using inqtest::InquiryTest;
using testsupport::PumpPending;
using M = CMarketMovement;

// Searches for UNDIRD (code 50) go to the capital market link and searches for FUTCUR (code 250)
// to the derivatives link. An unknown name gets code 0. Both methods give the same code for a
// name, so a new instrument has to be added to both.
class MoveServices : public inqtest::Services {
public:
    std::vector<ui::InstrumentEntry> GetInstruments() override {
        return {{"UNDIRD", 50}, {"FUTCUR", 250}, {"OPTCUR", 1050}};
    }
    int LookupInstrumentCode(const std::string& name) override {
        return name == "UNDIRD" ? 50 : name == "FUTCUR" ? 250 : name == "OPTCUR" ? 1050 : 0;
    }
};

// One interval (kind 1) or the summary (kind 0).
struct Entry {
    // `n` counts steps of 15 minutes from the reply's start time, so n = 2 belongs to the row 30
    // minutes after kStart.
    int16_t kind, n;
    double buy, sell, traded;
    // Prices are whole numbers scaled by market: 15002 shows as 150.02 in the capital market,
    // 745000000 as 74.5000 in derivatives. Reply() writes the three defaulted fields for
    // derivatives alone.
    int32_t high, low, last = 0, oi = 0, oiChange = 0;
};

// The market watch's selection of the equity INFY EQ.
CONTRACT_SELECTION Equity() {
    CONTRACT_SELECTION c = inqtest::FakeSelection::Contract("N", "UNDIRD", "INFY");
    // Contract() is given no series here, so its two characters are put straight into the record,
    // without a terminator.
    std::memcpy(c.extra + 11, "EQ", 2);
    return c;
}

constexpr int32_t kStart = 1100000000;  // an exchange time at a whole minute

class MarketMovementTest : public InquiryTest {
protected:
    // The base class runs first, since the session and main window used below belong to it and the
    // instrument services set here have to replace whatever it installed.
    void SetUp() override {
        InquiryTest::SetUp();
        ui::SetUiServices(&moveServices);
        platform::SetDriveMap({{'D', drive.path}});
        // The two bytes are the drive letter and its terminator. Both markets' configurations then
        // name the drive mapped to the temporary folder one line above.
        for (int m : {0, 1}) std::memcpy(session.GetConfig(m).m_Current.LogDrive, "D", 2);
        // Each market gets its own recording window: index 0 for the capital market, 1 for
        // derivatives. A request sent to the wrong market therefore shows as a wrong `sent` count.
        session.SetConnectionWindow(0, &cmLink, ::GetCurrentThreadId());
        session.SetConnectionWindow(1, &cdLink, ::GetCurrentThreadId());
        session.GetMarketSession(0).m_LoggedOn.store(1);
        platform::fw::CommonDialogService::Instance().Clear();
        printView = new CPrintView;
        ASSERT_TRUE(printView->CreatePrintWindow(main));
        session.m_pPrintView = printView;
    }
    // The dialog goes first, while the links and the print view are still registered. The session
    // then drops its pointers to cmLink and cdLink, which are members of this fixture and end with
    // it.
    void TearDown() override {
        Close();
        session.m_pPrintView = nullptr;
        session.SetConnectionWindow(0, nullptr, 0);
        session.SetConnectionWindow(1, nullptr, 0);
        platform::fw::CommonDialogService::Instance().Clear();
        platform::ResetDriveMap();
        InquiryTest::TearDown();
    }
    // The dialog is modeless, so the test keeps control after it opens. Logon flags and the
    // watch's selection have to be set before this call, because the presets are taken on opening.
    void Open() {
        dialog = new M(main);
        ASSERT_TRUE(dialog->Create(M::IDD, main));
        dialog->ShowWindow(SW_SHOW);
        PumpPending();
    }
    // Does nothing to a dialog that is already closed, so a test may call it and TearDown may call
    // it again. The window is destroyed before the object that handles its messages is deleted.
    void Close() {
        if (dialog) {
            if (::IsWindow(dialog->m_hWnd)) dialog->DestroyWindow();
            delete dialog;
            dialog = nullptr;
        }
        PumpPending();
    }
    // CB_SETCURSEL sends no CBN_SELCHANGE by itself, so the command is sent by hand to let the
    // dialog react. A text that is not in the list yields CB_ERR, which clears the selection
    // without failing here.
    void Select(UINT id, const char* text) {
        HWND h = ::GetDlgItem(dialog->m_hWnd, static_cast<int>(id));
        ::SendMessage(h, CB_SETCURSEL, ::SendMessage(h, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text)), 0);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(h));
        PumpPending();
    }
    void Type(UINT id, const char* text) { dialog->SetDlgItemText(static_cast<int>(id), text); }
    // The command goes straight to the dialog and arrives even when the button is disabled. That
    // lets a test check that the dialog itself ignores a search while it is waiting.
    void Press(UINT id) {
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        PumpPending();
    }
    bool Enabled(UINT id) { return ::IsWindowEnabled(::GetDlgItem(dialog->m_hWnd, static_cast<int>(id))) != 0; }
    void SearchEquity() {
        Select(M::kInstrumentCombo, "UNDIRD");
        Type(M::kSymbolEdit, "INFY");
        Type(M::kSeriesEdit, "EQ");
        Press(M::kSearch);
    }
    void SearchFuture() {
        Select(M::kInstrumentCombo, "FUTCUR");
        Type(M::kSymbolEdit, "USDINR");
        Type(M::kExpiryEdit, inqtest::kExpiry);
        Press(M::kSearch);
    }
    // Builds a host reply: a header up to byte 76, then the entries. With `count` left at -1 the
    // true number of entries is written; another value lets a test claim more entries than the
    // message holds.
    static std::vector<uint8_t> Reply(bool cd, const std::vector<Entry>& entries, int16_t count = -1) {
        const size_t size = cd ? 54 : 50;
        std::vector<uint8_t> r(76 + size * entries.size(), 0);
        dlgtest::PutHeader(r, TC_MKT_MOVEMENT_REPLY);
        wire::PutBe16(r.data() + 48, uint16_t(count >= 0 ? count : int16_t(entries.size())));
        wire::PutBe32(r.data() + 50, uint32_t(kStart));
        wire::PutBe16(r.data() + 54, 15);
        wire::PutBe32(r.data() + 56, cd ? 740000000u : 150000u);
        wire::PutBe32(r.data() + 60, cd ? 741234567u : 152575u);
        // The capital market leaves bytes 64 to 75 at zero, so the entries start at byte 76 in
        // both layouts. The three values here are the opening, the highest and the lowest open
        // interest.
        if (cd) {
            wire::PutBe32(r.data() + 64, 1000);
            wire::PutBe32(r.data() + 68, 1500);
            wire::PutBe32(r.data() + 72, 900);
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            // A derivatives entry has four bytes in front of its fields. Its second entry thus has
            // its base at 76 + 54 + 4 = 134, while the second capital market entry has it at 76 +
            // 50 = 126.
            uint8_t* e = r.data() + 76 + size * i + (cd ? 4 : 0);
            const Entry& x = entries[i];
            wire::PutBe16(e + 2, uint16_t(x.kind));
            wire::PutBe16(e + 4, uint16_t(x.n));
            dlgtest::PutBeDouble(e + 6, x.buy);
            dlgtest::PutBeDouble(e + 14, x.sell);
            dlgtest::PutBeDouble(e + 22, x.traded);
            wire::PutBe32(e + 30, uint32_t(x.high));
            wire::PutBe32(e + 34, uint32_t(x.low));
            if (cd) {
                wire::PutBe32(e + 38, uint32_t(x.last));
                wire::PutBe32(e + 42, uint32_t(x.oi));
                wire::PutBe32(e + 46, uint32_t(x.oiChange));
            }
        }
        return r;
    }
    // Derives each value from the interval number, so a misplaced row is easy to spot. For n = 2
    // that is buy 20, sell 40, traded 10, a high of 15002 or 745000002, open interest 200 and a
    // change of -1.
    static std::vector<Entry> Intervals(std::initializer_list<int> ns, bool cd) {
        std::vector<Entry> out;
        for (int n : ns)
            out.push_back({1, int16_t(n), 10.0 * n, 20.0 * n, 5.0 * n, cd ? 745000000 + n : 15000 + n,
                           cd ? 744000000 : 14900, cd ? 744500000 : 0, 100 * n, n - 3});
        return out;
    }
    // The low byte of wParam carries the market. The message is posted, so the queue is pumped
    // before returning and the dialog has handled the reply when the caller checks it; the result
    // tells only whether posting worked.
    bool Send(const std::vector<uint8_t>& r, int market) {
        const bool ok =
            session.GetUtility().PostPooledMessage(dialog, WM_HOST_DATA, WORD(0x0100 | market), r.data(), r.size()) == 1;
        PumpPending();
        return ok;
    }
    std::vector<std::string> Column(int c) {
        std::vector<std::string> out;
        for (int i = 0; i < dialog->List().GetItemCount(); ++i) out.push_back(dialog->List().GetItemText(i, c));
        return out;
    }
    // Counts the header's items, since the column set changes with the market. A list without a
    // header counts as 0.
    int Columns() {
        HWND header = reinterpret_cast<HWND>(::SendMessage(dialog->List().m_hWnd, LVM_GETHEADER, 0, 0));
        return header ? static_cast<int>(::SendMessage(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    }
    // The expected time text of interval n: n = 2 adds 2 * 15 * 60 = 1800 seconds to kStart. The
    // null argument leaves out the date.
    static std::string TimeOf(int n) {
        char text[16] = {};
        CUtility::ExchTimeToDateTimeTextHM(kStart + n * 15 * 60, nullptr, text, 0);
        return text;
    }
    // Queues the answer to the next file dialog. It has to be pushed before Save is pressed,
    // because Press() runs the whole save before it returns.
    void AnswerSave(const std::string& path) {
        platform::fw::CommonDialogAnswer a;
        a.ok = true;
        a.path = path;
        platform::fw::CommonDialogService::Instance().PushAnswer(a);
    }
    // Repaints the dialog and its child windows at once, so that the composed picture does not
    // show a state from before the last reply.
    void SavePicture(const std::string& name) {
        ::RedrawWindow(dialog->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpPending();
        auto picture = platform::display::Compose(dialog->m_hWnd);
        ASSERT_TRUE(picture);
        ASSERT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }

    MoveServices moveServices;
    testsupport::TempFolder drive{"mktmove"};
    FakeInteractive cmLink, cdLink;
    CPrintView* printView = nullptr;
    // Null while no dialog is open; Close() relies on this.
    M* dialog = nullptr;
};

TEST_F(MarketMovementTest, CapitalMarketReplyOverTwoMessagesFillsElevenRowsByTime) {
    Open();
    EXPECT_EQ(Columns(), 6);
    SearchEquity();
    ASSERT_EQ(cmLink.sent.size(), 1u);
    const std::vector<uint8_t>& q = cmLink.sent[0];
    ASSERT_EQ(q.size(), 54u);
    EXPECT_EQ(q[8], ' ');
    int16_t code = 0, length = 0;
    // Code and length are read in the machine's own byte order, unlike the fields of the body,
    // such as the book type at byte 52, which are big-endian.
    std::memcpy(&code, q.data() + 10, 2);
    std::memcpy(&length, q.data() + 38, 2);
    EXPECT_EQ(code, TC_MKT_MOVEMENT_REQ);
    EXPECT_EQ(length, 54);
    EXPECT_EQ(q[12], 0);
    EXPECT_EQ(q[13], 0);
    // The symbol is padded with blanks to ten characters and the series follows in two, which
    // makes twelve bytes without a terminator.
    EXPECT_EQ(std::string(q.begin() + 40, q.begin() + 52), "INFY      EQ");
    EXPECT_EQ(wire::GetBe16(q.data() + 52), CAppSession::GetBookTypeIndex("NORMAL"));
    EXPECT_EQ(std::string(q.begin() + 14, q.begin() + 38), std::string(24, ' '));  // blank-filled
    EXPECT_EQ(dialog->GetStatusText(), "Sending Request To The Host ");
    EXPECT_FALSE(Enabled(M::kSearch));

    // Eight entries, out of order: the reply goes on.
    ASSERT_TRUE(Send(Reply(false, Intervals({7, 1, 2, 3, 4, 5, 6, 0}, false)), 0));
    // Eight entries fill a capital market message, so the dialog can't tell yet whether more
    // follow and keeps waiting.
    EXPECT_EQ(dialog->List().GetItemCount(), 8);
    EXPECT_TRUE(dialog->IsRequestOutstanding());
    EXPECT_FALSE(Enabled(M::kSearch));
    Press(M::kSearch);  // ignored while waiting
    EXPECT_EQ(cmLink.sent.size(), 1u);
    // Three entries are fewer than eight, which ends the reply. The rows of both messages now
    // stand in one list of 8 + 3 = 11, sorted by time and not by arrival.
    ASSERT_TRUE(Send(Reply(false, Intervals({10, 8, 9}, false)), 0));
    EXPECT_FALSE(dialog->IsRequestOutstanding());
    EXPECT_TRUE(Enabled(M::kSearch));
    EXPECT_TRUE(Enabled(M::kPrint));
    EXPECT_FALSE(Enabled(M::kMarketCombo));
    std::vector<std::string> times;
    // Capital market times carry three trailing blanks; the derivatives layout shows the same time
    // without them.
    for (int n = 0; n <= 10; ++n) times.push_back(TimeOf(n) + "   ");
    EXPECT_EQ(Column(0), times);
    // After sorting, row 2 is interval 2: buy 10 * 2 = 20 and high 15002, shown as 150.02.
    EXPECT_EQ(Column(1)[2], "20");
    EXPECT_EQ(Column(4)[2], "150.02");
    EXPECT_EQ(Column(5)[2], "149.00");
    EXPECT_EQ(dialog->GetStatusText(), "");
}

TEST_F(MarketMovementTest, DerivativesReplyWithSummarySwitchesColumnsAndBack) {
    Open();
    SearchEquity();
    ASSERT_TRUE(Send(Reply(false, Intervals({1}, false)), 0));
    EXPECT_EQ(Columns(), 6);

    SearchFuture();
    ASSERT_EQ(cdLink.sent.size(), 1u);
    const std::vector<uint8_t>& q = cdLink.sent[0];
    // The body starts at byte 40 with the contract's token, where the capital market request has
    // symbol and series. This makes it 46 bytes long instead of 54.
    ASSERT_EQ(q.size(), 46u);
    EXPECT_EQ(int32_t(wire::GetBe32(q.data() + 40)), inqtest::kFutToken);
    EXPECT_EQ(dialog->List().GetItemCount(), 0);  // a search empties the list
    std::vector<Entry> first = Intervals({1, 2, 3, 4, 5, 6}, true);
    // The summary stands between intervals, so the dialog has to know it by its kind and not by
    // its place. It also counts towards the seven entries that fill a derivatives message.
    first.insert(first.begin() + 2, Entry{0, 0, 1200, 1300, 700, 745500000, 743000000});
    ASSERT_TRUE(Send(Reply(true, first), 1));  // seven: not the last message
    EXPECT_TRUE(dialog->IsRequestOutstanding());
    // An empty message is a valid end: after a full one, it tells the dialog that nothing more
    // follows.
    ASSERT_TRUE(Send(Reply(true, {}), 1));
    EXPECT_FALSE(dialog->IsRequestOutstanding());
    EXPECT_EQ(Columns(), 9);
    EXPECT_EQ(dialog->List().GetItemCount(), 6);  // the summary adds no row
    EXPECT_EQ(Column(0)[0], TimeOf(1));
    EXPECT_EQ(Column(4)[0], "74.5000");  // four decimals of the contract
    EXPECT_EQ(Column(6)[0], "74.4500");
    EXPECT_EQ(Column(7)[0], "100");
    // The change in open interest is signed: interval 1 has 1 - 3 = -2, which must survive the
    // unsigned write into the message.
    EXPECT_EQ(Column(8)[0], "-2");
    // The totals come from the summary and are not added up from the rows, whose traded quantities
    // would give 5 + 10 + 15 + 20 + 25 + 30 = 105.
    EXPECT_EQ(dialog->Text(M::kTotalTraded), "700");
    EXPECT_EQ(dialog->Text(M::kTotalBuy), "1200");
    EXPECT_EQ(dialog->Text(M::kHighPrice), "74.5500");
    EXPECT_EQ(dialog->Text(M::kOpenPrice), "74.0000");
    // The host's 741234567 is 74.1234567, rounded to four decimals and not cut off.
    EXPECT_EQ(dialog->Text(M::kLastPrice), "74.1235");
    EXPECT_EQ(dialog->Text(M::kHighOi), "1500");
    EXPECT_EQ(dialog->Text(M::kOpeningOi), "1000");
    SavePicture("market_movement.png");

    SearchEquity();
    ASSERT_TRUE(Send(Reply(false, Intervals({1}, false)), 0));
    EXPECT_EQ(Columns(), 6);
    EXPECT_EQ(dialog->List().GetItemCount(), 1);
}

TEST_F(MarketMovementTest, EntriesBeyondTheMessageOrTheLimitAreNotRead) {
    mktmove::REPLY reply;
    // All nine entries are really in the message and in its count, so it is the limit of eight
    // that stops the reader. A full message does not end the reply.
    std::vector<uint8_t> nine = Reply(false, Intervals({1, 2, 3, 4, 5, 6, 7, 8, 9}, false));
    ASSERT_TRUE(mktmove::ReadReply(nine.data(), nine.size(), false, reply));
    EXPECT_EQ(reply.entries.size(), 8u);
    EXPECT_FALSE(reply.ends);
    // The message is 76 + 2 * 54 = 184 bytes long, while six entries would need 400. Reading has
    // to stop at the real length.
    std::vector<uint8_t> claims = Reply(true, Intervals({1, 2}, true), 6);  // says six, holds two
    ASSERT_TRUE(mktmove::ReadReply(claims.data(), claims.size(), true, reply));
    EXPECT_EQ(reply.entries.size(), 2u);
    EXPECT_TRUE(reply.ends);
    // One byte short of the 76-byte header: the reply is refused as a whole.
    EXPECT_FALSE(mktmove::ReadReply(claims.data(), 75, true, reply));
    std::vector<uint8_t> error(60, 'x');
    // The derivatives error text starts at byte 54, so 60 bytes leave six characters. There is no
    // terminator in the buffer, and the length alone must stop the reading.
    EXPECT_EQ(mktmove::ErrorText(error.data(), error.size(), true), "xxxxxx");  // ends with the message
}

TEST_F(MarketMovementTest, ContractChecksShowTheirTextsAndSendNothing) {
    Open();
    struct Case {
        const char* instrument;
        const char* symbol;
        int cdLoggedOn;
        std::string text;
    };
    const Case cases[] = {
        {"FUTCUR", "EURINR", 1, "Not a valid contract"},
        {"UNDIRD", "INFY", 1, ""},  // CM accepted: the request is sent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        Select(M::kInstrumentCombo, c.instrument);
        Type(M::kSymbolEdit, c.symbol);
        Type(M::kSeriesEdit, "EQ");
        Type(M::kExpiryEdit, inqtest::kExpiry);
        // Cleared right before the press, so that the one sound expected below comes from this
        // search and not from filling in the fields.
        platform::display::ClearSoundLog();
        Press(M::kSearch);
        if (!c.text.empty()) {
            EXPECT_EQ(dialog->GetStatusText(), c.text);
            EXPECT_EQ(platform::display::SoundLog().size(), 1u);
            EXPECT_FALSE(Enabled(M::kPrint));
        }
    }
    // Counted over both cases: the refused future reached no link, and the accepted equity was
    // sent once.
    EXPECT_EQ(cdLink.sent.size(), 0u);
    EXPECT_EQ(cmLink.sent.size(), 1u);
    // The host refuses it: its text, and the controls back.
    std::vector<uint8_t> refused(180, 0);
    // The refusal comes under the code of a normal reply and differs by the error number in its
    // header. In the capital market layout its text starts at byte 52, two bytes earlier than in
    // derivatives.
    dlgtest::PutHeader(refused, TC_MKT_MOVEMENT_REPLY, 16012);
    std::memcpy(refused.data() + 52, "Invalid Symbol/Series.", 22);
    ASSERT_TRUE(Send(refused, 0));
    EXPECT_EQ(dialog->GetStatusText(), "Invalid Symbol/Series.");
    EXPECT_TRUE(Enabled(M::kSearch));
    EXPECT_FALSE(dialog->IsRequestOutstanding());
}

TEST_F(MarketMovementTest, MarketOfTheContractMustBeLoggedOnAndPostFailuresFreeTheDialog) {
    // Logged off before opening, so the dialog starts with derivatives as the one market
    // available.
    session.GetMarketSession(0).m_LoggedOn.store(0);
    Open();
    Select(M::kInstrumentCombo, "FUTCUR");
    session.GetMarketSession(0).m_LoggedOn.store(0);
    // A capital-market security while only CD is logged on.
    ::SendMessage(::GetDlgItem(dialog->m_hWnd, M::kInstrumentCombo), CB_ADDSTRING, 0, LPARAM("UNDIRD"));
    // A sorted combo box may put the added text at another place than the end, so the row is
    // looked up before its instrument code is attached.
    const LRESULT at = ::SendDlgItemMessage(dialog->m_hWnd, M::kInstrumentCombo, CB_FINDSTRINGEXACT, WPARAM(-1),
                                            LPARAM("UNDIRD"));
    ::SendDlgItemMessage(dialog->m_hWnd, M::kInstrumentCombo, CB_SETITEMDATA, WPARAM(at), 50);
    Select(M::kInstrumentCombo, "UNDIRD");
    Type(M::kSymbolEdit, "INFY");
    Type(M::kSeriesEdit, "EQ");
    Press(M::kSearch);
    EXPECT_EQ(dialog->GetStatusText(),
              "Capital Market Data not available in the current logged on Futures & Options market.");

    // Without a window for derivatives the request can't be posted. The contract itself is valid,
    // so the search gets as far as sending.
    session.SetConnectionWindow(1, nullptr, 0);
    SearchFuture();
    EXPECT_EQ(dialog->GetStatusText(), " Market Movement Request could not be sent to host ");
    // A request left marked as outstanding would block later searches, since the dialog ignores
    // Search while it waits.
    EXPECT_FALSE(dialog->IsRequestOutstanding());
    EXPECT_TRUE(Enabled(M::kSearch));
}

TEST_F(MarketMovementTest, PresetFollowsTheSelectionAndTheLoggedOnMarkets) {
    struct Case {
        int cm, cd;
        CONTRACT_SELECTION selection;
        const char* box;  // the message box, or null
        int columns;
        const char* instrument;
        const char* symbol;
    };
    // With both markets on, the preset follows the selection. With one on and a selection from the
    // other, a box explains this and the dialog falls back to its own market's columns and
    // instrument with no symbol. With none on, it stays empty and shows no box.
    const Case cases[] = {
        {1, 1, inqtest::FakeSelection::Contract("N", "FUTCUR", "USDINR", inqtest::kExpiry), nullptr, 9, "FUTCUR",
         "USDINR"},
        {1, 1, Equity(), nullptr, 6, "UNDIRD", "INFY"},
        {0, 1, Equity(),
         "Capital Market Data not available in the current logged on Futures & Options market.", 9, "FUTCUR", ""},
        {1, 0, inqtest::FakeSelection::Contract("N", "FUTCUR", "USDINR", inqtest::kExpiry),
         "Futures & Options Data not available in the currently logged in Capital Market.", 6, "UNDIRD", ""},
        {0, 0, inqtest::FakeSelection::Contract("N", "FUTCUR", "USDINR", inqtest::kExpiry), nullptr, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cm) + std::to_string(c.cd) + c.instrument);
        platform::MessageBoxService::Instance().Clear();
        session.GetMarketSession(0).m_LoggedOn.store(c.cm);
        session.GetMarketSession(1).m_LoggedOn.store(c.cd);
        // The selection and both logon flags are in place before Open(), which is when the dialog
        // reads them.
        selection.watch = c.selection;
        Open();
        const auto boxes = platform::MessageBoxService::Instance().Log();
        if (c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, c.box);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        EXPECT_EQ(Columns(), c.columns);
        EXPECT_EQ(dialog->Text(M::kInstrumentCombo), c.instrument);
        EXPECT_EQ(dialog->Text(M::kSymbolEdit), c.symbol);
        // Each case needs a fresh dialog, and Open() would overwrite the pointer to one still
        // open.
        Close();
    }
}

TEST_F(MarketMovementTest, PrintedHeadingsAndSavedFilesOfBothLayouts) {
    Open();
    SearchFuture();
    std::vector<Entry> cd = Intervals({1, 2}, true);
    cd.push_back(Entry{0, 0, 1200, 1300, 700, 745500000, 743000000});
    ASSERT_TRUE(Send(Reply(true, cd), 1));
    // Called directly and not through Press(), which would pump the queue: the lines must be read
    // before the posted print command is handled.
    dialog->OnPrint();
    const std::vector<std::string> cdHeading = {
        "MARKET  MOVEMENT  REPORT",
        "End of MARKET  MOVEMENT  REPORT",
        "",
        " Market : NORMAL\tInst. Name :FUTCUR\tSymbol: USDINR\t",
        "",
        " Exp.Dt : 26DEC2026\tStr.Pr :\t",  // a future's strike field is empty, not "-1"
        "",
        " Total Buy Order Qty : 1200\tTotal Sell Order Qty : 1300\tTotal Traded Qty  : 700",
        "",
        " High Price: 74.5500  Low Price: 74.3000  Open Price: 74.0000  Last Traded Price: 74.1235",
        "",
        "  Todays High OI:  1500\t\t : Todays Low OI900\t\tOpening OI : 1000 \n\n",
    };
    // Makes sure that the twelve heading lines and the indexes 12 and 13 used below exist.
    ASSERT_GE(printView->m_lines.size(), cdHeading.size() + 6);
    EXPECT_EQ(std::vector<std::string>(printView->m_lines.begin(), printView->m_lines.begin() + 12), cdHeading);
    EXPECT_EQ(printView->m_lines[12], "");
    EXPECT_NE(printView->m_lines[13].find("Interval"), std::string::npos);  // the titles, then the rows
    // Twelve heading lines, then two entries each for the titles and the two rows: 12 + 2 * 3 =
    // 18.
    EXPECT_EQ(printView->m_lines.size(), 12u + 2 * 3);
    // Emptied so that the capital market report further down starts at index 0 again.
    printView->m_lines.clear();
    PumpPending();  // the print command: no printer is chosen

    AnswerSave("D:\\cd.txt");
    Press(M::kSave);
    std::string row1 = "", row2 = "";
    for (int c = 0; c < 9; ++c) {
        // Pads a cell to twelve characters, so "74.5000" gets five blanks. Longer text is kept
        // whole, and the size test keeps the unsigned subtraction from wrapping round.
        auto pad = [](std::string s) { return s + std::string(s.size() < 12 ? 12 - s.size() : 0, ' '); };
        row1 += pad(dialog->List().GetItemText(0, c));
        row2 += pad(dialog->List().GetItemText(1, c));
    }
    // Both layouts share this ending, which has no line break after its last words.
    const std::string closing = std::string(91, '-') + "\r\n\t\t" + std::string(43, '-') + "\r\n\t\t\tEnd of Report";
    // Compared byte for byte, so blanks and tabs count. The labels differ slightly from the
    // printed ones, for example in the blank before the colon of the sell quantity.
    const std::string cdFile =
        "\t\tCD MARKET MOVEMENT INFORMATION\r\n\t\t" + std::string(43, '-') + "\r\n\r\n" +
        "Market : NORMAL\tInst. Name :FUTCUR\tSymbol: USDINR\tExp.Dt : 26DEC2026\tStr.Pr :\t\r\n\r\n" +
        "Total Buy Order Qty : 1200\tTotal Sell Order Qty: 1300\tTotal Trade Qty : 700\r\n\r\n" +
        "High Price : 74.5500  Low Price : 74.3000  Open Price : 74.0000  Last Trade Price : 74.1235\r\n\r\n" +
        " Opening Open Interest:  1000\t\tTodays high Open Int : 1500\t\tTodays Low Open Int : 900 \r\n\r\n" +
        std::string(109, '-') + "\r\n" +
        "Time      BuyOrdQty  SellOrdQty  TradedQty   HighPrice   LowPrice    LstTrdPrice   OpenInt    ChangeInOI  \r\n" +
        std::string(109, '-') + "\r\n" + row1 + "\r\n" + row2 + "\r\n" + closing;
    EXPECT_EQ(dlgtest::ReadWhole("D:\\cd.txt"), cdFile);

    // A CM search after the CD one prints and saves the CM layout.
    SearchEquity();
    std::vector<Entry> cm = Intervals({3}, false);
    cm.push_back(Entry{0, 0, 500, 600, 300, 15300, 14800});
    ASSERT_TRUE(Send(Reply(false, cm), 0));
    dialog->OnPrint();
    const std::vector<std::string> cmHeading = {
        "MARKET  MOVEMENT  REPORT",
        "End of MARKET  MOVEMENT  REPORT",
        "",
        " Market : NORMAL\tInst. Name :UNDIRD\tSymbol: INFY\tSeries: EQ",
        "",
        " Total Buy Order Qty : 500\tTotal Sell Order Qty : 600\tTotal Traded Qty  : 300",
        "",
        " High Price: 153.00  Low Price  : 148.00  Open Price : 1500.00  Last Traded Price: 1525.75",
    };
    EXPECT_EQ(std::vector<std::string>(printView->m_lines.begin(), printView->m_lines.begin() + 8), cmHeading);
    printView->m_lines.clear();
    PumpPending();
    AnswerSave("D:\\cm.txt");
    Press(M::kSave);
    std::string row;
    // The capital market file has six columns of fifteen characters, against nine of twelve in the
    // derivatives file.
    for (int c = 0; c < 6; ++c) {
        std::string s = dialog->List().GetItemText(0, c);
        row += s + std::string(s.size() < 15 ? 15 - s.size() : 0, ' ');
    }
    // Here the totals follow the series on the same line after a tab, while the derivatives file
    // starts them on a line of their own.
    const std::string cmFile =
        "\t\t\tCM MARKET MOVEMENT INFORMATION\r\n\t\t" + std::string(43, '-') + "\r\n\r\n" +
        "Market : NORMAL\t\tSymbol: INFY\tSeries: EQ\t" +
        "Total Buy Order Qty : 500\tTotal Sell Order Qty: 600\tTotal Trade Qty : 300\r\n\r\n" +
        "High Price : 153.00  Low Price : 148.00  Open Price : 1500.00  Last Trade Price : 1525.75\r\n\r\n" +
        std::string(87, '-') + "\r\n" +
        "Interval    Buy Ord Qty     Sell Ord Qty     Trade Qty    High Price   Low Price\r\n" +
        std::string(87, '-') + "\r\n" + row + "\r\n" + closing;
    EXPECT_EQ(dlgtest::ReadWhole("D:\\cm.txt"), cmFile);
}

}  // namespace
