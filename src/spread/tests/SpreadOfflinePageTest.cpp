// The spread offline order page in a fake offline sheet on the order
// object's bench: the record it reads, quantity stepping by the legs' lot,
// the Accept checks in their order, the field-code focus, the account and
// participant filters and the records handed to the sheet.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "OrderEntryFixture.h"
#include "common/OrderEntrySettings.h"
#include "common/WindowKinds.h"
#include "orderentry/IClientMasterUpdt.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/PropertySheet.h"
#include "spread/CSPDOfflnEdit.h"
#include "platform/sys/Paths.h"
#include "test-support/OutputPath.h"
#include "test-support/TempFolder.h"
#include "ui/UiServices.h"

namespace {

using namespace oetest;

// The later of the two expiries: contracts 5041 and 5043 carry it, and swapping it with kExpiry
// gives the refusal for a second leg that expires too early.
constexpr const char* kFar = "30JAN2027";
using P = CSPDOfflnEdit;

// The offline sheet as the page sees it: keeps what the page hands it.
class FakeOfflineSheet : public CPropertySheet, public IOfflnOrd {
public:
    FakeOfflineSheet() : CPropertySheet("Offline Order Entry", nullptr, 0) {}
    void ShowOrderList() override { ++listShown; }
    // The record comes by value, so a kept entry does not change when the page is refilled. Row is
    // -1 for a new order, otherwise the index that EditSpreadOrder was given.
    void AddOrderToList(SPREAD_ENTRY order, int row) override { added.push_back({order, row}); }
    // The page is made active before SetOrder fills it. Row -1 starts a new order and any other
    // row a modification. Tests pump messages afterwards where they depend on what the page posts
    // in response.
    void EditSpreadOrder(SPREAD_ENTRY order, int row) override {
        SetActivePage(0);
        if (auto* page = dynamic_cast<CSPDOfflnEdit*>(GetPage(0))) page->SetOrder(order, row);
    }
    struct Added {
        SPREAD_ENTRY order;
        int row;
    };
    std::vector<Added> added;
    int listShown = 0;
};

// A window that counts the contract offers posted to it.
class OfferWnd : public CWnd {
public:
    // Holds the wParam of each offer in order of arrival, so a test can compare both how many came
    // and what they carried.
    std::vector<WPARAM> offers;

protected:
    // Takes note of the message and still passes it on, so the window otherwise behaves like a
    // plain CWnd.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MW_OFFER_CONTRACT) offers.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class Services : public ui::CUiServices {
public:
    // With 0 a new order asks the market watch for its contract, with 1 the option chain. Tests
    // switch it by writing to chain.
    int GetOptionChainSelectionFlag() override { return chain; }
    int chain = 0;
};

// Four price decimals for TSTINR, seven for any other symbol.
class DecimalsLink : public TestLink {
public:
    using TestLink::TestLink;
    // The comparison is exact: "TSTINR " with a trailing blank would get seven decimals here. The
    // focus test relies on that to show that the page trims the symbol before it asks.
    int PriceDecimals(const std::string& symbol) override { return symbol == "TSTINR" ? 4 : 7; }
};

// Each test gets a fresh page on the active sheet, already put into the new-order state, with
// contracts and clients added to those of the base fixture. The page reads its data through
// pageLink, and what it accepts ends up in sheet->added.
class SpreadOfflinePage : public OrderEntryTest {
protected:
    // Runs once for the suite. The display has to be started and the control classes registered
    // before SetUp creates the first window.
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        OrderEntryTest::SetUp();
        // Two symbols of lot 25 a month apart, and a pair whose legs have
        // different symbols and lots (2 and 3).
        struct Leg { int32_t token; const char* symbol; const char* expiry; int32_t lot; };
        // The lots decide the quantity step: 25 and 25 give 25, while 2 and 3 give 6. AAAINR
        // exists only with the near expiry and BBBINR only with the far one, so a leg looked up
        // with the other leg's symbol finds no contract.
        for (const Leg& l : {Leg{5040, "TSTINR", kExpiry, 25}, {5041, "TSTINR", kFar, 25},
                             {5042, "AAAINR", kExpiry, 2}, {5043, "BBBINR", kFar, 3}}) {
            ldb_security_info c = Contract(l.token, "FUTCUR", l.symbol);
            c.expiry_date = ExpiryTime(l.expiry);
            c.price_param_1 = l.lot;
            c.price_param_2 = l.lot;
            ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
        }
        struct Client { const char* account; const char* participant; };
        // ACC3 belongs to an inactive participant and ACC4 to an active one. The client master
        // tests need both to tell a participant taken from the record from one typed into the
        // page.
        for (const Client& c : {Client{"ACC3", "PART02"}, {"ACC4", "PART01"}}) {
            ldb_client_info r{};
            Put(r.account_number, c.account);
            Put(r.broker_id, "DEM01");
            Put(r.pan, "ABCDE1234F");
            Put(r.participant_id, c.participant);
            r.user_id = 1;
            ASSERT_EQ(Add(-1, REC_COM_CLIENT, r), 0);
        }
        // The services, the PAN and the two client tables are globals that outlive the test, so
        // they are set to known values here and put back in TearDown.
        ui::SetUiServices(&services);
        // Without a PAN here, Accept refuses every PRO order, and FillSpread's order is PRO unless
        // Client() is called.
        g_ProPan = "ABCDE1234F";
        g_ClientAcWarning[1] = 0;
        g_ClientDetail[1] = CLIENT_DETAIL{};
        pageLink = std::make_unique<DecimalsLink>(session, &db_, &helper);
        // The page is given the link as a raw pointer, so pageLink is created first and must
        // outlive it.
        page = std::make_unique<CSPDOfflnEdit>(pageLink.get());
        sheet = std::make_unique<FakeOfflineSheet>();
        sheet->AddPage(page.get());
        ASSERT_TRUE(sheet->Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0));
        PumpPending();
        // Puts the page into the new-order state that the tests start from. The pump that follows
        // lets any messages posted by this finish before the test body runs.
        sheet->EditSpreadOrder(SPREAD_ENTRY{}, -1);
        PumpPending();
    }
    void TearDown() override {
        // The window goes first, then the page is taken out of the sheet, and the sheet is freed
        // before the page because it was handed the page's bare address.
        if (sheet->GetSafeHwnd()) sheet->DestroyWindow();
        sheet->RemovePage(page.get());
        sheet.reset();
        page.reset();
        // The maker set by the client master test captures a local vector of that test by
        // reference, so it must not stay installed once the test has ended.
        ClientMasterMaker() = nullptr;
        ui::SetUiServices(nullptr);
        g_ProPan.clear();
        g_ClientAcWarning[1] = 0;
        g_ClientDetail[1] = CLIENT_DETAIL{};
        OrderEntryTest::TearDown();
    }

