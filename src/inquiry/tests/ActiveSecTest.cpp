// The active security list: the 1070 it posts, the rows of the 1071 (values,
// prices, a future's empty cells), replies appended or ignored, the error
// reply, and the printed lines.
#include "DialogFixture.h"
#include "InquiryFixture.h"
#include "inquiry/CActiveSec.h"
#include "printing/CPrintView.h"

namespace {

using dlgtest::FakeInteractive;
using inqtest::InquiryTest;
using testsupport::PumpPending;

// One 36-byte entry of the 1071 in the host's units. Prices count ten-millionths, so 745000000 is
// shown as 74.5000, and value counts hundredths, so 12346.7 is shown as 123.47.
struct Row {
    int32_t token;
    double value;
    int32_t qty, trades, open, high, low, oi;
};

// What the sheet sends lands in link.sent and what it prints stays in printView->m_lines, so the
// tests check both without a host or a printer.
class ActiveSecTest : public InquiryTest {
protected:
    void SetUp() override {
        InquiryTest::SetUp();
        session.SetConnectionWindow(1, &link, ::GetCurrentThreadId());
        printView = new CPrintView;
        ASSERT_TRUE(printView->CreatePrintWindow(main));
        session.m_pPrintView = printView;
    }
    void TearDown() override {
        // The sheet goes first, while the print view and the connection are still registered, and
        // the pump lets messages that its destruction posts run before those pointers are cleared.
        if (CWnd* sheet = session.m_pActiveSecSheet) sheet->DestroyWindow();
        PumpPending();
        session.m_pPrintView = nullptr;
        session.SetConnectionWindow(1, nullptr, 0);
        InquiryTest::TearDown();
    }
    // Gives null both when the opening is refused and when the session's sheet is of another
    // class. The pump delivers the posted request, so link.sent is up to date on return.
    CActiveSec* Open() {
        const int r = CActiveSec::OpenActiveSecList();
        PumpPending();
        return r ? dynamic_cast<CActiveSec*>(session.m_pActiveSecSheet) : nullptr;
    }
    // The count stands big-endian at 40 and the entries follow from 42, 36 bytes apart, so two
    // rows make 114 bytes. With count left at -1 the number of rows is written; another value goes
    // out as given, which lets a test announce more entries than it sends.
    static std::vector<uint8_t> Reply(const std::vector<Row>& rows, int16_t count = -1, int16_t error = 0) {
        std::vector<uint8_t> r(42 + 36 * rows.size(), 0);
        dlgtest::PutHeader(r, TC_ACTIVE_SEC_REPLY, error);
        wire::PutBe16(r.data() + 40, uint16_t(count >= 0 ? count : int16_t(rows.size())));
        for (size_t i = 0; i < rows.size(); ++i) {
            uint8_t* e = r.data() + 42 + 36 * i;
            const Row& x = rows[i];
            wire::PutBe32(e, uint32_t(x.token));
            dlgtest::PutBeDouble(e + 4, x.value);
            // The first element names std::pair and the bare braces after it take their type from
            // it. The first number is the field's offset in the entry; the token and the double
            // fill the 12 bytes before.
            for (auto [at, v] : {std::pair{12, x.qty}, {16, x.trades}, {20, x.open}, {24, x.high}, {28, x.low}, {32, x.oi}})
                wire::PutBe32(e + at, uint32_t(v));
        }
        return r;
    }
    // The low byte of wParam is the market, 1 for CD and 0 for CM. The result tells whether the
    // message could be posted, not whether the sheet accepted it; after the pump the sheet has
    // dealt with it.
    bool Send(CActiveSec* sheet, const std::vector<uint8_t>& r, int market = 1) {
        const bool ok =
            session.GetUtility().PostPooledMessage(sheet, WM_HOST_DATA, WORD(0x0100 | market), r.data(), r.size()) == 1;
        PumpPending();
        return ok;
    }
    static std::vector<std::string> RowOf(CListCtrl& list, int row) {
        std::vector<std::string> out;
        for (int c = 0; c < 12; ++c) out.push_back(list.GetItemText(row, c));
        return out;
    }
    // False means that at least one of the three is disabled, not that they all are.
    bool ButtonsEnabled(CActiveSec* sheet) {
        bool all = true;
        for (UINT id : {UINT(IDOK), UINT(IDCANCEL), CActiveSec::kPrintButton})
            all = all && ::IsWindowEnabled(::GetDlgItem(sheet->m_hWnd, static_cast<int>(id)));
        return all;
    }

