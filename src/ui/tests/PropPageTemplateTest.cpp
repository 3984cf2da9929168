// The property-page base with contract selection on a test database: the
// fills and their flags, enabling by instrument type, the strike and expiry
// filters, the expiry as an exchange time, field texts, the date setter, and
// a picture of a page with an options instrument chosen.
#include <memory>

#include "MdiTestSupport.h"
#include "platform/framework/PropertySheet.h"
#include "runtime/CUtility.h"
#include "test-support/OutputPath.h"
#include "ui/CPropPageTemplate.h"

using namespace uitest;

namespace {

// Runs the property page base inside a property sheet on the headless display and checks it
// through the page's own controls. The suite starts the display once and registers two dialog
// templates built in code. For each test SetUp installs the fake services, then creates the sheet,
// whose page fills its combo boxes from them. Tests choose an instrument with PickInstrument,
// which also sends the notification that makes the page enable or disable its fields. The second
// template serves the date setter alone.
constexpr UINT kPage = 9501;
constexpr UINT kPickerPage = 9502;

// The page finds its controls by id, so the numbers here must match those the base uses. The
// captions share id 0 because nothing looks them up.
void RegisterPages() {
    const DWORD combo = WS_VISIBLE | CBS_DROPDOWNLIST | WS_TABSTOP;
    const DWORD edit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    platform::fw::DialogTemplate t;
    t.id = kPage;
    t.caption = "Options Calculator";
    t.style = WS_CHILD | WS_CAPTION;
    t.cx = 230;
    t.cy = 118;
    t.items = {
        {0, "Static", "Market", WS_VISIBLE, 0, 8, 10, 50, 10},
        {1034, "ComboBox", "", combo, 0, 62, 8, 80, 60},
        {0, "Static", "Instrument", WS_VISIBLE, 0, 8, 26, 50, 10},
        {1047, "ComboBox", "", combo, 0, 62, 24, 80, 80},
        {0, "Static", "Symbol", WS_VISIBLE, 0, 8, 42, 50, 10},
        {1040, "Edit", "", edit | ES_UPPERCASE, 0, 62, 40, 80, 12},
        {0, "Static", "Series", WS_VISIBLE, 0, 150, 42, 30, 10},
        {1041, "Edit", "", edit, 0, 185, 40, 30, 12},
        {0, "Static", "Expiry", WS_VISIBLE, 0, 8, 58, 50, 10},
        {1042, "Edit", "", edit | ES_UPPERCASE, 0, 62, 56, 80, 12},
        {0, "Static", "Strike", WS_VISIBLE, 0, 8, 74, 50, 10},
        {1043, "Edit", "", edit, 0, 62, 72, 80, 12},
        {0, "Static", "Option", WS_VISIBLE, 0, 8, 90, 50, 10},
        {1044, "ComboBox", "", combo, 0, 62, 88, 80, 60},
    };
    platform::fw::RegisterDialogTemplate(t);
    platform::fw::DialogTemplate p;
    p.id = kPickerPage;
    p.caption = "Exercise";
    p.style = WS_CHILD | WS_CAPTION;
    p.cx = 150;
    p.cy = 40;
    // The expiry id 1042 is a date picker here and an edit on the first page. DTS_SHOWNONE lets
    // the picker hold no date at all.
    p.items = {{1042, DATETIMEPICK_CLASS, "", WS_VISIBLE | WS_TABSTOP | DTS_SHOWNONE, 0, 8, 8, 80, 12}};
    platform::fw::RegisterDialogTemplate(p);
}

class CTestPage : public CPropPageTemplate {
public:
    explicit CTestPage(UINT id) : CPropPageTemplate(id) {}
    // The fills need the combo boxes of the created dialog, so the base runs first. Selecting an
    // entry from code sends no CBN_SELCHANGE, so OnInstrumentChange is called by hand to bring the
    // fields in line with the first selection.
    BOOL OnInitDialog() override {
        CPropPageTemplate::OnInitDialog();
        InitContractFields();
        FillMarketTypeCombo(0);
        FillInstrumentComboEx(kFillAll | kFillUpTo200 | kFill201To1000 | kFillAbove1000);
        OnInstrumentChange();
        return TRUE;
    }
};

struct PageBase : ::testing::Test {
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
        RegisterPages();
    }
    FakeUiServices services;
    CNotifyParent main;
    CComboBox low, high;
    std::unique_ptr<CTestPage> page;
    std::unique_ptr<CPropertySheet> sheet;

