// The dialog base with contract selection on a test database: filling,
// enabling by instrument type, the strike and expiry filters, presets, the
// keyboard through the display, and the dialog and calendar pictures.
#include <chrono>
#include <functional>
#include <memory>

#include "UiTestSupport.h"
#include "platform/sys/StringTable.h"
#include "platform/window/Clock.h"
#include "ui/CCalCtrlDlg.h"
#include "ui/CDialogTemplate.h"

using namespace uitest;

namespace {

// Runs a small contract dialog, built from a template registered here, against fake services and a
// headless display. The fixture installs the services and symbol lists before it creates the
// dialog, because the dialog fills its combos from them while it initialises. Most tests send
// messages straight to the controls and check texts and enabled states. The keyboard test instead
// injects keys into the display and pumps messages until the expected state appears, and the last
// test compares pictures of the dialog and its calendar.
constexpr UINT kTemplate = 9401;
// A second dialog whose only control is a date picker under the expiry field's id, 1042.
constexpr UINT kPickerTemplate = 9402;

void RegisterTemplates() {
    platform::fw::DialogTemplate t;
    t.id = kTemplate;
    t.caption = "Select Contract";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.cx = 250;
    t.cy = 132;
    const DWORD combo = WS_VISIBLE | CBS_DROPDOWNLIST | WS_TABSTOP;
    const DWORD edit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    // The order of the items is also the Tab order, which the keyboard test relies on: symbol,
    // series, expiry, strike, option, OK, with disabled fields passed over. The labels share id 0,
    // as nothing looks them up.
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
        {IDOK, "Button", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 130, 112, 50, 14},
        {IDCANCEL, "Button", "Cancel", WS_VISIBLE | WS_TABSTOP, 0, 190, 112, 50, 14},
    };
    platform::fw::RegisterDialogTemplate(t);
    platform::fw::DialogTemplate p;
    p.id = kPickerTemplate;
    p.style = WS_POPUP | WS_CAPTION;
    p.cx = 150;
    p.cy = 40;
    // DTS_SHOWNONE lets the picker hold no date at all, the state the test sets with GDT_NONE and
    // expects to survive bad texts.
    p.items = {{1042, DATETIMEPICK_CLASS, "", WS_VISIBLE | WS_TABSTOP | DTS_SHOWNONE, 0, 8, 8, 80, 12}};
    platform::fw::RegisterDialogTemplate(p);
}

// The least a dialog must do to use the base: set up the fields, fill the combos, then bring the
// enabled state in line.
class CTestContractDlg : public CDialogTemplate {
public:
    explicit CTestContractDlg(UINT id, CWnd* parent) : CDialogTemplate(id, parent) {}
    BOOL OnInitDialog() override {
        CDialogTemplate::OnInitDialog();
        InitContractFields();
        FillMarketCombo(0, 3);
        FillInstrumentCombo(kFillAll | kFillUpTo200 | kFill201To1000 | kFillAbove1000, TRUE);
        // Selecting an entry from code sends no CBN_SELCHANGE, so the handler is called by hand;
        // without it the fields would not match the instrument first selected.
        OnInstrumentChange();
        return TRUE;
    }
    // Lets a test call the handler on a dialog that has no market combo.
    void OnMarketChangeForTest() { OnMarketChange(); }
};

