// The criteria bar as a mode shows it: field states per instrument class, the
// arrangement, the lists, the user filters, the caption menu and settings.
#include "InquiryFixture.h"

#include "app/CAppRegistry.h"
#include "common/InquirySessionValues.h"
#include "inquiry/InquiryLayout.h"

namespace inqtest {
namespace {

// Checks the criteria bar from its parts up to the whole window. The first three tests need no
// window: they read session values through their accessors, create tasks from the table by mode,
// and compute the field positions of a row. The tests on InquiryFieldsTest then show modes in a
// live window and compare what its controls hold, whether they are shown and enabled, and where
// they stand, often against the same layout functions. Controls are addressed by number
// throughout, and those of the second leg lie ten above those of the first.
TEST(InquirySessionValues, EachValueReadsItsField) {
    CMarketSession s;
    s.m_UserTraderNumber = 1001;
    s.m_DealerUserType = 2;
    s.m_DealerLogonFlag = 1;
    s.m_DealerId = 77;
    s.m_ReplyByte122 = 3;
    s.m_ReplyByte204 = 1;
    s.m_ReplyByte230 = 1;
    s.m_ReplyByte231 = 5;
    s.m_SystemValue66 = 15;
    s.m_SystemValue100 = 99;  // the disclosed percentage: no accessor reads it
    s.m_ReplyByte199 = 98;    // the index flag: neither
    EXPECT_EQ(InquirySessionValues::BranchId(s), 1001);
    EXPECT_EQ(InquirySessionValues::RemoteInquiryFlag(s), 2);
    EXPECT_EQ(InquirySessionValues::DealerFlag(s), 1);
    EXPECT_EQ(InquirySessionValues::DealerNumber(s), 77);
    EXPECT_EQ(InquirySessionValues::SessionLevel(s), 3);
    EXPECT_EQ(InquirySessionValues::ViewFlag(s), 1);
    EXPECT_EQ(InquirySessionValues::CrossBranchFlag(s), 1);
    EXPECT_EQ(InquirySessionValues::AdminInquiryValue(s), 5);
    EXPECT_EQ(InquirySessionValues::SnapQuoteSeconds(s), 15);
    s.Reset();
    EXPECT_EQ(InquirySessionValues::CrossBranchFlag(s), 0);
    EXPECT_EQ(InquirySessionValues::AdminInquiryValue(s), 0);
}

// The table answers with null for a mode without an entry and for numbers outside 0 to
// kInquiryModeCount - 1, so a caller has to test the result.
TEST(InquiryTaskTable, CreatesTheRegisteredTaskOfAMode) {
    TaskLog log;
    // The factory refers to the local log, so it must be taken out of the table again before this
    // test returns; the nullptr registration at the end does that.
    RegisterInquiryTask(1, [&log] { return std::make_unique<FakeTask>(log); });
    EXPECT_EQ(CreateInquiryTask(0), nullptr);
    EXPECT_EQ(CreateInquiryTask(-1), nullptr);
    EXPECT_EQ(CreateInquiryTask(kInquiryModeCount), nullptr);
    { EXPECT_NE(CreateInquiryTask(1), nullptr); }
    EXPECT_EQ(log.created, 1);
    EXPECT_EQ(log.destroyed, 1);
    RegisterInquiryTask(1, nullptr);
    EXPECT_EQ(CreateInquiryTask(1), nullptr);
}

using inquiry::FieldEdges;

// Positions mix two units: gaps and some widths scale with x, other widths are fixed pixels. The
// second argument shrinks the gaps and the third selects the market inquiry row.
TEST(InquiryLayout, StandardRowIsTheCreationRowAndCompactHalvesTheGaps) {
    const float x = 1.28f;
    const FieldEdges standard = inquiry::ArrangeRow(x, 1.0f, false);
    // Index 0 of the edges belongs to the title label, so the controls are compared from 1 and the
    // label on its own below.
    for (int k = 1; k <= 10; ++k) {
        const RECT r = inquiry::ControlRect(k, x);
        EXPECT_EQ(standard.left[k], r.left) << k;
        EXPECT_EQ(standard.right[k], r.right) << k;
    }
    EXPECT_EQ(standard.left[0], inquiry::LabelRect(0, x).left);
    EXPECT_EQ(standard.right[0], inquiry::LabelRect(0, x).right);
    const FieldEdges compact = inquiry::ArrangeRow(x, 0.5f, false);
    // With x = 1.28 the compact row starts at pixel 19 (15 * 1.28 = 19.2, cut), its first field at
    // 76 (76.8) and field 8 at 755 (595.2 + 160).
    EXPECT_EQ(compact.left[0], static_cast<int>(15 * x));
    EXPECT_EQ(compact.left[1], static_cast<int>(60 * x));
    EXPECT_EQ(compact.left[2], static_cast<int>(75 * x + 70));
    // Auc No and Int share one starting point, since a mode shows one or the other.
    EXPECT_EQ(compact.left[9], compact.left[8]);
    EXPECT_EQ(compact.left[8], static_cast<int>(465 * x + 160));
    EXPECT_EQ(compact.left[10], static_cast<int>(530 * x + 160));  // Int's 50 X and a gap after Auc No's start
    const FieldEdges market = inquiry::ArrangeRow(x, 0.5f, true);
    // Without the width of Book Type, field 8 moves left by 90 * x compared with the compact row,
    // and its right edge falls on its left one.
    EXPECT_EQ(market.left[8], static_cast<int>(375 * x + 160));  // Book Type counts no width
    EXPECT_EQ(market.right[8], market.left[8]);
}

class InquiryFieldsTest : public InquiryTest {};

TEST_F(InquiryFieldsTest, BuildsTheBarAsTabled) {
    EXPECT_EQ(window->m_nWindowKind, kKindComInquiryWnd);
    for (int n = 0; n < W::kCriteriaControls; ++n) ASSERT_NE(window->GetCtrl(n), nullptr) << n;
    for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 18, 19, 20, 21}) ASSERT_NE(window->GetLabel(n), nullptr) << n;
    EXPECT_EQ(Text(W::kMkt), "N");
    EXPECT_EQ(Text(W::kSymbol), "SYMBOL");
    EXPECT_EQ(Text(W::kExpiry), "DDMMMYYYY");
    // This is the state before any mode is shown: the instrument cannot be chosen yet, although
    // the symbol already accepts input.
    EXPECT_FALSE(Enabled(W::kMkt));
    EXPECT_FALSE(Enabled(W::kInstrument));
    EXPECT_TRUE(Enabled(W::kSymbol));
    EXPECT_FALSE(Enabled(W::kSeries));
    const RECT auction = inquiry::ControlRect(8, 1.28f);
    EXPECT_EQ(auction.top, auction.bottom);  // created without height
    // Book types such as "Regular Lot" are mixed case and would be altered by an upper-case edit,
    // whereas symbols are forced to capitals.
    EXPECT_EQ(window->GetCtrl(W::kBookType)->GetStyle() & ES_UPPERCASE, 0u);
    EXPECT_NE(window->GetCtrl(W::kSymbol)->GetStyle() & ES_UPPERCASE, 0u);
    EXPECT_TRUE(dynamic_cast<CGEdit*>(window->GetCtrl(W::kStrike))->HasDecimalRules());
}

