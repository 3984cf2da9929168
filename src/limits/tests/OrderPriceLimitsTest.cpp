// The user's own order price limits headless: the page of the "Order Limits"
// sheet run modally over a database of two instruments and their contracts,
// what it stores and announces, and the per-contract limits view with its
// search and its report.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ClientFixture.h"
#include "common/CommandIds.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "limits/CLimitsSheet.h"
#include "limits/COrdPrcLimits.h"
#include "limits/COrdPrcLimitsView.h"
#include "limits/PriceLimitLines.h"
#include "platform/controls/ControlDefs.h"
#include "platform/framework/FrameWnd.h"
#include "platform/gfx/Images.h"
#include "platform/window/Window.h"
#include "printing/CPrintView.h"
#include "runtime/CUtility.h"
#include "runtime/DateText.h"
#include "runtime/PooledMessage.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "ui/UiServices.h"

namespace {

using P = COrdPrcLimits;
using V = COrdPrcLimitsView;

// ---- The texts ---------------------------------------------------------------------------------------------------

TEST(PriceLimitLines, ATypedLimitIsStoredAsItsDigitsSay) {
    // A limit as typed and the number it is stored as, in units of 10^-7: 82.4 becomes 824000000.
    struct Case {
        const char* typed;
        int32_t stored;
    };
    // The digits must survive exactly, with no detour through a truncated double. An empty text
    // and a lone point both count as zero. The last case would be 9999999999, which a 32-bit
    // number cannot hold.
    const Case cases[] = {
        {"82.4", 824000000},
        {"1.15", 11500000},  // the double 1.15 times 10^8 / 10, truncated, is 11499999
        {"0.29", 2900000},
        {"100", 1000000000},
        {"0.01", 100000},
        {"000.0000000", 0},
        {"", 0},
        {".", 0},
        {"999.9999999", INT32_MAX},  // beyond every band: held to the 32-bit range
    };
    for (const Case& c : cases) EXPECT_EQ(limits::StoredLimit(limits::TypedLimitUnits(c.typed)), c.stored) << c.typed;
}

TEST(PriceLimitLines, TheSetLineNamesInstrumentSideAndBothLimits) {
    // The minimum is passed before the maximum, but the line names the maximum first. The flag
    // chooses the form: percentages with two decimals, or rupees with seven. 20000000 is 2.00 per
    // cent, while 812500000 is Rs.81.2500000.
    EXPECT_EQ(limits::PriceLimitSetLine("FUTCUR", 'O', false, 20000000, 30000000),
              "Price Limit Set For Instrument FUTCUR  BOTH Buy and Sell has been set as Max 3.00% Min 2.00%");
    EXPECT_EQ(limits::PriceLimitSetLine("FUTCUR", 'B', true, 812500000, 825000000),
              "Price Limit Set For Instrument FUTCUR  BUY has been set as Max Rs.82.5000000 Min Rs.81.2500000");
    // A stored 150000 is 0.015 per cent and is printed as 0.01, so the line can show less than
    // what is stored.
    EXPECT_EQ(limits::PriceLimitSetLine("OPTCUR", 'S', false, 150000, 10000000),
              "Price Limit Set For Instrument OPTCUR  SELL has been set as Max 1.00% Min 0.01%");
}

TEST(PriceLimitLines, AReportLinePadsEachCellAndPrintsALongerOneWhole) {
    // The cells are padded to 4, 10, 11, 11 and 2 characters, then to 11 for each of the five
    // prices. Empty strike and option cells still take up their width, which keeps the prices in
    // their columns.
    EXPECT_EQ(limits::PriceLimitReportLine({"FUT", "USDINR", "29JAN2027", "", "", "1", "2", "3", "4", "5"}),
              "FUT USDINR    29JAN2027               1          2          3          4          5          ");
    // A five-letter instrument and a three-letter option type push the later columns right.
    EXPECT_EQ(limits::PriceLimitReportLine({"OPTCU", "A", "B", "C", "CEX", "1", "2", "3", "4", "5"}),
              "OPTCUA         B          C          CEX1          2          3          4          5          ");
}

// ---- The page and the view over a database -----------------------------------------------------------------------

class Instruments : public ui::CUiServices {
public:
    // INDEX is in the list so that the tests can see the page and the view leave it out of their
    // instrument combos.
    std::vector<ui::InstrumentEntry> GetInstruments() override {
        return {{"INDEX", 50}, {"FUTCUR", 301}, {"OPTCUR", 1101}};
    }
};

// The message server: the lines posted for the message area.
class MessageServer : public CWnd {
public:
    // Takes the pooled message out of the two parameters and keeps the text as a string of its
    // own, so the recorded lines outlive the message. Anything else goes to the normal window
    // handling.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MSG_AREA_TEXT) {
            const CPooledMessage posted(wParam, lParam);
            if (posted) lines.push_back({posted.argument(), posted.data<const char>()});
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    struct Line {
        WORD argument;
        std::string text;
    };
    std::vector<Line> lines;
};

// The print view: what it was given when told to print.
class RecordingPrintView : public CPrintView {
public:
    // Swallows the command, so nothing reaches a printer. The lines are copied at that moment,
    // which means the caller must have filled them before sending it. The commands add up, while
    // the printed lines are those of the last one.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND) {
            commands.push_back(LOWORD(wParam));
            printed = m_lines;
            return 0;
        }
        return CPrintView::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> commands;
    std::vector<std::string> printed;
};

