// The close-out offline sheet against the recording CD window: the list
// page's file commands and a batch with its outcomes per row, the host's
// refusal, Stop, and the edit page's checks; pictures of both pages.
#include <filesystem>

#include "OfflineFixture.h"
#include "app/CConfig.h"
#include "common/FieldText.h"
#include "common/OrderFlags.h"
#include "offline/CCloseoutOfflnOrd.h"
#include "offline/OfflineCodes.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/display/Display.h"
#include "platform/framework/CommonDialogs.h"
#include "test-support/OutputPath.h"
#include "ui/UiServices.h"

namespace {

using namespace offtest;
using L = CCloseoutOfflnOrdList;
using E = CCloseoutOfflnEdit;

// Below 2^53, so a double holds this number and kNumber + i exactly, and the sheet's cells and the
// result file can be compared digit by digit.
constexpr double kNumber = 1100000000077777.0;
// The User1234 folder goes with the user id 1234 that SetUp puts in market session 1; change one
// and the other must follow.
constexpr const char* kResults = "VranCDData-QWX/CD/User1234/closeoutofflnres.csv";

// A close-out line of a file: a PRO sell of 10 USDINR at 80.5 for TM002.
std::string Line(const std::string& broker = "TM002", const std::string& book = "1", const std::string& quantity = "10") {
    // The symbol is lower case on purpose: the list must show it as USDINR. The last 2 is the COL
    // flag, which a later test finds by searching from the end.
    return "1," + book + "," + broker + ",,ABCDE1234F,2,FUTCUR,usdinr," + kExpiry + ",,," + quantity +
           ",80.5,5,1,2,remark";
}

// Gives the sheet a fixed instrument list in place of a real one; FUTCUR here is the instrument of
// each line and selection in these tests.
class Instruments : public ui::CUiServices {
public:
    std::vector<ui::InstrumentEntry> GetInstruments() override { return {{"FUTCUR", 301}, {"OPTCUR", 1101}}; }
};

// Drives the real sheet through its window: files go in by the queued dialog answer, host replies
// by posted messages, and results are read back from the controls and the disk.
class CloseoutSheet : public OfflineTest {
protected:
    // The services, drive, user id and folder are in place before the sheet is created.
    // g_CloseoutSending is a global, so it is cleared here and again in TearDown to keep one
    // test's batch out of the next.
    void SetUp() override {
        ui::SetUiServices(&instruments);
        OfflineTest::SetUp();
        CConfig::SetField(session.GetConfig(1).m_Current.LogDrive, "D");
        session.GetMarketSession(1).m_UserId = 1234;
        std::filesystem::create_directories(Native("VranCDData-QWX/CD"));
        g_CloseoutSending.store(0);
        sheet = new CCloseoutOfflnOrd(offlineLink.get());
        ASSERT_TRUE(sheet->Create(nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0));
        sheetHwnd = sheet->m_hWnd;
        // Registers the sheet under entry 35 with this thread's id. TearDown expects the entry to
        // be empty again once the window is destroyed.
        session.SetObjectEntry(35, OBJECT_TABLE_ENTRY{sheet, sheet, ::GetCurrentThreadId()});
    }
    // Pictures destroys the sheet itself, so the saved handle is asked first and the sheet pointer
    // is used only while the window exists. Pending messages are pumped before the entry is
    // checked, and the services go last because the base teardown still runs with them.
    void TearDown() override {
        if (::IsWindow(sheetHwnd)) sheet->DestroyWindow();
        PumpPending();
        EXPECT_EQ(session.GetObjectEntry(35).object, nullptr);
        g_CloseoutSending.store(0);
        OfflineTest::TearDown();
        ui::SetUiServices(nullptr);
    }
    L& Page() { return sheet->ListPage(); }
    E& Edit() { return sheet->EditPage(); }
    // SendMessage returns after the button's handler has run, but anything the handler posts waits
    // for PumpPending. It reaches list page buttons only; the edit page is driven by calling OnOK
    // and OnCancel.
    void Click(UINT id) { ::SendMessage(::GetDlgItem(Page().m_hWnd, static_cast<int>(id)), BM_CLICK, 0, 0); }
    // Must be called before the click that opens the file dialog: the dialog runs inside the click
    // and takes its answer from this queue.
    void AnswerFile(const std::string& path, bool ok = true) {
        platform::fw::CommonDialogAnswer a;
        a.ok = ok;
        a.path = path;
        platform::fw::CommonDialogService::Instance().PushAnswer(a);
    }
    void LoadLines(const std::vector<std::string>& lines, const std::string& name = "Closeoutoffln.csv") {
        PutDisk(name, File(lines));
        AnswerFile(Path(name));
        Click(L::kLoad);
    }
    std::string Status() { return Page().ItemText(L::kStatus); }
    std::string Cell(int row, int column) { return Page().List().GetItemText(row, column); }
    // Clears the old selection first, so the rows given are the whole selection; a row left
    // selected would join the next batch or edit.
    void Select(const std::vector<int>& rows) {
        CListCtrl& list = Page().List();
        for (int r = 0; r < list.GetItemCount(); ++r) list.SetItemState(r, 0, LVIS_SELECTED);
        for (int r : rows) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    }
    // Posts the bytes as the host link's message to the list page and pumps until they are
    // handled. A failed ASSERT here leaves this helper, not the calling test.
    void Deliver(const std::vector<uint8_t>& message) {
        ASSERT_EQ(GetAppSession()->GetUtility().PostPooledMessage(Page().m_hWnd, WM_HOST_DATA, 1, message.data(),
                                                                   message.size()),
                  1);
        PumpPending();
    }
    // Answers the latest order request on record. The number goes along even with an error, so a
    // refusal also shows that the number beside the error is not taken for a confirmation.
    void Answer(int16_t code, uint16_t error = 0, double number = kNumber) {
        const auto orders = OrderRequests();
        ASSERT_FALSE(orders.empty());
        Deliver(ReplyTo(orders.back(), code, number, error));
    }