// Holds one dialog per test over a visible main window, with the two symbol combos as that
// window's hidden children.
struct DialogBase : ::testing::Test {
    // Display, control classes and templates are set up once for the whole suite; only windows and
    // services are made anew for each test.
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
        RegisterTemplates();
    }
    FakeUiServices services;
    CNotifyParent main;
    CComboBox low, high;
    std::unique_ptr<CTestContractDlg> dlg;

    void SetUp() override {
        // The codes cover the ranges the fill flags separate: 1 and 101 are up to 200, 201 lies in
        // 201 to 1000, and 1001 is above 1000.
        services.instruments = {{"EQUITY", 1}, {"FUTCUR", 201}, {"FUTIDX", 101}, {"OPTCUR", 1001}};
        ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "Terminal", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1024, 768),
                                  nullptr, 0));
        ASSERT_TRUE(low.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 10, 10), &main, 1));
        ASSERT_TRUE(high.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 10, 10), &main, 2));
        // The lists differ on purpose: only the low one has EURINR and only the high one has
        // EURUSD and USDJPY, so a completed symbol tells which list was used.
        for (const char* s : {"EURINR", "USDINR"}) low.AddString(s);
        for (const char* s : {"EURUSD", "USDINR", "USDJPY"}) high.AddString(s);
        services.mainWindow = main.m_hWnd;
        services.lowSymbols = &low;
        services.highSymbols = &high;
        services.expiryDates = {Ole(2024, 1, 25), Ole(2024, 2, 29), Ole(2024, 3, 28)};
        services.instrumentCodes = {{"FUTIDX", 101}, {"FUTCUR", 201}, {"OPTCUR", 1001}};
        // Must come before the dialog is created, since OnInitDialog already reads instruments
        // through the services.
        ui::SetUiServices(&services);
        dlg = std::make_unique<CTestContractDlg>(kTemplate, &main);
        ASSERT_TRUE(dlg->Create(kTemplate, &main));
        dlg->ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        // The dialog goes before its parent, and the services are taken out last, after the pump,
        // so that messages still pending find them in place.
        if (dlg && dlg->m_hWnd) dlg->DestroyWindow();
        dlg.reset();
        main.DestroyWindow();
        PumpPending();
        ui::SetUiServices(nullptr);
    }
    HWND Item(UINT id) const { return ::GetDlgItem(dlg->m_hWnd, static_cast<int>(id)); }
    std::string ItemText(UINT id) const {
        // Zeroed, so a control that does not exist reads as an empty text.
        char buf[64] = {};
        ::GetWindowText(Item(id), buf, sizeof buf);
        return buf;
    }
    bool Enabled(UINT id) const { return ::IsWindowEnabled(Item(id)) != FALSE; }
    std::vector<std::string> ComboTexts(UINT id) const {
        HWND c = Item(id);
        std::vector<std::string> out;
        const int n = static_cast<int>(::SendMessage(c, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            // CB_GETLBTEXT is given no buffer size: texts used in these tests must stay under 64
            // characters.
            char buf[64] = {};
            ::SendMessage(c, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
            out.push_back(buf);
        }
        return out;
    }
    void PickInstrument(const char* name) {
        HWND combo = Item(1047);
        ::SendMessage(combo, CB_SETCURSEL,
                      ::SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name)),
                      0);
        // CB_SETCURSEL does not notify the parent, so the notification a user's choice would cause
        // is sent here; the dialog then enables, clears and refills its fields.
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(1047, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    }
};

