// The offline order sheet's list page against the recording CD window: the
// file commands with their texts, deleting with renumbering, the order type
// switch, and batches: outcomes per row, the pause, Stop, replies of another
// market, result files loaded back and a result file lost on the way.
#include <filesystem>

#include "OfflineFixture.h"
#include "app/CConfig.h"
#include "common/OrderFlags.h"
#include "offline/COfflnOrd.h"
#include "offline/OfflineCodes.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/framework/CommonDialogs.h"
#include "ui/UiServices.h"
#include "platform/display/Display.h"
#include "test-support/OutputPath.h"

namespace {

using namespace offtest;
using L = COfflnOrdList;

// Below 2^53, so a double holds the number exactly and the list can show it as 1100000000012345,
// digit for digit.
constexpr double kNumber = 1100000000012345.0;
// Must agree with the configuration and the user id 1234 that SetUp stores; the tests read and
// remove the result file through this path.
constexpr const char* kResults = "VranCDData-QWX/CD/User1234/offlnres.txt";

// Each test gets a fresh sheet without a parent window. The helpers work through its controls and
// messages, and PumpPending runs whatever was posted, so a check made before pumping sees the
// state before the posted step.
class OfflineSheet : public OfflineTest {
protected:
    void SetUp() override {
        OfflineTest::SetUp();
        // The dealer's folder of the CD data on drive D, as the install leaves it.
        CConfig::SetField(session.GetConfig(1).m_Current.LogDrive, "D");
        session.GetMarketSession(1).m_UserId = 1234;
        // The folder has to exist before the first Send, which writes the result file into it.
        std::filesystem::create_directories(Native("VranCDData-QWX/CD"));
        // The flag is global to the process, so it is reset on both sides of a test; a test may
        // end with its batch still under way.
        g_OfflineSending.store(0);
        sheet = new COfflnOrd(offlineLink.get());
        ASSERT_TRUE(sheet->Create(nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0));
        // Kept apart from the pointer because the handle can still be asked about with IsWindow
        // after the sheet has deleted itself.
        sheetHwnd = sheet->m_hWnd;
        // Its slot, as the thread window records it: a closed sheet deletes itself.
        session.SetObjectEntry(8, OBJECT_TABLE_ENTRY{sheet, sheet, ::GetCurrentThreadId()});
    }
    void TearDown() override {
        // Tests that press Esc or destroy the sheet themselves arrive here with the window gone,
        // and then the pointer must not be used.
        if (::IsWindow(sheetHwnd)) sheet->DestroyWindow();
        PumpPending();
        // Closing must also have emptied the slot, or the session would keep a pointer to a
        // deleted sheet.
        EXPECT_EQ(session.GetObjectEntry(8).object, nullptr);
        g_OfflineSending.store(0);
        OfflineTest::TearDown();
    }
    L& Page() { return sheet->ListPage(); }
    // As the user clicks it: a disabled button does nothing, a radio button is checked.
    void Click(UINT id) { ::SendMessage(::GetDlgItem(Page().m_hWnd, static_cast<int>(id)), BM_CLICK, 0, 0); }
    // Queues the answer for the next file dialog, so it has to be called before the click that
    // opens the dialog. With ok false the dialog counts as cancelled.
    void AnswerFile(const std::string& path, bool ok = true) {
        platform::fw::CommonDialogAnswer a;
        a.ok = ok;
        a.path = path;
        platform::fw::CommonDialogService::Instance().PushAnswer(a);
    }
    // Lines written to D:\name and loaded with Load.
    void LoadLines(const std::vector<NormalFields>& lines, const std::string& name = "basket.txt") {
        std::vector<std::string> texts;
        for (const NormalFields& f : lines) texts.push_back(f.Text());
        PutDisk(name, File(texts));
        AnswerFile(Path(name));
        Click(L::kLoad);
    }
    std::string Status() { return Page().ItemText(L::kStatus); }
    // Walks the selection from -1, that is from before the first row, so the rows come out in
    // ascending order and can be compared with a plain list.
    std::vector<int> SelectedRows() {
        std::vector<int> out;
        for (int r = Page().List().GetNextItem(-1, LVNI_SELECTED); r >= 0; r = Page().List().GetNextItem(r, LVNI_SELECTED))
            out.push_back(r);
        return out;
    }
    // Makes the selection exactly the given rows: a load leaves rows selected, so all are cleared
    // first. An empty list leaves nothing selected.
    void Select(const std::vector<int>& rows) {
        CListCtrl& list = Page().List();
        for (int r = 0; r < list.GetItemCount(); ++r) list.SetItemState(r, 0, LVIS_SELECTED);
        for (int r : rows) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    }
    bool Enabled(UINT id) { return ::IsWindowEnabled(::GetDlgItem(Page().m_hWnd, static_cast<int>(id))) != FALSE; }
    // A host message delivered to the page as the connection window delivers it.
    void Deliver(const std::vector<uint8_t>& message, WORD market = 1) {
        // The message is posted, not sent; pumping afterwards lets a test check the page's
        // reaction as soon as this helper returns.
        ASSERT_EQ(GetAppSession()->GetUtility().PostPooledMessage(Page().m_hWnd, WM_HOST_DATA, market, message.data(),
                                                                   message.size()),
                  1);
        PumpPending();
    }
    // Answers the most recent order request as market 1. The check for an empty list comes first
    // because back() on an empty vector is undefined.
    void ConfirmLast(double number = kNumber) {
        const auto orders = OrderRequests();
        ASSERT_FALSE(orders.empty());
        Deliver(ReplyTo(orders.back(), TC_ORDER_ENTRY_RL_REPLY, number));
    }
    // The delay reply 9021 with that many seconds.
    static std::vector<uint8_t> DelayReply(uint16_t seconds) {
        std::vector<uint8_t> m(48, 0);
        // Code and length are copied in the machine's own byte order, while the seconds go in high
        // byte first: 3 becomes the bytes 0 and 3 at offsets 46 and 47.
        const int16_t code = TC_OFFLINE_BATCH_REPLY;
        std::memcpy(&m[10], &code, 2);
        const int16_t length = 48;
        std::memcpy(&m[8], &length, 2);
        m[46] = static_cast<uint8_t>(seconds >> 8);
        m[47] = static_cast<uint8_t>(seconds);
        return m;
    }
    // Gives the lines the quantities 10, 11, 12 and so on, so that a quantity tells which line a
    // row or a request came from.
    static std::vector<NormalFields> Good(int n) {
        std::vector<NormalFields> lines(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) lines[static_cast<size_t>(i)].quantity = std::to_string(10 + i);
        return lines;
    }