public:
    // The helpers from here on are public because the lambdas of the refusal table call them
    // through a SpreadOfflinePage reference, which a derived test class may not do with protected
    // members.
    HWND Item(UINT id) const { return ::GetDlgItem(page->GetSafeHwnd(), static_cast<int>(id)); }
    std::string Text(UINT id) const {
        char buffer[128] = {};
        ::GetWindowText(Item(id), buffer, sizeof buffer);
        return buffer;
    }
    // Puts the whole text in without any key messages, so text that could not be typed, such as
    // letters in the quantity, can still be placed in a field.
    void Set(UINT id, const std::string& text) { ::SetWindowText(Item(id), text.c_str()); }
    // Selects the entry that matches the whole text. If there is none, the search returns -1, and
    // setting that index clears the selection.
    void Choose(UINT id, const char* text) {
        const LRESULT at = ::SendMessage(Item(id), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(text));
        ::SendMessage(Item(id), CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand.
        // Without it the page would not react, for example by enabling the account when CLI is
        // chosen.
        page->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(id)));
    }
    // A buy spread of 50 TSTINR at 0.0100 between this month and the next.
    void FillSpread(const char* side = "BSP") {
        // The instrument has to come first, because changing it puts the placeholders back into
        // both symbols and both expiries. Duration and Pro/Cli are left as they are, which on a
        // new order means DAY and PRO.
        Choose(P::kInstrument, "FUTCUR");
        Set(P::kSymbol1, "TSTINR");
        Set(P::kSymbol2, "TSTINR");
        Set(P::kExpiry1, kExpiry);
        Set(P::kExpiry2, kFar);
        Choose(P::kBspSsp, side);
        Set(P::kQuantity, "50");
        Set(P::kPriceDiff, "0.0100");
    }
    void Client(const char* account, const char* participant) {
        // CLI is chosen before the texts are set, because the choice enables both fields and fills
        // the account list, which would replace an account entered earlier.
        Choose(P::kProCli, "CLI");
        Set(P::kAccount, account);
        Set(P::kPartId, participant);
    }
    // The control or, for the account's combo box, its edit has the focus.
    bool HasFocus(UINT id) const { return ::GetFocus() == Item(id) || ::IsChild(Item(id), ::GetFocus()); }
    // An arrow key held down as the page's message loop offers it.
    void Step(UINT key, UINT focus = P::kQuantity) {
        ::SetFocus(Item(focus));
        // The key is injected as pressed before the message is built and released only after
        // PreTranslateMessage has returned, so it is still down while the page handles it.
        platform::display::InjectKey(key, true);
        PumpPending();
        // No message loop of the page runs here, so the message is made by hand for the window
        // that has the focus and passed straight to the page's filter.
        MSG msg{::GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
        page->PreTranslateMessage(&msg);
        platform::display::InjectKey(key, false);
        PumpPending();
    }

    Services services;
    // Declared in order of dependence: members are destroyed in reverse, so the sheet goes before
    // the page and the page before its link, even without the resets in TearDown.
    std::unique_ptr<DecimalsLink> pageLink;
    std::unique_ptr<CSPDOfflnEdit> page;
    std::unique_ptr<FakeOfflineSheet> sheet;
};