    void SetUp() override {
        // The types cover the three fill ranges: 1 and 101 lie in the range up to 200, while 201
        // and 1001 are the lowest values of the two ranges above it.
        services.instruments = {{"EQUITY", 1}, {"FUTCUR", 201}, {"FUTIDX", 101}, {"OPTCUR", 1001}};
        ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "Terminal", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1024, 768),
                                  nullptr, 0));
        ASSERT_TRUE(low.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 10, 10), &main, 1));
        ASSERT_TRUE(high.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 10, 10), &main, 2));
        services.mainWindow = main.m_hWnd;
        services.lowSymbols = &low;
        services.highSymbols = &high;
        // Must come before the sheet is created, because the page reads the instruments while its
        // dialog starts.
        ui::SetUiServices(&services);
        page = std::make_unique<CTestPage>(kPage);
        sheet = std::make_unique<CPropertySheet>("Analytics", &main);
        sheet->AddPage(page.get());
        ASSERT_TRUE(sheet->Create(&main));
        sheet->ShowWindow(SW_SHOW);
        PumpPending();
        ASSERT_NE(page->m_hWnd, nullptr);
    }
    // The sheet goes before the page, since it was given a plain pointer to it. The services stay
    // installed until all the windows are gone. The sheet is tested for null because SetUp can
    // stop before making it.
    void TearDown() override {
        if (sheet && sheet->m_hWnd) sheet->DestroyWindow();
        sheet.reset();
        page.reset();
        main.DestroyWindow();
        PumpPending();
        ui::SetUiServices(nullptr);
    }
    HWND Item(UINT id) const { return ::GetDlgItem(page->m_hWnd, static_cast<int>(id)); }
    std::string ItemText(UINT id) const {
        char buf[64] = {};
        ::GetWindowText(Item(id), buf, sizeof buf);
        return buf;
    }
    bool Enabled(UINT id) const { return ::IsWindowEnabled(Item(id)) != FALSE; }
    // CB_GETLBTEXT takes no buffer size, so entries must stay below 64 characters.
    std::vector<std::string> ComboTexts(UINT id) const {
        std::vector<std::string> out;
        const int n = static_cast<int>(::SendMessage(Item(id), CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char buf[64] = {};
            ::SendMessage(Item(id), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
            out.push_back(buf);
        }
        return out;
    }
    // Gives -1 when nothing is selected.
    int Selected(UINT id) const { return static_cast<int>(::SendMessage(Item(id), CB_GETCURSEL, 0, 0)); }
    // CB_SETCURSEL does not notify the parent, so the WM_COMMAND that a user's choice would cause
    // is sent by hand. The name must match a whole entry. An unknown one gives -1 from the search,
    // which clears the selection.
    void PickInstrument(const char* name) {
        HWND combo = Item(1047);
        ::SendMessage(combo, CB_SETCURSEL,
                      ::SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name)),
                      0);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(1047, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    }
};

}  // namespace

