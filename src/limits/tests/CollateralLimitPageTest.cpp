// The collateral limit page hosted in a sheet, and the view of all codes,
// on the headless display: the requests they send, the host's replies as
// they show them, the new limit box typed key by key, the report lines,
// the view's multi-part answer, its sorting, export and bad answers.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ClientFixture.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "limits/CCollateralLimit.h"
#include "limits/CCollateralLimitDlg.h"
#include "limits/CCollateralLimitView.h"
#include "platform/display/Keys.h"
#include "platform/framework/PropertySheet.h"
#include "platform/framework/StdCtrls.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"

namespace {

using Bytes = std::vector<uint8_t>;
using D = CCollateralLimitDlg;
using V = CCollateralLimitView;
using testsupport::PumpPending;
using namespace collateral;

// Builds the start that host messages share: the transaction code at byte 10 and the error at byte
// 12, both in native byte order, unlike the counts and amounts written elsewhere with PutBe. The
// rest is blanks, so fields that a test leaves out read as blank text. The length must be at least
// 14.
Bytes Header(int16_t code, size_t length, int16_t error = 0) {
    Bytes m(length, ' ');
    std::memcpy(m.data() + 10, &code, 2);
    std::memcpy(m.data() + 12, &error, 2);
    return m;
}

// A code list reply: a big-endian count followed by codes of fixed width. The count always matches
// the codes given, so a wrong list has to be made by giving too many.
Bytes CodeList(const std::vector<std::string>& codes) {
    Bytes m = Header(TC_COLL_CODE_LIST_REPLY, kCodesAt + codes.size() * kCodeWidth);
    wire::PutBe16(m.data() + kCountAt, static_cast<uint16_t>(codes.size()));
    for (size_t i = 0; i < codes.size(); ++i) {
        std::string c = codes[i];
        // Pads a short code with blanks to the full width, or cuts a longer one, so that the copy
        // below stays inside the string.
        c.resize(kCodeWidth, ' ');
        std::memcpy(m.data() + kCodesAt + i * kCodeWidth, c.data(), kCodeWidth);
    }
    return m;
}

// A limit reply in the layout shared by inquiry and modification; the caller picks which by the
// code. Amounts are in the host's units, so callers multiply lakhs by kLakhUnits, and -1.0 stands
// for unlimited.
Bytes Limit(int16_t code, double set, double used, const char* tm = "TM0042") {
    Bytes m = Header(code, kLimitMessageLength);
    // The page ignores a reply whose member is not its own, so this must be the session's member
    // id.
    std::memcpy(m.data() + kMemberAt, limitstest::kMember, 5);
    std::memcpy(m.data() + kCodeAt, tm, std::strlen(tm));
    wire::PutBeDouble(m.data() + kSetAt, set);
    wire::PutBeDouble(m.data() + kUsedAt, used);
    std::memcpy(m.data() + kNameAt, "Northern Traders", 16);
    // The type chooses the label beside the code, here "TM ID".
    m[kTypeAt] = 'T';
    return m;
}

// One part of the view's answer: records of code, name and set limit.
Bytes ViewPart(const std::vector<std::tuple<std::string, std::string, double>>& records, bool last, int count = -1) {
    // The buffer is sized by the records really given, whatever count is written into it below.
    Bytes m = Header(TC_COLL_LIMIT_VIEW_REPLY, kViewRecordsAt + records.size() * kViewRecordLength);
    // 'F' marks the final part and 'N' one that more parts follow. The view holds its rows back
    // until the 'F' arrives.
    m[kViewLastAt] = last ? 'F' : 'N';
    // By default the true number of records; a test passes another count to make a part that
    // contradicts its length.
    wire::PutBe16(m.data() + kViewCountAt, static_cast<uint16_t>(count < 0 ? static_cast<int>(records.size()) : count));
    for (size_t i = 0; i < records.size(); ++i) {
        uint8_t* r = m.data() + kViewRecordsAt + i * kViewRecordLength;
        // The set limit comes first in a record, at its very start; the code and the name follow
        // at their own offsets, blank-padded by the header's fill.
        wire::PutBeDouble(r, std::get<2>(records[i]));
        std::memcpy(r + kViewCodeAt, std::get<0>(records[i]).data(), std::get<0>(records[i]).size());
        std::memcpy(r + kViewNameAt, std::get<1>(records[i]).data(), std::get<1>(records[i]).size());
    }
    return m;
}

// Hosts the page in a real sheet on the headless display. Requests end up in sent, and replies go
// in through Deliver, so a test plays the host's side of the exchange.
class CollateralPage : public limitstest::ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        session.GetMarketSession(1).m_UserId = limitstest::kUser;
        // The sort directions are kept outside the view object. Without the reset, clicks made in
        // one test would turn round the first click of the next.
        for (int k = 0; k < V::kColumns; ++k) SortFlag(k) = 0;
    }
    // Stands in for the connection: keeps a copy of each request and reports it as posted. It
    // captures the fixture, so the page and the view must be gone before the fixture is.
    limits::RequestSink Sink() {
        return [this](const uint8_t* b, size_t n) {
            sent.emplace_back(b, b + n);
            return true;
        };
    }
    // Creating the sheet also creates its page, which sends the code list request; a test
    // therefore finds one entry in sent when this returns.
    void Open() {
        page = new D(std::make_unique<CCollateralLimit>(session.GetMarketSession(1), Sink()));
        sheet = std::make_unique<CPropertySheet>("Collateral", nullptr, 0);
        sheet->AddPage(page);
        ASSERT_TRUE(sheet->Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0));
        PumpPending();
    }
    // The order matters: the windows go first, then the page leaves the sheet, and only then is it
    // deleted, so the sheet never holds a pointer to a deleted page. Tests that never called Open
    // have no sheet and a null page, for which the delete does nothing.
    void TearDown() override {
        if (sheet) {
            sheet->DestroyWindow();
            sheet->RemovePage(page);
        }
        delete page;
        PumpPending();
        ClientTest::TearDown();
    }
    // The reply takes the same way as a real one, as a pooled WM_HOST_DATA message. It is posted
    // and not sent, so the window sees it only when the queue is pumped.
    void Deliver(CWnd& w, const Bytes& m) {
        ASSERT_TRUE(session.GetUtility().PostPooledMessage(w.GetSafeHwnd(), WM_HOST_DATA, 1, m.data(), m.size()));
        PumpPending();
    }
    static void Click(CWnd& w, UINT id) {
        ::SendMessage(::GetDlgItem(w.GetSafeHwnd(), static_cast<int>(id)), BM_CLICK, 0, 0);
        PumpPending();
    }
    // Sends key presses to the focused box instead of setting its text, so that the rule for the
    // new limit runs after each character.
    static void Type(CWnd& w, UINT id, const std::string& keys) {
        HWND edit = ::GetDlgItem(w.GetSafeHwnd(), static_cast<int>(id));
        ::SetFocus(edit);
        // A digit's character code is also its virtual key, but that of '.' is the Delete key,
        // hence the separate key for the full stop. Other characters than these are not
        // translated.
        for (char c : keys) platform::display::InjectKeyPress(c == '.' ? VK_OEM_PERIOD : static_cast<UINT>(c));
        PumpPending();
    }
    bool Enabled(UINT id) const { return ::IsWindowEnabled(::GetDlgItem(page->GetSafeHwnd(), static_cast<int>(id))); }
    // Reads the code from byte 10, where Header writes it in the replies. It is copied out because
    // the bytes need not be aligned for a 16-bit read.
    static int16_t Code(const Bytes& b) {
        int16_t c;
        std::memcpy(&c, b.data() + 10, 2);
        return c;
    }

    // Owned by the fixture and not by the sheet; TearDown deletes it.
    D* page = nullptr;
    std::unique_ptr<CPropertySheet> sheet;
    std::vector<Bytes> sent;
};