    // Not deleted by the fixture, since the sheet deletes itself on closing; the pointer is
    // dangling from then on.
    COfflnOrd* sheet = nullptr;
    HWND sheetHwnd = nullptr;
};

TEST_F(OfflineSheet, LoadTellsWhatTheFileGaveAndSelectsEveryRow) {
    // Another extension is refused before the file is read.
    PutDisk("basket.csv", File({NormalFields{}.Text()}));
    AnswerFile(Path("basket.csv"));
    Click(L::kLoad);
    EXPECT_EQ(Status(), "Only .txt are allowed to upload.");
    EXPECT_EQ(Page().List().GetItemCount(), 0);

    // An empty file is not an error: it loads as zero orders, and the buttons that need rows stay
    // disabled.
    PutDisk("empty.txt", "");
    AnswerFile(Path("empty.txt"));
    Click(L::kLoad);
    EXPECT_EQ(Status(), "0 order(s) loaded");
    for (UINT id : {L::kDelete, L::kSave, L::kSend}) EXPECT_FALSE(Enabled(id)) << id;

    LoadLines(Good(3));
    EXPECT_EQ(Status(), "3 order(s) loaded");
    // Because a load selects its rows, the tests that click Send right after LoadLines send the
    // whole file.
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 1, 2}));
    for (UINT id : {L::kDelete, L::kSave, L::kSend}) EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_EQ(Page().List().GetItemText(1, 0), "BUY");
    // Column 7 is the quantity of a normal order; row 1 holds the second line, 10 + 1.
    EXPECT_EQ(Page().List().GetItemText(1, 7), "11");

    // A cancelled dialog clears the status line.
    AnswerFile("", false);
    Click(L::kLoad);
    EXPECT_EQ(Status(), "");
}

// The item data of a row is its order's index in the helper. After row 1 of three is deleted, the
// old row 2 must carry 1 and the helper must give the order with quantity 12 for it, or later
// commands would act on the wrong order.
TEST_F(OfflineSheet, DeleteRenumbersTheRowsBelow) {
    LoadLines(Good(3));
    Select({1});
    Click(L::kDelete);
    EXPECT_EQ(Status(), "Order deleted");
    CListCtrl& list = Page().List();
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemData(0), 0u);
    EXPECT_EQ(list.GetItemData(1), 1u);
    ORDER_INFO second{};
    ASSERT_EQ(Page().Helper().GetOrder(1, second), 1);
    EXPECT_STREQ(second.quantity, "12");
    // Delete stays enabled while the list has rows, so it is the click itself that has to deal
    // with an empty selection.
    Select({});
    Click(L::kDelete);
    EXPECT_EQ(Status(), "No orders selected.");
}

