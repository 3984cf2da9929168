// The offline print dialog on a user database written with the store's own
// writes: the lists of each record type, the records posted with their
// sub-codes, give-up mode and its narrowing, the three warnings and the
// stored "Offline Print" value.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "localdb/tests/OrderTestDb.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/registry/Registry.h"
#include "platform/window/MessageBox.h"
#include "printing/COTOfflinePrint.h"
#include "printing/PrintSwitches.h"
#include "test-support/OutputPath.h"
#include "test-support/TempFolder.h"

namespace {

using D = COTOfflinePrint;

// Runs the real dialog without a screen or printer. SetUp points the registry, control services,
// slip poster and session at test objects, and TearDown puts the process-wide ones back so that
// one test does not colour the next.
class OfflinePrintDialogTest : public ordertest::OrderDbTest {
protected:
    void SetUp() override {
        OrderDbTest::SetUp();
        savedRegistry_ = platform::RegistryFolder();
        // Keeps the stored "Offline Print" value in a temporary folder, so a test starts without a
        // saved choice and leaves the user's own untouched.
        platform::SetRegistryFolder(folder_.path);
        platform::controls::SetControlServices(&services_);
        platform::controls::RegisterControls();
        ASSERT_TRUE(platform::display::Start("headless"));
        session_.m_pDatabase = &db_;
        session_.SetCurrentMarket(1);
        session_.GetMarketSession(1).m_LoggedOn.store(1);
        session_.GetMarketSession(1).m_UserCategory = 2;
        // Replaces printing with a note of the sub-code and number. The lambda holds this
        // fixture's address, so TearDown must clear it before the fixture goes.
        D::SetSlipPoster([this](int subCode, uint8_t* record) {
            double number;  // give-ups and exercises begin with it, orders and spreads have it at 8
            // The record arrives as plain bytes, so the double is copied out instead of read
            // through a cast pointer, which would assume alignment and type.
            std::memcpy(&number, record + (subCode == 12 || subCode == 13 ? 0 : 8), sizeof number);
            posted.emplace_back(subCode, number);
        });
        savedTabular_ = g_OfflineSlipTabular.load();
    }
    void TearDown() override {
        // The dialog goes first, while its services and database are still set. The pointer is
        // null when a test has already closed it.
        if (D* d = GetOfflinePrintDlg()) d->DestroyWindow();
        D::SetSlipPoster(nullptr);
        g_OfflineSlipTabular.store(savedTabular_);
        platform::controls::SetControlServices(nullptr);
        platform::SetRegistryFolder(savedRegistry_);
        session_.m_pDatabase = nullptr;
        OrderDbTest::TearDown();
    }

    // Orders 8001-8003 (8002 cancelled), trades 71 and 72 of order 8001, an
    // auction order 8000 with its trade 70, spread orders, give-ups P/A/R
    // and exercises.
    void WriteDay() {
        // The fatal checks in this helper return from the helper alone, so after a failure the
        // test body carries on with whatever was written.
        for (double no : {8001.0, 8002.0, 8003.0}) {
            ldb_order_info v = ordertest::Order(no, 1, 830000000, 100);
            ASSERT_EQ(db_.AddOrdTrdLDB(&v, 1), 0);
        }
        // A second record for 8002 with another status; the list must still show the number once.
        ASSERT_EQ(Record(ordertest::Order(8002, 2, 831000000, 120, 5)), 0);
        for (int32_t trade : {71, 72}) {
            ldb_order_info fill = ordertest::Order(8001, 1, 830000000, 140, 11);
            fill.row_kind = 2;
            fill.fill_number = trade;
            // The fill times differ by trade, 211 for trade 71 and 212 for trade 72.
            fill.fill_time = 140 + trade;
            ASSERT_EQ(Record(ordertest::Order(8001, 1, 830000000, 140 + trade), &fill), 0);
        }
        ldb_auction_order_info auction{};
        auction.status = 1;
        auction.row_kind = 1;
        // The auction order is written last but has the lowest number, so a list that merely
        // appended auction orders would show it in the wrong place.
        auction.order_number = 8000;
        ASSERT_EQ(db_.AddAuctionOrdTrdLDB(&auction, 1), 0);
        for (double n : {9001.0, 9002.0}) {
            ldb_spd_order_info s{};
            s.activity = 1;
            s.current_flag = 1;
            s.order_number = n;
            s.order_kind = 2;
            ASSERT_EQ(db_.AddSpdOrdConOutLDB(&s, 1), 0);
        }
        const struct {
            int32_t trade;
            char state;
        } giveUps[] = {{300, 'P'}, {301, 'A'}, {302, 'R'}, {303, 'A'}};
        // The four share order number 30, so the trade number is what tells them apart in the
        // lists. The states cover pending, approved and rejected, with two approvals around the
        // rejection.
        for (const auto& g : giveUps) {
            ldb_gvup_info r{};
            r.order_number = 30;
            r.trade_number = g.trade;
            r.giveup_state = g.state;
            ASSERT_EQ(db_.AddGiveUpInfoLDB(1, &r), 0);
        }
        for (double n : {40.0, 41.0}) {
            ldb_expl_info r{};
            r.request_number = n;
            r.row_kind = 1;
            r.request_type = 'E';
            r.request_status = 1;
            ASSERT_EQ(db_.AddExPlRec(r, 1), 0);
        }
    }