TEST_F(SpreadOfflinePage, ANewOrderStartsOnProWithTheMemberIdAndTheFirstEntries) {
    EXPECT_EQ(page->Row(), -1);
    EXPECT_TRUE(page->IsNewOrder());
    EXPECT_EQ(Text(P::kInstrument), "FUTCUR");  // codes 201 to 1000 only: not OPTCUR
    EXPECT_EQ(::SendMessage(Item(P::kInstrument), CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(Text(P::kBspSsp), "BSP");
    EXPECT_EQ(Text(P::kOrdType), "DAY");
    EXPECT_EQ(Text(P::kProCli), "PRO");
    // On PRO the member's own id stands as participant, and both fields are locked until CLI is
    // chosen.
    EXPECT_EQ(Text(P::kPartId), "DEM01");
    EXPECT_FALSE(::IsWindowEnabled(Item(P::kAccount)));
    EXPECT_FALSE(::IsWindowEnabled(Item(P::kPartId)));
    // Hidden, yet the control exists and can still be checked by message, which is how the refusal
    // table reaches the AON check.
    EXPECT_FALSE(::IsWindowVisible(Item(P::kAon)));
    // CLI offers "ACCOUNT" first, then the member's clients in account order.
    Choose(P::kProCli, "CLI");
    EXPECT_TRUE(::IsWindowEnabled(Item(P::kAccount)));
    EXPECT_EQ(Text(P::kAccount), "ACCOUNT");
    char second[16] = {};
    ::SendMessage(Item(P::kAccount), CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(second));
    EXPECT_STREQ(second, "ACC1");
}

TEST_F(SpreadOfflinePage, ANewOrderAsksTheMarketWatchOrTheOptionChainForItsContract) {
    OfferWnd watch, chain;
    for (OfferWnd* w : {&watch, &chain})
        ASSERT_TRUE(w->CreateEx(0, AfxRegisterWndClass(0), "Source", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr));
    ASSERT_GE(session.RegisterWindow(kKindMarketWatch, &watch, ::GetCurrentThreadId(), 1), 0);
    ASSERT_GE(session.RegisterWindow(kKindOptionChain, &chain, ::GetCurrentThreadId(), 1), 0);
    // The new order from SetUp came before the two windows were registered, so it is not counted.
    // This call goes to the market watch and the next, with the flag at 1, to the option chain.
    sheet->EditSpreadOrder(SPREAD_ENTRY{}, -1);
    PumpPending();
    services.chain = 1;
    sheet->EditSpreadOrder(SPREAD_ENTRY{}, -1);
    PumpPending();
    // A modification asks nobody.
    sheet->EditSpreadOrder(SPREAD_ENTRY{}, 3);
    PumpPending();
    // Three calls leave one offer in each window: asking both windows at once, or asking for row
    // 3, would add a second element to one of the lists.
    EXPECT_EQ(watch.offers, std::vector<WPARAM>{1});
    EXPECT_EQ(chain.offers, std::vector<WPARAM>{1});
    // The windows are locals of this test, so the session must let go of their addresses before
    // they are destroyed.
    session.UnregisterWindow(kKindMarketWatch, &watch);
    session.UnregisterWindow(kKindOptionChain, &chain);
    watch.DestroyWindow();
    chain.DestroyWindow();
}

TEST_F(SpreadOfflinePage, AnAcceptedSpreadIsHandedToTheSheetWithTheLegsOnOppositeSides) {
    struct Case {
        const char* side;
        int32_t kind, leg1, leg2;
    };
    // A buy spread is kind 0 with sides 2 and 1 on its legs, and a sell spread is kind 1 with
    // sides 1 and 2.
    for (const Case& c : {Case{"BSP", 0, 2, 1}, {"SSP", 1, 1, 2}}) {
        // Both rounds use the same sheet, so the list is emptied for the size of 1 to hold in the
        // second round as well.
        sheet->added.clear();
        FillSpread(c.side);
        Choose(P::kOrdType, "IOC");
        ::SendMessage(Item(P::kCol), BM_SETCHECK, BST_CHECKED, 0);
        page->OnOK();
        ASSERT_EQ(page->GetStatus(), "Order OK") << c.side;
        ASSERT_EQ(sheet->added.size(), 1u);
        const SPREAD_ENTRY& e = sheet->added[0].order;
        const int32_t kind = e.kind, s1 = e.legs[0].side, s2 = e.legs[1].side, ioc = e.ioc, col = e.flag_byte;
        const int32_t q1 = e.legs[0].quantity, q2 = e.legs[1].quantity, strike = e.legs[1].strike, client = e.client;
        const int32_t e1 = e.legs[0].expiry, e2 = e.legs[1].expiry;
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(s1, c.leg1);
        EXPECT_EQ(s2, c.leg2);
        EXPECT_EQ(ioc, 1);
        EXPECT_EQ(col, 1);
        EXPECT_EQ(q1, 50);
        EXPECT_EQ(q2, 0);  // the quantity and price ride on the first leg only
        EXPECT_EQ(localdb::FieldText(e.legs[0].price), "0.0100");
        EXPECT_EQ(localdb::FieldText(e.legs[1].price), "");
        EXPECT_EQ(strike, -1);
        EXPECT_EQ(localdb::FieldText(e.legs[1].option_type), "XX");
        EXPECT_EQ(e.legs[1].flag_letter_1, 'O');
        EXPECT_EQ(e.legs[1].flag_letter_2, 'U');
        EXPECT_EQ(e1, ExpiryTime(kExpiry));
        EXPECT_EQ(e2, ExpiryTime(kFar));
        // The order was entered on PRO: the client flag is 0 and the participant is the member's
        // own id.
        EXPECT_EQ(client, 0);
        EXPECT_EQ(localdb::FieldText(e.participant), "DEM01");
        EXPECT_EQ(sheet->added[0].row, -1);
    }
}

TEST_F(SpreadOfflinePage, AModifiedRowKeepsItsIndexAndShowsItsRecord) {
    FillSpread("SSP");
    Client("ACC1", "PART01");
    page->OnOK();
    ASSERT_EQ(sheet->added.size(), 1u);
    const SPREAD_ENTRY stored = sheet->added[0].order;
    sheet->EditSpreadOrder(SPREAD_ENTRY{}, -1);  // the page cleared by a new order
    // Row 4 is an arbitrary index. The page has to keep it and hand it back on Accept, so that the
    // sheet knows which row was changed.
    sheet->EditSpreadOrder(stored, 4);
    EXPECT_FALSE(page->IsNewOrder());
    EXPECT_EQ(Text(P::kBspSsp), "SSP");
    EXPECT_EQ(Text(P::kSymbol2), "TSTINR");
    EXPECT_EQ(Text(P::kExpiry2), kFar);
    EXPECT_EQ(Text(P::kQuantity), "50");
    EXPECT_EQ(Text(P::kProCli), "CLI");
    EXPECT_EQ(Text(P::kAccount), "ACC1");
    EXPECT_EQ(Text(P::kPartId), "PART01");
    // 75 is three lots of 25, so the changed quantity still passes the lot check.
    Set(P::kQuantity, "75");
    page->OnOK();
    ASSERT_EQ(sheet->added.size(), 2u);
    EXPECT_EQ(sheet->added[1].row, 4);
    const int32_t quantity = sheet->added[1].order.legs[0].quantity;
    EXPECT_EQ(quantity, 75);
    // Compares every byte of the second leg: the page rebuilds it from its fields, and a change of
    // quantity must leave it exactly as it was stored.
    EXPECT_EQ(std::memcmp(&sheet->added[1].order.legs[1], &stored.legs[1], sizeof stored.legs[1]), 0);
}

TEST_F(SpreadOfflinePage, AcceptRefusesWithTheTextAndTheFocusOfTheFirstFailedCheck) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing and reach the page through the
        // fixture they are given.
        void (*prepare)(SpreadOfflinePage&);
        const char* text;
        UINT focus;
    };
    // Each entry breaks one thing in an order that would otherwise be accepted, so the text and
    // the focus belong to that check.
    const Case cases[] = {
        {"no side", [](SpreadOfflinePage& t) { ::SendMessage(t.Item(P::kBspSsp), CB_SETCURSEL, WPARAM(-1), 0); },
         "Invalid Buy/Sell", P::kBspSsp},
        {"no duration", [](SpreadOfflinePage& t) { ::SendMessage(t.Item(P::kOrdType), CB_SETCURSEL, WPARAM(-1), 0); },
         "Invalid Duration", P::kOrdType},
        {"no pro/cli", [](SpreadOfflinePage& t) { ::SendMessage(t.Item(P::kProCli), CB_SETCURSEL, WPARAM(-1), 0); },
         "Invalid Pro/Cli", P::kProCli},
        {"letters", [](SpreadOfflinePage& t) { t.Set(P::kQuantity, "ABC"); }, "Quantity entered is Invalid",
         P::kQuantity},
        {"zeros", [](SpreadOfflinePage& t) { t.Set(P::kQuantity, "00"); }, "Quantity entered is Invalid",
         P::kQuantity},
        // "0" and "ORD QTY" pass the page and are left to the order object's leg check.
        {"zero", [](SpreadOfflinePage& t) { t.Set(P::kQuantity, "0"); }, "Quantity Less Than Minimum Lot Size.",
         P::kQuantity},
        {"ORD QTY", [](SpreadOfflinePage& t) { t.Set(P::kQuantity, "ORD QTY"); },
         "Quantity Less Than Minimum Lot Size.", P::kQuantity},
        {"not a lot", [](SpreadOfflinePage& t) { t.Set(P::kQuantity, "30"); },
         "Quantity should be a multiple of Regular Lot.", P::kQuantity},
        {"unknown leg", [](SpreadOfflinePage& t) { t.Set(P::kSymbol1, "NONE"); }, "Data not available",
         P::kInstrument},
        {"second leg earlier",
         [](SpreadOfflinePage& t) {
             // Both contracts still exist after the swap, so the lookup of the legs succeeds and
             // the order of the expiries is what gets refused.
             t.Set(P::kExpiry1, kFar);
             t.Set(P::kExpiry2, kExpiry);
         },
         "The second leg should be of equal or later expiry", P::kExpiry2},
        {"ACCOUNT", [](SpreadOfflinePage& t) { t.Client("ACCOUNT", "PART01"); }, "Account no must be Entered.",
         P::kAccount},
        {"own id", [](SpreadOfflinePage& t) { t.Client("DEM01", "PART01"); },
         "Client Account Number cannot be trading member's own Trading Member Id.", P::kAccount},
        {"debarred", [](SpreadOfflinePage& t) { t.Client("BADACC", "PART01"); }, "The Account is debarred from trading",
         P::kAccount},
        {"unknown participant", [](SpreadOfflinePage& t) { t.Client("ACC1", "NOBODY"); }, "Participant is Invalid.",
         P::kPartId},
        {"inactive participant", [](SpreadOfflinePage& t) { t.Client("ACC1", "PART02"); },
         "Participant is Inactive.", P::kPartId},
        {"AON", [](SpreadOfflinePage& t) { ::SendMessage(t.Item(P::kAon), BM_SETCHECK, BST_CHECKED, 0); },
         "AON not allowed for the security/contract.", P::kOrdType},
        {"no PRO PAN", [](SpreadOfflinePage&) { g_ProPan.clear(); }, "PAN ID is not associated with Account Number",
         P::kProCli},
        {"client without PAN", [](SpreadOfflinePage& t) { t.Client("ACC2", "PART01"); },
         "PAN ID is not associated with Account Number", P::kAccount},
    };
    for (const Case& c : cases) {
        // A new order undoes the previous case: the cleared combo boxes get their first entries
        // again, and Pro/Cli goes back to PRO.
        sheet->EditSpreadOrder(SPREAD_ENTRY{}, -1);
        FillSpread();
        // Restored in each round because the "no PRO PAN" case clears it, and the cases after it
        // need it.
        g_ProPan = "ABCDE1234F";
        ::SetFocus(Item(P::kExit));  // leaving the account fills Part ID itself
        c.prepare(*this);
        page->OnOK();
        EXPECT_EQ(page->GetStatus(), c.text) << c.name;
        EXPECT_TRUE(HasFocus(c.focus)) << c.name;
    }
    EXPECT_TRUE(sheet->added.empty());
}

