// The user/branch limits sheet headless: which pages a user gets, the pages'
// requests as the connection window receives them, the host's replies posted
// to the pages as the connection posts them, what the pages then show, and
// the user page's checks before anything is sent.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ClientFixture.h"
#include "app/CAppCommands.h"
#include "common/SessionRecords.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "limits/CBranchLimits.h"
#include "limits/CUserLimits.h"
#include "limits/CUsrBrLimitsSheet.h"
#include "limits/TextIds.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "test-support/Pump.h"

namespace {

using Bytes = std::vector<uint8_t>;
using P = CLimitsPage;

// The interactive connection window: what the pages send.
class HostLink : public CWnd {
public:
    // Each WM_SEND_TO_HOST carries one pooled message in its two parameters. The bytes are copied
    // into sent because they are read long after posted has left its block. Anything else goes to
    // the base class, so the window otherwise behaves normally.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SEND_TO_HOST) {
            const CPooledMessage posted(wParam, lParam);
            if (posted) sent.emplace_back(posted.data(), posted.data() + posted.length());
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<Bytes> sent;
};

// The code sits at offset 10 in the machine's own byte order, unlike the big-endian fields of the
// message body, so it is copied out with memcpy and not read through wire::. The message must hold
// at least 12 bytes.
int16_t Code(const Bytes& b) {
    int16_t v = 0;
    std::memcpy(&v, b.data() + 10, 2);
    return v;
}

// Builds the header that the other reply builders start from: code at 10, error at 12 and length
// at 38, all in the machine's own order, the rest zero. The length must be at least 40 for these
// writes to stay inside the vector, and must fit in 16 bits.
Bytes Reply(int16_t code, size_t length, int16_t error = 0) {
    Bytes m(length, 0);
    std::memcpy(m.data() + 10, &code, 2);
    std::memcpy(m.data() + 12, &error, 2);
    const int16_t len = static_cast<int16_t>(length);
    std::memcpy(m.data() + 38, &len, 2);
    // The member takes bytes 40 to 44, so 45 is the shortest message with room for it.
    if (length >= 45) std::memcpy(m.data() + 40, limitstest::kMember, 5);
    return m;
}

// Branch ids are two bytes wide and user ids four, both big-endian from offset 48. With {12, 7} as
// branches the message is 48 + 2 * 2 = 52 bytes, 12 at 48 and 7 at 50. A count given by the caller
// replaces the true number of ids, which is how a test makes a list that claims more than it
// carries.
Bytes List(int16_t code, std::vector<int32_t> ids, int16_t count = -1) {
    const size_t width = code == TC_BRANCH_LIST_REPLY ? 2 : 4;
    Bytes m = Reply(code, 48 + ids.size() * width);
    // The count at 40 overwrites the first two bytes of the member that Reply put there; a list
    // has its count in that place.
    wire::PutBe16(m.data() + 40, static_cast<uint16_t>(count >= 0 ? count : static_cast<int16_t>(ids.size())));
    for (size_t i = 0; i < ids.size(); ++i) {
        if (width == 2) wire::PutBe16(m.data() + 48 + 2 * i, static_cast<uint16_t>(ids[i]));
        else wire::PutBe32(m.data() + 48 + 4 * i, static_cast<uint32_t>(ids[i]));
    }
    return m;
}

// Writes an amount as a big-endian double, high half first. Lakhs are scaled by 1e12, so 10
// becomes 1e13, while a negative amount goes out as exactly -1.0, unscaled, the mark for
// unlimited.
void PutAmount(Bytes& m, size_t at, double lakhs) {
    const double wire = lakhs < 0 ? -1.0 : lakhs * 1e12;
    uint64_t bits;
    std::memcpy(&bits, &wire, 8);
    wire::PutBe32(m.data() + at, static_cast<uint32_t>(bits >> 32));
    wire::PutBe32(m.data() + at + 4, static_cast<uint32_t>(bits));
}

// A branch's limits: futures then options, each buy set, sell set, buy used, sell used (lakhs; -1 unlimited).
Bytes BranchLimits(int16_t code, int16_t branch, const char* name, std::vector<double> amounts) {
    // Eight amounts of 8 bytes from offset 72 end at 136, the whole length. The name is copied
    // without a terminator and relies on the zero fill behind it; it has the 25 bytes from 45 up
    // to the branch id at 70. The caller must pass at least eight amounts.
    Bytes m = Reply(code, 136);
    std::memcpy(m.data() + 45, name, std::strlen(name));
    wire::PutBe16(m.data() + 70, static_cast<uint16_t>(branch));
    for (size_t i = 0; i < 8; ++i) PutAmount(m, 72 + 8 * i, amounts[i]);
    return m;
}

// A user's limits: futures then options, each the branch's four, then the user's four.
Bytes UserLimits(int16_t code, int32_t user, int16_t branch, const char* name, std::vector<double> amounts) {
    // Sixteen amounts from offset 80 end at 208. The futures limits of the branch start at 80 and
    // those of the user at 112; for options they start at 144 and 176. A test that reads a sent
    // setting back uses the same offsets. The caller must pass at least sixteen amounts.
    Bytes m = Reply(code, 208);
    wire::PutBe16(m.data() + 46, static_cast<uint16_t>(branch));
    std::memcpy(m.data() + 48, name, std::strlen(name));
    wire::PutBe32(m.data() + 74, static_cast<uint32_t>(user));
    for (size_t i = 0; i < 16; ++i) PutAmount(m, 80 + 8 * i, amounts[i]);
    return m;
}

// Runs the real sheet against a session whose interactive connection is the link window. Requests
// end up in link.sent and replies come in through Deliver, all on the test's own thread, so
// nothing posted is handled until the queue is pumped.
class LimitsSheet : public limitstest::ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        // The window must exist before the session is told of it. It has no size and is not made
        // visible, since it only has to receive messages.
        ASSERT_TRUE(link.CreateEx(0, AfxRegisterWndClass(0), "link", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr));
        session.SetConnectionWindow(kConnInteractiveCD, &link, ::GetCurrentThreadId());
        // Type 4 with category 2 gives the sheet both its pages. Tests about other users change
        // these fields before they call Open.
        Cd().m_UserType = 4;
        Cd().m_UserCategory = 2;
    }
    // Takes things down from the outside in. The sheet goes first, while the link can still
    // receive what it sends, and the pump handles what is still queued. The session then drops its
    // pointer to the link before that window is destroyed.
    void TearDown() override {
        if (CUsrBrLimitsSheet* s = CUsrBrLimitsSheet::GetOpen()) s->DestroyWindow();
        testsupport::PumpPending();
        session.SetConnectionWindow(kConnInteractiveCD, nullptr, 0);
        link.DestroyWindow();
        ClientTest::TearDown();
    }
    // Market 1 is the derivatives side; index 0 is the capital market.
    CMarketSession& Cd() { return session.GetMarketSession(1); }
    // Runs the menu command and pumps, so that requests posted while the sheet opens have reached
    // the link on return. The result is null when the user gets no sheet, so callers check it
    // before use.
    CUsrBrLimitsSheet* Open() {
        CUsrBrLimitsSheet::RunCommand(nullptr);
        testsupport::PumpPending();
        return CUsrBrLimitsSheet::GetOpen();
    }
    // The reply as the connection delivers it: posted to the kind's open window.
    void Deliver(int kind, const Bytes& reply) {
        // The window is looked up afresh for each reply, so the page must be open and registered
        // by then. The user page beside a branch page has to be made active first. A failed ASSERT
        // here leaves only this helper, and the test itself goes on.
        HWND page = session.GetRegisteredWindowHandle(kind, 0);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(session.GetUtility().PostPooledMessage(page, WM_HOST_DATA, 1, reply.data(), reply.size()), 1);
        testsupport::PumpPending();
    }
    static HWND Item(CWnd* page, UINT id) { return ::GetDlgItem(page->GetSafeHwnd(), static_cast<int>(id)); }
    static bool Enabled(CWnd* page, UINT id) { return ::IsWindowEnabled(Item(page, id)) != FALSE; }
    // Replaces the whole text in one step, with no key messages, so the rule applied to each typed
    // character is not what this exercises; Keys does that.
    static void Type(CWnd* page, UINT id, const char* text) { ::SetWindowText(Item(page, id), text); }
    // Key by key, as the dealer types.
    static void Keys(CWnd* page, UINT id, const char* text) {
        ::SetFocus(Item(page, id));
        // WM_CHAR is sent and not posted, so each character has been dealt with before the next
        // one arrives.
        for (const char* c = text; *c; ++c) ::SendMessage(Item(page, id), WM_CHAR, static_cast<WPARAM>(*c), 0);
    }
    static void Press(CWnd* page, UINT id) {
        ::SendMessage(Item(page, id), BM_CLICK, 0, 0);
        testsupport::PumpPending();
    }
    // Expected texts come from the string table by id, so a changed wording does not break the
    // tests that use them.
    static std::string T(int id) { return platform::StringText(static_cast<UINT>(id)); }
    // Gives the codes of everything sent since the test began, in order. The tests do not empty
    // link.sent, so expected lists and counts run on from step to step.
    std::vector<int16_t> SentCodes() {
        std::vector<int16_t> codes;
        for (const Bytes& b : link.sent) codes.push_back(Code(b));
        return codes;
    }

    HostLink link;
};