// Expected state of the bar in one mode. Both strings are indexed by control number, so each must
// have a letter for every one of the 18 controls.
struct ModeFields {
    int mode;
    const char* shown;    // one letter per control 0-17: S shown, h hidden
    const char* enabled;  // E enabled, d disabled, . not checked
};

TEST_F(InquiryFieldsTest, ShowViewArrangesTheFieldsOfEachMode) {
    RegisterTasks({});
    // The modes run in one window without a reset, so each row also proves that the fields of the
    // mode before it are hidden again. Spread modes 3 and 8 drop control 0 and bring in the second
    // leg from 11 up; mode 8 lacks Book Type (7) and its counterpart 17. Mode 2 trades Book Type
    // and Auc No for Int and Div.
    const ModeFields kModes[] = {
        //           0123456789........
        {0, "SSSSSSSSShh" "hhhhhhh", "dEEdddddE.." ".......", },
        {2, "SSSSSSShhSS" "hhhhhhh", "dEEdEdd...E" ".......", },
        {1, "SSSSSSSShhh" "hhhhhhh", "dEEdE......" ".......", },
        {7, "SSSSSSShhhh" "hhhhhhh", "dEEdE......" ".......", },
        {3, "hSSSSSSShhh" "SSSSSSS", "dEEdE......" "EEdEddE", },
        {8, "hSSSSSShhhh" "SSSSSSh", "dEEdE......" "EEdEdd.", },
    };
    for (const ModeFields& m : kModes) {
        ASSERT_EQ(Show(m.mode), 1) << m.mode;
        for (int n = 0; n < W::kCriteriaControls; ++n) {
            EXPECT_EQ(Shown(n), m.shown[n] == 'S') << "mode " << m.mode << " control " << n;
            if (m.enabled[n] != '.') {
                EXPECT_EQ(Enabled(n), m.enabled[n] == 'E') << "mode " << m.mode << " control " << n;
            }
        }
        const bool spread = m.mode == 3 || m.mode == 8;
        EXPECT_EQ(window->GetLabel(W::kLabelLeg1)->IsWindowVisible() != 0, spread) << m.mode;
        // Modes 0 and 2 show the most fields in a single row, and fit them by halving the gaps.
        EXPECT_FLOAT_EQ(window->GetSpacingFactor(), m.mode == 0 || m.mode == 2 ? 0.5f : 1.0f);
    }
}