TEST_F(SpreadOfflinePage, TheCombinationsRangeAppliesToDayOrdersOnlyAndTheTradersLimitToBoth) {
    // The record names the same instrument, symbols and expiries as FillSpread's order, so it is
    // the combination Accept finds for it.
    ldb_spdcontract_info combo{};
    Put(combo.leg1_instrument, "FUTCUR");
    Put(combo.leg1_symbol, "TSTINR");
    Put(combo.leg2_symbol, "TSTINR");
    combo.leg1_expiry = ExpiryTime(kExpiry);
    combo.leg2_expiry = ExpiryTime(kFar);
    combo.leg1_eligible = '0';  // not eligible
    ASSERT_EQ(Add(-1, REC_COM_SPDCONTRACT, combo), 0);
    FillSpread();
    page->OnOK();
    EXPECT_EQ(page->GetStatus(), "Combination not Eligible to Trade");
    EXPECT_TRUE(HasFocus(P::kInstrument));
    // Only the duration changes, so the acceptance that follows shows that the combination's
    // record is not applied to IOC orders.
    Choose(P::kOrdType, "IOC");
    page->OnOK();
    EXPECT_EQ(page->GetStatus(), "Order OK");
    ASSERT_EQ(sheet->added.size(), 1u);

    // A buy-spread limit below the difference refuses both kinds.
    PRICE_DIFF_LIMITS limits{};
    // 0.005 lies below the difference of 0.0100 that FillSpread enters, so the order exceeds the
    // limit once bsp_on is set.
    limits.bsp_limit = 0.005;
    limits.bsp_on = 1;
    testsupport::TempFolder folder("spreadoffline");
    platform::SetDriveMap({{'D', folder.path}});
    // The order object looks for the limit file in the link's user folder, here the root of the
    // mapped drive, which is the temporary folder.
    pageLink->userFolder = "D:";
    {
        // The file holds the bare bytes of the structure, hence binary mode. The block closes the
        // stream, so the content is on disk before Accept reads it.
        std::ofstream out(folder.path + "/Pricediff1234.dat", std::ios::binary);
        out.write(reinterpret_cast<const char*>(&limits), sizeof limits);
    }
    // The duration is still IOC, so the combination's record cannot be what refuses the order this
    // time.
    page->OnOK();
    EXPECT_EQ(page->GetStatus(), "Price Difference exceeds the limit set by trader");
    EXPECT_TRUE(HasFocus(P::kPriceDiff));
    // The drive map is shared by the whole process and this fixture's TearDown does not reset it,
    // so it is undone here while the folder still exists.
    platform::ResetDriveMap();
}