// Goes through user types and categories, closing the sheet after each so that the next row starts
// afresh. Type 0 gets the user page alone yet keeps the combined caption, and category 3 gets a
// message box in place of a sheet.
TEST_F(LimitsSheet, EachUserGetsThePagesOfHisType) {
    struct Case {
        int16_t type, category;
        bool branch, user;
        const char* caption;
    };
    const Case cases[] = {
        {4, 2, true, true, "User/Branch Order Value Limits"},
        {5, 2, false, true, "User Order Value Limits"},
        {0, 2, false, true, "User/Branch Order Value Limits"},
        {4, 3, false, false, ""},
    };
    for (const Case& c : cases) {
        Cd().m_UserType = c.type;
        Cd().m_UserCategory = c.category;
        // Forgets the boxes of earlier rows, because the refused row compares the full list of
        // texts with exactly one message.
        platform::MessageBoxService::Instance().Clear();
        CUsrBrLimitsSheet* sheet = Open();
        if (!c.branch && !c.user) {
            EXPECT_EQ(sheet, nullptr);
            EXPECT_EQ(platform::MessageBoxService::Instance().Texts(),
                      std::vector<std::string>{"Feature not available for this market."});
            continue;
        }
        ASSERT_NE(sheet, nullptr) << c.type;
        EXPECT_EQ(sheet->BranchPage() != nullptr, c.branch) << c.type;
        EXPECT_EQ(sheet->UserPage() != nullptr, c.user) << c.type;
        char caption[64] = {};
        ::GetWindowText(sheet->GetSafeHwnd(), caption, sizeof caption);
        EXPECT_STREQ(caption, c.caption);
        // The second command only shows the open sheet.
        EXPECT_EQ(Open(), sheet);
        // The sheet must be gone before the next row, or Open would just show it again with the
        // pages of the previous type. Its pages must also leave the session's window table, where
        // Deliver and the connection look for them.
        sheet->DestroyWindow();
        testsupport::PumpPending();
        EXPECT_EQ(CUsrBrLimitsSheet::GetOpen(), nullptr);
        EXPECT_EQ(session.GetRegisteredWindow(kKindBranchLimits, 0), nullptr);
        EXPECT_EQ(session.GetRegisteredWindow(kKindUserLimits, 0), nullptr);
    }
}

