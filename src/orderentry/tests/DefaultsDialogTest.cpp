// The Order Entry Default dialog headless: what opening shows, every refused
// input and what Save stores (the record, the initiator's slot, the registry
// values, the self-trade-prevention log), switching the defaults off, and
// the backup file written on Exit; a picture of the dialog.
#include <filesystem>
#include <fstream>
#include <map>

#include "OrderEntryFixture.h"
#include "common/OrderEntrySettings.h"
#include "orderentry/COTInitiatorImpl.h"
#include "orderentry/COrderEntryDefault.h"
#include "platform/controls/ControlDefs.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/sys/Paths.h"
#include "test-support/OutputPath.h"
#include "test-support/TempFolder.h"

using namespace oetest;
using D = COrderEntryDefault;

// Drives the real dialog by window messages on a headless display and checks what it leaves in the
// database, the initiator, the globals and the registry. Open builds the dialog and replaces its
// registry and log access with the fixture's map and lists, so a test can read back each write and
// its order. The input helpers set a control's state and then send the notification that a user's
// action would cause. Backup files go to a temporary folder that stands in for drive D.
class DefaultsDialogTest : public OrderEntryTest {
public:
    // The base fixture comes first because the session and the link it provides are used below.
    void SetUp() override {
        OrderEntryTest::SetUp();
        // The display outlives a single test, so it is started only when no earlier test in the
        // process has done so.
        if (!platform::display::IsRunning()) platform::display::Start("headless");
        // These settings are process-wide globals, and a value saved by one test would otherwise
        // show up as the next one's starting state.
        g_OrdDefEnabled[1] = 0;
        g_ClientAcWarning[1] = 0;
        g_ClientDetail[1] = CLIENT_DETAIL{};
        g_CrossCcyDefOn = 0;
        g_CrossCcyQty.clear();
        g_ColDefault = 0;
        g_ProPan.clear();
        g_FixedQtyMode = 0;
        folder = testsupport::MakeTempFolder("defaults");
        // The user folder has to exist beforehand: the dialog reports a folder it cannot write to,
        // which ExitWritesTheBackupFile relies on.
        std::filesystem::create_directories(folder + "/user");
        platform::SetDriveMap({{'D', folder}});
        link->userFolder = "D:\\user";
        initiator = std::make_unique<COTInitiatorImpl>(session, link.get());
    }
    void TearDown() override {
        // Tests that click Exit have already closed the window, so the handle is checked first.
        // The window goes before its object, and both go before the drive map and the folder are
        // taken away.
        if (dialog && ::IsWindow(dialog->GetSafeHwnd())) dialog->DestroyWindow();
        dialog.reset();
        platform::ResetDriveMap();
        testsupport::RemoveFolder(folder);
        OrderEntryTest::TearDown();
    }
    D& Open() {
        // A second Open in the same test replaces the dialog but keeps the initiator, the registry
        // map and the recorded writes, as reopening it in a running program would.
        dialog = std::make_unique<D>(nullptr, link.get(), initiator.get());
        // A name not yet written returns 0 and leaves the output untouched, like a registry value
        // that does not exist. The hooks are set before Create, so reads made while the dialog
        // opens already meet the map.
        dialog->getUserValue = [this](const std::string& name, std::string& out, int) {
            auto it = registry.find(name);
            if (it == registry.end()) return 0;
            out = it->second;
            return 1;
        };
        // The map holds just the last text of a name, while the list keeps the order and repeats,
        // so tests can tell a rewritten value from one left alone.
        dialog->setUserValue = [this](const std::string& name, const std::string& text, int) {
            registry[name] = text;
            writes.push_back(name);
            return 1;
        };
        dialog->writeStpLog = [this](const std::string& line) { stpLog.push_back(line); };
        EXPECT_TRUE(dialog->Create(D::IDD));
        dialog->ShowWindow(SW_SHOW);
        PumpPending();
        return *dialog;
    }
    // The message goes straight to the dialog and does not alter the button's own check state.
    // SendMessage returns after the handler has run, so results can be checked at once.
    void Click(UINT id) {
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                            reinterpret_cast<LPARAM>(dialog->GetDlgItem(static_cast<int>(id))->GetSafeHwnd()));
    }
    // Checks one button of a group (given by its ids) and clicks it.
    void Radio(std::initializer_list<UINT> group, UINT id) {
        // CheckDlgButton sends no click notification, so the states are set first and the handler
        // then reads the finished group.
        for (UINT other : group) dialog->CheckDlgButton(static_cast<int>(other), other == id ? BST_CHECKED : BST_UNCHECKED);
        Click(id);
    }
    void Check(UINT id, bool on) {
        dialog->CheckDlgButton(static_cast<int>(id), on ? BST_CHECKED : BST_UNCHECKED);
        Click(id);
    }
    void Select(UINT id, int index) {
        // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand;
        // without it the dialog would not react to the new choice.
        dialog->SendDlgItemMessage(static_cast<int>(id), CB_SETCURSEL, static_cast<WPARAM>(index));
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(dialog->GetDlgItem(static_cast<int>(id))->GetSafeHwnd()));
    }
    void SetText(UINT id, const char* text) { dialog->SetDlgItemText(static_cast<int>(id), text); }
    std::string Status() {
        std::string text;
        dialog->GetDlgItemText(D::kStatus, text);
        return text;
    }
    void Save() { Click(D::kSave); }
    // The database call returns 0 when the record was read; the 1 is the market these tests are
    // logged on to.
    bool Stored(ldb_ord_default_info& out) { return db_.GetOrdDefault(out, 1) == 0; }

    std::unique_ptr<COTInitiatorImpl> initiator;
    std::unique_ptr<D> dialog;
    std::map<std::string, std::string> registry;
    std::vector<std::string> writes;
    std::vector<std::string> stpLog;
    std::string folder;
};

