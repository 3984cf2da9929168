// The close-out order dialog against the recording CD window: its states from
// editing to sent, the checks of Enter with their texts and focus, the divide
// and confirm keys, a market watch's selection; and the menu commands and the
// order-window opener with the close-out sheets.
#include <filesystem>

#include "OfflineFixture.h"
#include "app/CConfig.h"
#include "app/ShellHooks.h"
#include "common/CommandIds.h"
#include "common/CtrlNotify.h"
#include "common/FieldText.h"
#include "common/OrderFlags.h"
#include "common/WindowKinds.h"
#include "offline/CCloseOut.h"
#include "offline/CCloseoutOfflnOrd.h"
#include "offline/COfflnOrd.h"
#include "offline/OfflineWiring.h"
#include "orderentry/COTInitiatorImpl.h"
#include "platform/controls/ControlDefs.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "test-support/OutputPath.h"
#include "ui/UiServices.h"

namespace {

using namespace offtest;
using D = CCloseOut;

// Offers one futures and one options instrument, so a test can switch between an order without a
// strike and one with it. The services are set by address, which is why the fixtures that hold
// this object clear the pointer before the object dies.
class Instruments : public ui::CUiServices {
public:
    std::vector<ui::InstrumentEntry> GetInstruments() override { return {{"FUTCUR", 301}, {"OPTCUR", 1101}}; }
};

class CloseOutDialog : public OfflineTest {
protected:
    // The base set-up runs before the dialog is made because the dialog takes the raw pointer of
    // offlineLink. The services are set earlier still, so they are in place when Open builds the
    // controls.
    void SetUp() override {
        ui::SetUiServices(&instruments);
        OfflineTest::SetUp();
        dialog = new CCloseOut(nullptr, offlineLink.get());
        ASSERT_TRUE(dialog->Open());
        hwnd = dialog->m_hWnd;
        // Fills the slot by hand, as OpenCloseOut does after a successful Open. TearDown relies on
        // this entry: it expects the dialog's own destruction to have emptied the slot again.
        session.SetObjectEntry(30, OBJECT_TABLE_ENTRY{dialog, dialog, ::GetCurrentThreadId()});
    }
    // The window is tested through the saved handle and not through the dialog pointer, since a
    // test may have destroyed the dialog itself. Ctrl is released first so that no key state
    // passes to the next test, and the pump lets pending clean-up finish before the slot is
    // checked.
    void TearDown() override {
        platform::display::SetKeyDown(VK_CONTROL, false);
        if (::IsWindow(hwnd)) dialog->DestroyWindow();
        PumpPending();
        EXPECT_EQ(session.GetObjectEntry(30).object, nullptr);
        OfflineTest::TearDown();
        ui::SetUiServices(nullptr);
    }
    // CB_SELECTSTRING changes the selection without telling the parent, so the CBN_SELCHANGE a
    // user's choice would cause is sent by hand. The start index of -1 makes the search cover the
    // list from its top.
    void Select(UINT id, const char* text) {
        HWND h = ::GetDlgItem(hwnd, static_cast<int>(id));
        ::SendMessage(h, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(h));
    }
    // A good PRO order for TM002: 10 USDINR at 80.5.
    void FillGood() {
        // Only these five fields are written. Side, instrument, order term and PRO/CLI keep what
        // the dialog or an earlier Select gave them, so a test that wants a client order must
        // still set the account itself.
        dialog->SetText(D::kSymbol, "USDINR");
        dialog->SetText(D::kExpiry, kExpiry);
        dialog->SetText(D::kQuantity, "10");
        dialog->SetText(D::kPrice, "80.5");
        dialog->SetText(D::kBrokerId, "TM002");
    }
    void Enter() { dialog->SendMessage(WM_COMMAND, IDOK, 0); }
    // The confirm key as the message loop offers it.
    void Confirm() {
        // No message loop runs here, so the key message is handed straight to PreTranslateMessage.
        // The key state is set around the call as well, and released at once so that a later step
        // starts with Ctrl up.
        platform::display::SetKeyDown(VK_CONTROL, true);
        MSG msg{};
        msg.hwnd = hwnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_CONTROL;
        dialog->PreTranslateMessage(&msg);
        platform::display::SetKeyDown(VK_CONTROL, false);
    }
    std::string Status() { return dialog->Text(D::kStatus); }
    HWND Item(UINT id) { return ::GetDlgItem(hwnd, static_cast<int>(id)); }