// One long session, each step starting from the state the last one left: code list, inquiry,
// typing, modification, unlimited, a refusal and a stray reply.
TEST_F(CollateralPage, CodesALimitAndItsModification) {
    Open();
    // The open page is registered under its window kind, where other code can find it.
    EXPECT_EQ(session.g_WindowList.GetWindow(kKindCollateralLimitDlg, 0), page);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Code(sent[0]), TC_COLL_CODE_LIST_REQ);
    EXPECT_EQ(page->Text(D::kStatus), "Sending Message To Host - Please wait.");
    // While the code list is awaited nothing can be pressed, so no second request can overtake the
    // first.
    for (UINT id : {D::kQuery, D::kCodes, D::kNewLimit, D::kModify, D::kPrint, D::kViewAll}) EXPECT_FALSE(Enabled(id)) << id;

    Deliver(*page, CodeList({"TM0042", "PT0007", "TM0001"}));
    EXPECT_EQ(page->State(), kCodeListShown);
    // The host sent TM0042 first. After sorting, PT0007 leads and is the one selected.
    EXPECT_EQ(page->Text(D::kCodes), "PT0007      ");  // sorted, blanks kept
    EXPECT_TRUE(Enabled(D::kQuery));
    EXPECT_TRUE(Enabled(D::kViewAll));

    Click(*page, D::kQuery);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(Code(sent[1]), TC_COLL_LIMIT_INQ);
    // The code goes out with its blanks, at the full twelve characters.
    EXPECT_EQ(std::string(sent[1].begin() + kCodeAt, sent[1].begin() + kCodeAt + 12), "PT0007      ");
    EXPECT_EQ(page->State(), kLimitAsked);

    // The host answers for TM0042 although PT0007 was asked for. The page shows the code it finds
    // in the reply, not the one chosen in the list.
    Deliver(*page, Limit(TC_COLL_LIMIT_INQ_REPLY, 250 * kLakhUnits, 12.5 * kLakhUnits));
    EXPECT_EQ(page->State(), kLimitShown);
    EXPECT_EQ(page->Text(D::kCode), "TM0042");
    EXPECT_EQ(page->Text(D::kCodeLabel), "TM ID");
    EXPECT_EQ(page->Text(D::kSetLimit), "250.00");
    EXPECT_EQ(page->Text(D::kUsedLimit), "12.50");
    // 250.00 - 12.50, worked out by the page, as the reply carries only the set and the used
    // limit.
    EXPECT_EQ(page->Text(D::kRemaining), "237.50");
    EXPECT_TRUE(Enabled(D::kModify));

    // The seventh digit of 1234567 is refused; 300 is typed afresh.
    Type(*page, D::kNewLimit, "1234567");
    EXPECT_EQ(page->Text(D::kNewLimit), "123456");
    ::SetDlgItemText(page->GetSafeHwnd(), D::kNewLimit, "");
    // The third decimal is refused as it is typed, so the 5 never stays in the box.
    Type(*page, D::kNewLimit, "12.345");
    EXPECT_EQ(page->Text(D::kNewLimit), "12.34");
    ::SetDlgItemText(page->GetSafeHwnd(), D::kNewLimit, "");
    Type(*page, D::kNewLimit, "300");
    Click(*page, D::kModify);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(Code(sent[2]), TC_COLL_LIMIT_SET);
    EXPECT_EQ(wire::GetBeDouble(sent[2].data() + kSetAt), 300 * kLakhUnits);
    // The used limit goes back to the host unchanged along with the new one.
    EXPECT_EQ(wire::GetBeDouble(sent[2].data() + kUsedAt), 12.5 * kLakhUnits);

    // The answer to a modification has a transaction code of its own but the layout of a limit
    // reply, and the page takes the new set limit from it.
    Deliver(*page, Limit(TC_COLLATERAL_MSG, 300 * kLakhUnits, 12.5 * kLakhUnits));
    EXPECT_EQ(page->Text(D::kStatus), "Modify successful.");
    EXPECT_EQ(page->Text(D::kSetLimit), "300.00");
    EXPECT_TRUE(platform::display::SaveWindowPng(sheet->GetSafeHwnd(), testsupport::OutputPath("collateral_limit_page.png")));

    // Unlimited: the new limit box emptied and disabled, -1.0 sent.
    Click(*page, D::kUnlimited);
    // With the box disabled no typed amount can compete with the unlimited choice.
    EXPECT_FALSE(Enabled(D::kNewLimit));
    Click(*page, D::kModify);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(wire::GetBeDouble(sent[3].data() + kSetAt), -1.0);

    // The host refuses it: its text, the page in its modification error state.
    Bytes refused = Header(TC_COLLATERAL_MSG, 182, 16602);
    // The page shows the host's text up to and including its first full stop, so " Ask" is there
    // to be cut off.
    const char text[] = "Only a corporate manager may set limits. Ask";
    // The text of an error reply starts at byte 54. The closing zero is left out, so blanks follow
    // the text as elsewhere in the message.
    std::memcpy(refused.data() + 54, text, sizeof text - 1);
    Deliver(*page, refused);
    EXPECT_EQ(page->State(), kModifyError);
    EXPECT_EQ(page->Text(D::kStatus), "Only a corporate manager may set limits.");

    // A reply for another member changes nothing.
    Deliver(*page, Limit(TC_COLL_LIMIT_INQ_REPLY, 1, 1));
    Bytes other = Limit(TC_COLL_LIMIT_INQ_REPLY, 5 * kLakhUnits, 0);
    // The member is the only thing wrong with this reply; its 5.00 would otherwise be shown.
    std::memcpy(other.data() + kMemberAt, "XYZ99", 5);
    Deliver(*page, other);
    EXPECT_NE(page->Text(D::kSetLimit), "5.00");
}