    // SetUp hands out this member's address, so TearDown has to withdraw it before the fixture
    // object goes away.
    Instruments instruments;
    CCloseoutOfflnOrd* sheet = nullptr;
    HWND sheetHwnd = nullptr;
};

TEST_F(CloseoutSheet, LoadTakesOnlyCsvFilesAndCountsTheirRows) {
    // The line itself is good, so the extension alone can be the reason for the refusal.
    PutDisk("orders.txt", File({Line()}));
    AnswerFile(Path("orders.txt"));
    Click(L::kLoad);
    EXPECT_EQ(Status(), "Only .csv are allowed to upload.");
    EXPECT_EQ(Page().List().GetItemCount(), 0);
    LoadLines({Line(), Line("TM003"), Line("TM004")});
    EXPECT_EQ(Status(), "3 order(s) loaded, Error in 0 order(s)");
    ASSERT_EQ(Page().List().GetItemCount(), 3);
    EXPECT_EQ(Cell(1, 0), "SELL");
    EXPECT_EQ(Cell(1, 1), "TM003");
    EXPECT_EQ(Cell(1, 3), "USDINR");
    EXPECT_EQ(Cell(1, 11), "ABCDE1234F");
    EXPECT_EQ(Cell(1, 12), "");
    // Deleting the middle row: the row below still opens its own order.
    Select({1});
    Click(L::kDelete);
    EXPECT_EQ(Status(), "Order deleted");
    EXPECT_EQ(Page().Helper().OrderCount(), 2);
    // TM004 was row 2 and is now row 1; its item data must move down with it, since that index is
    // what GetOrder is asked for below.
    EXPECT_EQ(Page().List().GetItemData(1), 1u);
    ORDER_INFO second;
    ASSERT_EQ(Page().Helper().GetOrder(1, second), 1);
    EXPECT_EQ(localdb::FieldText(second.participant), "TM004");
}

TEST_F(CloseoutSheet, ABatchPutsEachOutcomeInItsRowAndItsLine) {
    LoadLines({Line(), Line(), Line("TM002", "2"), Line(), Line(), Line("TM005")});
    // Rows 0, 1 and 3 stay out of the batch, which shows that outcomes go by list row and not by
    // position in the batch.
    Select({2, 4, 5});
    Click(L::kSend);
    // One pump carries the batch past row 2, which needs no reply, and on to row 4, where it waits
    // for the host.
    PumpPending();
    // Row 2 failed before the host; row 4 went out.
    EXPECT_EQ(Cell(2, 12), std::to_string(::offline::codes::kCloseoutBookNotRegular));
    EXPECT_EQ(Status(), "Waiting for order requested");
    EXPECT_EQ(Page().ItemText(L::kSend), "&Stop");
    EXPECT_EQ(g_CloseoutSending.load(), 1);
    // The host refuses row 4 with its error reply alone.
    Answer(TC_ORDER_ENTRY_RL_REPLY, 16285);
    EXPECT_EQ(Cell(4, 12), "16285");
    // Row 5 follows; its confirmation ends the batch.
    ASSERT_EQ(OrderRequests().size(), 2u);
    Answer(TC_ORDER_CONFIRMED);
    EXPECT_EQ(Cell(5, 12), "1100000000077777");
    // The first figure counts the rows tried, not those accepted: rows 2 and 4 failed and row 5
    // succeeded, 3 = 1 + 2.
    EXPECT_EQ(Status(), "3 Orders Placed : 1 Successful : 2 Failed");
    EXPECT_EQ(g_CloseoutSending.load(), 0);
    EXPECT_EQ(Page().ItemText(L::kSend), "&Send");
    EXPECT_EQ(BatchRequests().size(), 2u);
    const std::string results = Disk(kResults);
    // All six rows are saved, selected or not, at 176 bytes each, 1056 in total. The size is
    // asserted first because the offsets below rely on it.
    ASSERT_EQ(results.size(), 6u * 176);
    // The result field is 12 characters at offset 161 of a line, so row 2's starts at 2 * 176 +
    // 161 = 513. The file adds "ERR #" and pads with blanks where the cell shows the bare code.
    EXPECT_EQ(results.substr(2 * 176 + 161, 12), "ERR #549    ");
    EXPECT_EQ(results.substr(4 * 176 + 161, 12), "ERR #16285  ");
    EXPECT_EQ(results.substr(5 * 176 + 144, 16), "1100000000077777");
    // A clicked failed row tells its text on the status line.
    Select({2});
    Page().ShowErrorText();
    EXPECT_EQ(Status(), "Invalid Booktype Only RL Booktype is allowed");
    // The result file loaded back: the confirmed order is never sent again.
    AnswerFile(Path("VranCDData-QWX\\CD\\User1234\\closeoutofflnres.csv"));
    Click(L::kLoad);
    // Only row 5 carries an order number; the two rows with errors do not count as already sent.
    EXPECT_EQ(Status(), "6 order(s) loaded, Error in 0 order(s), 1 already sent");
    EXPECT_EQ(Cell(5, 12), "1100000000077777");
}

TEST_F(CloseoutSheet, StopEndsTheBatchAtTheNextStep) {
    LoadLines({Line(), Line(), Line()});
    Click(L::kSend);
    PumpPending();
    Click(L::kSend);  // Stop
    EXPECT_EQ(Status(), "Stopping offline order processing...");
    // Stop does not drop the order in flight: the batch ends once this reply has come, and rows 1
    // and 2 are not sent.
    Answer(TC_ORDER_CONFIRMED);
    PumpPending();
    EXPECT_EQ(Status(), "Closeout Offline order processing stopped.");
    EXPECT_EQ(OrderRequests().size(), 1u);
    EXPECT_EQ(BatchRequests().size(), 2u);
    // The end request counts the order confirmed after Stop was clicked.
    EXPECT_EQ(Be32(BatchRequests().back(), 42), 1);
}

TEST_F(CloseoutSheet, TheEditPagesChecks) {
    Click(L::kAdd);
    ASSERT_EQ(sheet->GetActivePage(), &Edit());
    EXPECT_EQ(Edit().Text(E::kBook), "RL");
    EXPECT_EQ(Edit().Text(E::kOrdType), "IOC");
    EXPECT_EQ(Edit().Text(E::kPartId), "PART ID");
    EXPECT_EQ(Edit().Text(E::kQuantity), "ORD QTY");
    // Sets every field on each call, so cases differ only in broker and PAN and leave nothing
    // behind for the next one.
    auto fill = [&](const std::string& broker, const std::string& pan) {
        Edit().SetText(E::kSymbol, "USDINR");
        Edit().SetText(E::kExpiry, kExpiry);
        Edit().SetText(E::kQuantity, "10");
        Edit().SetText(E::kPriceWhole, "80");
        Edit().SetText(E::kPriceDecimals, "5");
        Edit().SetText(E::kBrokerId, broker);
        Edit().SetText(E::kPan, pan);
        Edit().OnOK();
        return Edit().Text(E::kStatus);
    };
    struct Case {
        const char* broker;
        const char* pan;
        const char* text;
        UINT focus;
    };
    // Captions left in a field count as invalid, an empty field has its own text. "PAN" is invalid
    // rather than short, so the caption is told apart from a short value; "ABCDE1234" has nine
    // characters and is short, while "ABCDE 234F" has ten but contains a blank.
    const Case cases[] = {
        {"Broker Id", "ABCDE1234F", E::kTextInvalidBrokerId, E::kBrokerId},
        {"00000", "ABCDE1234F", E::kTextInvalidBrokerId, E::kBrokerId},
        {"TM-02", "ABCDE1234F", E::kTextInvalidBrokerId, E::kBrokerId},
        {"DEM01", "ABCDE1234F", E::kTextBrokerIsOwn, E::kBrokerId},
        {"", "ABCDE1234F", E::kTextEnterBrokerId, E::kBrokerId},
        {"TM002", "PAN", E::kTextInvalidPan, E::kPan},
        {"TM002", "ABCDE 234F", E::kTextInvalidPan, E::kPan},
        {"TM002", "", E::kTextPanEmpty, E::kPan},
        {"TM002", "ABCDE1234", E::kTextPanShort, E::kPan},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fill(c.broker, c.pan), c.text) << c.broker << " " << c.pan;
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(Edit().m_hWnd, static_cast<int>(c.focus))) << c.broker << " " << c.pan;
        EXPECT_EQ(sheet->GetActivePage(), &Edit());
    }
    // A good order: book 1, IOC, COL not set, the broker as participant.
    fill("TM002", "ABCDE1234F");
    ASSERT_EQ(sheet->GetActivePage(), &Page());
    EXPECT_EQ(Status(), "Order added");
    const CLOSEOUT_OFF_LINE_ORDER_FO& line = *Page().Helper().Line(0);
    EXPECT_EQ(TrimmedField(line.BookType), "1");
    EXPECT_EQ(TrimmedField(line.Instruction), "5");
    EXPECT_EQ(TrimmedField(line.ColFlag), "2");
    EXPECT_EQ(TrimmedField(line.BrokerId), "TM002");
    // The decimals box is read as digits after the point: 80 and 5 give 80.5000, not 80.0005.
    EXPECT_EQ(TrimmedField(line.Price), "80.5000");
    // Modify: a COL/BOC value of 3 shows COL unchecked; unchanged is refused.
    Select({0});
    Click(L::kModify);
    ASSERT_EQ(sheet->GetActivePage(), &Edit());
    EXPECT_EQ(Edit().Text(E::kBrokerId), "TM002");
    EXPECT_EQ(Edit().Text(E::kPan), "ABCDE1234F");
    Edit().OnOK();
    EXPECT_EQ(Status(), "No Modifications Done");
    // A line whose COL/BOC is 3 shows COL unchecked, and its Accept writes "not set".
    std::string col3 = Line();
    // Searches from the end because ",2," also occurs earlier, right after the PAN; a search from
    // the front would change that field instead.
    col3.replace(col3.rfind(",2,"), 3, ",3,");
    LoadLines({col3});
    ASSERT_EQ(TrimmedField(Page().Helper().Line(0)->ColFlag), "3");
    Select({0});
    Click(L::kModify);
    ASSERT_EQ(sheet->GetActivePage(), &Edit());
    EXPECT_EQ(::SendMessage(::GetDlgItem(Edit().m_hWnd, E::kCol), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    Edit().OnOK();
    // Nothing was typed, yet this is a modification: the flag goes from 3 to 2, unlike the
    // unchanged order above.
    EXPECT_EQ(Status(), "Order modified");
    EXPECT_EQ(TrimmedField(Page().Helper().Line(0)->ColFlag), "2");
}

TEST_F(CloseoutSheet, ASelectionFillsANewOrderAndALaterOneOnlyItsContractAndPrice) {
    Click(L::kAdd);
    ASSERT_EQ(sheet->GetActivePage(), &Edit());
    EXPECT_TRUE(Edit().IsNewOrder());
    // Posts a selection to the sheet's window, not to a page, so the sheet decides by its active
    // page whether it is used. The struct starts zeroed, so fields not set here are empty.
    auto offer = [&](const char* symbol, int16_t side, const char* quantity, const char* price) {
        OT_INIT_INFO s{};
        s.side = side;
        s.requestKind = 27;
        std::strcpy(s.instrument, "FUTCUR");
        std::strcpy(s.symbol, symbol);
        std::strcpy(s.expiry, kExpiry);
        std::strcpy(s.quantity, quantity);
        std::strcpy(s.price, price);
        s.proClient = 2;
        std::strcpy(s.account, "ACC1");
        ASSERT_EQ(GetAppSession()->GetUtility().PostPooledMessage(sheetHwnd, WM_VIEW_REQUEST, 0, &s, sizeof s), 1);
        PumpPending();
    };
    offer("USDINR", 2, "7", "80.2500");
    EXPECT_EQ(Edit().Text(E::kSymbol), "USDINR");
    EXPECT_EQ(Edit().Text(E::kExpiry), kExpiry);
    EXPECT_EQ(Edit().Text(E::kQuantity), "7");
    EXPECT_EQ(Edit().Text(E::kPriceWhole), "80");
    EXPECT_EQ(Edit().Text(E::kPriceDecimals), "2500");
    EXPECT_EQ(Edit().Selected(E::kBuySell), 2);
    EXPECT_EQ(Edit().Selected(E::kProCli), 2);
    // The account is a client of the member: the field says a participant is there, not which.
    EXPECT_EQ(Edit().Text(E::kPartId), "PART ID");
    // The first selection ends the new-order state, and that is why the next one leaves quantity
    // and side alone.
    EXPECT_FALSE(Edit().IsNewOrder());
    // A later selection changes the contract and the price only.
    offer("EURINR", 1, "9", "90.5");
    EXPECT_EQ(Edit().Text(E::kSymbol), "EURINR");
    EXPECT_EQ(Edit().Text(E::kPriceWhole), "90");
    // The second selection offered quantity 9 and side 1; the 7 and 2 of the first must stay.
    EXPECT_EQ(Edit().Text(E::kQuantity), "7");
    EXPECT_EQ(Edit().Selected(E::kBuySell), 2);
    // The list page ignores selections.
    Edit().OnCancel();
    ASSERT_EQ(sheet->GetActivePage(), &Page());
    offer("JPYINR", 1, "9", "1.5");
    EXPECT_EQ(Edit().Text(E::kSymbol), "EURINR");
}

TEST_F(CloseoutSheet, Pictures) {
    ASSERT_TRUE(platform::display::Start("headless"));
    platform::display::SetScreenSize(1024, 768);
    sheet->ShowWindow(SW_SHOW);
    std::vector<std::string> lines;
    // Brokers cycle through TM002, TM003 and TM004; row 4 gets book 2, so the picture also holds a
    // row that failed before the host.
    for (int i = 0; i < 9; ++i) lines.push_back(Line("TM00" + std::to_string(2 + i % 3), i == 4 ? "2" : "1"));
    LoadLines(lines);
    Click(L::kSend);
    // Eight replies are needed and twelve rounds allowed, so a stuck batch fails the status check
    // below instead of looping forever. Replying only while the page waits keeps an order from
    // being answered twice, and kNumber + i gives each its own number.
    for (int i = 0; i < 12 && g_CloseoutSending.load() != 0; ++i) {
        PumpPending();
        if (Status() == "Waiting for order requested") Answer(TC_ORDER_CONFIRMED, 0, kNumber + i);
    }
    PumpPending();
    EXPECT_EQ(Status(), "9 Orders Placed : 8 Successful : 1 Failed");
    EXPECT_TRUE(platform::display::SaveWindowPng(sheetHwnd, testsupport::OutputPath("closeout_list.png")));
    Click(L::kAdd);
    PumpPending();
    Edit().SetText(E::kSymbol, "USDINR");
    Edit().SetText(E::kExpiry, kExpiry);
    Edit().SetText(E::kBrokerId, "TM002");
    Edit().SetText(E::kPan, "ABCDE1234F");
    PumpPending();
    EXPECT_TRUE(platform::display::SaveWindowPng(sheetHwnd, testsupport::OutputPath("closeout_edit.png")));
    // The window goes before the display it is drawn on; TearDown then finds no window and skips
    // its own DestroyWindow.
    sheet->DestroyWindow();
    platform::display::Stop();
}

}  // namespace