    Instruments instruments;
    CCloseOut* dialog = nullptr;
    HWND hwnd = nullptr;
};

TEST_F(CloseOutDialog, OpensWithItsPlaceholdersAndRefusesThem) {
    // Enter on untouched placeholders must leave the state at editing and replace the prompt with
    // a refusal. The exact text is left open, because several fields are wrong at once and the
    // test does not fix which is named first.
    EXPECT_EQ(dialog->State(), D::kEditing);
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 4);
    EXPECT_EQ(r.top, 318);
    EXPECT_EQ(dialog->Text(D::kSymbol), "SYMBOL");
    EXPECT_EQ(dialog->Text(D::kExpiry), "DDMMMYYYY");
    EXPECT_EQ(dialog->Text(D::kQuantity), "ORD QTY");
    EXPECT_EQ(dialog->Text(D::kPrice), "000");
    EXPECT_EQ(dialog->Text(D::kBrokerId), "BROKER ID");
    EXPECT_EQ(dialog->Text(D::kOrderTerm), "IOC");
    EXPECT_EQ(Status(), "Press Enter to Validate the Order.");
    EXPECT_FALSE(::IsWindowEnabled(Item(D::kStrike)));
    EXPECT_FALSE(::IsWindowEnabled(Item(D::kAccount)));
    Enter();
    EXPECT_EQ(dialog->State(), D::kEditing);
    EXPECT_NE(Status(), "Press Enter to Validate the Order.");
    // The order object named a field: it has the focus.
    EXPECT_NE(::GetFocus(), nullptr);
    // An options instrument enables strike and option type.
    Select(D::kInstrument, "OPTCUR");
    // Strike was disabled while the futures instrument was selected. The change of instrument both
    // enables it and puts its placeholder in, and a change to CLI does the like for the account
    // and participant fields.
    EXPECT_TRUE(::IsWindowEnabled(Item(D::kStrike)));
    EXPECT_EQ(dialog->Text(D::kStrike), "STRIKE");
    EXPECT_EQ(dialog->Text(D::kOptionType), "CE");
    Select(D::kProCli, "CLI");
    EXPECT_EQ(dialog->Text(D::kAccount), "ACCOUNT");
    EXPECT_EQ(dialog->Text(D::kPartId), "PARTID");
}

TEST_F(CloseOutDialog, EnterChecksTheBrokerIdAndThePan) {
    struct Case {
        const char* broker;
        const char* text;
    };
    // A placeholder, an empty text and the member's own ID are three separate refusals. Each pass
    // refills the good values first, so the broker ID is the one thing wrong, and the focus must
    // land on it.
    const Case cases[] = {
        {"BROKER ID", "Invalid Member ID."},
        {"", "A Trading Member ID is required."},
        {"DEM01", "A Trading Member ID cannot be its own Member ID."},
    };
    for (const Case& c : cases) {
        FillGood();
        dialog->SetText(D::kBrokerId, c.broker);
        Enter();
        EXPECT_EQ(Status(), c.text) << c.broker;
        EXPECT_EQ(::GetFocus(), Item(D::kBrokerId)) << c.broker;
        EXPECT_EQ(dialog->State(), D::kEditing);
    }
    // A PRO order depends on the global g_ProPan, and with it empty the focus goes to the PRO/CLI
    // box. A CLI order depends on the account instead: the same message then puts the focus on the
    // account, which shows which lookup failed.
    g_ProPan.clear();
    FillGood();
    Enter();
    EXPECT_EQ(Status(), "PAN ID is not associated with Account Number");
    EXPECT_EQ(::GetFocus(), Item(D::kProCli));
    g_ProPan = "ABCDE1234F";
    Select(D::kProCli, "CLI");
    FillGood();
    dialog->SetText(D::kAccount, "NOSUCH");
    Enter();
    EXPECT_EQ(Status(), "PAN ID is not associated with Account Number");
    EXPECT_EQ(::GetFocus(), Item(D::kAccount));
}

TEST_F(CloseOutDialog, AValidatedOrderGoesOnTheConfirmKeyOnly) {
    FillGood();
    Confirm();  // not validated: nothing
    EXPECT_TRUE(OrderRequests().empty());
    Enter();
    ASSERT_EQ(dialog->State(), D::kValidated) << Status();
    EXPECT_EQ(Status(), "Press Confirm to Confirm the Order.");
    // Any change returns to editing; the confirm key then does nothing.
    dialog->SetText(D::kQuantity, "20");
    EXPECT_EQ(dialog->State(), D::kEditing);
    EXPECT_EQ(Status(), "Press Enter to Validate the Order.");
    Confirm();
    EXPECT_TRUE(OrderRequests().empty());
    // "mkt" is a market order; the divide key toggles the price.
    dialog->SetText(D::kPrice, "mkt");
    Enter();
    ASSERT_EQ(dialog->State(), D::kValidated) << Status();
    // The text typed as "mkt" is held in the order as "MARKET", so code that reads Order() must
    // compare with the long form and not with what the field shows.
    EXPECT_EQ(localdb::FieldText(dialog->Order().price), "MARKET");
    Confirm();
    EXPECT_EQ(dialog->State(), D::kSent);
    EXPECT_EQ(Status(), "Order Complete...");
    const auto orders = OrderRequests();
    ASSERT_EQ(orders.size(), 1u);
    // Bytes 172 to 176 of the request carry the five characters of the broker ID, which ties the
    // message sent to the field that was filled in.
    EXPECT_EQ(std::string(orders[0].begin() + 172, orders[0].begin() + 177), "TM002");
    for (UINT id : {D::kBuySell, D::kInstrument, D::kSymbol, D::kQuantity, D::kPrice, D::kBrokerId, D::kProCli})
        EXPECT_FALSE(::IsWindowEnabled(Item(id))) << id;
    // Sent is a final state for this dialog: neither key may produce a second request, so the
    // count stays at 1.
    Enter();
    Confirm();
    EXPECT_EQ(OrderRequests().size(), 1u);
}