TEST_F(SpreadOfflinePage, UpAndDownInTheQuantityStepByTheLegsLot) {
    struct Case {
        const char* from;
        UINT key;
        const char* to;
    };
    // Up goes to the next multiple of 25 and Down to the previous one, but not below one lot: 30
    // becomes 50 or 25, and 25 stays on Down. The result must fit nine digits: from 999999975 or
    // 999999990 the next multiple is 1000000000, so the text stays, while 999999974 still reaches
    // 999999975.
    const Case cases[] = {
        {"30", VK_UP, "50"},   {"30", VK_DOWN, "25"}, {"25", VK_DOWN, "25"}, {"10", VK_UP, "25"},
        {"", VK_UP, "25"},     {"50", VK_DOWN, "25"}, {"999999990", VK_UP, "999999990"},
        {"999999975", VK_UP, "999999975"},            {"999999974", VK_UP, "999999975"},
    };
    FillSpread();
    for (const Case& c : cases) {
        Set(P::kQuantity, c.from);
        Step(c.key);
        EXPECT_EQ(Text(P::kQuantity), c.to) << c.from << " " << c.key;
        EXPECT_TRUE(HasFocus(P::kQuantity));
        // A successful step leaves a single blank in the status, not an empty text.
        EXPECT_EQ(page->GetStatus(), " ");
    }
    // The key in another field changes nothing.
    Set(P::kQuantity, "30");
    Step(VK_UP, P::kPriceDiff);
    EXPECT_EQ(Text(P::kQuantity), "30");
    // An unknown leg: the text stays.
    Set(P::kExpiry2, "27FEB2027");
    // No contract exists for this expiry, so there is no lot to step by. The page reports that and
    // leaves 30 alone.
    Step(VK_UP);
    EXPECT_EQ(Text(P::kQuantity), "30");
    EXPECT_EQ(page->GetStatus(), "Invalid Contract");
}