    FakeInteractive link;
    CPrintView* printView = nullptr;
};

TEST_F(ActiveSecTest, OpensOnceAndAsksTheHost) {
    CActiveSec* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(link.sent.size(), 1u);
    const std::vector<uint8_t>& q = link.sent[0];
    ASSERT_EQ(q.size(), 40u);
    EXPECT_EQ(q[8], 'A');
    EXPECT_EQ(q[9], ' ');
    // Code and length are copied in the machine's own byte order, unlike the big-endian entries of
    // a reply. The length at 38 counts the whole message, header included.
    int16_t code = 0, length = 0;
    std::memcpy(&code, q.data() + 10, 2);
    std::memcpy(&length, q.data() + 38, 2);
    EXPECT_EQ(code, TC_ACTIVE_SEC_REQ);
    EXPECT_EQ(length, 40);
    EXPECT_EQ(sheet->Page()->GetStatusText(), "Sending Request To Host...");
    EXPECT_FALSE(ButtonsEnabled(sheet));
    EXPECT_EQ(session.GetRegisteredWindow(kKindActiveSec, 0), sheet);
    EXPECT_EQ(Open(), sheet);  // brought forward, nothing sent
    sheet->OnRefresh();        // refused while a request is outstanding
    EXPECT_EQ(link.sent.size(), 1u);
    // The buttons read Refresh, Print, Cancel from left to right.
    auto left = [&](UINT id) {
        CRect r;
        ::GetWindowRect(::GetDlgItem(sheet->m_hWnd, static_cast<int>(id)), &r);
        return r.left;
    };
    EXPECT_LT(left(IDOK), left(CActiveSec::kPrintButton));
    EXPECT_LT(left(CActiveSec::kPrintButton), left(IDCANCEL));

    // Closing has to clear the session's pointer as well as the window registration: a pointer
    // left behind would make the next opening bring forward a destroyed window.
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    PumpPending();
    EXPECT_EQ(session.m_pActiveSecSheet, nullptr);
    EXPECT_EQ(session.GetRegisteredWindow(kKindActiveSec, 0), nullptr);
    EXPECT_EQ(session.GetWindowCount(kKindActiveSec), 0);
}

// The refused opening must leave no sheet pointer in the session, or the second attempt would find
// that one instead of building a new sheet.
TEST_F(ActiveSecTest, WithoutCdTheSheetCannotOpenAndALaterOpeningRetries) {
    session.GetMarketSession(1).m_LoggedOn.store(0);
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(session.m_pActiveSecSheet, nullptr);
    session.GetMarketSession(1).m_LoggedOn.store(1);
    EXPECT_NE(Open(), nullptr);
}

TEST_F(ActiveSecTest, ReplyRowsValuesAndAppending) {
    CActiveSec* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(Send(sheet, Reply({{inqtest::kFutToken, 12346.7, 1500, 12, 745000000, 746000000, 744000000, 900},
                                   {9999, 1, 1, 1, 1, 1, 1, 1},  // unknown token: no row
                                   {inqtest::kOptToken, 12344.4, 10, 2, 12500000, 13000000, 12000000, 40}})));
    CListCtrl& list = sheet->Page()->List();
    ASSERT_EQ(list.GetItemCount(), 2);
    // The value is 12346.7 / 100 = 123.467, rounded to 123.47 and padded on the left. Strike and
    // option type stay empty because the contract is a future.
    EXPECT_EQ(RowOf(list, 0),
              (std::vector<std::string>{"FUTCUR", "USDINR", "26DEC2026", "", "", "         123.47", "     1500",
                                        "       12", "74.5000", "74.6000", "74.4000", "      900"}));
    // The option was the third entry but is row 1, since the unknown token before it takes up no
    // row. Its value 12344.4 becomes 123.444 and is shown as 123.44.
    EXPECT_EQ(RowOf(list, 1)[3], "74.5000");
    EXPECT_EQ(RowOf(list, 1)[4], "CE");
    EXPECT_EQ(RowOf(list, 1)[5], "         123.44");
    EXPECT_TRUE(ButtonsEnabled(sheet));
    EXPECT_EQ(sheet->Page()->GetStatusText(), "");

    // With no request outstanding a further reply is appended; a CM one is ignored.
    ASSERT_TRUE(Send(sheet, Reply({{inqtest::kFutLaterToken, 12345.5, 1, 1, 1, 1, 1, 1}})));
    ASSERT_EQ(list.GetItemCount(), 3);
    // 12345.5 is 123.455 in the shown unit, and the half goes up to 123.46.
    EXPECT_EQ(RowOf(list, 2)[5], "         123.46");
    ASSERT_TRUE(Send(sheet, Reply({{inqtest::kFutLaterToken, 1, 1, 1, 1, 1, 1, 1}}), 0));
    EXPECT_EQ(list.GetItemCount(), 3);

    // A new request's first reply replaces the list, even an empty one.
    ASSERT_NE(sheet->GetActivePage(), nullptr);
    EXPECT_EQ(sheet->GetActivePage()->Title(), "CD");
    // The refresh below depends on this: while a request is outstanding OnRefresh sends nothing,
    // and the next reply would not count as the first of a new request.
    EXPECT_EQ(sheet->Page()->m_bRequestOutstanding, 0);
    sheet->OnRefresh();
    PumpPending();
    ASSERT_EQ(link.sent.size(), 2u);
    ASSERT_TRUE(Send(sheet, Reply({})));
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_TRUE(ButtonsEnabled(sheet));
}

// A contract without an expiry (its record holds 0) shows no date, not the
// day before the exchange's epoch.
TEST_F(ActiveSecTest, AContractWithoutExpiryShowsNoDate) {
    CActiveSec* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(Send(sheet, Reply({{inqtest::kIndexToken, 100.0, 10, 2, 1, 1, 1, 1}})));
    CListCtrl& list = sheet->Page()->List();
    // The missing expiry does not cost the contract its row; just the date cell is left empty.
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(RowOf(list, 0)[1], "NIFTYX");
    EXPECT_EQ(RowOf(list, 0)[2], "");
}

TEST_F(ActiveSecTest, EntriesStayInsideTheMessageAndErrorsKeepTheList) {
    std::vector<Row> many(30, Row{inqtest::kFutToken, 1, 1, 1, 1, 1, 1, 1});
    std::vector<uint8_t> r = Reply(many);
    // Thirty entries are announced and all thirty are present, yet 27 come back, so the reader has
    // a limit of its own besides the message's length.
    EXPECT_EQ(activesec::ReadEntries(r.data(), r.size()).size(), 27u);
    std::vector<uint8_t> claims = Reply({many[0], many[1]}, 20);
    // Twenty are announced and two were written, but the last byte is held back. The first entry
    // ends at 78 and fits in the 113 bytes; the second would end at 114 and is dropped.
    EXPECT_EQ(activesec::ReadEntries(claims.data(), claims.size() - 1).size(), 1u);

    CActiveSec* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(Send(sheet, Reply({many[0]})));
    // The refusal has to answer an outstanding request. An ordinary first reply would replace the
    // list here, so the one row that remains shows that an error reply does not.
    sheet->OnRefresh();
    std::vector<uint8_t> refused(182, 0);
    dlgtest::PutHeader(refused, TC_ACTIVE_SEC_REPLY, 16000);
    // The error text starts at 54, and the zeros after its 19 characters end it.
    std::memcpy(refused.data() + 54, "Inquiry not allowed", 19);
    ASSERT_TRUE(Send(sheet, refused));
    EXPECT_EQ(sheet->Page()->GetStatusText(), "Inquiry not allowed");
    EXPECT_EQ(sheet->Page()->List().GetItemCount(), 1);
    EXPECT_TRUE(ButtonsEnabled(sheet));
}

TEST_F(ActiveSecTest, PrintsTitleHeadingsAndRows) {
    CActiveSec* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(Send(sheet, Reply({{inqtest::kFutToken, 12346.7, 1500, 12, 745000000, 746000000, 744000000, 900}})));
    ::RedrawWindow(sheet->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpPending();
    // The test asks that the picture can be composed and saved; what it shows is not compared with
    // anything.
    auto picture = platform::display::Compose(sheet->m_hWnd);
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->SavePng(testsupport::OutputPath("active_securities.png")));

    sheet->OnPrint();
    const std::vector<std::string>& lines = printView->m_lines;
    // Title and end text take the first two places, ahead of the body. The headings begin at 3 and
    // the single row stands at 9, after an empty line.
    ASSERT_EQ(lines.size(), 2u + 6u + 2u);
    EXPECT_EQ(lines[0], "ACTIVE SECURITY  REPORT");
    EXPECT_EQ(lines[1], "End of REPORT");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3].substr(0, 12), " \tInstru    ");
    EXPECT_EQ(lines[7], "  ");
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9].substr(0, 8), "\t FUTCUR");
    EXPECT_NE(lines[9].find("123.47"), std::string::npos);
    // Emptied before the pump, so a message still waiting for the print view finds no report
    // lines.
    printView->m_lines.clear();
    PumpPending();
}

}  // namespace