    // Uses EXPECT because a fatal assertion cannot return from a function with a result. Callers
    // therefore test the pointer themselves before using it.
    D* OpenDialog() {
        D::Open(nullptr);
        D* d = GetOfflinePrintDlg();
        EXPECT_NE(d, nullptr);
        return d;
    }
    static void Click(D* d, UINT id) { ::SendMessage(::GetDlgItem(d->m_hWnd, id), BM_CLICK, 0, 0); }
    static bool Checked(D* d, UINT id) { return d->IsDlgButtonChecked(id) == BST_CHECKED; }
    static bool Enabled(D* d, UINT id) { return ::IsWindowEnabled(::GetDlgItem(d->m_hWnd, id)) != 0; }
    static std::string ItemText(D* d, UINT id) {
        char text[128] = {};
        d->GetDlgItemText(id, text, sizeof text);
        return text;
    }
    // Reads the list through the messages a combo box answers, in display order. CB_GETLBTEXT
    // takes no buffer length, so entries must stay below 64 characters.
    static std::vector<std::string> Entries(D* d, UINT list) {
        std::vector<std::string> out;
        const auto n = d->SendDlgItemMessage(list, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            char text[64] = {};
            d->SendDlgItemMessage(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            out.emplace_back(text);
        }
        return out;
    }
    static LRESULT Selected(D* d, UINT list) { return d->SendDlgItemMessage(list, CB_GETCURSEL, 0, 0); }
    // CB_SETCURSEL does not notify the parent, so the change message is sent by hand; without it
    // the dialog would not react as it does to a user's choice.
    static void Select(D* d, UINT list, int index) {
        d->SendDlgItemMessage(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ::SendMessage(d->m_hWnd, WM_COMMAND, MAKEWPARAM(list, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(::GetDlgItem(d->m_hWnd, list)));
    }
    // Sends the command straight to the dialog, not to the button. It therefore arrives even while
    // Start is disabled, which the warning and empty-database tests rely on.
    static void Start(D* d) { ::SendMessage(d->m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }
    // Market 1 is the default because SetUp makes it the current one.
    static std::string Stored(int market = 1) {
        std::string value;
        CAppRegistry().GetUserValue("Offline Print", value, market);
        return value;
    }
    static std::vector<std::string> Boxes() { return platform::MessageBoxService::Instance().Texts(); }

    // Sub-code and record number of each slip, in posting order. Tests clear it between two starts
    // to look at the second alone.
    std::vector<std::pair<int, double>> posted;
    testsupport::TempFolder folder_{"offlineprint"};
    std::string savedRegistry_;
    platform::controls::MemoryServices services_;
    CAppSession session_;
    int32_t savedTabular_ = 0;
};

// Follows one dialog from its unsaved defaults through an order run and a trade run, so the second
// part depends on the boxes left ticked by the first.
TEST_F(OfflinePrintDialogTest, FirstOpeningListsTheOrdersAndStartPostsThem) {
    WriteDay();
    D* d = OpenDialog();
    ASSERT_NE(d, nullptr);
    D::Open(nullptr);
    EXPECT_EQ(GetOfflinePrintDlg(), d);  // one dialog at a time
    for (UINT id : {D::kOrder, D::kOneLine, D::kConfirmation, D::kModification, D::kCancellation, D::kRejection})
        EXPECT_TRUE(Checked(d, id)) << id;
    EXPECT_TRUE(Checked(d, D::kMarketCD));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(d->m_hWnd, D::kMarketCD)));
    EXPECT_TRUE(Enabled(d, D::kGiveUp));
    // Ordinary and auction orders sorted together.
    const std::vector<std::string> orders{"8000", "8001", "8002", "8003"};
    EXPECT_EQ(Entries(d, D::kFrom), orders);
    EXPECT_EQ(Entries(d, D::kTo), orders);
    EXPECT_EQ(Selected(d, D::kFrom), 0);
    // Index 3 is the last of four entries: the first opening offers the whole range.
    EXPECT_EQ(Selected(d, D::kTo), 3);
    EXPECT_TRUE(Enabled(d, IDOK));

    ::RedrawWindow(d->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    auto picture = platform::display::Compose(d->m_hWnd);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("offline_print_dialog.png")));

    // Confirmations only, 8001 to 8003: the current versions confirmed.
    Click(d, D::kModification);
    Click(d, D::kCancellation);
    Click(d, D::kRejection);
    // Index 1 is 8001, which leaves the auction order 8000 out of the range.
    Select(d, D::kFrom, 1);
    Start(d);
    std::vector<std::pair<int, double>> confirmations;
    for (const auto& p : posted) confirmations.push_back(p);
    ASSERT_FALSE(confirmations.empty());
    // The number of slips is left open; what is fixed is that each is sub-code 3 and none lies
    // below 8001.
    for (const auto& [sub, number] : confirmations) {
        EXPECT_EQ(sub, 3);
        EXPECT_GE(number, 8001);
    }
    EXPECT_EQ(ItemText(d, D::kStatus), std::to_string(posted.size()) + " slips sent for printing");
    // The fields are type, tabular, confirmation, modification, cancellation and rejection. Here
    // that is type 0 for orders, not tabular, confirmation alone.
    EXPECT_EQ(Stored(), "0|0|1|0|0|0");
    EXPECT_EQ(g_OfflineSlipTabular.load(), 0);

    // Trades: their numbers, sub-code 7, tabular.
    Click(d, D::kTrade);
    EXPECT_EQ(Entries(d, D::kFrom), (std::vector<std::string>{"71", "72"}));
    Click(d, D::kTabular);
    posted.clear();
    Start(d);
    // Changing the type filled the lists anew with both trades selected, and the confirmation tick
    // from the order run still applies.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].first, 7);
    EXPECT_EQ(g_OfflineSlipTabular.load(), 1);
    EXPECT_EQ(Stored(), "1|1|1|0|0|0");
}

TEST_F(OfflinePrintDialogTest, TheThreeWarningsPostNothing) {
    WriteDay();
    D* d = OpenDialog();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(Entries(d, D::kFrom).size(), 4u);
    // From 8003 to 8000 is a reversed range and brings the first warning.
    Select(d, D::kFrom, 3);
    Select(d, D::kTo, 0);
    Start(d);
    // The four start ticked, so one click each clears them and Start becomes disabled.
    for (UINT id : {D::kConfirmation, D::kModification, D::kCancellation, D::kRejection}) Click(d, id);
    EXPECT_FALSE(Enabled(d, IDOK));
    Start(d);
    Click(d, D::kGiveUp);
    EXPECT_EQ(ItemText(d, D::kConfirmation), "&Approve");
    EXPECT_FALSE(Enabled(d, D::kModification));
    // Entering give-up mode ticked Rejection again although it had just been cleared, while the
    // approval box stayed clear. The next click therefore leaves nothing chosen.
    EXPECT_TRUE(Checked(d, D::kRejection));
    Click(d, D::kRejection);
    d->CheckDlgButton(D::kModification, BST_CHECKED);  // a disabled box does not count in give-up mode
    Start(d);
    // The order of the texts matches the three starts: reversed range, no type for orders, no type
    // for give-ups.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Please select the number range.", "Please select a print type",
                                                 "Must select atleast one print type"}));
    EXPECT_TRUE(posted.empty());
}