TEST_F(SpreadOfflinePage, TheSecondLegsLotIsReadWithItsOwnSymbol) {
    Choose(P::kInstrument, "FUTCUR");
    Set(P::kSymbol1, "AAAINR");
    Set(P::kSymbol2, "BBBINR");
    Set(P::kExpiry1, kExpiry);
    Set(P::kExpiry2, kFar);
    // The step is the least common multiple of both lots, so 7 goes up to 12, the next multiple of
    // 6.
    EXPECT_EQ(page->GetSpreadLot(), 6);  // lots 2 and 3
    Set(P::kQuantity, "7");
    Step(VK_UP);
    EXPECT_EQ(Text(P::kQuantity), "12");
}

TEST_F(SpreadOfflinePage, TheClientMastersParticipantIsCheckedInTheSameAccept) {
    // With the warning on, Accept looks the account up in the client master and puts the
    // participant found there in place of the typed one, before the participant is checked.
    g_ClientAcWarning[1] = 1;
    // ACC3's participant in the client master is the suspended PART02.
    FillSpread();
    Client("ACC3", "PART01");
    page->OnOK();
    EXPECT_EQ(Text(P::kPartId), "PART02");
    EXPECT_EQ(page->GetStatus(), "Participant is Inactive.");
    EXPECT_TRUE(sheet->added.empty());
    // ACC4's is PART01: the record handed on carries it.
    sheet->EditSpreadOrder(SPREAD_ENTRY{}, -1);
    FillSpread();
    // NOBODY would be refused as invalid, so the acceptance shows that the participant from the
    // client master was the one checked.
    Client("ACC4", "NOBODY");
    page->OnOK();
    ASSERT_EQ(page->GetStatus(), "Order OK");
    ASSERT_EQ(sheet->added.size(), 1u);
    EXPECT_EQ(localdb::FieldText(sheet->added[0].order.participant), "PART01");
    EXPECT_EQ(localdb::FieldText(sheet->added[0].order.account), "ACC4");
}