TEST_F(PageBase, FillsWithTheirOwnFlags) {
    EXPECT_EQ(ComboTexts(1034), (std::vector<std::string>{"Normal"}));
    EXPECT_EQ(Selected(1034), 0);
    page->FillMarketTypeCombo(CPropPageTemplate::kFillNoSelection);  // added, not emptied
    EXPECT_EQ(ComboTexts(1034), (std::vector<std::string>{"Normal", "Normal"}));
    EXPECT_EQ(Selected(1034), -1);
    // Unlike the fill above, this one empties the combo box first, so both "Normal" entries are
    // gone.
    page->FillMarketCombo(0, 3);
    EXPECT_EQ(ComboTexts(1034), (std::vector<std::string>{"NORMAL"}));
    page->FillMarketCombo(0, 1);
    EXPECT_TRUE(ComboTexts(1034).empty());

    struct Row {
        bool ex;
        uint16_t flags;
        std::vector<std::string> texts;
        int selected;
    };
    // Bit 0x02 takes types up to 200, 0x04 those from 201 to 1000, 0x08 those above, and 0x10
    // leaves nothing selected. In the Ex fill 0x01 puts ALL on top, 0x20 with it makes that entry
    // blank, and 0x40 narrows the result to EQUITY: 0x02 | 0x40 leaves out FUTIDX, which 0x02
    // alone lets in.
    const Row rows[] = {
        {false, 0x02, {"EQUITY", "FUTIDX"}, 0},
        {false, 0x04 | 0x08, {"FUTCUR", "OPTCUR"}, 0},
        {false, 0x08 | 0x10, {"OPTCUR"}, -1},
        {false, 0x41, {}, -1},                     // the plain fill knows neither 64 nor 1
        {true, 0x41, {"ALL", "EQUITY"}, 0},
        {true, 0x21 | 0x04, {"", "FUTCUR"}, 0},
        {true, 0x02 | 0x40, {"EQUITY"}, 0},
    };
    for (const Row& r : rows) {
        if (r.ex) page->FillInstrumentComboEx(r.flags);
        else page->FillInstrumentCombo(r.flags);
        // All rows fill the same combo box, so entries left over from the row before would show
        // here.
        EXPECT_EQ(ComboTexts(1047), r.texts) << r.flags;
        EXPECT_EQ(Selected(1047), r.selected) << r.flags;
    }
    page->FillOptionTypeCombo(0);
    EXPECT_EQ(ComboTexts(1044), (std::vector<std::string>{"ALL", "CA", "CE", "PA", "PE"}));
    EXPECT_EQ(Selected(1044), 0);
}

TEST_F(PageBase, InstrumentTypeEnablesTheFieldsItNeeds) {
    ::SetWindowText(Item(1040), "USDINR");
    PickInstrument("ALL");  // type 0
    for (UINT id : {1040u, 1041u, 1042u, 1043u, 1044u}) EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_EQ(ItemText(1040), "");
    EXPECT_TRUE(ComboTexts(1044).empty());

    // An option type needs symbol, expiry, strike and option type but no series. FUTIDX below,
    // type 101, is the reverse for series and expiry.
    PickInstrument("OPTCUR");
    EXPECT_EQ(page->GetSelectedInstrumentType(), 1001);
    EXPECT_TRUE(Enabled(1040));
    EXPECT_FALSE(Enabled(1041));
    EXPECT_TRUE(Enabled(1042));
    EXPECT_TRUE(Enabled(1043));
    EXPECT_TRUE(Enabled(1044));
    EXPECT_EQ(ComboTexts(1044).front(), "ALL");
    EXPECT_EQ(Selected(1044), 0);

    PickInstrument("FUTIDX");
    EXPECT_TRUE(Enabled(1041));
    EXPECT_FALSE(Enabled(1042));
    EXPECT_EQ(Selected(1044), -1);
}

TEST_F(PageBase, StrikeAndExpiryFiltersKeepOnlyWhatFits) {
    // The strike and expiry fields are disabled until an option instrument is chosen.
    PickInstrument("OPTCUR");
    struct Row {
        UINT id;
        const char* typed;
        const char* left;
    };
    // A refused character is dropped and typing goes on: in "1.2.3" the second point is lost but
    // the 3 still counts. A strike takes at most three digits before the point. An expiry takes
    // two digits, then letters, then a year of up to four digits, so the third character of "121"
    // and the A after "12JAN20" are refused.
    const Row rows[] = {
        {1043, "1234", "123"},
        {1043, "12.34567891", "12.3456789"},
        {1043, "1.234567", "1.23456"},
        {1043, "1.2.3", "1.23"},
        {1042, "1A", "1"},
        {1042, "12JAN20A", "12JAN20"},
        {1042, "12JAN20255", "12JAN2025"},
        {1042, "121", "12"},
    };
    for (const Row& r : rows) {
        ::SetWindowText(Item(r.id), "");
        // The text goes in one character at a time, since the filter works on typed characters.
        Type(Item(r.id), r.typed);
        EXPECT_EQ(ItemText(r.id), r.left) << r.typed;
    }
}