TEST_F(OfflineSheet, ModifyWithNothingSelectedIsToldForHalfASecond) {
    LoadLines(Good(1));
    Select({});
    Click(L::kModify);
    EXPECT_EQ(Status(), "No Order Selected.");
    // The 2000 ms are a generous upper limit for the wait, not the time the text is meant to stay.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return Status().empty(); }, 2000));
}

TEST_F(OfflineSheet, SwitchingTypeEmptiesTheListAndRenamesTheSymbolColumn) {
    LoadLines(Good(2));
    // Reads the title back from the list control itself; the buffer takes 31 characters and the
    // terminator.
    auto title = [&](int col) {
        char text[32] = {};
        LVCOLUMN c{};
        c.mask = LVCF_TEXT;
        c.pszText = text;
        c.cchTextMax = sizeof text;
        Page().List().GetColumn(col, &c);
        return std::string(text);
    };
    EXPECT_EQ(title(2), "Symbol1");
    // Both the rows and the helper's orders must go, since a row left behind would point at an
    // order of the other type.
    Click(L::kSpread);
    EXPECT_EQ(Page().List().GetItemCount(), 0);
    EXPECT_EQ(Page().Helper().OrderCount(), 0);
    EXPECT_EQ(title(0), "BSP/SSP");
    EXPECT_FALSE(Enabled(L::kGenerate));
    Click(L::kNormal);
    // The title is Symbol1 until a switch has been made; returning to normal orders sets Symbol.
    EXPECT_EQ(title(2), "Symbol");
    EXPECT_TRUE(Enabled(L::kGenerate));
}

// Six rows are loaded and two chosen: row 2 fails its own checks and row 5 reaches the host, so
// one request is enough to see both outcomes and the count 2 = 1 + 1.
TEST_F(OfflineSheet, ChosenRowsTwoAndFiveWithTwoFailing) {
    std::vector<NormalFields> lines = Good(6);
    lines[2].side = "3";  // refused by the line's checks
    LoadLines(lines);
    Select({2, 5});
    Click(L::kSend);
    PumpPending();
    // Row 2 failed before the host; after the pause (delay 0) row 5 went out.
    EXPECT_EQ(Page().List().GetItemText(2, 10), std::to_string(::offline::codes::kInvalidBuySell));
    // A refused order uses up no request, and the batch goes on to the next chosen row by itself.
    ASSERT_EQ(OrderRequests().size(), 1u);
    EXPECT_EQ(Status(), "Waiting for order requested");
    EXPECT_EQ(Page().ItemText(L::kSend), "&Stop");
    // The flag is 1 for as long as the batch runs and has to be 0 again after the last reply,
    // together with the button's return to Send.
    EXPECT_EQ(g_OfflineSending.load(), 1);
    ConfirmLast();
    // Column 10 carries the outcome: the order number for a confirmed row, the error code for a
    // refused one.
    EXPECT_EQ(Page().List().GetItemText(5, 10), "1100000000012345");
    EXPECT_EQ(Status(), "2 Orders Placed : 1 Successful : 1 Failed");
    EXPECT_EQ(g_OfflineSending.load(), 0);
    EXPECT_EQ(Page().ItemText(L::kSend), "&Send");
    // The confirmed row is unselected, the failed one stays selected.
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2}));
    // One start and one end.
    EXPECT_EQ(BatchRequests().size(), 2u);
    // Clicking the failed row shows its text.
    Page().List().SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    Page().ShowErrorText();
    EXPECT_EQ(Page().ItemText(L::kDetail), Page().Helper().GetRejectText(::offline::codes::kInvalidBuySell));
}

TEST_F(OfflineSheet, TheHostsDelayPausesAfterEachReplyAndThePercentageFollows) {
    LoadLines(Good(4));
    Click(L::kSend);
    PumpPending();
    // The delay arrives while the first order is still unanswered, so it already applies to the
    // pause after that order's reply. 3 seconds are kept as 3000 ms.
    Deliver(DelayReply(3));
    EXPECT_EQ(Page().Helper().DelayMs(), 3000);
    ConfirmLast();
    EXPECT_EQ(Status(), "Order requested received.");
    // The next order waits for the timer.
    PumpPending();
    EXPECT_EQ(OrderRequests().size(), 1u);
    // Three placed of four.
    for (int i = 0; i < 2; ++i) {
        // The timer message is sent by hand, so the test does not have to sit through the three
        // seconds.
        Page().SendMessage(WM_TIMER, L::OFFLINE_SEND_TIMER, 0);
        PumpPending();
        ConfirmLast(kNumber + i + 1);
    }
    EXPECT_EQ(OrderRequests().size(), 3u);
    // One reply before the loop and two in it make 3 of 4, which is 75. The batch is left
    // unfinished here, and TearDown closes the sheet over it.
    EXPECT_EQ(Page().ItemText(L::kPercent), " 75 %");
}