TEST_F(CollateralPage, AnUnlimitedCodeIsPrintedWithUL) {
    Open();
    Deliver(*page, CodeList({"TM0042"}));
    Click(*page, D::kQuery);
    // The -1.0 is a mark, not an amount: the remaining limit must read "Unlimited" too, and not
    // the result of a subtraction.
    Deliver(*page, Limit(TC_COLL_LIMIT_INQ_REPLY, -1.0, 0));
    EXPECT_EQ(page->Text(D::kSetLimit), "Unlimited");
    EXPECT_EQ(page->Text(D::kRemaining), "Unlimited");
    const std::vector<std::string> lines = page->ReportLines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_NE(lines[0].find("               POSITION LIMIT               "), std::string::npos);
    EXPECT_EQ(lines[1], "END OF REPORT");
    EXPECT_EQ(lines[2], std::string(102, '-'));
    EXPECT_EQ(lines[5], "TM0042       Northern Traders                UL                  0.00                UL        ");
    EXPECT_EQ(lines[7], "UL  -->   Unlimited");
}

TEST_F(CollateralPage, CodeListsTheHostCannotHaveMeant) {
    Open();
    // One more than the eighty codes that a list may hold.
    std::vector<std::string> many(81, "TM1");
    Deliver(*page, CodeList(many));
    EXPECT_EQ(page->State(), kCodeListError);
    EXPECT_EQ(page->Text(D::kStatus), "Error in response - Please Try Again ");
    // The list is refused as a whole: none of the 81 codes reaches the box.
    EXPECT_EQ(page->SendDlgItemMessage(D::kCodes, CB_GETCOUNT), 0);
}