TEST_F(SpreadOfflinePage, AnAccountMissingFromTheClientMasterIsOfferedForAdding) {
    // The page gets a new instance from the maker each time, so the calls are noted in a vector
    // owned by the test, which is still there after the instance is gone.
    struct Master : IClientMasterUpdt {
        explicit Master(std::vector<std::string>& a) : added(a) {}
        void SetClientInfo(int market, const std::string& account) override {
            added.push_back(std::to_string(market) + ":" + account);
        }
        // Answers as if the dialog had been confirmed, without opening a window that would wait
        // for input.
        INT_PTR DoModal() override { return IDOK; }
        std::vector<std::string>& added;
    };
    std::vector<std::string> added;
    ClientMasterMaker() = [&added] { return std::make_unique<Master>(added); };
    // Leaving the account: no question, the status says so.
    Choose(P::kProCli, "CLI");
    Set(P::kAccount, "NEWACC");
    page->OnKillfocusAccount();
    EXPECT_EQ(page->GetStatus(), "Client ID does not exist.");
    Set(P::kAccount, "ACC4");
    page->OnKillfocusAccount();
    EXPECT_EQ(Text(P::kPartId), "PART01");
    // Accept with the warning on asks, and Yes opens the client master to add it.
    g_ClientAcWarning[1] = 1;
    // The answer is queued before Accept, because the question is asked inside OnOK and has to
    // find it there.
    platform::MessageBoxService::Instance().PushAnswer(IDYES);
    FillSpread();
    Client("NEWACC", "PART01");
    page->OnOK();
    EXPECT_EQ(added, std::vector<std::string>{"1:NEWACC"});
    EXPECT_EQ(page->GetStatus(), "PAN ID is not associated with Account Number");
    EXPECT_TRUE(HasFocus(P::kAccount));
}

TEST_F(SpreadOfflinePage, TheAccountAndPartIdKeepOnlyLettersAndDigitsWithTheCaretInPlace) {
    Choose(P::kProCli, "CLI");
    HWND part = Item(P::kPartId);
    ::SetFocus(part);
    ::SetWindowText(part, "AB");
    ::SendMessage(part, EM_SETSEL, 1, 1);
    // Starting between A and B, the minus sign and the blank are refused without moving the caret,
    // and 9 goes in at position 1, which gives "A9B" with the caret at 2.
    for (char c : std::string("- 9")) ::SendMessage(part, WM_CHAR, static_cast<WPARAM>(c), 0);
    EXPECT_EQ(Text(P::kPartId), "A9B");
    DWORD start = 0, end = 0;
    ::SendMessage(part, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 2u);

    HWND account = Item(P::kAccount);
    ::SetWindowText(account, "");
    ::SetFocus(account);
    // The combo box passes the focus to its inner edit, so the characters go to whatever window
    // has the focus and not to the combo box itself.
    for (char c : std::string("AC-C 1")) ::SendMessage(::GetFocus(), WM_CHAR, static_cast<WPARAM>(c), 0);
    EXPECT_EQ(Text(P::kAccount), "ACC1");
    const LRESULT sel = ::SendMessage(account, CB_GETEDITSEL, 0, 0);
    EXPECT_EQ(LOWORD(sel), 4);
}

TEST_F(SpreadOfflinePage, ThePriceDifferenceTakesTheDecimalsOfTheSecondLegOnFocus) {
    // The focus is moved to Exit first, so that each call enters the price field anew and the page
    // reads the decimals of the current second symbol.
    auto type = [this](const char* keys) {
        HWND price = Item(P::kPriceDiff);
        ::SetFocus(Item(P::kExit));
        Set(P::kPriceDiff, "");
        ::SetFocus(price);
        PumpPending();
        // The virtual key codes of the digits equal their characters, so they can be injected as
        // they are. The point has a key code of its own.
        for (const char* c = keys; *c; ++c) platform::display::InjectKeyPress(*c == '.' ? VK_OEM_PERIOD : UINT(*c));
        PumpPending();
        return Text(P::kPriceDiff);
    };
    Set(P::kSymbol2, "OTHER");
    // With seven decimals the 8 and the 9 are dropped; with four, as for TSTINR below, the text
    // ends at 1.1234.
    EXPECT_EQ(type("1.123456789"), "1.1234567");
    EXPECT_EQ(type("1234"), "123");
    Set(P::kSymbol2, "TSTINR ");
    EXPECT_EQ(type("1.123456789"), "1.1234");
}