TEST_F(DialogBase, FillsTheCombosFromTheStringTableAndTheDatabase) {
    EXPECT_EQ(ComboTexts(1034), (std::vector<std::string>{"NORMAL"}));  // mask 3: only bit 1 has a text
    EXPECT_EQ(ComboTexts(1047), (std::vector<std::string>{"ALL", "EQUITY", "FUTCUR", "FUTIDX", "OPTCUR"}));
    EXPECT_EQ(dlg->GetContractFieldFlags(), 0x0F);
    struct FillCase {
        uint16_t flags;
        std::vector<std::string> texts;
        int selected;
    };
    // 0x02 takes codes up to 200, 0x04 those from 201 to 1000 and 0x08 those above; 0x40 gives
    // EQUITY alone. 0x01 with 0x20 puts an empty entry first, and 0x10 leaves nothing selected
    // (-1).
    const FillCase cases[] = {
        {0x02, {"EQUITY", "FUTIDX"}, 0},
        {0x40, {"EQUITY"}, 0},
        {0x04 | 0x08, {"FUTCUR", "OPTCUR"}, 0},
        {0x01 | 0x20 | 0x04, {"", "FUTCUR"}, 0},
        {0x10 | 0x08, {"OPTCUR"}, -1},
    };
    for (const auto& c : cases) {
        // A fill replaces what the combo held: each case expects its own texts only, though the
        // same dialog is used throughout.
        dlg->FillInstrumentCombo(c.flags, FALSE);
        EXPECT_EQ(ComboTexts(1047), c.texts) << c.flags;
        EXPECT_EQ(::SendMessage(Item(1047), CB_GETCURSEL, 0, 0), c.selected) << c.flags;
    }
    dlg->FillOptionTypeCombo(0, FALSE);
    EXPECT_EQ(ComboTexts(1044), (std::vector<std::string>{"CA", "CE", "PA", "PE"}));
    // A first argument of 1 puts ALL before the four option types.
    dlg->FillOptionTypeCombo(1, FALSE);
    EXPECT_EQ(ComboTexts(1044).front(), "ALL");
    EXPECT_EQ(::SendMessage(Item(1040), EM_GETLIMITTEXT, 0, 0), 10);
    EXPECT_EQ(::SendMessage(Item(1041), EM_GETLIMITTEXT, 0, 0), 2);
    // 11 is the longest strike the typing filter lets through: three digits, the point and seven
    // decimals, as in 123.1234567.
    EXPECT_EQ(::SendMessage(Item(1043), EM_GETLIMITTEXT, 0, 0), 11);
}

TEST_F(DialogBase, FieldsFollowTheInstrumentType) {
    struct EnableCase {
        const char* instrument;
        bool symbol, series, expiry, strike, option;
    };
    // Code 101 uses a series, 201 an expiry, and 1001 an expiry, a strike and an option type; ALL
    // names no single instrument and enables nothing.
    const EnableCase cases[] = {
        {"ALL", false, false, false, false, false},
        {"FUTIDX", true, true, false, false, false},
        {"FUTCUR", true, false, true, false, false},
        {"OPTCUR", true, false, true, true, true},
    };
    for (const auto& c : cases) {
        ::SetWindowText(Item(1040), "X");
        ::SetWindowText(Item(1043), "1");
        // Symbol and strike were given texts just before, so the empty texts expected below prove
        // that the change itself clears them, even in fields that stay enabled.
        PickInstrument(c.instrument);
        EXPECT_EQ(Enabled(1040), c.symbol) << c.instrument;
        EXPECT_EQ(Enabled(1041), c.series) << c.instrument;
        EXPECT_EQ(Enabled(1042), c.expiry) << c.instrument;
        EXPECT_EQ(Enabled(1043), c.strike) << c.instrument;
        EXPECT_EQ(Enabled(1044), c.option) << c.instrument;
        EXPECT_EQ(ItemText(1040), "") << c.instrument;
        EXPECT_EQ(ItemText(1043), "") << c.instrument;
        // The option combo has entries only while it is enabled; otherwise it is emptied.
        EXPECT_EQ(ComboTexts(1044).empty(), !c.option) << c.instrument;
    }
    // The last case leaves OPTCUR selected, which these two checks rely on.
    EXPECT_EQ(ComboTexts(1044).front(), "ALL");
    EXPECT_EQ(dlg->GetSelectedInstrumentType(), 1001);
}

TEST_F(DialogBase, SymbolCompletesFromTheListOfItsTokenRange) {
    PickInstrument("OPTCUR");
    dlg->SymbolEdit().SetAutoComplete(TRUE);
    // USDJPY is in the high list only, the one for OPTCUR's code 1001. Typed in lower case, it
    // must still match.
    Type(Item(1040), "usdj");
    EXPECT_EQ(ItemText(1040), "USDJPY");
    PickInstrument("EQUITY");
    dlg->SymbolEdit().SetAutoComplete(TRUE);
    Type(Item(1040), "e");
    // For EQUITY, code 1, the low list answers; the high list would have given EURUSD for the same
    // letter.
    EXPECT_EQ(ItemText(1040), "EURINR");
}