// Adds the view of all codes to the page's fixture. The page is not opened here, so the requests
// in sent are the view's alone.
class CollateralView : public CollateralPage {
protected:
    // Creating the view sends its request, so sent holds one entry after this.
    void OpenView() {
        session.SetCurrentMarket(1);  // the ids shown are the current market's
        view = std::make_unique<V>(nullptr, Sink());
        ASSERT_TRUE(view->Create(V::IDD, nullptr));
        view->ShowWindow(SW_SHOW);
        PumpPending();
    }
    // The view goes before the base class tears down the session it works with. Its window is
    // destroyed only if it still exists.
    void TearDown() override {
        if (view && view->GetSafeHwnd()) view->DestroyWindow();
        view.reset();
        CollateralPage::TearDown();
    }
    // Reads a column from the rows as displayed, so the result shows the order of the sorting as
    // well as the texts.
    std::vector<std::string> Column(int k) {
        std::vector<std::string> out;
        for (int r = 0; r < view->List().GetItemCount(); ++r) out.push_back(view->List().GetItemText(r, k));
        return out;
    }
    std::unique_ptr<V> view;
};

TEST_F(CollateralView, AnAnswerInThreePartsSortedPrintedAndExported) {
    OpenView();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 414u);
    // This request starts with the user id in big-endian order, while its transaction code is in
    // native order at byte 10.
    EXPECT_EQ(wire::GetBe32(sent[0].data()), static_cast<uint32_t>(limitstest::kUser));
    EXPECT_EQ(Code(sent[0]), TC_COLL_LIMIT_VIEW_REQ);
    EXPECT_EQ(view->Text(V::kStatus), "Waiting for Host to reply...");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(view->GetSafeHwnd(), V::kExport)));

    Deliver(*view, ViewPart({{"TM0042", "Northern Traders", 250 * kLakhUnits}}, false));
    Deliver(*view, ViewPart({{"PT0007", "Smith, Jones & Co", -1.0}}, false));
    // Two parts have come, neither marked as the last, so the list is still empty and cannot be
    // exported half full.
    EXPECT_EQ(view->List().GetItemCount(), 0);
    Deliver(*view, ViewPart({{"TM0001", "Eastern Brokers", 75.5 * kLakhUnits}}, true));
    // The parts arrived as TM0042, PT0007, TM0001; the finished answer is sorted by code across
    // all of them.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"PT0007", "TM0001", "TM0042"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"Unlimited", "75.50", "250.00"}));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(view->GetSafeHwnd(), V::kExport)));
    EXPECT_TRUE(platform::display::SaveWindowPng(view->GetSafeHwnd(), testsupport::OutputPath("collateral_limit_view.png")));

    // First clicks: code descending (the answer sorted it ascending), set limit descending, name ascending.
    view->OnColumnClick(0);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"TM0042", "TM0001", "PT0007"}));
    // Unlimited ranks above every amount, although the host sends it as -1.0, which as a plain
    // number would come last.
    view->OnColumnClick(2);
    EXPECT_EQ(Column(2), (std::vector<std::string>{"Unlimited", "250.00", "75.50"}));
    view->OnColumnClick(1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Eastern Brokers", "Northern Traders", "Smith, Jones & Co"}));

    // The drive L: of the test lies in this native folder, which the standard stream below needs.
    const std::string path = drive.path + "/collateral.csv";
    // The rows are exported as the last click left them, by name, and the name with a comma in it
    // is put in quotes so that it stays one field.
    ASSERT_TRUE(view->ExportToFile("L:\\collateral.csv"));
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "TM/Participant ID,TM/Participant Name,Set Limit\r\n"
              "TM0001,Eastern Brokers,75.50\r\n"
              "TM0042,Northern Traders,250.00\r\n"
              "PT0007,\"Smith, Jones & Co\",Unlimited\r\n");
    // The folder does not exist, and the export reports that by its return value.
    EXPECT_FALSE(view->ExportToFile("L:\\missing\\collateral.csv"));

    const std::vector<std::string> lines = view->ReportLines();
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], "COLLATERAL LIMIT VIEW");
    EXPECT_EQ(lines[1], "END OF REPORT");
    // A search that may match only at position 0, so this tests the start of the line and leaves
    // the name after it open.
    EXPECT_EQ(lines[2].rfind(" PCM_ID : DEM01\tPCM_NAME : ", 0), 0u) << lines[2];
    EXPECT_NE(lines[3].find("TM/Participant ID"), std::string::npos);
}

TEST_F(CollateralView, APartThatCannotBeReadSpoilsTheAnswer) {
    OpenView();
    // Although the part is marked as the last and its one record is whole, a count that does not
    // fit the length discards the entire answer, and printing stays disabled.
    Deliver(*view, ViewPart({{"TM0042", "Northern Traders", 1.0}}, true, 3));  // names three, holds one
    EXPECT_EQ(view->List().GetItemCount(), 0);
    EXPECT_EQ(view->Text(V::kStatus), "Error in response - Please Try Again ");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(view->GetSafeHwnd(), V::kPrint)));
}

TEST_F(CollateralView, AnErrorReplyShowsTheHostsText) {
    OpenView();
    Bytes refused = Header(TC_COLL_LIMIT_VIEW_REPLY, 182, 16602);
    const char text[] = "View not available now. Retry";
    // Same place and same cut at the first full stop as for the page; "Retry" is not shown.
    std::memcpy(refused.data() + 54, text, sizeof text - 1);
    Deliver(*view, refused);
    EXPECT_EQ(view->Text(V::kStatus), "View not available now.");
    EXPECT_EQ(view->List().GetItemCount(), 0);
}

}  // namespace