TEST_F(InquiryFieldsTest, ModeTitlesAndTheMarketInquiryDefaults) {
    struct Title {
        int mode;
        const char* text;
    };
    // Mode 9 stands for a mode without a title: label and frame caption are both emptied, so the
    // title of mode 11 does not linger.
    for (const Title& t : {Title{0, "Market By Order"}, {1, "Market By Price"}, {2, "Mkt  Inquiry"},
                           {11, "91 Day T Bill MBP"}, {9, ""}}) {
        Show(t.mode);
        std::string label;
        window->GetLabel(W::kLabelTitle)->GetWindowText(label);
        EXPECT_EQ(label, t.text) << t.mode;
        EXPECT_EQ(frame->GetTitle(), t.text);
    }
    Show(2);
    EXPECT_EQ(Text(W::kDiv), "0");
    EXPECT_EQ(Text(W::kMkt), "N");
    // Going from mode 2 to mode 0 has to replace the market type N by A; the value left by the
    // earlier mode must not survive.
    Show(0);
    EXPECT_EQ(Text(W::kMkt), "A");
    EXPECT_EQ(Text(W::kSeries), "GS");
    EXPECT_EQ(Text(W::kAuctionNo), "0");
    EXPECT_EQ(Text(W::kInstrument), "UNDIRD");
    EXPECT_EQ(Text(W::kBookType), "Auction");
}