TEST_F(DefaultsDialogTest, OpensOnTheLoggedOnMarket) {
    D& d = Open();
    EXPECT_EQ(d.Market(), 1);
    EXPECT_EQ(d.IsDlgButtonChecked(D::kRegLot), BST_CHECKED);
    EXPECT_EQ(d.IsDlgButtonChecked(D::kDisable), BST_CHECKED);
    EXPECT_EQ(d.IsDlgButtonChecked(D::kCancelPassive), BST_CHECKED);
    EXPECT_EQ(d.SendDlgItemMessage(D::kMarketType, CB_GETCOUNT), 1);
    EXPECT_EQ(d.SendDlgItemMessage(D::kAccount, CB_GETCOUNT), 3);  // "ACCOUNT", ACC1, ACC2
    EXPECT_FALSE(d.GetDlgItem(D::kRemarks)->IsWindowEnabled());
    // The account box stays hidden until the defaults are enabled and the second pro/client entry
    // is chosen, as the check after the redraw shows.
    EXPECT_FALSE(d.GetDlgItem(D::kAccount)->IsWindowVisible());
    char caption[64] = {};
    d.GetWindowText(caption, sizeof caption);
    EXPECT_STREQ(caption, "Order Entry Default");
    Radio({D::kEnable, D::kDisable}, D::kEnable);
    Select(D::kProCli, 1);
    // The flags paint the dialog and its children at once, so the picture shows the state just
    // set.
    d.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpPending();
    EXPECT_TRUE(d.GetDlgItem(D::kAccount)->IsWindowVisible());
    EXPECT_TRUE(platform::display::SaveWindowPng(d.GetSafeHwnd(), testsupport::OutputPath("order_entry_default_165.png")));
}