TEST_F(DialogBase, StrikeAndExpiryFilters) {
    PickInstrument("OPTCUR");
    HWND strike = Item(1043);
    struct StrikeCase {
        const char* typed;
        const char* text;
    };
    // In turn: a fourth digit before the point, an eighth decimal, a second point and a letter are
    // dropped, while the characters around them stay.
    const StrikeCase cases[] = {
        {"1234", "123"},
        {"12.12345678", "12.1234567"},
        {"12.5.", "12.5"},
        {"1x2", "12"},
    };
    for (const auto& c : cases) {
        ::SetWindowText(strike, "");
        Type(strike, c.typed);
        EXPECT_EQ(ItemText(1043), c.text) << c.typed;
    }
    HWND expiry = Item(1042);
    // The filter goes by position: in "151" the third character must be a letter, so the 1 is
    // refused, and after the nine characters of ddMMMyyyy nothing more is taken.
    for (const auto& [typed, text] : {std::pair{"15JAN2024", "15JAN2024"}, std::pair{"151", "15"},
                                      std::pair{"15JAN20245", "15JAN2024"}}) {
        ::SetWindowText(expiry, "");
        ::SetFocus(expiry);
        Type(expiry, typed);
        EXPECT_EQ(ItemText(1042), text) << typed;
    }
    EXPECT_EQ(dlg->GetUpperText(1041), "");
    ::SetWindowText(Item(1041), "eq");
    EXPECT_EQ(dlg->GetUpperText(1041), "EQ");
    // An id without a control gives an empty text.
    EXPECT_EQ(dlg->GetUpperText(4242), "");
}

TEST_F(DialogBase, PresetsTheSelectedContract) {
    services.marketWatchSet = true;
    services.marketWatch = {"FUTIDX", "NIFTY", "", "", "", 'A'};
    EXPECT_EQ(dlg->PrefillFromSelection(), 0);  // type 101: nothing preset
    // The flag turns the preset to the option chain; with no chain window open the call still
    // returns 0.
    services.optionChainFlag = 1;
    EXPECT_EQ(dlg->PrefillFromSelection(), 0);  // no option chain open
    services.optionChainOpen = true;
    services.optionChain = {"OPTCUR", "USDINR", "28MAR2024", "83.2500", "CE", 'A'};
    EXPECT_EQ(dlg->PrefillFromSelection(), 1);
    // The combo holds an index only, so the selected text is looked up in the list of its entries.
    EXPECT_EQ(ComboTexts(1047)[static_cast<size_t>(::SendMessage(Item(1047), CB_GETCURSEL, 0, 0))], "OPTCUR");
    EXPECT_EQ(ItemText(1040), "USDINR");
    EXPECT_EQ(ItemText(1042), "28MAR2024");
    EXPECT_EQ(ItemText(1043), "83.2500");
    EXPECT_EQ(ComboTexts(1044)[static_cast<size_t>(::SendMessage(Item(1044), CB_GETCURSEL, 0, 0))], "CE");
    for (int book : {5, 7}) {
        // Only the letter changes; the contract is otherwise the one that was preset just above,
        // so the 0 comes from the book type.
        services.optionChain.bookTypeLetter = services.GetBookTypeLetter(book);
        EXPECT_EQ(dlg->PrefillFromSelection(), 0) << book;  // the record is cleared
    }
}

