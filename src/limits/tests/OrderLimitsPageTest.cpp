// The "Order Limits" sheet headless: its pages by the markets logged on, the
// MPP page's saves, and the order limits page against a recording link with
// the host's replies posted to it as the connection posts them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ClientFixture.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "limits/CLimitsSheet.h"
#include "limits/CMppSave.h"
#include "limits/COrdLim.h"
#include "limits/MppFile.h"
#include "runtime/CUtility.h"
#include "test-support/Pump.h"

namespace {

using Bytes = std::vector<uint8_t>;
using P = COrdLim;

// The code sits at offset 10 in the machine's own byte order, unlike the user, quantity and value
// further on, which are big-endian. The copy avoids a read through a misaligned pointer, and the
// message must hold at least 12 bytes.
int16_t Code(const Bytes& b) {
    int16_t v = 0;
    std::memcpy(&v, b.data() + 10, 2);
    return v;
}

// Takes the place of the connection under the page. The page owns it, so the fixture keeps only a
// raw pointer, which is good for as long as that page lives.
class RecordingLink : public IOrdLimLink {
public:
    struct Sent {
        int market;
        Bytes bytes;
    };
    bool Post(int market, const std::vector<uint8_t>& request) override {
        sent.push_back({market, request});
        return true;
    }
    // A 1 only grants the send and uses up one of the allowance. The request is recorded when the
    // page then calls Post. With the allowance at zero the request is copied into the page's queue
    // and the answer is 0.
    int CanSendOrQueue(const std::vector<uint8_t>& request, CPendingMsgQ* queue) override {
        if (allowance > 0) {
            --allowance;
            return 1;
        }
        PENDING_MSG_RECORD r{};
        r.length = static_cast<int32_t>(request.size());
        std::memcpy(r.request, request.data(), request.size());
        queue->AddMessageToPendingList(r);
        return 0;
    }
    // Empties the queue from its front, so requests are recorded in the order they were parked.
    // The market comes from the caller, as the queue hands back only bytes and a length.
    void FlushPendingQueue(CPendingMsgQ* queue, int market) override {
        uint8_t buffer[1024];
        int32_t length = 0;
        while (queue->GetCount() > 0) {
            queue->GetMessageFromList(buffer, length);
            sent.push_back({market, Bytes(buffer, buffer + length)});
        }
    }
    std::vector<Sent> sent;
    // High enough that a test which leaves it alone never has a request queued. The invitation
    // test sets it to 1.
    int allowance = 1000;
};

// Builds the 66-byte limits reply: code at 10 and error at 12 in machine order, member at 40, then
// big-endian user at 46, quantity at 50 and value at 58. User, Quantity and Value below read the
// page's requests at the same three offsets. An error of zero means success.
Bytes Reply(int16_t code, int32_t user, double quantity, double value, int16_t error = 0) {
    Bytes m(66, 0);
    std::memcpy(m.data() + 10, &code, 2);
    std::memcpy(m.data() + 12, &error, 2);
    std::memcpy(m.data() + 40, limitstest::kMember, 5);
    wire::PutBe32(m.data() + 46, static_cast<uint32_t>(user));
    uint64_t q, v;
    std::memcpy(&q, &quantity, 8);
    std::memcpy(&v, &value, 8);
    // Each double goes out as two big-endian halves, the high one first, which together make one
    // big-endian 8-byte number.
    wire::PutBe32(m.data() + 50, uint32_t(q >> 32));
    wire::PutBe32(m.data() + 54, uint32_t(q));
    wire::PutBe32(m.data() + 58, uint32_t(v >> 32));
    wire::PutBe32(m.data() + 62, uint32_t(v));
    return m;
}

// The count is a 16-bit number at 40 and the ids follow from 48, four bytes each, so a list of two
// users is 56 bytes long.
Bytes UserList(std::vector<int32_t> ids) {
    Bytes m(48 + 4 * ids.size(), 0);
    const int16_t code = TC_USER_LIST_REPLY;
    std::memcpy(m.data() + 10, &code, 2);
    wire::PutBe16(m.data() + 40, static_cast<uint16_t>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) wire::PutBe32(m.data() + 48 + 4 * i, static_cast<uint32_t>(ids[i]));
    return m;
}

// Hosts the page in a plain property sheet, so that it gets a real window and real controls. The
// tests act through those controls, then look at what the link recorded and what the page shows.
class OrderLimitsPage : public limitstest::ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        session.SetCurrentMarket(1);
        // Type 4 is the corporate manager. A test that wants another type sets it before Open,
        // because the page decides on opening what it sends and what it enables.
        Cd().m_UserType = 4;
    }
    void TearDown() override {
        Close();
        ClientTest::TearDown();
    }
    CMarketSession& Cd() { return session.GetMarketSession(1); }
    // Closes whatever is open first, so a test can open the page several times. Each opening has a
    // new link, and its record starts empty.
    COrdLim& Open() {
        Close();
        auto owned = std::make_unique<RecordingLink>();
        link = owned.get();
        page = std::make_unique<COrdLim>(std::move(owned));
        sheet = std::make_unique<CPropertySheet>("Order Limits", nullptr, 0);
        sheet->AddPage(page.get());
        EXPECT_TRUE(sheet->Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0));
        testsupport::PumpPending();
        return *page;
    }
    // The window goes first, then the sheet lets go of the page, then the sheet and the page are
    // deleted. The sheet holds a plain pointer to the page, so the page has to outlive it. Calling
    // this with nothing open does nothing.
    void Close() {
        if (sheet && sheet->GetSafeHwnd()) sheet->DestroyWindow();
        if (sheet) sheet->RemovePage(page.get());
        sheet.reset();
        page.reset();
    }
    // Posted to the kind's open window as the connection posts it.
    void Deliver(const Bytes& reply, int market = 1) {
        // The window is found through the session's register, so a page that failed to register
        // itself fails here.
        HWND to = session.GetRegisteredWindowHandle(kKindOrdLim, 0);
        ASSERT_NE(to, nullptr);
        ASSERT_EQ(session.GetUtility().PostPooledMessage(to, WM_HOST_DATA, static_cast<WPARAM>(market), reply.data(),
                                                         reply.size()),
                  1);
        testsupport::PumpPending();
    }
    HWND Item(UINT id) const { return ::GetDlgItem(page->GetSafeHwnd(), static_cast<int>(id)); }
    bool Enabled(UINT id) const { return ::IsWindowEnabled(Item(id)) != FALSE; }
    bool Checked(UINT id) const { return ::SendMessage(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    void Press(UINT id) {
        ::SendMessage(Item(id), BM_CLICK, 0, 0);
        testsupport::PumpPending();
    }
    // Sends one WM_CHAR per character so that the edit's own filtering sees each of them, which
    // setting the text at once might not exercise. An empty text just clears the edit.
    void Keys(UINT id, const char* text) {
        ::SetFocus(Item(id));
        ::SetWindowText(Item(id), "");
        for (const char* c = text; *c; ++c) ::SendMessage(Item(id), WM_CHAR, static_cast<WPARAM>(*c), 0);
    }
    // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand. Without it
    // the page would not learn of the new user.
    void Pick(const char* user) {
        const LRESULT at = ::SendMessage(Item(P::kUserList), CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(user));
        ::SendMessage(Item(P::kUserList), CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(P::kUserList, CBN_SELCHANGE), LPARAM(Item(P::kUserList)));
    }
    std::vector<int16_t> Codes() const {
        std::vector<int16_t> codes;
        for (const auto& s : link->sent) codes.push_back(Code(s.bytes));
        return codes;
    }
    static int32_t User(const Bytes& b) { return static_cast<int32_t>(wire::GetBe32(b.data() + 46)); }
    static double Value(const Bytes& b) { return wire::GetBeDouble(b.data() + 58); }
    static double Quantity(const Bytes& b) { return wire::GetBeDouble(b.data() + 50); }

    RecordingLink* link = nullptr;
    std::unique_ptr<COrdLim> page;
    std::unique_ptr<CPropertySheet> sheet;
};

TEST_F(OrderLimitsPage, TheCorporateManagerChecksAndSetsAUsersLimits) {
    COrdLim& p = Open();
    // A manager's opening asks for the user list alone. His own limits are asked for once the list
    // has come.
    EXPECT_EQ(Codes(), std::vector<int16_t>{TC_USER_LIST_REQ});
    EXPECT_EQ(p.Text(P::kStatus), P::kTextWaitingForHost);
    EXPECT_FALSE(Enabled(P::kCheckLimits));
    Deliver(UserList({101, limitstest::kUser}));
    // The list's reply sends the own inquiries once.
    EXPECT_EQ(Codes(), (std::vector<int16_t>{TC_USER_LIST_REQ, TC_USER_LIMITS_REQ, TC_SPD_LIMIT_INQ}));
    EXPECT_EQ(User(link->sent[1].bytes), limitstest::kUser);
    EXPECT_TRUE(Enabled(P::kCheckLimits));
    Deliver(UserList({101, limitstest::kUser}));
    // A repeated list must not ask again, so the count stays at three.
    EXPECT_EQ(link->sent.size(), 3u);

    Pick("101");
    Press(P::kCheckLimits);
    // One check sends two inquiries, the order limits at index 3 and the spread limit at index 4.
    ASSERT_EQ(link->sent.size(), 5u);
    EXPECT_EQ(User(link->sent[3].bytes), 101);
    Deliver(Reply(TC_USER_LIMITS_REPLY, 101, 5000, 12.5e12));
    Deliver(Reply(TC_SPD_LIMIT_REPLY, 101, -1, -1));
    // On this market the page shows the value in units of 10^12, so 12.5e12 reads 12.50, and 20.55
    // typed below goes out as 20.55e12.
    EXPECT_EQ(p.Text(P::kValue), "12.50");
    EXPECT_EQ(p.Text(P::kQuantity), "5000");
    EXPECT_FALSE(Checked(P::kUnlimited));
    // A limit of -1 stands for unlimited: the box is checked and the edit beside it is disabled.
    EXPECT_TRUE(Checked(P::kSpreadUnlimited));
    EXPECT_FALSE(Enabled(P::kSpreadValue));

    // Unchanged values send nothing.
    Press(P::kSet);
    EXPECT_EQ(p.Text(P::kStatus), P::kTextValuesNotChanged);
    Press(P::kSetSpread);
    EXPECT_EQ(p.Text(P::kStatus), P::kTextSpreadNotChanged);
    EXPECT_EQ(link->sent.size(), 5u);
    // An emptied value is refused as missing and is not taken for a zero.
    Keys(P::kValue, "");
    Press(P::kSet);
    EXPECT_EQ(p.Text(P::kStatus), P::kTextValueNotEntered);

    // Typed characters outside the rules are dropped.
    Keys(P::kValue, "2a0.555");
    // The "a" goes, and so does the third decimal, which leaves 20.55.
    EXPECT_EQ(p.Text(P::kValue), "20.55");
    EXPECT_EQ(p.DefaultButton(), UINT(P::kSet));
    Press(P::kSet);
    ASSERT_EQ(Codes().back(), TC_ORD_LIMIT_SET);
    EXPECT_EQ(User(link->sent.back().bytes), 101);
    EXPECT_EQ(Value(link->sent.back().bytes), 20.55e12);
    // A set request carries both limits, so the untouched quantity travels with the changed value.
    EXPECT_EQ(Quantity(link->sent.back().bytes), 5000);
    EXPECT_EQ(p.Text(P::kStatus), P::kTextSending);
    // The button stays disabled until the host answers, which keeps a second set from going out
    // meanwhile.
    EXPECT_FALSE(Enabled(P::kSet));

    // The host refuses above the capital market's limit: its text and the reply's limits.
    Deliver(Reply(TC_DEALER_LIMIT_MSG, 101, 5000, 12.5e12, ERR_VALUE_ABOVE_CM_LIMIT));
    EXPECT_EQ(p.Text(P::kStatus), "The value lmt exceeds the lmt set by CM.");
    // The typed 20.55 gives way to the limit the host still holds.
    EXPECT_EQ(p.Text(P::kValue), "12.50");
    EXPECT_TRUE(Enabled(P::kSet));

    // "&Unlimited" sends -1 twice; the success disables the group.
    Press(P::kUnlimited);
    EXPECT_EQ(p.Text(P::kValue), "");
    EXPECT_FALSE(Enabled(P::kValue));
    Press(P::kSet);
    EXPECT_EQ(Value(link->sent.back().bytes), -1.0);
    EXPECT_EQ(Quantity(link->sent.back().bytes), -1.0);
    Deliver(Reply(TC_DEALER_LIMIT_MSG, 101, -1, -1));
    EXPECT_EQ(p.Text(P::kStatus), P::kTextUpdateSuccessful);
    EXPECT_FALSE(Enabled(P::kSet));
    EXPECT_TRUE(Checked(P::kUnlimited));

    // A set reply nobody sent is dropped; a short reply changes nothing.
    Press(P::kCheckLimits);
    Deliver(Reply(TC_USER_LIMITS_REPLY, 101, 40, -1));
    EXPECT_EQ(p.Text(P::kValue), "");  // the value alone unlimited
    EXPECT_EQ(p.Text(P::kQuantity), "40");
    // The box needs both limits at -1. Here only the value is, so its edit is blank while the
    // quantity shows 40.
    EXPECT_FALSE(Checked(P::kUnlimited));
    Bytes shortReply = Reply(TC_USER_LIMITS_REPLY, 101, 9, 9e12);
    // One byte short of the full 66, so the 9s in it must not reach the page.
    shortReply.resize(65);
    Deliver(shortReply);
    EXPECT_EQ(p.Text(P::kQuantity), "40");
    // A refusal of a header alone still shows its text.
    Bytes refusal = Reply(TC_USER_LIMITS_REPLY, 101, 0, 0, ERR_INVALID_USER);
    // Cut to 40 bytes, the message still has its error at 12 but no limits, so the quantity on the
    // page has to stay.
    refusal.resize(40);
    Deliver(refusal);
    EXPECT_EQ(p.Text(P::kStatus), "Invalid User");
    EXPECT_EQ(p.Text(P::kQuantity), "40");
}

TEST_F(OrderLimitsPage, ADealerSeesHisOwnLimitsAndChangesNothing) {
    Cd().m_UserType = 0;
    COrdLim& p = Open();
    // With no users to choose from, the dealer's page skips the list and asks for his own limits
    // at once.
    EXPECT_EQ(Codes(), (std::vector<int16_t>{TC_USER_LIMITS_REQ, TC_SPD_LIMIT_INQ}));
    EXPECT_EQ(p.Text(P::kUserList), std::to_string(limitstest::kUser));
    EXPECT_FALSE(Enabled(P::kUserList));
    Deliver(Reply(TC_USER_LIMITS_REPLY, limitstest::kUser, 100, 3e12));
    EXPECT_EQ(p.Text(P::kValue), "3.00");
    for (UINT id : {P::kValue, P::kQuantity, P::kUnlimited, P::kSet, P::kFileName, P::kUpload})
        EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(OrderLimitsPage, ABranchManagerSeesButCannotChangeHisOwnLimits) {
    Cd().m_UserType = 5;
    Cd().m_UserTraderNumber = 3;
    COrdLim& p = Open();
    // The list request carries the branch number as a 16-bit big-endian number at 46.
    EXPECT_EQ(wire::GetBe16(link->sent[0].bytes.data() + 46), 3);  // his branch's users
    Deliver(UserList({101, limitstest::kUser}));
    Press(P::kCheckLimits);
    Deliver(Reply(TC_USER_LIMITS_REPLY, limitstest::kUser, 100, 3e12));
    EXPECT_EQ(p.Text(P::kValue), "3.00");
    // What locks the fields is whose limits are shown, not the manager's type: the same figures
    // for user 101 can be changed further down.
    EXPECT_FALSE(Enabled(P::kValue));
    EXPECT_FALSE(Enabled(P::kSet));
    EXPECT_TRUE(Enabled(P::kUpload));
    Pick("101");
    Press(P::kCheckLimits);
    Deliver(Reply(TC_USER_LIMITS_REPLY, 101, 100, 3e12));
    EXPECT_TRUE(Enabled(P::kValue));
    EXPECT_TRUE(Enabled(P::kSet));
}

TEST_F(OrderLimitsPage, OtherUserTypesGetEverythingDisabledAndNothingSent) {
    for (int16_t type : {1, 2, 3, 6}) {
        Cd().m_UserType = type;
        Open();
        // Open replaced the link, so an empty record speaks for this user type alone.
        EXPECT_TRUE(link->sent.empty()) << type;
        for (UINT id : {P::kUserList, P::kCheckLimits, P::kValue, P::kSet, P::kSetSpread, P::kUpload})
            EXPECT_FALSE(Enabled(id)) << type << " " << id;
    }
}

TEST_F(OrderLimitsPage, InquiriesBeyondTheAllowanceWaitForTheInvitation) {
    Cd().m_UserType = 0;
    auto owned = std::make_unique<RecordingLink>();
    // The allowance must be down to 1 before the sheet is created, since the page sends its
    // inquiries while opening. Open makes its own link, so its steps are done by hand here.
    owned->allowance = 1;
    link = owned.get();
    page = std::make_unique<COrdLim>(std::move(owned));
    sheet = std::make_unique<CPropertySheet>("Order Limits", nullptr, 0);
    sheet->AddPage(page.get());
    ASSERT_TRUE(sheet->Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0));
    EXPECT_EQ(Codes(), std::vector<int16_t>{TC_USER_LIMITS_REQ});
    EXPECT_EQ(page->PendingCount(), 1);
    // The invitation makes the page flush its queue within this call, so the second inquiry is
    // recorded without pumping.
    page->SendMessage(WM_INVITATION, 0, 0);
    EXPECT_EQ(Codes(), (std::vector<int16_t>{TC_USER_LIMITS_REQ, TC_SPD_LIMIT_INQ}));
    EXPECT_EQ(link->sent[1].market, 1);
    EXPECT_EQ(page->PendingCount(), 0);
}

TEST_F(OrderLimitsPage, TheCapitalMarketsOwnLimits) {
    session.SetCurrentMarket(0);
    CMarketSession& cm = session.GetMarketSession(0);
    cm.m_LoggedOn.store(1);
    cm.m_UserId = 77;
    // The capital market's value is shown in units of 10^7: 12.5e7 reads 12.50, and 20 typed below
    // is sent as 2e8. These limits come from the session, so opening sends no inquiry.
    cm.m_UserLimitValues[0] = 12.5e7;
    cm.m_UserLimitValues[1] = 10;
    COrdLim& p = Open();
    EXPECT_EQ(p.Text(P::kValue), "12.50");
    EXPECT_FALSE(Enabled(P::kUpload));  // the upload belongs to the derivatives market
    Press(P::kSet);
    EXPECT_EQ(p.Text(P::kStatus), P::kTextValuesNotChanged);
    Keys(P::kValue, "20");
    Press(P::kSet);
    ASSERT_EQ(Codes(), std::vector<int16_t>{TC_ORD_LIMIT_SET_CM});
    EXPECT_EQ(link->sent[0].market, 0);
    EXPECT_EQ(link->sent[0].bytes.size(), 68u);
    EXPECT_EQ(Value(link->sent[0].bytes), 2e8);
    EXPECT_EQ(User(link->sent[0].bytes), 77);

    // The host's refusal has its text at 52, in a field of 128 bytes.
    Bytes error(52 + 128, 0);
    const int16_t code = TC_ORD_LIMIT_SET_CM_REPLY, failed = 16001;
    std::memcpy(error.data() + 10, &code, 2);
    std::memcpy(error.data() + 12, &failed, 2);
    std::strcpy(reinterpret_cast<char*>(error.data() + 52), "Limit refused. Ask desk");
    Deliver(error, 0);
    // Only the first sentence of the host's text reaches the status line.
    EXPECT_EQ(p.Text(P::kStatus), "Limit refused.") << p.Text(P::kValue);
    EXPECT_EQ(p.Text(P::kValue), "12.50");
    Deliver(Reply(TC_ORD_LIMIT_SET_CM_REPLY, 77, 10, 2e8), 0);
    // A successful reply also updates the session, which is where the page took its limits from.
    EXPECT_EQ(cm.m_UserLimitValues[0], 2e8);
    EXPECT_EQ(p.Text(P::kValue), "20.00");
    EXPECT_EQ(p.Text(P::kStatus), P::kTextUpdateSuccessful);
}

// ---- The sheet and the MPP page -------------------------------------------------------------------------------

class LimitsSheetPages : public limitstest::ClientTest {
protected:
    void TearDown() override {
        if (sheet && sheet->GetSafeHwnd()) sheet->DestroyWindow();
        sheet.reset();
        ClientTest::TearDown();
    }
    // Does not close a sheet that is still open, so a test ends the earlier window before it opens
    // the next.
    CLimitsSheet& Open() {
        sheet = std::make_unique<CLimitsSheet>();
        EXPECT_TRUE(sheet->Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0));
        testsupport::PumpPending();
        return *sheet;
    }
    // Takes the captions from the dialog templates, so a page counts even if it has not been shown
    // yet.
    std::vector<std::string> Captions() const {
        std::vector<std::string> c;
        for (int i = 0; i < sheet->GetPageCount(); ++i) {
            platform::fw::DialogTemplate t;
            platform::fw::FindDialogTemplate(sheet->GetPage(i)->m_nIDTemplate, t);
            c.push_back(t.caption);
        }
        return c;
    }
    // TypePercent and PressSet look up their controls in this page's window, so the page has to be
    // shown before either is used.
    CMppSave& ShowMpp() {
        sheet->SetActivePage(sheet->MppPage());
        testsupport::PumpPending();
        return *sheet->MppPage();
    }
    void TypePercent(const char* text) {
        HWND edit = ::GetDlgItem(sheet->MppPage()->GetSafeHwnd(), CMppSave::kPercent);
        ::SetFocus(edit);
        ::SetWindowText(edit, "");
        for (const char* c = text; *c; ++c) ::SendMessage(edit, WM_CHAR, static_cast<WPARAM>(*c), 0);
    }
    void PressSet() {
        ::SendMessage(::GetDlgItem(sheet->MppPage()->GetSafeHwnd(), CMppSave::kSave), BM_CLICK, 0, 0);
        testsupport::PumpPending();
    }
    // Resolves the client's path to a native one that the standard file functions can open.
    std::string MppFile() const {
        std::string native;
        platform::ResolvePath(mpp::MppFilePath(1, limitstest::kUser), native);
        return native;
    }
    std::unique_ptr<CLimitsSheet> sheet;
};