// Each case first makes two valid changes, the active-order choice and slicing, and then one bad
// input. Save must check everything before storing anything: if it stored as it went, the valid
// changes would show in the globals, the registry or the database.
TEST_F(DefaultsDialogTest, RefusedInputsChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(DefaultsDialogTest&)> edit;
        const char* status;
    };
    const Case cases[] = {
        {"PAN of 9", [](DefaultsDialogTest& t) { t.SetText(D::kProPan, "ABCDE1234"); }, "Invalid PAN ID"},
        {"PAN with _", [](DefaultsDialogTest& t) { t.SetText(D::kProPan, "ABCDE_234F"); }, "Invalid PAN ID"},
        {"default qty empty", [](DefaultsDialogTest& t) { t.Radio({D::kMktWatch, D::kRegLot, D::kDefaultQty}, D::kDefaultQty); },
         "Please Enter Default Qty"},
        {"default qty 0", [](DefaultsDialogTest& t) { t.Radio({D::kMktWatch, D::kRegLot, D::kDefaultQty}, D::kDefaultQty);
                                                      t.SetText(D::kDefaultQtyEdit, "0"); },
         "Please Enter Valid Default Qty"},
        {"default qty 1A", [](DefaultsDialogTest& t) { t.Radio({D::kMktWatch, D::kRegLot, D::kDefaultQty}, D::kDefaultQty);
                                                       t.SetText(D::kDefaultQtyEdit, "1A"); },
         "Please Enter Valid Default Qty"},
        {"currency quantity empty", [](DefaultsDialogTest& t) { t.Check(D::kCrossQty, true); },
         "Please Enter Qty for Currency Combination"},
        {"unknown client", [](DefaultsDialogTest& t) {
             t.Select(D::kProCli, 1);
             t.SetText(D::kAccount, "NOBODY");
         }, " Client is not in databse.Add through Client Master "},
    };
    for (const Case& c : cases) {
        // The cases share one test, so the globals are put back before each to keep a failure from
        // spilling into the next.
        g_StpDefault = 0;
        g_ClientDetail[1] = CLIENT_DETAIL{};
        g_OrdDefEnabled[1] = 0;
        Open();
        Radio({D::kEnable, D::kDisable}, D::kEnable);
        Radio({D::kCancelPassive, D::kCancelActive}, D::kCancelActive);
        Check(D::kSlicing, true);
        c.edit(*this);
        Save();
        EXPECT_EQ(Status(), c.status) << c.name;
        EXPECT_EQ(g_StpDefault.load(), 0) << c.name;
        EXPECT_EQ(g_ClientDetail[1].slicing, 0) << c.name;
        EXPECT_EQ(g_OrdDefEnabled[1].load(), 0) << c.name;
        // The list is not cleared between cases, so a single stray write also fails the cases
        // after it.
        EXPECT_TRUE(writes.empty()) << c.name;
        ldb_ord_default_info stored{};
        EXPECT_FALSE(Stored(stored)) << c.name;
        dialog->DestroyWindow();
    }
}

TEST_F(DefaultsDialogTest, SaveStoresTheRecordTheSlotAndTheRegistryValues) {
    Open();
    Radio({D::kEnable, D::kDisable}, D::kEnable);
    Radio({D::kMktWatch, D::kRegLot, D::kDefaultQty}, D::kDefaultQty);
    SetText(D::kDefaultQtyEdit, "100");
    // List index 1 is stored as pro_client 2 below, so the record's value is one more than the
    // index here.
    Select(D::kProCli, 1);
    Select(D::kAccount, 1);  // ACC1
    // This text is accepted although it contains an underscore, while ABCDE_234F, also ten
    // characters long, is refused as an invalid PAN.
    SetText(D::kProPan, "PAN_EXEMPT");
    Check(D::kColOrder, true);
    Save();
    EXPECT_EQ(Status(), " Default Values Stored  ");
    ldb_ord_default_info stored{};
    ASSERT_TRUE(Stored(stored));
    EXPECT_EQ(stored.quantity_mode, 2);
    EXPECT_EQ(localdb::FieldText(stored.default_quantity), "100");
    EXPECT_EQ(stored.market_type, 1);
    EXPECT_EQ(stored.pro_client, 2);
    EXPECT_EQ(localdb::FieldText(stored.account_number), "ACC1");
    EXPECT_EQ(g_FixedQtyMode.load(), 1);
    EXPECT_EQ(g_ProPan, "PAN_EXEMPT");
    // The initiator's slot has to equal the database record byte for byte, because order entry can
    // take its defaults from the slot without reading the database.
    EXPECT_EQ(std::memcmp(&initiator->GetOrderDefault(1), &stored, sizeof stored), 0);
    // The first figure follows the enabled flag: it is 1 here and 0 after SwitchingTheDefaultsOff
    // saves.
    EXPECT_EQ(registry["Order Entry Default"], "1;0");
    EXPECT_EQ(registry["Client Detail"], "0;;0;0;");
    EXPECT_EQ(registry["Cross Currency Value"], "0:");
    EXPECT_EQ(registry["COL Default Value"], "1");
    EXPECT_EQ(registry["STP Default Value"], "0");
    EXPECT_EQ(registry["PRO PAN Value"], "PAN_EXEMPT");
    EXPECT_EQ(registry["User Level Order Slicing Value"], "0");
    const std::vector<std::string> order = {"Order Entry Default", "Client Detail", "Cross Currency Value",
                                            "COL Default Value", "STP Default Value", "PRO PAN Value",
                                            "User Level Order Slicing Value"};
    // The first save writes all seven values once and in this order, even those still at their
    // starting value.
    EXPECT_EQ(writes, order);
    ASSERT_EQ(stpLog.size(), 1u);
    EXPECT_EQ(stpLog[0], "Self Trade Prevention Option has been set to  'Cancel Passive Order'.");
    // Nothing changed: nothing to save.
    writes.clear();
    Save();
    EXPECT_EQ(Status(), "No changes to save");
    EXPECT_TRUE(writes.empty());
    // Only the self-trade-prevention choice: its value and one log line, the other changed-only values stay.
    Radio({D::kCancelPassive, D::kCancelActive}, D::kCancelActive);
    Save();
    EXPECT_EQ(registry["STP Default Value"], "1");
    ASSERT_EQ(stpLog.size(), 2u);
    EXPECT_EQ(stpLog[1], "Self Trade Prevention Option has been set to  'Cancel Active Order'.");
    // The PAN did not change, so its value must not be written again.
    EXPECT_EQ(std::count(writes.begin(), writes.end(), "PRO PAN Value"), 0);
}