TEST_F(OfflinePrintDialogTest, GiveUpModeListsSettledTradesNarrowsAndPostsApprovals) {
    WriteDay();
    D* d = OpenDialog();
    ASSERT_NE(d, nullptr);
    Click(d, D::kGiveUp);
    // Trade 300 is still pending and is not offered.
    EXPECT_EQ(Entries(d, D::kFrom), (std::vector<std::string>{"301", "302", "303"}));
    Select(d, D::kFrom, 1);  // From 302: To keeps 302 and above, selecting 302
    EXPECT_EQ(Entries(d, D::kTo), (std::vector<std::string>{"302", "303"}));
    EXPECT_EQ(Selected(d, D::kTo), 0);
    Select(d, D::kTo, 1);  // To 303: From keeps what lies below it
    EXPECT_EQ(Entries(d, D::kFrom), (std::vector<std::string>{"301", "302", "303"}));
    Click(d, D::kRejection);  // approvals only
    Start(d);
    // The range is 302 to 303. With rejections off, 302 drops out and 303 remains; had From
    // slipped back to 301 when its list was rebuilt, two slips would have been posted.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].first, 12);
    EXPECT_EQ(ItemText(d, D::kStatus), "1 slips sent for printing");
    // Modification and cancellation are saved as ticked although give-up mode does not use them,
    // so the choice survives for the other types.
    EXPECT_EQ(Stored(), "3|0|1|1|1|0");
    // Leaving give-up mode gives the texts back.
    Click(d, D::kSpread);
    EXPECT_EQ(ItemText(d, D::kConfirmation), "&Confirmation");
    EXPECT_EQ(Entries(d, D::kFrom), (std::vector<std::string>{"9001", "9002"}));
    posted.clear();
    Start(d);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1], (std::pair<int, double>{9, 9002.0}));
}