TEST_F(PageBase, ExpiryValueFieldTextsAndTheDateSetter) {
    PickInstrument("OPTCUR");
    ::SetWindowText(Item(1042), "15jan2024");
    int16_t d[3] = {}, t[3] = {};
    // The field holds only a date, and the page adds the time 14:30:00 itself. Small letters in
    // the text make no difference.
    EXPECT_EQ(page->GetExpiryValue(1042), CUtility::DateTimeTextToExchTime(d, "15JAN2024", t, "14:30:00"));
    // Rules out that the two sides above agree only because both failed.
    EXPECT_GT(page->GetExpiryValue(1042), 0);
    ::SetWindowText(Item(1042), "");
    EXPECT_EQ(page->GetExpiryValue(1042), -1);
    EXPECT_EQ(page->GetExpiryValue(1099), -1);
    ::SetWindowText(Item(1040), "usdinr");
    EXPECT_EQ(page->GetFieldText(1040), "USDINR");
    // Series is disabled for OPTCUR, and a disabled field gives the text "-1" just as an unknown
    // id does.
    EXPECT_EQ(page->GetFieldText(1041), "-1");  // disabled
    EXPECT_EQ(page->GetFieldText(1099), "-1");

    // Declared before the sheet that points to it, so it is destroyed after it.
    CPropPageTemplate picker(kPickerPage);
    CPropertySheet second("Exercise", &main);
    second.AddPage(&picker);
    ASSERT_TRUE(second.Create(&main));
    PumpPending();
    // CTestPage does this in OnInitDialog, but this page is the plain base, so the test has to
    // call it.
    picker.InitContractFields();
    HWND dtp = ::GetDlgItem(picker.m_hWnd, 1042);
    char shown[32] = {};
    ::GetWindowText(dtp, shown, sizeof shown);
    EXPECT_EQ(picker.SetDateControl("27FEB2025", 1042), shown);  // the text from before
    SYSTEMTIME st{};
    // The picker can also be without a date, in which case the fields of st would mean nothing.
    ASSERT_EQ(::SendMessage(dtp, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)), GDT_VALID);
    EXPECT_EQ(st.wYear, 2025);
    EXPECT_EQ(st.wMonth, 2);
    EXPECT_EQ(st.wDay, 27);
    char before[32] = {};
    ::GetWindowText(dtp, before, sizeof before);
    EXPECT_EQ(picker.SetDateControl("27XYZ2025", 1042), before);  // no month: no date
    // The day needs two digits. The text is refused, and the return value is the date still shown.
    EXPECT_EQ(picker.SetDateControl("7FEB2025", 1042), before);
    ::SendMessage(dtp, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
    // If "7FEB2025" had been accepted, the day would now be 7.
    EXPECT_EQ(st.wDay, 27);
    EXPECT_EQ(picker.SetDateControl("01MAR2025", 1099), "");
    // The sheet was created on main, so its window is closed here, before TearDown destroys main.
    second.DestroyWindow();
}

TEST_F(PageBase, PictureOfAPageWithAnOptionsInstrument) {
    PickInstrument("OPTCUR");
    ::SetWindowText(Item(1040), "USDINR");
    ::SetWindowText(Item(1042), "27FEB2025");
    ::SetWindowText(Item(1043), "83.2500");
    ::SendMessage(Item(1044), CB_SETCURSEL, 2, 0);
    // Entry 2 of ALL, CA, CE, PA, PE is CE. Pending messages are handled first so that the picture
    // shows all the values set above.
    PumpPending();
    const long diff = mditest::SaveAndCompare(sheet->m_hWnd, "prop_page_template.png");
    // A negative result fails the test, and a difference of up to 199 is accepted.
    EXPECT_GE(diff, 0);
    EXPECT_LT(diff, 200);
}