// One rupee in stored units. Strikes use the same scale, so 825000000 is a strike of 82.50.
constexpr int32_t kRupee = 10000000;

// Sets up a database with two futures and three options, a message server and a print view that
// record, and the helpers that run the page or the view modally with scripted steps.
class OrderPriceLimits : public limitstest::ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        OpenUser(1);
        session.SetCurrentMarket(1);
        ASSERT_TRUE(runtime::ExchTimeOfDateText("29JAN2027", expiry));
        // The contracts expire at a time of day, not at midnight. The view still shows the plain
        // date.
        expiry += CUtility::kExpiryTimeOfDay;
        AddInstrument("INDEX", 50);
        AddInstrument("FUTCUR", 301);
        AddInstrument("OPTCUR", 1101);
        // Bands: futures 80-86 and 88-96 rupees, options' premiums 0.10-2.00.
        AddContract(101, "FUTCUR", "USDINR", -1, "XX", {80 * kRupee, 86 * kRupee, 83 * kRupee, 25000});
        AddContract(102, "FUTCUR", "EURINR", -1, "XX", {88 * kRupee, 96 * kRupee, 92 * kRupee, 25000});
        AddContract(201, "OPTCUR", "USDINR", 825000000, "CE", {1000000, 20000000, 5000000, 25000});
        AddContract(202, "OPTCUR", "USDINR", 825000000, "PE", {1000000, 20000000, 6000000, 25000});
        AddContract(203, "OPTCUR", "USDINR", 830000000, "CE", {1000000, 20000000, 4000000, 25000});
        // The user's records as the page's first opening makes them: none set last.
        ldb_user_price_limit last{};
        ASSERT_EQ(db_.InitOrderPriceLimits(last), 0);
        ui::SetUiServices(&instruments);
        ASSERT_TRUE(messageServer.CreateEx(0, AfxRegisterWndClass(0), "server", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr));
        // The page's announcement goes to the window registered under this kind, so the recording
        // server has to be registered before a page runs.
        session.RegisterWindow(kKindMessageServer, &messageServer, ::GetCurrentThreadId(), 1);
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        // Made with new and never deleted here, because its window's end also ends the object.
        printView = new RecordingPrintView;
        ASSERT_TRUE(printView->CreatePrintWindow(&frame));
        session.m_pPrintView = printView;
    }
    void TearDown() override {
        // The session's pointer is cleared before the frame goes, so it never points to a print
        // view that no longer exists.
        session.m_pPrintView = nullptr;
        frame.DestroyWindow();  // the print view goes with it
        session.UnregisterWindow(kKindMessageServer, &messageServer);
        messageServer.DestroyWindow();
        ui::SetUiServices(nullptr);
        testsupport::PumpPending();
        ClientTest::TearDown();
    }
    void AddInstrument(const char* name, int16_t code) {
        ldb_instrument_info i{};
        i.instrument_id = code;
        limitstest::Put(i.instrument_name, name);
        ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, i), 0);
    }
    // Enters a contract in three places: the database, the price ranges by token, and the maps the
    // client looks contracts up in. The strike is given in stored units.
    void AddContract(int32_t token, const char* inst, const char* symbol, int32_t strike, const char* option,
                     CONTRACT_PRICE_RANGE prices) {
        ldb_security_info s{};
        s.token = token;
        limitstest::Put(s.instrument_name, inst);
        limitstest::Put(s.symbol, symbol);
        s.expiry_date = expiry;
        s.strike_price = strike;
        limitstest::Put(s.option_type, option);
        s.price_precision = 4;
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, s), 0);
        services_.prices[token] = prices;
        session.GetUtility().AddContractToMaps(s);
    }
    // If there is no such record the test is marked as failed and a zeroed record comes back, so
    // the caller's comparisons still run.
    ldb_user_price_limit Stored(const char* instrument, char side) {
        ldb_user_price_limit out{};
        EXPECT_EQ(db_.FetchEntryLimit(out, instrument, side), 0);
        return out;
    }
    std::vector<ldb_ord_ent_lim> ContractLimits(const char* instrument) {
        std::vector<ldb_ord_ent_lim> out;
        db_.GetOrdEntLim(instrument, "", "", "", "", out);
        return out;
    }
    // Builds a setting as the page would store it, with its limit check on. The two limits are
    // prices if the flag is 'Y' and percentages if it is 'N', and both use the 10^7 scale:
    // 20000000 is 2 rupees or 2 per cent.
    ldb_user_price_limit Setting(const char* instrument, char side, char absolute, int32_t mn, int32_t mx) {
        ldb_user_price_limit s{};
        limitstest::Put(s.instrument_name, instrument);
        s.side = side;
        s.absolute_flag = absolute;
        s.minimum = mn;
        s.maximum = mx;
        s.check_limit = 1;
        return s;
    }

    static HWND Item(CWnd* w, UINT id) { return ::GetDlgItem(w->GetSafeHwnd(), static_cast<int>(id)); }
    static std::string Text(CWnd* w, UINT id) {
        char text[256] = {};
        ::GetWindowText(Item(w, id), text, sizeof text);
        return text;
    }
    // Does not pump, so whatever the page posts in answer may still be queued on return. A test
    // pumps before it looks at the message server.
    static void Press(CWnd* w, UINT id) { ::SendMessage(Item(w, id), BM_CLICK, 0, 0); }
    // Key by key, as the dealer types, into an emptied edit.
    static void Keys(CWnd* w, UINT id, const char* text) {
        ::SetWindowText(Item(w, id), "");
        ::SetFocus(Item(w, id));
        for (const char* c = text; *c; ++c) ::SendMessage(Item(w, id), WM_CHAR, static_cast<WPARAM>(*c), 0);
    }
    // The combo does not report a selection made by message, so the notification is sent to its
    // window by hand, as a click in the list would have it.
    static void Pick(CWnd* w, UINT list, const char* entry) {
        const LRESULT at = ::SendMessage(Item(w, list), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(entry));
        ::SendMessage(Item(w, list), CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        w->SendMessage(WM_COMMAND, MAKEWPARAM(list, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(w, list)));
    }
    static bool Checked(CWnd* w, UINT id) { return ::SendMessage(Item(w, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    // CB_GETLBTEXT is given no buffer size, so the entries must be shorter than 64 characters.
    static std::vector<std::string> Entries(CWnd* w, UINT list) {
        std::vector<std::string> out;
        const int n = static_cast<int>(::SendMessage(Item(w, list), CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[64] = {};
            ::SendMessage(Item(w, list), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }
    // Repaints the window and its children at once, so the picture shows their present state, then
    // writes it as a PNG. The picture is not compared with anything. It is there to be looked at.
    static void Save(CWnd* w, const char* name) {
        ::RedrawWindow(w->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        auto picture = platform::display::Compose(w->GetSafeHwnd());
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }

    // Runs the limits sheet modally with the steps on its first page; OK closes it after them.
    void RunPage(std::vector<std::function<bool(COrdPrcLimits&)>> steps) {
        // RunCommand does not return until the sheet closes, so the whole script is queued before
        // it. A step that returns false is tried again, and one that returns true gives way to the
        // next.
        testsupport::ModalScript script;
        COrdPrcLimits* page = nullptr;
        CLimitsSheet* sheet = nullptr;
        // Waits until the sheet is visible with the price limits page in front. The later steps
        // hold the page variable by reference because it is filled only here.
        script.Add([&] {
            sheet = CLimitsSheet::GetOpen();
            if (!sheet || !::IsWindowVisible(sheet->GetSafeHwnd())) return false;
            page = sheet->PriceLimitsPage();
            return page && page->GetSafeHwnd() && sheet->GetActivePage() == page;
        });
        // Each step is copied into the script. If the page was never found the steps pass without
        // running, so that the sheet can still be closed, and the check on the page at the end
        // reports it.
        for (auto& step : steps)
            script.Add([&page, step] { return page ? step(*page) : true; });
        // OK ends the modal run. Without this last step RunCommand would not come back.
        script.Add([&] {
            if (sheet) ::SendMessage(::GetDlgItem(sheet->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
            return true;
        });
        script.Start();
        CLimitsSheet::RunCommand();
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.Abandoned(), 0) << "remaining " << script.Remaining();
        EXPECT_NE(page, nullptr);
    }
    // Runs the view modally for an instrument; closed after the steps.
    void RunView(const char* instrument, std::vector<std::function<void(COrdPrcLimitsView&)>> steps) {
        COrdPrcLimitsView view(nullptr);
        // The instrument is set before the view opens, so its list is already filled for it when
        // the first step runs.
        view.SetInstrument(instrument);
        testsupport::ModalScript script;
        // Holds the steps back until the view is on the screen. DoModal creates the window only
        // after the script has been queued.
        script.Add([&] { return view.GetSafeHwnd() && ::IsWindowVisible(view.GetSafeHwnd()); });
        for (auto& step : steps)
            script.Add([&view, step] {
                // These steps return nothing and run once each. One that has to wait for something
                // needs RunPage's form.
                step(view);
                return true;
            });
        script.Add([&] {
            view.EndDialog(IDCANCEL);
            return true;
        });
        script.Start();
        view.DoModal();
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.Abandoned(), 0);
    }
    // Reads the list as text, row by row: instrument, symbol, expiry, strike, option type, base
    // price, then the minimum and maximum for buying and for selling.
    static std::vector<std::vector<std::string>> Rows(COrdPrcLimitsView& view) {
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < view.List().GetItemCount(); ++r) {
            rows.emplace_back();
            for (int k = 0; k < V::kColumns; ++k) rows.back().push_back(view.List().GetItemText(r, k));
        }
        return rows;
    }

    int32_t expiry = 0;
    Instruments instruments;
    MessageServer messageServer;
    CWnd frame;
    RecordingPrintView* printView = nullptr;
};

TEST_F(OrderPriceLimits, ThePageRefusesWhatItMustAndLeavesTheStoreAsItWas) {
    // One pair of limits the page must refuse, with the status it must show and the edit that must
    // get the focus.
    struct Refusal {
        const char* type;
        const char* minimum;
        const char* maximum;
        std::string status;
        UINT focus;  // 0: wherever it was
    };
    // The first two are caught by the page, which moves the focus to the offending edit. Exactly
    // 100 is not above 100, so that pair gets past the page and is turned down by the database. 97
    // lies just above the highest band, which ends at 96. 500 rupees would be 5000000000 units,
    // beyond 32 bits, and must still count as outside and not wrap round into a band.
    const Refusal refusals[] = {
        {"PER", "100.01", "3", P::kTextPercentAbove100, P::kMinimum},
        {"PER", "2", "100.01", P::kTextPercentAbove100, P::kMaximum},
        {"ABS", "82.5", "82.4", P::kTextMinimumAboveMaximum, 0},
        // The database's own answers: a percentage of 100, a zero, outside every band.
        {"PER", "100", "100", "Price Limit Not Set", 0},
        {"PER", ".", "3", "Price Limit Not Set", 0},
        {"ABS", "97", "99", P::kTextOutsideExchangeLimit, 0},
        {"ABS", "500", "900", P::kTextOutsideExchangeLimit, 0},
    };
    // A valid setting is stored first, so that a refused one which slipped through would show as a
    // change.
    ASSERT_EQ(db_.UpdateOrderPriceLimit(Setting("FUTCUR", 'O', 'Y', 81 * kRupee, 85 * kRupee)), 0);
    const std::vector<ldb_ord_ent_lim> before = ContractLimits("FUTCUR");
    ASSERT_EQ(before.size(), 2u);
    std::vector<std::string> statuses, zeros;
    std::vector<bool> focused;
    std::string typedInFront, typedDecimals;
    RunPage({
        [&](P& page) {
            for (const Refusal& r : refusals) {
                Pick(&page, P::kTypeList, r.type);
                Keys(&page, P::kMinimum, r.minimum);
                Keys(&page, P::kMaximum, r.maximum);
                ::SetFocus(Item(&page, P::kSideList));
                // The focus was put on the side list just before, so finding it on a limit's edit
                // proves that the page moved it there.
                Press(&page, P::kSet);
                // Results are gathered while the sheet is open and compared after it has closed,
                // when the page's controls are gone.
                statuses.push_back(page.StatusText());
                focused.push_back(r.focus == 0 || ::GetFocus() == Item(&page, r.focus));
            }
            // The switch to ABS shows its zeros and clears the status line.
            Pick(&page, P::kTypeList, "PER");
            // The third part is the status line. It must be empty, since changing the type clears
            // the last refusal.
            zeros.push_back(Text(&page, P::kMinimum) + "|" + Text(&page, P::kMaximum) + "|" + page.StatusText());
            Pick(&page, P::kTypeList, "ABS");
            zeros.push_back(Text(&page, P::kMinimum) + "|" + Text(&page, P::kMaximum) + "|" + page.StatusText());
            // A fourth digit before the point goes again, as does an eighth decimal.
            HWND minimum = Item(&page, P::kMinimum);
            ::SetFocus(minimum);
            ::SendMessage(minimum, EM_SETSEL, 0, 0);
            ::SendMessage(minimum, WM_CHAR, '1', 0);
            // The caret was set to the front of 000.0000000, so the 1 would have made four whole
            // digits. The text must be back as it was.
            typedInFront = Text(&page, P::kMinimum);
            // The digits after the seventh decimal and the letter are dropped, which leaves
            // 82.1234567.
            Keys(&page, P::kMaximum, "82.123456789x");
            typedDecimals = Text(&page, P::kMaximum);
            return true;
        },
    });
    for (size_t i = 0; i < std::size(refusals); ++i) {
        EXPECT_EQ(statuses[i], refusals[i].status) << i;
        EXPECT_TRUE(focused[i]) << i;
    }
    // Percentages start as 0.00 and prices as three whole digits and seven decimals.
    EXPECT_EQ(zeros, (std::vector<std::string>{"0.00|0.00|", "000.0000000|000.0000000|"}));
    EXPECT_EQ(typedInFront, "000.0000000");
    EXPECT_EQ(typedDecimals, "82.1234567");
    // Nothing refused was stored: the setting and every contract limit are as they were.
    const ldb_user_price_limit both = Stored("FUTCUR", 'O');
    EXPECT_EQ(both.minimum, 81 * kRupee);
    EXPECT_EQ(both.maximum, 85 * kRupee);
    // Read again with the same query, so the contracts come in the same order and can be compared
    // one by one.
    const std::vector<ldb_ord_ent_lim> after = ContractLimits("FUTCUR");
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].buy_min_price, before[i].buy_min_price) << i;
        EXPECT_EQ(after[i].sell_max_price, before[i].sell_max_price) << i;
    }
}

TEST_F(OrderPriceLimits, ASettingIsStoredAnnouncedAndShownWhenThePageOpensAgain) {
    std::string opened, status;
    std::vector<std::string> instrumentEntries, sides, types;
    // First opening: records what an untouched store looks like on the page, then sets 2 and 3 per
    // cent for both sides with the limit check on.
    RunPage({
        [&](P& page) {
            // Nothing set yet: the first instrument, both sides, percentages of zero.
            instrumentEntries = Entries(&page, P::kInstrumentList);
            sides = Entries(&page, P::kSideList);
            types = Entries(&page, P::kTypeList);
            opened = Text(&page, P::kInstrumentList) + "|" + Text(&page, P::kSideList) + "|" +
                     Text(&page, P::kTypeList) + "|" + Text(&page, P::kMinimum) + "|" + Text(&page, P::kMaximum);
            Keys(&page, P::kMinimum, "2");
            Keys(&page, P::kMaximum, "3");
            Press(&page, P::kCheckLimit);
            Press(&page, P::kSet);
            status = page.StatusText();
            return true;
        },
    });
    EXPECT_EQ(instrumentEntries, (std::vector<std::string>{"FUTCUR", "OPTCUR"}));
    EXPECT_EQ(sides, (std::vector<std::string>{"BOTH", "BUY", "SELL"}));
    EXPECT_EQ(types, (std::vector<std::string>{"PER", "ABS"}));
    EXPECT_EQ(opened, "FUTCUR|BOTH|PER|0.00|0.00");
    EXPECT_EQ(status, "Price Limit Set");
    // The announcement is posted, so the queue is emptied before the lines are counted.
    testsupport::PumpPending();
    ASSERT_EQ(messageServer.lines.size(), 1u);
    EXPECT_EQ(messageServer.lines[0].argument, 0x0101);
    EXPECT_EQ(messageServer.lines[0].text,
              "Price Limit Set For Instrument FUTCUR  BOTH Buy and Sell has been set as Max 3.00% Min 2.00%");
    const ldb_user_price_limit both = Stored("FUTCUR", 'O');
    EXPECT_EQ(both.absolute_flag, 'N');
    EXPECT_EQ(both.minimum, 20000000);
    EXPECT_EQ(both.maximum, 30000000);
    // This mark decides what the page shows at its next opening. Setting another record takes it
    // away from this one, as the end of the second run shows.
    EXPECT_EQ(both.last_set, 'Y');
    EXPECT_EQ(static_cast<int16_t>(both.check_limit), 1);
    // The percentages are worked out from each contract's own base price: 83 rupees gives 81.34 to
    // 85.49. The widest ends are looked at, the lowest buy and the highest sell.
    for (const ldb_ord_ent_lim& l : ContractLimits("FUTCUR"))
        if (localdb::FieldText(l.symbol) == "USDINR") {
            EXPECT_EQ(l.buy_min_price, 813400000);  // 83 less 2 %
            EXPECT_EQ(l.sell_max_price, 854900000);  // 83 and 3 %
        }

    // A one-sided price setting on the other instrument becomes the one set last.
    std::string reopened, sideShown, absStored;
    RunPage({
        [&](P& page) {
            // Taken before anything is touched, so it shows what the page restored from the record
            // set last, the check box included.
            reopened = Text(&page, P::kInstrumentList) + "|" + Text(&page, P::kSideList) + "|" +
                       Text(&page, P::kTypeList) + "|" + Text(&page, P::kMinimum) + "|" + Text(&page, P::kMaximum) +
                       "|" + (Checked(&page, P::kCheckLimit) ? "checked" : "unchecked");
            Pick(&page, P::kSideList, "BUY");  // the buy record the setting reset
            sideShown = Text(&page, P::kMinimum) + "|" + Text(&page, P::kMaximum);
            Pick(&page, P::kInstrumentList, "OPTCUR");
            Pick(&page, P::kTypeList, "ABS");
            // Neither is a whole product of a double and 10^7: stored as typed all the same.
            Keys(&page, P::kMinimum, "0.29");
            Keys(&page, P::kMaximum, "1.15");
            Press(&page, P::kSet);
            absStored = page.StatusText();
            return true;
        },
    });
    EXPECT_EQ(reopened, "FUTCUR|BOTH|PER|2.00|3.00|checked");
    EXPECT_EQ(sideShown, "0.00|0.00");
    EXPECT_EQ(absStored, "Price Limit Set");
    testsupport::PumpPending();
    // The server still holds the line of the first setting, so the new one is the second.
    ASSERT_EQ(messageServer.lines.size(), 2u);
    EXPECT_EQ(messageServer.lines[1].text,
              "Price Limit Set For Instrument OPTCUR  BUY has been set as Max Rs.1.1500000 Min Rs.0.2900000");
    // 0.29 rupees is 2900000 units. Going through a truncated double would have lost one.
    EXPECT_EQ(Stored("OPTCUR", 'B').minimum, 2900000);
    EXPECT_EQ(Stored("OPTCUR", 'B').maximum, 11500000);
    EXPECT_EQ(Stored("FUTCUR", 'O').last_set, 'N');

    std::string third;
    // Third opening: the one-sided price setting must come back with its instrument, side and
    // type. Stored prices are shown without leading zeros, 0.2900000, unlike the zeros of a fresh
    // ABS choice.
    RunPage({
        [&](P& page) {
            third = Text(&page, P::kInstrumentList) + "|" + Text(&page, P::kSideList) + "|" + Text(&page, P::kTypeList) +
                    "|" + Text(&page, P::kMinimum) + "|" + Text(&page, P::kMaximum);
            return true;
        },
    });
    EXPECT_EQ(third, "OPTCUR|BUY|ABS|0.2900000|1.1500000");
}

TEST_F(OrderPriceLimits, ViewOpensTheContractsOfThePagesInstrument) {
    // Gives the two futures limits to show. An instrument without any would leave the view's list
    // empty.
    ASSERT_EQ(db_.UpdateOrderPriceLimit(Setting("FUTCUR", 'O', 'N', 20000000, 30000000)), 0);
    std::string caption, instrument;
    std::vector<std::vector<std::string>> rows;
    bool viewSeen = false;
    RunPage({
        [&](P& page) {
            // Posted: the view's modal run happens in the sheet's loop, where the next steps run.
            ::PostMessage(Item(&page, P::kView), BM_CLICK, 0, 0);
            return true;
        },
        [&](P&) {
            HWND h = ::FindWindow(nullptr, "Contract Descriptors");
            // The cast gives null while the window does not exist yet or belongs to something
            // else.
            auto* view = dynamic_cast<COrdPrcLimitsView*>(CWnd::FromHandlePermanent(h));
            // Tried again until the view is visible, because the click of the step before was only
            // posted.
            if (!view || !::IsWindowVisible(h)) return false;
            viewSeen = true;
            instrument = Text(view, V::kInstrumentCombo);
            rows = Rows(*view);
            // The view runs modally on top of the sheet, so it must end before the last step can
            // press the sheet's OK.
            view->EndDialog(IDCANCEL);
            return true;
        },
    });
    EXPECT_TRUE(viewSeen);
    EXPECT_EQ(instrument, "FUTCUR");
    ASSERT_EQ(rows.size(), 2u);
}

TEST_F(OrderPriceLimits, AnInstrumentWithoutLimitsListsNothingAndPrintsTheFrame) {
    // Limits exist, but for the futures. The view is opened for the options, so this also shows
    // that the limits of another instrument stay out of the list.
    ASSERT_EQ(db_.UpdateOrderPriceLimit(Setting("FUTCUR", 'O', 'N', 20000000, 30000000)), 0);
    std::vector<std::string> instrumentEntries, optionEntries;
    // The row count starts at -1, so a step that never ran cannot pass for an empty list.
    int rows = -1, optionSelected = -2;
    RunView("OPTCUR", {
        [&](V& view) {
            instrumentEntries = Entries(&view, V::kInstrumentCombo);
            optionEntries = Entries(&view, V::kOptionTypeCombo);
            optionSelected = static_cast<int>(::SendMessage(Item(&view, V::kOptionTypeCombo), CB_GETCURSEL, 0, 0));
            rows = view.List().GetItemCount();
            Press(&view, V::kPrint);
        },
    });
    EXPECT_EQ(instrumentEntries, (std::vector<std::string>{"FUTCUR", "OPTCUR"}));
    EXPECT_EQ(optionEntries, (std::vector<std::string>{"ALL", "CA", "CE", "PA", "PE"}));
    EXPECT_LE(optionSelected, 0);  // none, or "ALL" once the instrument's fields are enabled
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(printView->commands, std::vector<UINT>{ID_FILE_PRINT_DIRECT});
    // Without rows the report is the head alone, seven lines that already include the title and
    // the closing line.
    EXPECT_EQ(printView->printed, limits::PriceLimitReportHead());
    EXPECT_EQ(printView->printed.size(), 7u);
    EXPECT_EQ(printView->printed[0], "PRICE LIMITS");
    EXPECT_EQ(printView->printed[1], "End of Report");
}

TEST_F(OrderPriceLimits, FuturesRowsShowNoStrikeAndPrintAsTheyStand) {
    ASSERT_EQ(db_.UpdateOrderPriceLimit(Setting("FUTCUR", 'O', 'N', 20000000, 30000000)), 0);
    std::vector<std::vector<std::string>> rows;
    RunView("FUTCUR", {
        [&](V& view) {
            rows = Rows(view);
            Save(&view, "price_limits_view_futures.png");
            Press(&view, V::kPrint);
            // A second print while the first prints does nothing.
            printView->m_bPrinting = 1;
            Press(&view, V::kPrint);
            printView->m_bPrinting = 0;
        },
    });
    // With a base of 83 the limits are 81.34 and 85.49, with 92 they are 90.16 and 94.76. The
    // setting was for both sides, so buying and selling show the same pair.
    const std::vector<std::vector<std::string>> expected = {
        {"FUTCUR", "USDINR", "29JAN2027", "", "", "83.0000", "81.3400", "85.4900", "81.3400", "85.4900"},
        {"FUTCUR", "EURINR", "29JAN2027", "", "", "92.0000", "90.1600", "94.7600", "90.1600", "94.7600"},
    };
    // The database's key order.
    ASSERT_EQ(rows.size(), 2u);
    const std::vector<std::vector<std::string>> swapped = {expected[1], expected[0]};
    EXPECT_TRUE(rows == expected || rows == swapped);
    // Two presses but one command, since the second came while the printing flag was set.
    ASSERT_EQ(printView->commands.size(), 1u);
    std::vector<std::string> golden = limits::PriceLimitReportHead();
    // The expected report follows the order the view listed its rows in, so either key order
    // passes as long as the print agrees with the screen.
    for (const auto& row : rows) {
        const bool usd = row[1] == "USDINR";
        golden.push_back(usd ? "FUTCURUSDINR    29JAN2027               "
                               "83.0000    81.3400    85.4900    81.3400    85.4900    "
                             : "FUTCUREURINR    29JAN2027               "
                               "92.0000    90.1600    94.7600    90.1600    94.7600    ");
        // Each row of the report is followed by an empty line.
        golden.emplace_back();
    }
    EXPECT_EQ(printView->printed, golden);
    EXPECT_EQ(golden[3], "Instr \tSymb       Exp Dt.    \tSt.Pri    \tOp BasePri    BuyMin     BuyMax     SellMin    "
                         "SellMax    ");
}

TEST_F(OrderPriceLimits, TheSearchNarrowsByOptionTypeSymbolAndStrike) {
    // Prices of 0.20 to 1.50 rupees, inside the options' band of 0.10 to 2.00, so all three
    // contracts take them as they are.
    ASSERT_EQ(db_.UpdateOrderPriceLimit(Setting("OPTCUR", 'O', 'Y', 2000000, 15000000)), 0);
    std::vector<std::vector<std::string>> all, ce, bySymbol, byStrike, none;
    RunView("OPTCUR", {
        [&](V& view) {
            all = Rows(view);
            // Leaves the two calls, at 82.50 and 83.00, and drops the put.
            Pick(&view, V::kOptionTypeCombo, "CE");
            Press(&view, V::kSearch);
            ce = Rows(view);
            // Lifts the option type again, so that the next search narrows by the symbol alone.
            Pick(&view, V::kOptionTypeCombo, "ALL");
            ::SetWindowText(Item(&view, V::kSymbolEdit), "USDINR");
            Press(&view, V::kSearch);
            bySymbol = Rows(view);
            ::SetWindowText(Item(&view, V::kStrikeEdit), "82.5");
            // The symbol of the last search still stands in its edit, so the conditions add up.
            // The typed 82.5 is 825000000 units and finds the call and the put at that strike.
            Press(&view, V::kSearch);
            byStrike = Rows(view);
            ::SetWindowText(Item(&view, V::kSymbolEdit), "EURINR");
            // There are only futures on EURINR, so the search must empty the list and not leave
            // the earlier rows standing.
            Press(&view, V::kSearch);
            none = Rows(view);
            Save(&view, "price_limits_view_options.png");
        },
    });
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(bySymbol.size(), 3u);
    ASSERT_EQ(ce.size(), 2u);
    for (const auto& row : ce) EXPECT_EQ(row[4], "CE");
    ASSERT_EQ(byStrike.size(), 2u);  // the typed strike compared in host units
    for (const auto& row : byStrike) EXPECT_EQ(row[3], "82.5000");
    EXPECT_TRUE(none.empty());
    // The base price is the contract's 5000000 units, 0.50 rupees. Either position among the two
    // calls is accepted, as the database decides the order.
    const std::vector<std::string> ce825 = {"OPTCUR", "USDINR", "29JAN2027", "82.5000", "CE", "0.5000", "0.2000",
                                            "1.5000", "0.2000", "1.5000"};
    EXPECT_TRUE(ce[0] == ce825 || ce[1] == ce825);
}

}  // namespace