TEST_F(CloseOutDialog, TheDivideKeySwitchesThePrice) {
    // The key reaches the dialog as a notification from the price field, with the key code in
    // hdr.code. Two presses make a full round: "000" becomes "MKT", then "000" again.
    CTRL_NOTIFY n{};
    n.hdr.idFrom = D::kPrice;
    n.hdr.code = VK_DIVIDE;
    dialog->SendMessage(WM_NOTIFY, D::kPrice, reinterpret_cast<LPARAM>(&n));
    EXPECT_EQ(dialog->Text(D::kPrice), "MKT");
    dialog->SendMessage(WM_NOTIFY, D::kPrice, reinterpret_cast<LPARAM>(&n));
    EXPECT_EQ(dialog->Text(D::kPrice), "000");
}

TEST_F(CloseOutDialog, ASelectionFillsTheContractAndItsLot) {
    // The selection asks for a quantity of 1, yet the dialog shows 5, because the lot of the
    // contract found replaces the quantity received. Side 2 comes out as SELL.
    OT_INIT_INFO s{};
    s.side = 2;
    s.requestKind = 16;
    std::strcpy(s.instrument, "FUTCUR");
    std::strcpy(s.symbol, "EURINR");
    std::strcpy(s.expiry, kExpiry);
    std::strcpy(s.quantity, "1");
    ASSERT_EQ(GetAppSession()->GetUtility().PostPooledMessage(hwnd, WM_VIEW_REQUEST, 0, &s, sizeof s), 1);
    PumpPending();
    EXPECT_EQ(dialog->Text(D::kSymbol), "EURINR");
    EXPECT_EQ(dialog->Text(D::kExpiry), kExpiry);
    EXPECT_EQ(dialog->Text(D::kQuantity), "5");  // the contract's lot
    EXPECT_EQ(dialog->Text(D::kBuySell), "SELL");
    // An instrument of the equity segment is ignored.
    std::strcpy(s.instrument, "EQUITY");
    std::strcpy(s.symbol, "ABC");
    ASSERT_EQ(GetAppSession()->GetUtility().PostPooledMessage(hwnd, WM_VIEW_REQUEST, 0, &s, sizeof s), 1);
    // Only the instrument and symbol differ from the first message, so a symbol still reading
    // EURINR means the whole selection was dropped and not partly applied.
    PumpPending();
    EXPECT_EQ(dialog->Text(D::kSymbol), "EURINR");
}

TEST_F(CloseOutDialog, Picture) {
    ASSERT_TRUE(platform::display::Start("headless"));
    platform::display::SetScreenSize(1024, 768);
    dialog->ShowWindow(SW_SHOW);
    FillGood();
    Enter();
    PumpPending();
    EXPECT_EQ(dialog->State(), D::kValidated);
    EXPECT_TRUE(platform::display::SaveWindowPng(hwnd, testsupport::OutputPath("closeout_dialog.png")));
    // The dialog is destroyed while the display still runs. TearDown then finds the saved handle
    // dead and does not touch the dialog pointer.
    dialog->DestroyWindow();
    platform::display::Stop();
}