TEST_F(DefaultsDialogTest, AClientLeftAtTheCaptionSavesWithoutTheClientCheck) {
    Open();
    Radio({D::kEnable, D::kDisable}, D::kEnable);
    Select(D::kProCli, 1);
    // Index 0 is the caption ACCOUNT, which stands for no client. It passes where the unknown name
    // NOBODY is refused, and the caption itself is what the record stores.
    Select(D::kAccount, 0);
    Save();
    EXPECT_EQ(Status(), " Default Values Stored  ");
    ldb_ord_default_info stored{};
    ASSERT_TRUE(Stored(stored));
    EXPECT_EQ(localdb::FieldText(stored.account_number), "ACCOUNT");
}

TEST_F(DefaultsDialogTest, SwitchingTheDefaultsOff) {
    Open();
    Radio({D::kEnable, D::kDisable}, D::kEnable);
    Save();
    ASSERT_EQ(g_OrdDefEnabled[1].load(), 1);
    // A market type other than 0 marks a filled slot, so the 0 after switching off means that the
    // slot was emptied.
    ASSERT_NE(initiator->GetOrderDefault(1).market_type, 0);
    Radio({D::kEnable, D::kDisable}, D::kDisable);
    Save();
    EXPECT_EQ(Status(), " Default Values Stored  ");
    EXPECT_EQ(initiator->GetOrderDefault(1).market_type, 0);
    EXPECT_EQ(g_OrdDefEnabled[1].load(), 0);
    EXPECT_EQ(registry["Order Entry Default"], "0;0");
    // Switching off counts as one change; saving again finds the state already stored.
    Save();
    EXPECT_EQ(Status(), "No changes to save");
}

TEST_F(DefaultsDialogTest, ExitWritesTheBackupFile) {
    Open();
    Radio({D::kEnable, D::kDisable}, D::kEnable);
    Save();
    Click(D::kExit);
    const std::string path = folder + "/user/defaultord1234.dat";
    ASSERT_TRUE(std::filesystem::exists(path));
    // The file begins with the raw record and no header, so it can be read straight into the
    // structure and compared as bytes.
    EXPECT_EQ(std::filesystem::file_size(path), 54u);
    ldb_ord_default_info stored{};
    ASSERT_TRUE(Stored(stored));
    std::ifstream in(path, std::ios::binary);
    ldb_ord_default_info backup{};
    in.read(reinterpret_cast<char*>(&backup), sizeof backup);
    EXPECT_EQ(std::memcmp(&backup, &stored, sizeof stored), 0);
    // A folder that cannot hold the file: the message, and the dialog still closes.
    link->userFolder = "D:\\missing";
    Open();
    // IDCANCEL takes the same path as the Exit button, so closing the dialog that way also
    // attempts the backup.
    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
    const auto texts = platform::MessageBoxService::Instance().Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Can't Create Order Entry Default Detail Backup File");
}