TEST_F(DialogBase, DatePickerTakesOnlyAWholeDate) {
    // Its OnInitDialog runs the same fills as the full dialog, so creating it already tests that
    // absent controls are skipped.
    CTestContractDlg picker(kPickerTemplate, &main);
    ASSERT_TRUE(picker.Create(kPickerTemplate, &main));
    HWND dtp = ::GetDlgItem(picker.m_hWnd, 1042);
    ::SendMessage(dtp, DTM_SETSYSTEMTIME, GDT_NONE, 0);
    SYSTEMTIME st{};
    // A two-digit year, an unknown month, a day with a letter in it and an empty text: each must
    // leave the picker without a date.
    for (const char* bad : {"15JAN24", "15XYZ2024", "1XJAN2024", ""}) {
        picker.SetDatePicker(bad, 1042);
        EXPECT_EQ(::SendMessage(dtp, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)), GDT_NONE) << bad;
    }
    picker.SetDatePicker("05MAR2024", 1042);
    ASSERT_EQ(::SendMessage(dtp, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)), GDT_VALID);
    EXPECT_EQ(std::make_tuple(st.wYear, st.wMonth, st.wDay, st.wHour), std::make_tuple(2024, 3, 5, 0));
    // Sets the new date and returns the former one, with the month in mixed case, unlike the
    // capitals that went in.
    EXPECT_EQ(picker.SetDatePicker("15JAN2024", 1042), "05Mar2024");  // the text it had
    EXPECT_EQ(picker.SetDatePicker("15JAN2024", 999), "");
    // A dialog without the other fields: every operation skips them.
    picker.FillMarketCombo(0, 3);
    picker.FillInstrumentCombo(0x0F, FALSE);
    picker.FillOptionTypeCombo(1, FALSE);
    picker.OnMarketChangeForTest();
    EXPECT_EQ(picker.GetSelectedInstrumentType(), 0);
    EXPECT_EQ(picker.GetUpperText(1040), "");
    EXPECT_FALSE(picker.SymbolEdit().m_hWnd);
    EXPECT_FALSE(picker.ExpiryEdit().m_hWnd);  // a picker takes no validating edit
    picker.DestroyWindow();
}

// The loop of a UI thread, the windows' own key handling first, until cond
// holds (bounded). A key-down a dialog takes is never translated, so the
// display holds the next keys for a moment: the loop waits for them.
bool PumpUntil(const std::function<bool()>& cond, int timeoutMs = 5000) {
    // Measured on the steady clock, not the platform's, so the limit holds even where a test has
    // replaced that clock.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // A timer wakes the wait now and then, so the display gets its turn.
    const UINT_PTR tick = ::SetTimer(nullptr, 0, 10, nullptr);
    // Stops the timer on both ways out of the loop.
    struct KillTick {
        UINT_PTR id;
        ~KillTick() { ::KillTimer(nullptr, id); }
    } kill{tick};
    for (;;) {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A message the window's own key handling has taken must not be dispatched as well, or
            // the key would act twice.
            if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        }
        // Tested once the queue is empty and before the time limit, so a condition met at the last
        // moment still counts. The wait that follows ends at the next message, at the latest with
        // the timer's tick.
        if (cond()) return true;
        if (std::chrono::steady_clock::now() > end) return false;

        ::WaitMessage();
    }
}

// Shift goes down before the key and up after it, so that the key arrives as a capital.
void Inject(UINT vk, bool shift = false) {
    if (shift) platform::display::InjectKey(VK_SHIFT, true);
    platform::display::InjectKeyPress(vk);
    if (shift) platform::display::InjectKey(VK_SHIFT, false);
}

void InjectText(const std::string& s) {
    // Shift is held for A to Z only: in "15JAN2024" the digits go without it.
    for (char c : s) Inject(VkOf(c), c >= 'A' && c <= 'Z');
}