TEST_F(SpreadOfflinePage, ARequestFillsTheContractAndOnlyANewOrderTakesItsOrderFields) {
    OT_INIT_INFO r{};
    // Side 2 selects SSP, and proClient 2 selects CLI. The second symbol and expiry are left empty
    // and the price is all zeros, so the page shows its placeholders for these three.
    r.side = 2;
    r.requestKind = 10;
    Put(r.instrument, "FUTCUR");
    Put(r.symbol, "TSTINR");
    Put(r.expiry, kExpiry);
    Put(r.quantity, "ORD QTY");
    Put(r.price, "000");
    r.proClient = 2;
    Put(r.account, "ACC4");
    r.colOrder = 1;
    page->FillFromRequest(r);
    EXPECT_EQ(Text(P::kSymbol1), "TSTINR");
    EXPECT_EQ(Text(P::kSymbol2), "SYMBOL");
    EXPECT_EQ(Text(P::kExpiry2), "DDMMMYYYY");
    EXPECT_EQ(Text(P::kBspSsp), "SSP");
    EXPECT_EQ(Text(P::kProCli), "CLI");
    EXPECT_EQ(Text(P::kAccount), "ACC4");
    EXPECT_EQ(Text(P::kPartId), "PART01");
    EXPECT_EQ(Text(P::kQuantity), "ORD QTY");
    EXPECT_EQ(Text(P::kPriceDiff), "PRICE DIFF");
    EXPECT_EQ(::SendMessage(Item(P::kCol), BM_GETCHECK, 0, 0), BST_CHECKED);
    // The first request ends the new-order state, and that is why the next one may no longer touch
    // side, quantity or the other order fields.
    EXPECT_FALSE(page->IsNewOrder());

    // A second request changes the contract only.
    Put(r.symbol2, "TSTINR");
    Put(r.expiry2, kFar);
    // Side and quantity now differ from what the page shows, so SSP and "ORD QTY" staying in place
    // proves that they were ignored.
    r.side = 1;
    Put(r.quantity, "100");
    page->FillFromRequest(r);
    EXPECT_EQ(Text(P::kExpiry2), kFar);
    EXPECT_EQ(Text(P::kBspSsp), "SSP");
    EXPECT_EQ(Text(P::kQuantity), "ORD QTY");
    // A capital-market or unknown instrument is ignored.
    Put(r.instrument, "EQUITY");
    Put(r.symbol, "OTHER");
    page->FillFromRequest(r);
    EXPECT_EQ(Text(P::kSymbol1), "TSTINR");
}

TEST_F(SpreadOfflinePage, EachFieldCodeFocusesItsControl) {
    const std::pair<std::vector<int>, UINT> rows[] = {
        {{2, 30, 31, 33, 34, 36, 37, 39}, P::kInstrument},
        {{3}, P::kSymbol1},
        {{5}, P::kExpiry1},
        {{8, 52, 53, 55, 56, 58, 72}, P::kQuantity},
        {{10, 42, 45, 46, 48, 51}, P::kPriceDiff},
        {{11}, P::kProCli},
        {{12, 61, 62}, P::kAccount},
        {{13, 14, 26, 65}, P::kOrdType},
        {{19, 63, 64}, P::kPartId},
        {{27}, P::kBspSsp},
        {{29}, P::kExpiry2},
        {{1045, 1176}, 0},  // any other code names the control itself
    };
    // CLI enables the account and the participant; while disabled, they could not take the focus
    // their codes ask for.
    Choose(P::kProCli, "CLI");
    for (const auto& [codes, control] : rows)
        for (int code : codes) {
            // A 0 in the table means that the code is itself the control's id, as with 1045 and
            // 1176.
            const UINT expected = control ? control : static_cast<UINT>(code);
            EXPECT_EQ(CSPDOfflnEdit::ErrorFieldControl(code), expected) << code;
            ::SetFocus(Item(P::kExit));
            page->FocusErrorField(code);
            EXPECT_TRUE(HasFocus(expected)) << code;
        }
    // A disabled control does not take it.
    Choose(P::kProCli, "PRO");
    ::SetFocus(Item(P::kExit));
    // Code 62 belongs to the account, which PRO has just disabled, so the focus stays on Exit.
    page->FocusErrorField(62);
    EXPECT_TRUE(HasFocus(P::kExit));
}

TEST_F(SpreadOfflinePage, ExitAndEscapeGoBackToTheListStoringNothing) {
    FillSpread();
    page->SendMessage(WM_COMMAND, MAKEWPARAM(P::kExit, BN_CLICKED), reinterpret_cast<LPARAM>(Item(P::kExit)));
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    // Exit and the Cancel command each return to the list once, which makes two.
    EXPECT_EQ(sheet->listShown, 2);
    EXPECT_TRUE(sheet->added.empty());
    // Accept by its button hands the order on.
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(Item(IDOK)));
    // Leaving for the list did not clear the fields, so the spread filled in at the start is still
    // complete and gets accepted.
    EXPECT_EQ(sheet->added.size(), 1u);
}

TEST_F(SpreadOfflinePage, InstrumentChangeShowsThePlaceholdersAndThePictureIsSaved) {
    Choose(P::kInstrument, "FUTIRT");
    EXPECT_EQ(Text(P::kSymbol1), "SYMBOL1");
    EXPECT_EQ(Text(P::kSymbol2), "SYMBOL2");
    EXPECT_EQ(Text(P::kExpiry1), "DDMMMYYYY");
    EXPECT_EQ(Text(P::kExpiry2), "DDMMMYYYY");
    FillSpread();
    Client("ACC4", "PART01");
    page->OnOK();
    ASSERT_EQ(page->GetStatus(), "Order OK");
    ::RedrawWindow(sheet->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The redraw above paints the sheet and its children at once, and pending messages are handled
    // before the picture is saved, so that it shows the accepted order.
    PumpPending();
    EXPECT_TRUE(platform::display::SaveWindowPng(sheet->GetSafeHwnd(), testsupport::OutputPath("spread_offline_page.png")));
}

}  // namespace