TEST_F(InquiryFieldsTest, ArrangementPlacesFieldsByTheSpacingFactor) {
    // Left edge of a control within the window. GetWindowRect gives screen coordinates, while
    // ArrangeRow counts from the client area, so the point is converted first.
    auto left = [this](int n) {
        CRect r;
        window->GetCtrl(n)->GetWindowRect(&r);
        CPoint p(r.left, r.top);
        ::ScreenToClient(window->m_hWnd, &p);
        return p.x;
    };
    const float x = 1024.0f / 800.0f;
    Show(1);
    const FieldEdges standard = inquiry::ArrangeRow(x, 1.0f, false);
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(left(n), standard.left[n]) << n;
    // The market type does not start at the edge of the row but 7.5 * x further in: 9.6, cut to 9
    // pixels.
    EXPECT_EQ(left(W::kMkt), standard.left[0] + static_cast<int>(7.5f * x));
    Show(0);
    const FieldEdges compact = inquiry::ArrangeRow(x, 0.5f, false);
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(left(n), compact.left[n]) << n;
    Show(2);
    CRect auction;
    window->GetCtrl(W::kAuctionNo)->GetWindowRect(&auction);
    EXPECT_EQ(auction.Width(), 0);
    // With Auc No reduced to no width, Int takes the place the market inquiry row assigns to index
    // 9.
    EXPECT_EQ(left(W::kInt), inquiry::ArrangeRow(x, 0.5f, true).left[9]);
}

TEST_F(InquiryFieldsTest, ListsHoldTheModesEntriesOnceWhenShownTwice) {
    struct Lists {
        int mode;
        std::vector<std::string> instruments;
        std::vector<std::string> books;
    };
    const Lists kLists[] = {
        {0, {"UNDIRD", "IDXEQ"}, {"Auction"}},
        {1, {"FUTCUR", "FUTIRT", "FUIIDX", "OPTCUR"}, {"Regular Lot", "Retail Debt"}},
        {2, {"FUTCUR", "FUTIRT", "FUIIDX", "OPTCUR"}, {"Regular Lot", "Odd Lot", "Retail Debt"}},
        {3, {"FUTCUR", "FUTIRT", "FUIIDX", "OPTCUR"}, {"Regular Lot"}},
        {11, {"FUTIRT"}, {"Regular Lot", "Retail Debt"}},
        {6, {"UNDIRD", "IDXEQ", "FUTCUR", "FUTIRT", "FUIIDX", "OPTCUR"},
         {"Regular Lot", "Special Terms", "Odd Lot", "Retail Debt", "Auction", "Negotiated", "Stop Loss"}},
    };
    // Instruments are compared without regard to order, book types below in the exact order of the
    // list.
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    for (const Lists& l : kLists) {
        // The second showing finds the lists already filled; if they were not cleared first, each
        // entry would appear twice.
        for (int twice = 0; twice < 2; ++twice) {
            ASSERT_EQ(Show(l.mode), 1);
            EXPECT_EQ(sorted(ListOf(W::kInstrument)), sorted(l.instruments)) << l.mode;
            EXPECT_EQ(ListOf(W::kBookType), l.books) << l.mode;
            EXPECT_EQ(ListOf(W::kOptionType), (std::vector<std::string>{"CA", "PA", "CE", "PE", "ALL"}));
        }
    }
    Show(3);
    // Both legs must end up with a chosen instrument although the arrangement ran while the lists
    // were still empty.
    EXPECT_EQ(Text(W::kLeg2Instrument), "FUTCUR");  // the lists are filled after the arrangement
    EXPECT_EQ(Text(W::kInstrument), "FUTCUR");
}

TEST_F(InquiryFieldsTest, AnEmptyInstrumentTableRefusesToShow) {
    // Empties the instrument table under a write lock inside a transaction. Each pass reads the
    // first record again, because the one read before has just been deleted, and the loop ends
    // when the read no longer returns 0.
    LDB_DB_CONTEXT* c = db_.GetDbContext(-1);
    CRDMAppDatabase& e = db_.Engine();
    ldb_instrument_info r{};
    ASSERT_EQ(e.TrBegin(c), 0);
    ASSERT_EQ(e.RecLock(REC_COM_INSTRUMENT, c->dbn, "w", c), 0);
    while (e.RecFirstRead(REC_COM_INSTRUMENT, c->dbn, &r, c) == 0) e.Delete(c->dbn, c);
    e.TrEnd(c);
    // Drops the boxes of earlier steps, so the last text found afterwards belongs to this showing.
    platform::MessageBoxService::Instance().Clear();
    EXPECT_EQ(Show(1), 0);
    const std::vector<std::string> boxes = platform::MessageBoxService::Instance().Texts();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "Error in Loading Data. Call Support!");
}