// An order already handed over cannot be called back. Stop therefore waits for its reply, records
// the number in row 0, and ends without sending rows 1 and 2.
TEST_F(OfflineSheet, StopWhileAnOrderIsInFlightEndsAtItsReply) {
    LoadLines(Good(3));
    Click(L::kSend);
    PumpPending();
    Click(L::kSend);  // Stop
    EXPECT_EQ(Status(), "Stopping offline order processing...");
    ConfirmLast();
    PumpPending();
    EXPECT_EQ(Status(), "Offline order processing stopped.");
    EXPECT_EQ(OrderRequests().size(), 1u);
    EXPECT_EQ(Page().List().GetItemText(0, 10), "1100000000012345");
    // One start and one end: a stopped batch is closed with the host just like a completed one.
    EXPECT_EQ(BatchRequests().size(), 2u);
}

// Closing the sheet has to finish a batch whose Stop is still waiting for a reply: the end goes to
// the host once and the flag drops to 0. After Esc the test uses the handle and the fixture's
// records, not the sheet pointer.
TEST_F(OfflineSheet, EscAfterStopBeforeTheNextStepStillEndsTheBatchOnce) {
    LoadLines(Good(3));
    Click(L::kSend);
    PumpPending();
    Click(L::kSend);  // Stop, the reply never comes
    sheet->SendMessage(WM_COMMAND, IDCANCEL, 0);
    PumpPending();
    EXPECT_FALSE(::IsWindow(sheetHwnd));
    EXPECT_EQ(BatchRequests().size(), 2u);
    EXPECT_EQ(g_OfflineSending.load(), 0);
}

TEST_F(OfflineSheet, SendRefusals) {
    // Nothing selected: the result file is written all the same, nothing asked of the host.
    LoadLines(Good(2));
    Select({});
    Click(L::kSend);
    EXPECT_EQ(Status(), "Error: Please select orders to send");
    // A refusal must leave the page usable: the button reads Send again and Load is enabled, so
    // the user can choose rows and retry.
    EXPECT_EQ(Page().ItemText(L::kSend), "&Send");
    EXPECT_TRUE(Enabled(L::kLoad));
    // Two orders at 234 bytes per line, 468 in all.
    EXPECT_EQ(Disk(kResults).size(), 2u * 234u);
    EXPECT_TRUE(BatchRequests().empty());
    // The connection window gone: the start cannot be posted.
    Select({0});
    // Without a window to post to, the batch fails at its first step and has to take back the
    // sending flag it may have set.
    session.SetConnectionWindow(1, nullptr, 0);
    Click(L::kSend);
    EXPECT_EQ(Status(), "Error: Cannot retrieve offline delay time");
    EXPECT_EQ(g_OfflineSending.load(), 0);
}

TEST_F(OfflineSheet, AResultFileLoadedBackSendsOnlyWhatWasNotHandedOver) {
    // A crashed batch's file: line 0 confirmed, line 1 marked sent, line 2 untouched.
    std::vector<NormalFields> lines = Good(3);
    // Either mark is enough to count as sent, an order number or the text SENT, which gives 2 of
    // the 3 rows. Sending such a row again could place the order twice.
    lines[0].orderNumber = "1100000000000001";
    lines[1].resultText = "SENT";
    LoadLines(lines, "offlnres.txt");
    EXPECT_EQ(Status(), "3 order(s) loaded, 2 already sent");
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2}));
    EXPECT_EQ(Page().List().GetItemText(0, 10), "1100000000000001");
    // Selecting everything does not send them again.
    Click(L::kSelectAll);
    // Select All does select the sent rows, so Send has to skip them by their recorded outcome and
    // not rely on the selection.
    Click(L::kSend);
    PumpPending();
    const auto orders = OrderRequests();
    ASSERT_EQ(orders.size(), 1u);
    // The quantity lies big-endian at byte 132 of the request; 12 is 10 + 2, so it was row 2 that
    // went out.
    EXPECT_EQ(Be32(orders[0], 132), 12);  // line 2's quantity
    // Only the sent lines selected: nothing to send.
    ConfirmLast();
    Select({0, 1});
    // Rows already sent count as not chosen, so the message is the same as for an empty selection.
    Click(L::kSend);
    EXPECT_EQ(Status(), "Error: Please select orders to send");
}

TEST_F(OfflineSheet, AResultFileLostEndsTheBatchAtOnce) {
    LoadLines(Good(3));
    Click(L::kSend);
    PumpPending();
    // Removed between the request and its reply, so that recording the reply is the step that
    // fails.
    std::remove(Native(kResults).c_str());
    ConfirmLast();
    PumpPending();
    EXPECT_EQ(Status(), "Error: Result file cannot be written");
    // No second order may follow, because its outcome could not be recorded. The batch still sends
    // its end and clears the flag.
    EXPECT_EQ(OrderRequests().size(), 1u);
    EXPECT_EQ(g_OfflineSending.load(), 0);
    EXPECT_EQ(BatchRequests().size(), 2u);
}