TEST_F(DefaultsDialogTest, WithoutALoggedOnMarketNothingIsWritten) {
    // The logon is withdrawn before Open because the market list is filled from the logged-on
    // markets while opening. With none, Market is -1 and neither Save nor Exit has a market to
    // write for.
    session.GetMarketSession(1).m_LoggedOn.store(0);
    D& d = Open();
    EXPECT_EQ(d.Market(), -1);
    EXPECT_EQ(d.SendDlgItemMessage(D::kMarket, CB_GETCOUNT), 0);
    Radio({D::kEnable, D::kDisable}, D::kEnable);
    Save();
    EXPECT_TRUE(writes.empty());
    Click(D::kExit);
    EXPECT_FALSE(std::filesystem::exists(folder + "/user/defaultord1234.dat"));
}

TEST_F(DefaultsDialogTest, BothMarketsLoggedOnAndTheCapitalMarketFill) {
    session.GetMarketSession(0).m_LoggedOn.store(1);
    // Six bytes copy the five characters and their terminating zero.
    std::memcpy(session.GetMarketSession(0).m_MemberId, "CM001", 6);
    CopyInitialTo("CMUser");
    // The second market has its own database, which must be open before its defaults can be saved
    // there.
    ASSERT_EQ(db_.OpenDatabase(0, "CMUser", "s", 0, nullptr), 0);
    g_ProPan = "ABCDE1234F";
    D& d = Open();
    EXPECT_EQ(d.SendDlgItemMessage(D::kMarket, CB_GETCOUNT), 2);
    EXPECT_EQ(d.Market(), 1);  // the current market
    Select(D::kMarket, 0);
    EXPECT_EQ(d.Market(), 0);
    EXPECT_EQ(d.SendDlgItemMessage(D::kMarketType, CB_GETCOUNT), 5);
    EXPECT_FALSE(d.GetDlgItem(D::kMktWatch)->IsWindowEnabled());
    // The capital-market fill shows the PRO PAN too, so its Save keeps it.
    std::string pan;
    d.GetDlgItemText(D::kProPan, pan);
    EXPECT_EQ(pan, "ABCDE1234F");
    Radio({D::kEnable, D::kDisable}, D::kEnable);
    Save();
    EXPECT_EQ(Status(), " Default Values Stored  ");
    EXPECT_EQ(g_ProPan, "ABCDE1234F");
    EXPECT_EQ(g_OrdDefEnabled[0].load(), 1);
    // Saving touches the selected market only: the other one's flag stays 0 and its database has
    // no record.
    EXPECT_EQ(g_OrdDefEnabled[1].load(), 0);
    ldb_ord_default_info stored{};
    EXPECT_EQ(db_.GetOrdDefault(stored, 0), 0);
    EXPECT_NE(db_.GetOrdDefault(stored, 1), 0);
    // SetUp resets only the flag of market 1, so this test puts back the one it changed.
    g_OrdDefEnabled[0] = 0;
}

// The PRO PAN box takes the PAN as typed: upper case, letters, digits and
// '_' only, ten characters at most.
TEST_F(DefaultsDialogTest, ThePanBoxTakesTenUpperCaseLettersAndDigits) {
    D& d = Open();
    CWnd* box = d.GetDlgItem(D::kProPan);
    ASSERT_NE(box, nullptr);
    // The permanent map holds just windows attached to an object, so the cast proves that the
    // dialog bound its own edit class to the box and not a plain edit control.
    EXPECT_NE(dynamic_cast<CGEdit*>(CWnd::FromHandlePermanent(box->GetSafeHwnd())), nullptr);
    box->SetWindowText("");
    // Injected keys go to the window with the focus.
    box->SetFocus();
    // Twelve keys are pressed and ten characters remain: the minus key adds nothing, and the 9
    // arrives when ABCDE1234F already fills the box.
    for (UINT vk : {UINT('A'), UINT('B'), UINT(VK_OEM_MINUS), UINT('C'), UINT('D'), UINT('E'), UINT('1'), UINT('2'),
                    UINT('3'), UINT('4'), UINT('F'), UINT('9')})
        platform::display::InjectKeyPress(vk);
    PumpPending();
    std::string pan;
    d.GetDlgItemText(D::kProPan, pan);
    EXPECT_EQ(pan, "ABCDE1234F");
    // The defaults were never enabled here, yet the PAN is stored, so it does not depend on that
    // switch.
    Save();
    EXPECT_EQ(g_ProPan, "ABCDE1234F");
}