// Expected texts and enabled states of the four fields from series to option type, after one of
// the Apply or Reset calls on a leg. leg is 1 for the first and 11 for the second.
struct LegState {
    int op;  // 0 equity, 1 futures, 2 options, 3 auction
    int leg;
    int mode;
    const char* series;
    bool seriesOn;
    const char* expiry;
    bool expiryOn;
    const char* strike;
    bool strikeOn;
    const char* option;
    bool optionOn;
};

TEST_F(InquiryFieldsTest, InstrumentClassesSetTheLegFields) {
    // Equity resets the series differently per leg: the first keeps GS and is locked, the second
    // gets the placeholder SE and can be typed. The auction row has to stay last, since the checks
    // after the loop read the state it leaves behind.
    const LegState kStates[] = {
        {0, 1, 1, "GS", false, "", false, "", false, "", false},
        {0, 11, 3, "SE", true, "", false, "", false, "", false},
        {1, 1, 1, "", false, "DDMMMYYYY", true, "", false, "", false},
        {1, 11, 3, "", false, "DDMMMYYYY", true, "", false, "", false},
        {2, 1, 1, "", false, "DDMMMYYYY", true, "STRIKE", true, "CA", true},
        {2, 11, 3, "", false, "DDMMMYYYY", true, "STRIKE", true, "CA", true},
        {3, 1, 6, "GS", false, "DDMMMYYYY", false, "", false, "", false},
    };
    for (const LegState& s : kStates) {
        Show(s.mode);
        switch (s.op) {
            case 0: window->ApplyInstrumentType(s.leg); break;
            case 1: window->ResetLegFields(s.leg); break;
            case 2: window->ApplyOptionFields(s.leg); break;
            default: window->ApplyAuctionFields(s.leg); break;
        }
        // Leg 11 moves the numbers by ten, so the series is control 3 on the first leg and 13 on
        // the second.
        const int o = s.leg == 11 ? 10 : 0;
        EXPECT_EQ(Text(3 + o), s.series) << s.op << "/" << s.leg;
        EXPECT_EQ(Enabled(3 + o), s.seriesOn) << s.op << "/" << s.leg;
        EXPECT_EQ(Text(4 + o), s.expiry) << s.op << "/" << s.leg;
        EXPECT_EQ(Enabled(4 + o), s.expiryOn) << s.op << "/" << s.leg;
        EXPECT_EQ(Text(5 + o), s.strike) << s.op << "/" << s.leg;
        EXPECT_EQ(Enabled(5 + o), s.strikeOn) << s.op << "/" << s.leg;
        EXPECT_EQ(Text(6 + o), s.option) << s.op << "/" << s.leg;
        EXPECT_EQ(Enabled(6 + o), s.optionOn) << s.op << "/" << s.leg;
    }
    EXPECT_EQ(Text(W::kMkt), "A");
    EXPECT_EQ(Text(W::kBookType), "Auction");
    EXPECT_TRUE(Enabled(W::kAuctionNo));
}