TEST_F(OfflineSheet, ASpreadReplyOfTheOtherMarketIsDropped) {
    LoadLines(Good(2));
    Click(L::kSend);
    PumpPending();
    // Built from the order now in flight but delivered as market 0, while the batch runs on market
    // 1. The page must go on waiting and leave the outcome column empty.
    auto reply = ReplyTo(OrderRequests().back(), TC_SPREAD_ENTRY_REPLY, kNumber);
    Deliver(reply, 0);
    EXPECT_EQ(Status(), "Waiting for order requested");
    EXPECT_EQ(Page().List().GetItemText(0, 10), "");
}

TEST_F(OfflineSheet, EscOnTheListClosesTheSheetAndEnterDoesNothing) {
    LoadLines(Good(1));
    // Enter reaches the sheet as the command of its default button; on the list page it must
    // neither close the sheet nor change the page.
    sheet->SendMessage(WM_COMMAND, COfflnOrd::kDefaultButton, 0);
    EXPECT_TRUE(::IsWindow(sheetHwnd));
    EXPECT_EQ(sheet->GetActivePage(), &Page());
    sheet->SendMessage(WM_COMMAND, IDCANCEL, 0);
    PumpPending();
    EXPECT_FALSE(::IsWindow(sheetHwnd));
}

TEST_F(OfflineSheet, ASpreadOrderModifiedUnchangedIsRefusedAndChangedRewritesItsRow) {
    // The order type comes first, because it decides how the file is read and which page Modify
    // opens.
    Click(L::kSpread);
    PutDisk("spdbasket.txt", File({SpreadFields{}.Text(), SpreadFields{}.Text()}));
    AnswerFile(Path("spdbasket.txt"));
    Click(L::kLoad);
    EXPECT_EQ(Status(), "2 order(s) loaded, Error in 0 order(s)");
    Select({1});
    Click(L::kModify);
    ASSERT_EQ(sheet->GetActivePage(), &sheet->SpreadPage());
    SPREAD_ENTRY order{};
    ASSERT_EQ(Page().Helper().GetSpdOrder(1, order), 1);
    // The second argument is the row to rewrite, and -1 adds a new row. An order equal to the
    // stored one changes nothing, but the list page still comes back.
    sheet->AddOrderToList(order, 1);
    EXPECT_EQ(Status(), "No Modifications Done");
    EXPECT_EQ(sheet->GetActivePage(), &Page());
    // The refusal has left row 1 selected, so Modify opens the same order again.
    Click(L::kModify);
    order.legs[0].quantity = 20;
    order.legs[1].quantity = 20;
    sheet->AddOrderToList(order, 1);
    EXPECT_EQ(Status(), "Order modified");
    EXPECT_EQ(Page().List().GetItemCount(), 2);
    EXPECT_EQ(Page().List().GetItemText(1, 6), "20");
    // The same order again as a new one is added.
    sheet->AddOrderToList(order, -1);
    EXPECT_EQ(Status(), "Order added");
    EXPECT_EQ(Page().List().GetItemCount(), 3);
    // Esc on the spread page goes back to the list.
    Click(L::kModify);
    // What Esc does depends on the active page: from the spread page it returns to the list, from
    // the list it closes the sheet.
    sheet->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(sheet->GetActivePage(), &Page());
    EXPECT_TRUE(::IsWindow(sheetHwnd));
}

}  // namespace