// Follows one branch from the opening request through fetch, edit, another member's answer,
// success and refusal. Each step relies on the state left by the one before, so the order matters.
TEST_F(LimitsSheet, TheBranchPageFetchesShowsAndModifiesABranch) {
    CUsrBrLimitsSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CBranchLimits* page = sheet->BranchPage();
    // Opening the sheet sends the list request by itself, and Fetch stays disabled until a list
    // has arrived.
    EXPECT_EQ(SentCodes(), std::vector<int16_t>{TC_BRANCH_LIST_REQ});
    EXPECT_EQ(page->StatusText(), T(kTextSendingLimitToHost));
    EXPECT_FALSE(Enabled(page, CBranchLimits::kFetch));
    Deliver(kKindBranchLimits, List(TC_BRANCH_LIST_REPLY, {12, 7}));
    // A second list adds only what is new: 1 beside 12 is new.
    Deliver(kKindBranchLimits, List(TC_BRANCH_LIST_REPLY, {7, 1}));
    // The entries are 12, 7 and 1, with the repeated 7 counted once. A search by prefix, such as
    // CB_FINDSTRING makes, would take 1 for 12 and leave only two.
    EXPECT_EQ(::SendMessage(Item(page, CBranchLimits::kList), CB_GETCOUNT, 0, 0), 3);
    EXPECT_TRUE(Enabled(page, CBranchLimits::kFetch));
    // Nothing is picked in the list first, so the branch asked for is 12, the first id of the
    // first list.
    Press(page, CBranchLimits::kFetch);
    ASSERT_EQ(link.sent.size(), 2u);
    EXPECT_EQ(Code(link.sent[1]), TC_BRANCH_LIMIT_REQ);
    EXPECT_EQ(wire::GetBe16(link.sent[1].data() + 70), 12);

    // The futures buy limit is unlimited and the sell limit 250.5, with 10 used on the buy side
    // and no figure for the sell side. The blanks after the name must not reach the screen.
    Deliver(kKindBranchLimits, BranchLimits(TC_BRANCH_LIMIT_REPLY, 12, "NORTH    ", {-1, 250.5, 10, -1, 5, 6, 1, 2}));
    EXPECT_EQ(page->ItemText(CBranchLimits::kBranchId), "12");
    EXPECT_EQ(page->ItemText(CBranchLimits::kBranchName), "NORTH");
    // The same -1 reads differently by place: as a set limit it shows as Unlimited, checks the box
    // and disables the edit, while as a used amount it leaves the field blank.
    EXPECT_EQ(page->ItemText(P::kSetLimit[0]), "Unlimited");
    EXPECT_EQ(::SendMessage(Item(page, P::kUnlimitedBox[0]), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(Enabled(page, P::kNewLimit[0]));
    EXPECT_EQ(page->ItemText(P::kSetLimit[1]), "250.50");
    EXPECT_EQ(page->ItemText(P::kUsedLimit[0]), "10.00");
    EXPECT_EQ(page->ItemText(P::kUsedLimit[1]), "");  // used -1: nothing
    EXPECT_TRUE(Enabled(page, CBranchLimits::kModify));

    // A typed character outside the number rule goes again.
    Keys(page, P::kNewLimit[1], "12.345");
    EXPECT_EQ(page->ItemText(P::kNewLimit[1]), "12.34");
    Press(page, P::kUnlimitedBox[0]);  // unchecked: futures buy takes the edit
    Type(page, P::kNewLimit[0], ".");
    Press(page, CBranchLimits::kModify);
    ASSERT_EQ(link.sent.size(), 3u);
    const Bytes& set = link.sent[2];
    EXPECT_EQ(Code(set), TC_BRANCH_LIMIT_SET);
    EXPECT_EQ(wire::GetBeDouble(set.data() + 72), 0.0);           // a lone point is 0
    EXPECT_EQ(wire::GetBeDouble(set.data() + 80), 12.34 * 1e12);  // futures sell as typed
    // Offset 104 is 72 + 8 * 4, the options buy limit. Its edit was left blank, so the 5 lakhs
    // from the last reply go out again as 5e12.
    EXPECT_EQ(wire::GetBeDouble(set.data() + 104), 5e12);         // options kept
    // Modify stays disabled while an answer is awaited, which keeps a second setting from going
    // out over the first.
    EXPECT_FALSE(Enabled(page, CBranchLimits::kModify));

    // Another member's answer is no success: Modify may be pressed again.
    Bytes other = BranchLimits(TC_BRANCH_LIMIT_MSG, 12, "NORTH", {0, 12.34, 10, -1, 5, 6, 1, 2});
    // Only the five member bytes differ from the good answer that follows, so they alone decide
    // between the two outcomes.
    std::memcpy(other.data() + 40, "XYZ99", 5);
    Deliver(kKindBranchLimits, other);
    EXPECT_NE(page->StatusText(), T(kTextModifySuccessful));
    EXPECT_TRUE(Enabled(page, CBranchLimits::kModify));
    Deliver(kKindBranchLimits, BranchLimits(TC_BRANCH_LIMIT_MSG, 12, "NORTH", {0, 12.34, 10, -1, 5, 6, 1, 2}));
    EXPECT_EQ(page->StatusText(), T(kTextModifySuccessful));
    EXPECT_EQ(page->ItemText(P::kSetLimit[0]), "0.00");

    // The host's refusal: its text, Modify again, nothing else changes.
    Press(page, CBranchLimits::kModify);
    // The nines are amounts the page does not hold, so they would show at once if a refusal were
    // taken for new limits.
    Bytes refusal = BranchLimits(TC_BRANCH_LIMIT_MSG, 12, "NORTH", {9, 9, 9, 9, 9, 9, 9, 9});
    refusal[12] = 0;
    const int16_t error = 16602;
    std::memcpy(refusal.data() + 12, &error, 2);
    // In a refusal the text fills bytes 54 to 135, up to the end of the message, and so lies over
    // the branch id at 70 and the amounts from 72. Those fields mean nothing when the error is
    // set.
    std::memset(refusal.data() + 54, ' ', 82);
    std::memcpy(refusal.data() + 54, "The value lmt exceeds. the lmt", 30);
    Deliver(kKindBranchLimits, refusal);
    // What follows the full stop is cut off: 22 of the 30 characters copied are shown.
    EXPECT_EQ(page->StatusText(), "The value lmt exceeds.");
    EXPECT_TRUE(Enabled(page, CBranchLimits::kModify));
    EXPECT_EQ(page->ItemText(P::kSetLimit[0]), "0.00");
}

// A reply that does not hold what it claims must change nothing but the status. Each bad reply
// follows a good one, so that there is something it could wrongly replace.
TEST_F(LimitsSheet, ShortRepliesAndListsOutOfRangeAreRefusedWhole) {
    CUsrBrLimitsSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CBranchLimits* page = sheet->BranchPage();
    Deliver(kKindBranchLimits, List(TC_BRANCH_LIST_REPLY, {3}));
    // A hundred branch ids would need 248 bytes and the message has 52. The two ids that are
    // present, 4 and 5, must not be added either, so the count stays at one.
    Deliver(kKindBranchLimits, List(TC_BRANCH_LIST_REPLY, {4, 5}, 100));
    EXPECT_EQ(page->StatusText(), "Error in response - Please Try Again ");
    EXPECT_EQ(::SendMessage(Item(page, CBranchLimits::kList), CB_GETCOUNT, 0, 0), 1);
    // Off by a single id: three need 54 bytes and there are 52.
    Deliver(kKindBranchLimits, List(TC_BRANCH_LIST_REPLY, {4, 5}, 3));  // ids beyond the bytes
    EXPECT_EQ(::SendMessage(Item(page, CBranchLimits::kList), CB_GETCOUNT, 0, 0), 1);

    Deliver(kKindBranchLimits, BranchLimits(TC_BRANCH_LIMIT_REPLY, 3, "EAST", {1, 2, 3, 4, 5, 6, 7, 8}));
    // The status is blanked because the same error text was shown earlier in this test, and the
    // check below must not pass on what was left over.
    page->ShowStatus("");
    Bytes cut = BranchLimits(TC_BRANCH_LIMIT_REPLY, 4, "WEST", {9, 9, 9, 9, 9, 9, 9, 9});
    // 120 of the 136 bytes still hold the name and six of the eight amounts. A page that took
    // fields as far as they go would show WEST and 9.00, so the length has to be checked before
    // the first field is used.
    cut.resize(120);
    Deliver(kKindBranchLimits, cut);
    EXPECT_EQ(page->StatusText(), "Error in response - Please Try Again ");
    EXPECT_EQ(page->ItemText(CBranchLimits::kBranchName), "EAST");
    EXPECT_EQ(page->ItemText(P::kSetLimit[0]), "1.00");
}

// Browses for a file, starts an upload and closes the sheet while a line waits for its answer.
// Results gathered so far must reach the file, and the lines without one must be kept as they
// were.
TEST_F(LimitsSheet, ClosingTheSheetMidUploadWritesTheFile) {
    CUsrBrLimitsSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CBranchLimits* page = sheet->BranchPage();
    Deliver(kKindBranchLimits, List(TC_BRANCH_LIST_REPLY, {3}));
    // The file's name from the browse dialog.
    platform::fw::CommonDialogAnswer chosen;
    chosen.ok = true;
    chosen.path = "L:\\branches.csv";
    // The answer has to be queued before Browse is pressed, as the dialog takes it from the
    // service instead of asking a user.
    platform::fw::CommonDialogService::Instance().PushAnswer(chosen);
    Press(page, P::kBrowse);
    ASSERT_FALSE(platform::fw::CommonDialogService::Instance().Log().empty());
    const auto asked = platform::fw::CommonDialogService::Instance().Log().back();
    EXPECT_EQ(asked.defaultExt, "csv");
    EXPECT_EQ(asked.filters, (std::vector<std::pair<std::string, std::string>>{
                                 {"Comma Separated Values (*.csv)", "*.csv"}, {"Plain Text (*.txt)", "*.txt"}}));
    EXPECT_EQ(page->ItemText(P::kFileName), "L:\\branches.csv");

    const std::string native = Native("L:\\branches.csv");
    // The three lines meet different ends: the first names another member and is refused without
    // being sent, the second goes to the host, and the third is not reached. The stream is a
    // temporary, so the file is closed at the end of this statement, before the upload opens it.
    std::ofstream(native, std::ios::binary) << "XYZ99,3,1,1,1,1\r\nDEM01,3,1,1,1,1\r\nDEM01,4,1,1,1,1\r\n";
    Press(page, P::kUpload);
    ASSERT_EQ(SentCodes().back(), TC_BRANCH_LIMIT_SET);  // the second line waits for its answer
    // While an upload runs the same button stops it, and the branch list is locked.
    EXPECT_EQ(page->ItemText(P::kUpload), "Stop");
    EXPECT_FALSE(Enabled(page, CBranchLimits::kList));
    // The host's answer to an earlier inquiry is not the line's: it keeps waiting.
    Deliver(kKindBranchLimits, BranchLimits(TC_BRANCH_LIMIT_REPLY, 3, "EAST", std::vector<double>(8, 1)));
    // An inquiry's reply has a different code from the answer to a setting. It neither ends the
    // wait nor fills the page, so the branch id stays blank.
    EXPECT_TRUE(page->Upload().AwaitingReply());
    EXPECT_EQ(page->ItemText(CBranchLimits::kBranchId), "");
    sheet->SendMessage(WM_CLOSE);
    testsupport::PumpPending();
    EXPECT_EQ(CUsrBrLimitsSheet::GetOpen(), nullptr);
    std::ifstream in(native, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration; the empty braces are the end iterator.
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    // Only the first line has a result added. The second was sent but not answered, so it stays
    // without one, like the third.
    EXPECT_EQ(written, "XYZ99,3,1,1,1,1,16041\r\nDEM01,3,1,1,1,1\r\nDEM01,4,1,1,1,1\r\n");
}

// The cancel command is sent to the page and not to the sheet, since the page is the dialog that
// gets it when the focus is on one of its controls. The whole sheet must close, not just the page.
TEST_F(LimitsSheet, EscOnTheBranchPageIsTheSheetsCancel) {
    CUsrBrLimitsSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    sheet->BranchPage()->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    testsupport::PumpPending();
    EXPECT_EQ(CUsrBrLimitsSheet::GetOpen(), nullptr);
}

// Holds new user limits against two bounds, the amount already used below and the branch's limit
// above. Six refused entries must send nothing; one set of entries lying on the upper bounds must
// then go out.
TEST_F(LimitsSheet, TheUserPageChecksANewLimitBeforeItSendsIt) {
    CUsrBrLimitsSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    // The user page comes second, after the branch page. It has to be active before a reply can be
    // delivered to it.
    sheet->SetActivePage(1);
    CUserLimits* page = sheet->UserPage();
    ASSERT_NE(page->GetSafeHwnd(), nullptr);
    Deliver(kKindUserLimits, List(TC_USER_LIST_REPLY, {1001}));
    Press(page, CUserLimits::kFetch);
    // One list request from each page and then the fetch make three messages, the number that must
    // not grow while entries are refused.
    EXPECT_EQ(SentCodes(), (std::vector<int16_t>{TC_BRANCH_LIST_REQ, TC_USER_LIST_REQ, TC_USER_LIMIT_REQ}));
    // Futures: the branch's buy 100 set, 40 used, sell 50 set, used none; the user's buy 50 set, 30 used,
    // sell 20 set, 10 used. Options: the branch's buy unlimited.
    Deliver(kKindUserLimits, UserLimits(TC_USER_LIMIT_REPLY, 1001, 3, "DEALER ONE",
                                        {100, 50, 40, -1, 50, 20, 30, 10, -1, 100, 0, 0, 5, 5, 0, 0}));
    EXPECT_EQ(page->ItemText(CUserLimits::kUserName), "DEALER ONE");
    EXPECT_EQ(page->ItemText(CUserLimits::kBranchId), "3");
    EXPECT_EQ(page->ItemText(P::kSetLimit[0]), "50.00");
    EXPECT_EQ(page->ItemText(CUserLimits::kBranchSet[2]), "Unlimited");
    EXPECT_EQ(page->ItemText(CUserLimits::kBranchUsed[1]), "");
    EXPECT_EQ(page->ItemText(CUserLimits::kBranchUsed[0]), "40.00");

    struct Case {
        int row;
        const char* typed;  // nullptr: the Unlimited box
        int text;
    };
    // Row 0 is futures buy, used 30 under a branch limit of 100: 29 is too low and 101 too high.
    // Row 1 is futures sell, used 10 under 50: 9 is too low and 50.01 too high.
    const Case refused[] = {
        {0, "29", kTextBuyBelowUsed},
        {0, "101", kTextBuyAboveBranch},
        {0, nullptr, kTextBuyAboveBranch},  // unlimited under a limited branch
        {1, "9", kTextSellBelowUsed},
        {1, "50.01", kTextSellAboveBranch},
        {1, nullptr, kTextSellAboveBranch},
    };
    for (const Case& c : refused) {
        // Each case starts from blank edits and cleared boxes. An entry left by the case before
        // could be refused first and show the wrong text. The box is pressed only if checked,
        // since a press toggles it.
        for (int row = 0; row < 4; ++row) {
            Type(page, P::kNewLimit[row], "");
            if (::SendMessage(Item(page, P::kUnlimitedBox[row]), BM_GETCHECK, 0, 0) == BST_CHECKED)
                Press(page, P::kUnlimitedBox[row]);
        }
        // The rows before the refused one pass; what they took stays held.
        for (int row = 0; row < c.row; ++row) Type(page, P::kNewLimit[row], "50");
        if (c.typed) Type(page, P::kNewLimit[c.row], c.typed);
        else Press(page, P::kUnlimitedBox[c.row]);
        Press(page, CUserLimits::kModify);
        EXPECT_EQ(page->StatusText(), T(c.text)) << c.row << " " << (c.typed ? c.typed : "unlimited");
        EXPECT_EQ(link.sent.size(), 3u);
        // After a refused amount the focus is put in the edit that holds it, so the user can
        // correct it at once. For the box there is no typed text to go back to.
        if (c.typed) {
            EXPECT_EQ(::GetFocus(), Item(page, P::kNewLimit[c.row]));
        }
    }
    // The last refused case leaves the sell row's Unlimited box checked, so the rows are cleared
    // once more.
    for (int row = 0; row < 4; ++row) {
        Type(page, P::kNewLimit[row], "");
        if (::SendMessage(Item(page, P::kUnlimitedBox[row]), BM_GETCHECK, 0, 0) == BST_CHECKED)
            Press(page, P::kUnlimitedBox[row]);
    }
    // Both amounts equal the branch's limits, 100 and 50, and pass: the upper bound is inclusive.
    Type(page, P::kNewLimit[0], "100");
    Type(page, P::kNewLimit[1], "50");
    Press(page, P::kUnlimitedBox[2]);  // unlimited under an unlimited branch
    Press(page, CUserLimits::kModify);
    ASSERT_EQ(link.sent.size(), 4u);
    EXPECT_EQ(Code(link.sent[3]), TC_USER_LIMIT_SET);
    // The user's futures pair is at 80 + 8 * 4 = 112 and 120, his options pair at 80 + 8 * 12 =
    // 176 and 184. Only the options sell row was left alone.
    EXPECT_EQ(wire::GetBeDouble(link.sent[3].data() + 112), 100e12);
    EXPECT_EQ(wire::GetBeDouble(link.sent[3].data() + 120), 50e12);
    EXPECT_EQ(wire::GetBeDouble(link.sent[3].data() + 176), -1.0);
    EXPECT_EQ(wire::GetBeDouble(link.sent[3].data() + 184), 5e12);  // kept as held
    Deliver(kKindUserLimits, UserLimits(TC_USER_LIMIT_MSG, 1001, 3, "DEALER ONE",
                                        {100, 50, 40, -1, 100, 50, 30, 10, -1, 100, 0, 0, -1, 5, 0, 0}));
    EXPECT_EQ(page->StatusText(), T(kTextModifySuccessful));
    EXPECT_EQ(page->ItemText(P::kSetLimit[2]), "Unlimited");
}

// A user of type 0 may look at his own limits and print them but change nothing. His id is filled
// in from the logon, so Fetch works without a list.
TEST_F(LimitsSheet, ADealerSeesHisOwnLimitsReadOnly) {
    Cd().m_UserType = 0;
    CUsrBrLimitsSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CUserLimits* page = sheet->UserPage();
    EXPECT_TRUE(link.sent.empty());  // no list is asked
    EXPECT_EQ(page->ItemText(CUserLimits::kList), std::to_string(limitstest::kUser));
    Press(page, CUserLimits::kFetch);
    EXPECT_EQ(SentCodes(), std::vector<int16_t>{TC_USER_LIMIT_REQ});
    Deliver(kKindUserLimits, UserLimits(TC_USER_LIMIT_REPLY, limitstest::kUser, 3, "ME",
                                        {100, 100, 0, 0, 50, 20, 1, 1, 100, 100, 0, 0, 5, 5, 0, 0}));
    EXPECT_EQ(page->ItemText(P::kSetLimit[0]), "50.00");
    EXPECT_TRUE(Enabled(page, P::kPrint));
    // These are checked after the limits have arrived, since a reply is what enables Modify for
    // other users.
    for (UINT id : std::vector<UINT>{CUserLimits::kModify, P::kNewLimit[0], P::kUnlimitedBox[0], P::kUpload, P::kFileName})
        EXPECT_FALSE(Enabled(page, id)) << id;
}

// The two pages treat an answer that no Modify asked for differently, and this pins both. The
// branch page ignores it; the user page shows it as a success.
TEST_F(LimitsSheet, AModificationReplyNobodyAwaitsIsDroppedByTheBranchPageAndShownByTheUserPage) {
    CUsrBrLimitsSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(1);
    CBranchLimits* branch = sheet->BranchPage();
    CUserLimits* user = sheet->UserPage();
    // Branch 5 is put in the list first, so an unknown id cannot be the reason why the next
    // message is dropped.
    Deliver(kKindBranchLimits, List(TC_BRANCH_LIST_REPLY, {5}));
    Deliver(kKindBranchLimits, BranchLimits(TC_BRANCH_LIMIT_MSG, 5, "EAST", {1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(branch->ItemText(CBranchLimits::kBranchId), "");
    EXPECT_NE(branch->StatusText(), T(kTextModifySuccessful));
    // The two user messages are alike except for the code: this one leaves the page blank, while
    // TC_USER_LIMIT_MSG fills it, even for a user who is not in any list.
    Deliver(kKindUserLimits, UserLimits(TC_USER_LIMIT_SET_REPLY_2, 9, 5, "X", std::vector<double>(16, 1)));
    EXPECT_EQ(user->ItemText(CUserLimits::kUserId), "");
    Deliver(kKindUserLimits, UserLimits(TC_USER_LIMIT_MSG, 9, 5, "X", std::vector<double>(16, 1)));
    EXPECT_EQ(user->ItemText(CUserLimits::kUserId), "9");
    EXPECT_EQ(user->StatusText(), T(kTextModifySuccessful));
}

// First only the capital market is logged on: the sheet opens, but with its controls disabled and
// nothing sent. With both markets logged on it must choose the derivatives side.
TEST_F(LimitsSheet, TheCapitalMarketSideSaysItIsNotAvailable) {
    CMarketSession& cm = session.GetMarketSession(0);
    cm.m_LoggedOn.store(1);
    cm.m_UserType = 4;
    Cd().m_LoggedOn.store(0);
    CUsrBrLimitsSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CBranchLimits* page = sheet->BranchPage();
    EXPECT_EQ(page->Market(), P::kMarketCM);
    EXPECT_EQ(page->StatusText(), "Feature not available for this market.");
    for (UINT id : std::vector<UINT>{CBranchLimits::kFetch, CBranchLimits::kModify, P::kUpload, P::kNewLimit[0]})
        EXPECT_FALSE(Enabled(page, id)) << id;
    EXPECT_TRUE(link.sent.empty());
    // An open sheet would merely be shown again with the market it has, so it must go before the
    // logon state changes.
    sheet->DestroyWindow();
    testsupport::PumpPending();

    // Both markets: the derivatives side, which can serve, even while the current market is the capital market.
    Cd().m_LoggedOn.store(1);
    session.SetCurrentMarket(0);
    sheet = Open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->BranchPage()->Market(), P::kMarketCD);
    // The first sheet sent nothing, so this single request comes from the second.
    EXPECT_EQ(SentCodes(), std::vector<int16_t>{TC_BRANCH_LIST_REQ});
    cm.m_LoggedOn.store(0);
}

}  // namespace