TEST_F(InquiryFieldsTest, InstrumentClassesSetIntDivAndAuctionNumberByMode) {
    struct Extra {
        int op;
        int mode;
        const char* intText;
        bool intOn;
        const char* div;
        bool divOn;
    };
    // In market inquiry the class decides which of the two extra fields can be typed: neither for
    // equity, Div for futures, both for options. Div holds "0" in each case, even while it is
    // disabled.
    for (const Extra& e :
         {Extra{0, 2, "", false, "0", false}, {1, 2, "", false, "0", true}, {2, 2, "0.00", true, "0", true}}) {
        Show(e.mode);
        if (e.op == 0) window->ApplyInstrumentType(1);
        else if (e.op == 1) window->ResetLegFields(1);
        else window->ApplyOptionFields(1);
        EXPECT_EQ(Text(W::kInt), e.intText) << e.op;
        EXPECT_EQ(Enabled(W::kInt), e.intOn) << e.op;
        EXPECT_EQ(Text(W::kDiv), e.div) << e.op;
        EXPECT_EQ(Enabled(W::kDiv), e.divOn) << e.op;
    }
    Show(0);
    // The book type has to be set before the call, because ApplyInstrumentType reads it to decide
    // on the auction number: "0" and enabled for Auction, empty and disabled otherwise.
    Set(W::kBookType, "Auction");
    window->ApplyInstrumentType(1);
    EXPECT_EQ(Text(W::kAuctionNo), "0");
    EXPECT_TRUE(Enabled(W::kAuctionNo));
    Set(W::kBookType, "Regular Lot");
    window->ApplyInstrumentType(1);
    EXPECT_EQ(Text(W::kAuctionNo), "");
    EXPECT_FALSE(Enabled(W::kAuctionNo));
    // A number left in the field must not be carried over when the instrument changes to a future.
    Set(W::kAuctionNo, "5");
    window->ResetLegFields(1);
    EXPECT_EQ(Text(W::kAuctionNo), "");
}

// ---- User filters -------------------------------------------------------------------------------

struct FilterCase {
    // Session values to set before the call: the user type, the dealer logon flag, m_ReplyByte122
    // as level and m_ReplyByte204 as view.
    int16_t userType;
    bool dealerFlag;
    int level;
    int view;
    int mode;
    // Controls a, b, c: E enabled, d disabled, e enabled and emptied,
    // x disabled and emptied, - left as filled and unchanged (disabled).
    const char* cm;
    const char* cd;
};

TEST_F(InquiryFieldsTest, UserFiltersFollowTheUserTypeFlagLevelViewAndMode) {
    // Three of the criteria controls stand in for a subclass's filters.
    const int a = W::kLeg2Symbol, b = W::kLeg2Series, c = W::kLeg2Strike;
    // Types 3, 6 and 9 are left alone by both variants. Type 4 without the flag is the most
    // involved: with level 3, view 1 and mode 6 the CM variant locks just the first control
    // ("dEE"), while the CD one frees it and locks and empties the other two ("Exx"). Level 4
    // frees all three in CD, but with view 0 it falls back to "dEE".
    const FilterCase kCases[] = {
        {0, true, 0, 0, 6, "EEE", "EEE"},  {0, false, 0, 0, 6, "ddd", "ddd"}, {0, true, 0, 0, 7, "EEE", "ddd"},
        {1, false, 0, 0, 7, "eee", "eee"}, {2, true, 0, 0, 6, "eee", "eee"},  {3, false, 0, 0, 6, "---", "---"},
        {6, true, 0, 0, 7, "---", "---"},  {9, false, 0, 0, 6, "---", "---"}, {4, true, 0, 1, 6, "EEE", "EEE"},
        {4, false, 0, 1, 6, "dEE", "dEE"}, {4, false, 3, 1, 6, "dEE", "Exx"}, {4, false, 4, 1, 6, "dEE", "EEE"},
        {4, false, 4, 0, 6, "dEE", "dEE"}, {4, true, 3, 0, 6, "EEE", "dxx"},  {4, true, 0, 1, 7, "EEE", "ddd"},
        {5, true, 0, 0, 6, "EEE", "EEE"},  {5, false, 0, 0, 6, "ddE", "ddE"}, {5, false, 0, 0, 7, "ddE", "ddd"},
    };
    for (bool cd : {false, true}) {
        for (const FilterCase& t : kCases) {
            Show(t.mode);
            // The CD variant reads the second market session, the CM one the first, so the values
            // must go into the matching one.
            CMarketSession& s = session.GetMarketSession(cd ? 1 : 0);
            s.m_UserType = t.userType;
            s.m_DealerLogonFlag = t.dealerFlag ? 1 : 0;
            s.m_DealerId = 42;
            s.m_UserId = 1001;
            s.m_UserTraderNumber = 7;
            s.m_ReplyByte122 = static_cast<uint8_t>(t.level);
            s.m_ReplyByte204 = static_cast<uint8_t>(t.view);
            // Six bytes take the terminating zero along, so nothing of a longer member id is left
            // behind it.
            std::memcpy(s.m_MemberId, "DEM01", 6);
            // All three start disabled, so a control that a user type leaves alone can be
            // recognised by still being disabled.
            for (int n : {a, b, c}) window->GetCtrl(n)->EnableWindow(FALSE);
            if (cd) window->InitUserFiltersCD(a, b, c);
            else window->InitUserFiltersCM(a, b, c);
            const char* want = cd ? t.cd : t.cm;
            // The third control holds the dealer id when the flag is set and the user id
            // otherwise; the first two do not depend on the flag.
            const char* filled[3] = {"DEM01", "7", t.dealerFlag ? "42" : "1001"};
            int i = 0;
            for (int n : {a, b, c}) {
                const char w = want[i];
                const std::string where = std::string(cd ? "CD" : "CM") + " type " + std::to_string(t.userType) +
                                          " flag " + std::to_string(t.dealerFlag) + " level " +
                                          std::to_string(t.level) + " view " + std::to_string(t.view) + " mode " +
                                          std::to_string(t.mode) + " control " + std::to_string(i);
                EXPECT_EQ(Enabled(n), w == 'E' || w == 'e') << where;
                EXPECT_EQ(Text(n), w == 'e' || w == 'x' ? "" : filled[i]) << where;
                ++i;
            }
        }
    }
}