namespace {

using namespace offtest;

// The sheet as a dealer sees it: twelve orders, two refused by their checks
// after a batch; a batch under way; the spread list.
TEST_F(OfflineSheet, Pictures) {
    ASSERT_TRUE(platform::display::Start("headless"));
    platform::display::SetScreenSize(1024, 768);
    std::vector<NormalFields> lines = Good(12);
    // This side and the book below are the two lines meant to fail their checks, which leaves ten
    // orders for the host.
    lines[3].side = "3";
    lines[8].book = "9";
    // Prices run from 80.1000 in steps of 0.0025 to 80.1275, with four decimals throughout.
    for (int i = 0; i < 12; ++i) lines[static_cast<size_t>(i)].price = "80." + std::to_string(1000 + i * 25);
    sheet->ShowWindow(SW_SHOW);
    LoadLines(lines);
    Click(L::kSend);
    // Twelve passes are an upper limit; with ten orders to answer, the loop normally ends when the
    // flag drops to 0. The picture is taken before that pass's reply, so the batch is certain to
    // be still running.
    for (int i = 0; i < 12 && g_OfflineSending.load() != 0; ++i) {
        PumpPending();
        if (i == 5) {
            EXPECT_TRUE(platform::display::SaveWindowPng(sheetHwnd, testsupport::OutputPath("offline_sending.png")));
            EXPECT_EQ(Page().ItemText(L::kSend), "&Stop");
        }
        // Replies only while an order is waiting; otherwise ConfirmLast would answer the last
        // request a second time.
        if (Status() == "Waiting for order requested") ConfirmLast(kNumber + i);
    }
    PumpPending();
    EXPECT_EQ(Status(), "12 Orders Placed : 10 Successful : 2 Failed");
    PumpPending();
    EXPECT_TRUE(platform::display::SaveWindowPng(sheetHwnd, testsupport::OutputPath("offline_list.png")));
    Click(L::kSpread);
    PutDisk("spdbasket.txt", File({SpreadFields{}.Text(), SpreadFields{}.Text(), SpreadFields{}.Text()}));
    AnswerFile(Path("spdbasket.txt"));
    Click(L::kLoad);
    PumpPending();
    EXPECT_TRUE(platform::display::SaveWindowPng(sheetHwnd, testsupport::OutputPath("offline_list_spread.png")));
    // Closed while the display still runs; TearDown then finds no window and leaves the pointer
    // alone.
    sheet->DestroyWindow();
    platform::display::Stop();
}

}  // namespace