TEST_F(LimitsSheetPages, PagesByTheDerivativesLogon) {
    session.SetCurrentMarket(1);
    Open();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Order Price Limits", "Spread Order Price Limits", "Asset Precision",
                                              "Order Limits", "MPP"}));
    EXPECT_EQ(sheet->GetActiveIndex(), 0);
    sheet->DestroyWindow();

    // The current market is still 1. It is the missing logon that takes the three price pages away
    // and leaves the order limits page in front.
    session.GetMarketSession(1).m_LoggedOn.store(0);
    Open();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Order Limits", "MPP"}));
    EXPECT_EQ(sheet->GetActivePage(), sheet->OrderLimitsPage());
    EXPECT_EQ(sheet->OrderLimitsPage()->DefaultButton(), UINT(CLimitsSheet::kOrdLimSet));
}

TEST_F(LimitsSheetPages, MppSavesThePercentAndItsFile) {
    session.SetCurrentMarket(1);
    // The folder must exist for the save to succeed. Removing it later is what brings about the
    // failure.
    std::filesystem::create_directories(std::filesystem::path(MppFile()).parent_path());
    Open();
    CMppSave& mppPage = ShowMpp();
    EXPECT_EQ(mppPage.Text(CMppSave::kPercent), "");  // none set
    TypePercent("2.5");
    // OK without "&Set" keeps both the percent and the file as they were.
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    testsupport::PumpPending();
    EXPECT_EQ(sheet->GetSafeHwnd(), nullptr);
    EXPECT_EQ(session.GetMarketSession(1).m_MarketPriceProtection, 0.0);
    EXPECT_FALSE(std::filesystem::exists(MppFile()));

    Open();
    ShowMpp();
    TypePercent("123.456");
    // The 3 would be a third whole digit and the 6 a third decimal, so both are dropped.
    EXPECT_EQ(sheet->MppPage()->Text(CMppSave::kPercent), "12.45");  // 2 + 2 digits while typing
    TypePercent("2.5");
    PressSet();
    EXPECT_EQ(sheet->MppPage()->Text(CMppSave::kStatus), "Update successful");
    EXPECT_EQ(session.GetMarketSession(1).m_MarketPriceProtection, 2.5);
    std::ifstream in(MppFile(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    // The file holds the number with six decimals and nothing after it, not even a line end.
    EXPECT_EQ(s.str(), "2.500000");
    PressSet();
    EXPECT_EQ(sheet->MppPage()->Text(CMppSave::kStatus), "Values Not changed");

    // A folder that cannot take the file: the failure, and the percent as it was.
    std::filesystem::remove_all(std::filesystem::path(MppFile()).parent_path());
    TypePercent("3");
    PressSet();
    EXPECT_EQ(sheet->MppPage()->Text(CMppSave::kStatus), "Failed to write to file.");
    // The session keeps 2.5, so a percent that did not reach the file does not take effect either.
    EXPECT_EQ(session.GetMarketSession(1).m_MarketPriceProtection, 2.5);
}

}  // namespace