// The menu commands and the order-window opener with the sheets of both slots.
class CloseOutCommands : public OfflineTest {
protected:
    void SetUp() override {
        ui::SetUiServices(&instruments);
        OfflineTest::SetUp();
        g_OfflineSending.store(0);
        g_CloseoutSending.store(0);
        // InstallOffline wraps the tool window hook it finds. The commands tested here are
        // answered by the new wrapper before it would call the older hook, so that hook plays no
        // part in the results.
        InstallOffline();
    }
    void TearDown() override {
        // The windows are looked up in their slots and not kept by the fixture, because a command
        // under test may already have closed a sheet or made a dialog.
        for (int slot : {8, 35, 30})
            if (CWnd* w = session.GetObjectEntry(slot).window) w->DestroyWindow();
        PumpPending();
        g_OfflineSending.store(0);
        g_CloseoutSending.store(0);
        OfflineTest::TearDown();
        ui::SetUiServices(nullptr);
    }
    template <class Sheet>
    Sheet* Make(int slot) {
        // Makes the sheet on the test's own thread and enters it in its slot, without the
        // interactive connection's thread that ShowSheet would ask. EXPECT is used because ASSERT
        // cannot stand in a function that returns a value.
        auto* sheet = new Sheet(offlineLink.get());
        EXPECT_TRUE(sheet->Create(nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0));
        session.SetObjectEntry(slot, OBJECT_TABLE_ENTRY{sheet, sheet, ::GetCurrentThreadId()});
        return sheet;
    }
    void Command(unsigned id) { shell::GetHooks().showToolWindow(nullptr, id, 0); }
    Instruments instruments;
};

TEST_F(CloseOutCommands, TheCloseoutOfflineCommandWaitsForAnOfflineBatch) {
    COfflnOrd* offlineSheet = Make<COfflnOrd>(8);
    const HWND offlineHwnd = offlineSheet->m_hWnd;
    g_OfflineSending.store(1);
    Command(ID_CLOSEOUT_OFFLINE_ORDER_ENTRY);
    // While the offline sheet sends, the command returns before both of its steps: the sheet stays
    // open and no close-out sheet is requested in slot 35.
    EXPECT_TRUE(::IsWindow(offlineHwnd));
    EXPECT_EQ(session.GetObjectEntry(35).window, nullptr);
    // Idle, the offline sheet is closed.
    g_OfflineSending.store(0);
    Command(ID_CLOSEOUT_OFFLINE_ORDER_ENTRY);
    PumpPending();
    EXPECT_FALSE(::IsWindow(offlineHwnd));
}

TEST_F(CloseOutCommands, TheCloseOutCommandMakesOneDialogUnlessASheetSends) {
    CCloseoutOfflnOrd* sheet = Make<CCloseoutOfflnOrd>(35);
    const HWND sheetHwnd = sheet->m_hWnd;
    // Here the busy sheet is the close-out one. OpenCloseOut looks at both sheets before it closes
    // either, so a refusal leaves the windows exactly as they were.
    g_CloseoutSending.store(1);
    Command(ID_CLOSEOUT_ORDER_ENTRY);
    EXPECT_TRUE(::IsWindow(sheetHwnd));
    EXPECT_EQ(session.GetObjectEntry(30).window, nullptr);
    g_CloseoutSending.store(0);
    Command(ID_CLOSEOUT_ORDER_ENTRY);
    PumpPending();
    EXPECT_FALSE(::IsWindow(sheetHwnd));
    CWnd* made = session.GetObjectEntry(30).window;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(session.GetRegisteredWindow(kKindCloseOut, 0), made);
    // The second command finds the window in slot 30 and just shows it. An equal pointer proves
    // that no second dialog took over the slot.
    Command(ID_CLOSEOUT_ORDER_ENTRY);
    EXPECT_EQ(session.GetObjectEntry(30).window, made);
    // Closing frees its slot and its entry.
    made->SendMessage(WM_CLOSE, 0, 0);
    PumpPending();
    EXPECT_EQ(session.GetObjectEntry(30).window, nullptr);
    EXPECT_EQ(session.GetRegisteredWindow(kKindCloseOut, 0), nullptr);
}

TEST_F(CloseOutCommands, AnOrderWindowClosesAnIdleCloseoutSheetAndNoneOpensWhileItSends) {
    CCloseoutOfflnOrd* sheet = Make<CCloseoutOfflnOrd>(35);
    const HWND sheetHwnd = sheet->m_hWnd;
    COTInitiatorImpl initiator(session, offlineLink.get());
    initiator.selectedRowType = [] { return -1; };
    OT_INIT_INFO r{};
    r.side = 1;
    r.requestKind = 5;
    r.source = 1;
    Put(r.instrument, "FUTCUR");
    Put(r.symbol, "USDINR");
    Put(r.expiry, kExpiry);
    Put(r.bookType, "N");
    g_CloseoutSending.store(1);
    // A result of 0 with the sheet still open is the refusal while the batch runs. The later call
    // is judged by the closed sheet alone, so its own result is not checked.
    EXPECT_EQ(initiator.OpenOTWindow(&r), 0);
    EXPECT_TRUE(::IsWindow(sheetHwnd));
    g_CloseoutSending.store(0);
    initiator.OpenOTWindow(&r);
    PumpPending();
    EXPECT_FALSE(::IsWindow(sheetHwnd));
}

}  // namespace