namespace {

using namespace offtest;
using E = COfflnEdit;

// The instruments the shell lists for the contract fields.
class Instruments : public ui::CUiServices {
public:
    // EQUITY, which the first edit page test offers, is not among them.
    std::vector<ui::InstrumentEntry> GetInstruments() override { return {{"FUTCUR", 301}, {"OPTCUR", 1101}}; }
};

// Adds the order entry page to the sheet's fixture. The services must be in place before the sheet
// is created and stay until it is closed, which is why SetUp and TearDown call the base in
// opposite order.
class OfflineEditPage : public OfflineSheet {
protected:
    void SetUp() override {
        ui::SetUiServices(&instruments);
        OfflineSheet::SetUp();
    }
    void TearDown() override {
        OfflineSheet::TearDown();
        // The services hold a pointer to a member of this fixture, so it is cleared before the
        // member goes away.
        ui::SetUiServices(nullptr);
    }
    E& Edit() { return sheet->EditPage(); }
    using OfflineSheet::Select;
    // CB_SELECTSTRING takes the first entry that begins with the text and sends no notification.
    // CBN_SELCHANGE is therefore sent by hand; without it the page would not apply the rules tied
    // to the choice.
    void Select(UINT id, const char* text) {
        HWND h = ::GetDlgItem(Edit().m_hWnd, static_cast<int>(id));
        ::SendMessage(h, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
        Edit().SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(h));
    }
    // Sends one WM_CHAR per character, so the field can accept or drop each by its position, which
    // SetText would bypass. The cast to unsigned char keeps the sign from being extended.
    void Type(UINT id, const std::string& text) {
        HWND h = ::GetDlgItem(Edit().m_hWnd, static_cast<int>(id));
        ::SetFocus(h);
        for (char c : text) ::SendMessage(h, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
    }
    bool On(UINT id) { return ::IsWindowEnabled(::GetDlgItem(Edit().m_hWnd, static_cast<int>(id))) != FALSE; }
    // Compares whole entries, unlike the prefix match in Select; a missing entry gives -1.
    bool HasEntry(UINT id, const char* text) {
        return ::SendMessage(::GetDlgItem(Edit().m_hWnd, static_cast<int>(id)), CB_FINDSTRINGEXACT,
                             static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)) >= 0;
    }
    // The selection a market watch passes on, as the sheet receives it.
    void Offer(const char* symbol, int16_t side, const char* quantity, const char* price, int32_t col) {
        OT_INIT_INFO s{};
        s.side = side;
        s.requestKind = 10;
        std::strcpy(s.bookType, "RL");
        std::strcpy(s.instrument, "FUTCUR");
        std::strcpy(s.symbol, symbol);
        std::strcpy(s.expiry, kExpiry);
        std::strcpy(s.quantity, quantity);
        std::strcpy(s.price, price);
        s.proClient = 2;
        std::strcpy(s.account, "ACC1");
        s.colOrder = col;
        // Posted to the sheet, not to the edit page, so the way from one to the other is tested
        // too. It is pumped before the local structure goes out of scope.
        ASSERT_EQ(GetAppSession()->GetUtility().PostPooledMessage(sheet->m_hWnd, WM_VIEW_REQUEST, 0, &s, sizeof s), 1);
        PumpPending();
    }
    Instruments instruments;
};

// The first selection fills everything: side 2 shows as SELL, client 2 as CLI, and 80.2500 is
// split into 80 and 2500. From then on the order no longer counts as new, so the second one brings
// EURINR and 90 but leaves SELL and the quantity 5.
TEST_F(OfflineEditPage, ASelectionFillsANewOrderAndALaterOneOnlyItsContractAndPrice) {
    Click(L::kAdd);
    ASSERT_EQ(sheet->GetActivePage(), &Edit());
    EXPECT_TRUE(Edit().IsNewOrder());
    Offer("USDINR", 2, "5", "80.2500", 1);
    EXPECT_FALSE(Edit().IsNewOrder());
    EXPECT_EQ(Edit().Text(E::kBuySell), "SELL");
    EXPECT_EQ(Edit().Text(E::kProCli), "CLI");
    EXPECT_EQ(Edit().Text(E::kAccount), "ACC1");
    EXPECT_EQ(Edit().Text(E::kQuantity), "5");
    EXPECT_EQ(Edit().Text(E::kPriceWhole), "80");
    EXPECT_EQ(Edit().Text(E::kPriceDecimals), "2500");
    EXPECT_EQ(Edit().Text(E::kSymbolEdit), "USDINR");
    Offer("EURINR", 1, "9", "90.5000", 0);
    EXPECT_EQ(Edit().Text(E::kSymbolEdit), "EURINR");
    EXPECT_EQ(Edit().Text(E::kPriceWhole), "90");
    EXPECT_EQ(Edit().Text(E::kBuySell), "SELL");
    EXPECT_EQ(Edit().Text(E::kQuantity), "5");
    // A capital-market instrument is not this page's.
    OT_INIT_INFO cm{};
    std::strcpy(cm.instrument, "EQUITY");
    std::strcpy(cm.symbol, "ABC");
    Edit().FillFromSelection(cm);
    EXPECT_EQ(Edit().Text(E::kSymbolEdit), "EURINR");
}

// Each choice enables or disables other fields, so the steps build on one another and their order
// matters.
TEST_F(OfflineEditPage, TheBookDurationAndMfAonRules) {
    Click(L::kAdd);
    Select(E::kBook, "MT");
    EXPECT_FALSE(HasEntry(E::kOrdType, "IOC"));
    EXPECT_EQ(Edit().Text(E::kOrdType), "DAY");
    EXPECT_TRUE(On(E::kTrigger));
    EXPECT_FALSE(On(E::kDisclosed));
    Select(E::kBook, "RL");
    EXPECT_TRUE(HasEntry(E::kOrdType, "IOC"));
    EXPECT_TRUE(On(E::kDisclosed));
    EXPECT_FALSE(On(E::kTrigger));
    Select(E::kOrdType, "IOC");
    EXPECT_FALSE(On(E::kDisclosed));
    // Goes back from IOC first, so that the checks for ST do not inherit its effect on the
    // disclosed quantity.
    Select(E::kOrdType, "DAY");
    Select(E::kBook, "ST");
    EXPECT_EQ(Edit().Text(E::kMfAon), "MF");
    EXPECT_TRUE(On(E::kMfQuantity));
    Select(E::kMfAon, "AON");
    EXPECT_FALSE(On(E::kMfQuantity));
    EXPECT_FALSE(On(E::kDisclosed));
    Select(E::kProCli, "PRO");
    EXPECT_FALSE(On(E::kAccount));
}

TEST_F(OfflineEditPage, TheGoodTillFieldTakesADateTypedLeftToRight) {
    Click(L::kAdd);
    Select(E::kOrdType, "GTD");
    ASSERT_TRUE(On(E::kGoodTill));
    // The field expects two digits, three letters and four digits. In 1A2 the A is dropped and the
    // 2 still becomes the second digit; in 123 the 3 stands where a letter belongs; after nine
    // characters nothing more is taken.
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {{"12JAN2025", "12JAN2025"}, {"1A2", "12"}, {"123", "12"}, {"12JAN20251", "12JAN2025"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Edit().SetText(E::kGoodTill, "");
        Type(E::kGoodTill, c.typed);
        EXPECT_EQ(Edit().Text(E::kGoodTill), c.kept);
    }
}

TEST_F(OfflineEditPage, AcceptBuildsTheOrderChecksItAndHandsItToTheList) {
    Click(L::kAdd);
    Offer("USDINR", 1, "10", "12.5", 0);
    Select(E::kProCli, "PRO");
    // The whole part 12, decimals "5" of a four-decimal contract.
    Edit().OnOK();
    EXPECT_STREQ(Edit().Order().price, "12.5000");
    // A disclosed quantity that was not filled in goes into the order as this word.
    EXPECT_STREQ(Edit().Order().disclosed_quantity, "DISCLOSED");
    // The order object's refusal: its text, the page stays.
    EXPECT_EQ(Edit().Text(E::kStatus), "Price is not within the limit set by trader.");
    EXPECT_EQ(sheet->GetActivePage(), &Edit());
    // Only the whole part changes; the decimals 5 are still in their field, which gives 80.5000 in
    // the list.
    Edit().SetText(E::kPriceWhole, "80");
    sheet->SendMessage(WM_COMMAND, COfflnOrd::kDefaultButton, 0);  // Enter
    ASSERT_EQ(sheet->GetActivePage(), &Page()) << Edit().Text(E::kStatus);
    EXPECT_EQ(Page().ItemText(L::kStatus), "Order added");
    ASSERT_EQ(Page().List().GetItemCount(), 1);
    EXPECT_EQ(Page().List().GetItemText(0, 8), "80.5000");
    EXPECT_EQ(Page().List().GetItemText(0, 0), "BUY");
    // Nothing chosen in Buy/Sell: refused first, whatever else is wrong.
    Click(L::kAdd);
    ::SendMessage(::GetDlgItem(Edit().m_hWnd, E::kBuySell), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // A second error on purpose: the message and the focus must still go to Buy/Sell.
    Edit().SetText(E::kQuantity, "");
    sheet->SendMessage(WM_COMMAND, COfflnOrd::kDefaultButton, 0);
    EXPECT_EQ(Edit().Text(E::kStatus), "Invalid Buy/Sell");
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(Edit().m_hWnd, E::kBuySell));
    // Esc goes back to the list.
    sheet->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(sheet->GetActivePage(), &Page());
}

// Field numbers without a control of their own, here 9 and 99, give 0. The mapping is static, so
// no window is needed.
TEST(OfflineEditFields, EachFieldNumberFocusesItsControl) {
    const std::pair<int, UINT> cases[] = {{1, E::kBook},      {3, E::kSymbolEdit}, {8, E::kQuantity},
                                          {10, E::kPriceDecimals}, {12, E::kAccount}, {15, E::kGoodTill},
                                          {17, E::kOrdType},  {23, E::kTrigger},   {26, E::kMfAon},
                                          {9, 0u},            {99, 0u}};
    for (const auto& [field, control] : cases) EXPECT_EQ(E::ErrorFieldControl(field), control) << field;
}

}  // namespace

namespace {

using namespace offtest;
using E = COfflnEdit;

// Accepting without a change builds the order anew from the page's fields and compares it with the
// stored one. If the way through the fields altered anything, such as 80.5000 split and joined
// again, it would pass for a modification.
TEST_F(OfflineEditPage, ModifyShowsTheRowsOrderAndAnUnchangedAcceptIsRefused) {
    std::vector<NormalFields> lines = Good(2);
    lines[1].proCli = "2";
    lines[1].account = "ACC1";
    lines[1].price = "80.5000";
    LoadLines(lines);
    Select({1});
    Click(L::kModify);
    ASSERT_EQ(sheet->GetActivePage(), &Edit());
    EXPECT_FALSE(Edit().IsNewOrder());
    EXPECT_EQ(Edit().Text(E::kQuantity), "11");
    EXPECT_EQ(Edit().Text(E::kPriceWhole), "80");
    EXPECT_EQ(Edit().Text(E::kPriceDecimals), "5000");
    EXPECT_EQ(Edit().Text(E::kProCli), "CLI");
    EXPECT_EQ(Edit().Text(E::kAccount), "ACC1");
    // A picture of the page as the dealer sees it.
    ASSERT_TRUE(platform::display::Start("headless"));
    platform::display::SetScreenSize(1024, 768);
    sheet->ShowWindow(SW_SHOW);
    PumpPending();
    EXPECT_TRUE(platform::display::SaveWindowPng(sheetHwnd, testsupport::OutputPath("offline_edit.png")));
    sheet->SendMessage(WM_COMMAND, COfflnOrd::kDefaultButton, 0);
    EXPECT_EQ(Page().ItemText(L::kStatus), "No Modifications Done") << Edit().Text(E::kStatus);
    // The list page is back after the refusal; row 1 is chosen afresh, and this time a changed
    // quantity rewrites it without adding a row.
    Select({1});
    Click(L::kModify);
    Edit().SetText(E::kQuantity, "15");
    sheet->SendMessage(WM_COMMAND, COfflnOrd::kDefaultButton, 0);
    EXPECT_EQ(Page().ItemText(L::kStatus), "Order modified") << Edit().Text(E::kStatus);
    EXPECT_EQ(Page().List().GetItemText(1, 7), "15");
    EXPECT_EQ(Page().List().GetItemCount(), 2);
    sheet->DestroyWindow();
    platform::display::Stop();
}

}  // namespace