// ---- Caption menu, settings, frame -------------------------------------------------------------------

TEST_F(InquiryFieldsTest, CaptionMenuByModeAndCaptionMode) {
    Show(1);
    auto texts = [this] {
        std::vector<std::string> out;
        // An item without a command is a separator and is written as a dash.
        for (const auto& i : window->BuildCaptionMenu()) out.push_back(i.command ? i.text : "-");
        return out;
    };
    // The toggle names the change it would make, so its text depends on whether the caption is
    // shown at the moment.
    const bool caption = window->IsCaptionShown() != 0;
    const std::string toggle = caption ? "&Hide Caption" : "&Show Caption";
    EXPECT_EQ(texts(), (std::vector<std::string>{"System Config&uration", "-", toggle}));
    Show(9);
    EXPECT_EQ(texts(), (std::vector<std::string>{toggle}));
    // Caption modes 2 and 3 drop the toggle and the separator with it. Mode 9 has no other item,
    // so its menu becomes empty.
    for (uint8_t mode : {uint8_t(2), uint8_t(3)}) {
        frame->GetState().caption_mode = mode;
        EXPECT_TRUE(texts().empty());
        Show(1);
        EXPECT_EQ(texts(), (std::vector<std::string>{"System Config&uration"}));
        // Returns to mode 9, where the next pass expects an empty menu.
        Show(9);
    }
}

TEST_F(InquiryFieldsTest, StoreSettingsWritesRectangleCaptionFlagAndCaption) {
    Show(1);
    CRect r;
    frame->GetWindowRect(&r);
    // The stored top and bottom are moved down by the height of a menu line, left and right are
    // kept as they are.
    const int offset = ::GetSystemMetrics(SM_CYMENU);  // the test's main frame has no menu
    const std::string rect = std::to_string(r.left) + "," + std::to_string(r.top + offset) + "," +
                             std::to_string(r.right) + "," + std::to_string(r.bottom + offset) + "|";
    const std::string flag = frame->HasCaption() ? "1|" : "0|";
    EXPECT_EQ(window->SettingsText(), rect + flag + "Market By Price|");
    ASSERT_EQ(window->StoreSettings(3), 1);
    std::string stored;
    CAppRegistry registry;
    // The slot number passed to StoreSettings ends the registry key: 3 gives COMINQ-3.
    ASSERT_EQ(registry.GetUserValue("COMINQ-3", stored), 1);
    EXPECT_EQ(stored, window->SettingsText());
    Show(9);
    // A mode without a title is stored as a single blank, so the third part of the text is not
    // empty.
    EXPECT_EQ(window->SettingsText(), rect + flag + " |");
    EXPECT_EQ(window->RestoreSettings(), 1);
}