TEST_F(DialogBase, EditKeyboardThroughTheDisplay) {
    PickInstrument("FUTCUR");
    ::SetFocus(Item(1040));
    InjectText("USDINR");
    // Injected keys arrive through the message loop, so the text is waited for rather than read at
    // once.
    EXPECT_TRUE(PumpUntil([&] { return ItemText(1040) == "USDINR"; })) << ItemText(1040);
    Inject(VK_TAB);
    EXPECT_TRUE(PumpUntil([&] { return ::GetFocus() == Item(1042); }));  // series is off for this type
    InjectText("15JAN2024");
    EXPECT_TRUE(PumpUntil([&] { return ItemText(1042) == "15JAN2024"; })) << ItemText(1042);
    Inject('5');  // a tenth character
    Inject(VK_TAB);
    // Strike and option are disabled for FUTCUR, so Tab goes from the expiry to OK.
    EXPECT_TRUE(PumpUntil([&] { return ::GetFocus() == Item(IDOK); }));
    EXPECT_EQ(ItemText(1042), "15JAN2024");

    // Down opens the calendar dialog; Right steps, Tab writes the date, closes and moves on.
    ::SetFocus(Item(1042));
    bool opened = false;
    std::string inside;
    CModalDriver driver;
    driver.act = [&](CWnd* active) {
        // Once the modal calendar runs (the Down key may still be held by the display).
        if (!dynamic_cast<CCalCtrlDlg*>(active)) return false;
        // The keys injected here are handled by the dialog's modal loop after this callback
        // returns.
        opened = true;
        inside = ItemText(1042);
        Inject(VK_RIGHT);
        Inject(VK_TAB);
        return true;
    };
    ASSERT_TRUE(driver.Start());
    Inject(VK_DOWN);
    // The Down key runs the dialog from within the pump, so the condition is next tested when the
    // dialog has closed.
    EXPECT_TRUE(PumpUntil([&] { return opened && ::GetFocus() == Item(IDOK); }));
    EXPECT_TRUE(opened);
    // 15JAN2024 is not among the expiry dates; opening the calendar replaced it with the first
    // one, and Right then stepped to 29FEB2024.
    EXPECT_EQ(inside, "25JAN2024");
    EXPECT_EQ(ItemText(1042), "29FEB2024");
    driver.DestroyWindow();
}

TEST_F(DialogBase, GoldenPictures) {
    // The calendar's "Today:" line is the golden picture's day, 19/12/2026.
    platform::PinnedWallClock clock(1797681600000);  // 2026-12-19 12:00 UTC
    platform::SetClock(&clock);
    // Declared after the clock and so destroyed before it: the platform lets go of the clock while
    // it still exists, also when an ASSERT leaves the test early.
    struct RestoreClock {
        ~RestoreClock() { platform::SetClock(nullptr); }
    } restore;
    // Selecting the instrument clears the fields and refills the option types, so it has to come
    // before the texts. Entry 2 of ALL, CA, CE, PA, PE is CE.
    PickInstrument("OPTCUR");
    ::SetWindowText(Item(1040), "USDINR");
    ::SetWindowText(Item(1042), "28MAR2024");
    ::SetWindowText(Item(1043), "83.2500");
    ::SendMessage(Item(1044), CB_SETCURSEL, 2, 0);
    dlg->UpdateWindow();
    PumpPending();
    auto picture = platform::display::Compose(dlg->m_hWnd);
    ASSERT_TRUE(picture);
    ExpectGolden(*picture, "dialog_template.png");

    CModalDriver driver;
    std::shared_ptr<platform::gfx::MemorySurface> calendar;
    driver.act = [&](CWnd* active) {
        auto* cal = dynamic_cast<CCalCtrlDlg*>(active);
        if (!cal) return false;
        // Painted and pumped before the picture is taken, so that no part is still waiting to be
        // drawn. The picture is kept outside the callback, as the dialog ends right after.
        cal->UpdateWindow();
        PumpPending();
        calendar = platform::display::Compose(cal->m_hWnd);
        cal->EndDialog(IDCANCEL);
        return true;
    };
    ASSERT_TRUE(driver.Start());
    ::SetFocus(Item(1042));
    // Returns only when the callback has ended the dialog, so the picture can be checked on the
    // next line.
    Key(Item(1042), VK_DOWN);
    ASSERT_TRUE(calendar);
    ExpectGolden(*calendar, "calendar_dialog.png");
    driver.DestroyWindow();
}

}  // namespace