TEST_F(OfflinePrintDialogTest, ExercisesAreListedWithTheirLetterAndPosted) {
    WriteDay();
    // Must be written before the dialog opens, as the opening reads it. Type 4 selects exercises.
    CAppRegistry().SetUserValue("Offline Print", "4|0|1|1|1|1", 1);
    D* d = OpenDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(Checked(d, D::kExercise));
    // The letter is the record's request type and belongs to the list text; the posted record
    // still has the bare number 40.
    EXPECT_EQ(Entries(d, D::kFrom), (std::vector<std::string>{"E40", "E41"}));
    Start(d);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0], (std::pair<int, double>{13, 40.0}));
    EXPECT_EQ(ItemText(d, D::kStatus), "2 slips sent for printing");
}

TEST_F(OfflinePrintDialogTest, StoredValuesAndAnEmptyDatabase) {
    // No records: empty lists, no selection, Start disabled; the status tells.
    CAppRegistry().SetUserValue("Offline Print", "1|1", 1);  // short: the rest as unset
    D* d = OpenDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(Checked(d, D::kTrade));
    EXPECT_TRUE(Checked(d, D::kTabular));
    for (UINT id : {D::kConfirmation, D::kModification, D::kCancellation, D::kRejection})
        EXPECT_TRUE(Checked(d, id)) << id;
    EXPECT_TRUE(Entries(d, D::kFrom).empty());
    EXPECT_EQ(Selected(d, D::kFrom), CB_ERR);
    EXPECT_FALSE(Enabled(d, IDOK));
    // Start is disabled, yet the command still reaches the dialog, which answers in its status
    // line.
    Start(d);
    EXPECT_EQ(ItemText(d, D::kStatus), "No Orders or Trades found.");
    // Closing is needed for the next part: while a dialog is open, Open keeps that one instead of
    // reading the other market's value.
    Click(d, IDCANCEL);
    EXPECT_EQ(GetOfflinePrintDlg(), nullptr);

    // A CD-only type stored for the CM market falls back to Order.
    session_.SetCurrentMarket(0);
    session_.GetMarketSession(0).m_LoggedOn.store(1);
    // Type 2 is the spread type, which is disabled in market 0.
    CAppRegistry().SetUserValue("Offline Print", "2|0|0|1|1|1", 0);
    d = OpenDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(Checked(d, D::kMarketCM));
    EXPECT_TRUE(Checked(d, D::kOrder));
    EXPECT_FALSE(Checked(d, D::kSpread));
    EXPECT_FALSE(Enabled(d, D::kSpread));
    // The fallback replaces the type alone; the cleared confirmation from the stored value is
    // kept.
    EXPECT_FALSE(Checked(d, D::kConfirmation));
}

// Needs no fixture, since parsing touches neither the registry nor a window.
TEST(OfflinePrintSetting, FieldsReadInOrderMissingOnesAsUnset) {
    const OfflinePrintSetting full = ParseOfflinePrintSetting("3|1|0|1|0|1");
    EXPECT_EQ(full.type, "3");
    EXPECT_TRUE(full.tabular);
    EXPECT_FALSE(full.confirmation);
    EXPECT_TRUE(full.modification);
    EXPECT_FALSE(full.cancellation);
    EXPECT_TRUE(full.rejection);
    const OfflinePrintSetting empty = ParseOfflinePrintSetting("");
    EXPECT_FALSE(empty.tabular);
    EXPECT_TRUE(empty.confirmation && empty.modification && empty.cancellation && empty.rejection);
    // An empty first field still counts as a field, so the 0 after it is read as tabular and not
    // as the type.
    const OfflinePrintSetting typeOnly = ParseOfflinePrintSetting("|0");  // no type checked when saved
    EXPECT_EQ(typeOnly.type, "");
    EXPECT_TRUE(typeOnly.rejection);
}

}  // namespace