TEST_F(InquiryFieldsTest, FrameDefaultsAndWindowKind) {
    const FRAME_STATE& st = frame->GetState();
    // Scales 170 by 768 / 600 = 1.28 to 217.6, cut to 217, so the bottom edge lies at 347.
    const int top = static_cast<int>(170 * 768.0f / 600.0f);
    EXPECT_EQ(st.rect.top, top);
    EXPECT_EQ(st.rect.bottom, top + 130);
    EXPECT_EQ(st.rect.right, 1024);
    EXPECT_EQ(st.min_width, 300);
    EXPECT_EQ(st.max_width, 700);
    EXPECT_EQ(st.min_height, 120);
    EXPECT_EQ(st.max_height, 158);
    EXPECT_EQ(st.resize_mode, 2);
    EXPECT_EQ(st.tab_mode, 2);
    EXPECT_EQ(st.zorder_level, 30);
    // The window's number is 9000 plus the count of windows of its kind in the session, this one
    // being already open.
    EXPECT_EQ(window->GetWindowKind(), 9000 + session.GetWindowCount(kKindComInquiryWnd));
}

// The call returns 1 with or without a visible market watch, so a caller learns from source
// whether a row was taken: it stays 0 or becomes 8.
TEST_F(InquiryFieldsTest, GetSelectionTakesTheVisibleMarketWatchsRow) {
    OT_INIT_INFO info{};
    info.side = 2;
    EXPECT_EQ(window->GetSelection(&info), 1);
    EXPECT_EQ(info.side, 2);
    EXPECT_EQ(info.source, 0);  // no visible market watch: untouched
    selection.watchVisible = true;
    EXPECT_EQ(window->GetSelection(&info), 1);
    EXPECT_STREQ(info.symbol, "USDINR");
    EXPECT_EQ(info.source, 8);
}

// The last argument selects where the text starts: 1 reads from offset 54 and 0 from 52, while 2
// gives no text.
TEST_F(InquiryFieldsTest, ReplyErrorTextIsCutAfterTheLastPointWithinTheReply) {
    std::vector<uint8_t> r(200, 0);
    std::memcpy(r.data() + 54, "Contract suspended. Try later", 29);
    EXPECT_EQ(W::GetReplyErrorText(r.data(), r.size(), 1), "Contract suspended.");
    std::memcpy(r.data() + 52, "No match", 8);
    // Eight letters from offset 52 cover the first six of the old text at 54, so "Contra" is gone
    // and "ct suspended." follows directly.
    EXPECT_EQ(W::GetReplyErrorText(r.data(), r.size(), 0), "No matchct suspended.");
    EXPECT_EQ(W::GetReplyErrorText(r.data(), r.size(), 2), "");
    std::vector<uint8_t> shortReply(60, 'x');
    // From 54 to the end of a 60-byte reply six characters are left. They contain no point, so
    // nothing is cut, and the missing terminator does not lead past the end. A reply of 40 bytes
    // ends before the text begins and gives an empty one.
    EXPECT_EQ(W::GetReplyErrorText(shortReply.data(), shortReply.size(), 1), "xxxxxx");
    EXPECT_EQ(W::GetReplyErrorText(shortReply.data(), 40, 1), "");
}

}  // namespace
}  // namespace inqtest
