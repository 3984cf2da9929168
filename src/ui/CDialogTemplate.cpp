/*
 * Gives dialogs a common set of contract fields, reached by control id and skipped where a dialog
 * lacks them. A market change refills the instruments, and an instrument change then decides by
 * type number which fields are enabled. The update handlers of strike and expiry check the
 * character before the caret and take it out again if it does not fit, with m_bRewriting stopping
 * them from reacting to their own changes. PrefillFromSelection fills the same fields from the
 * contract selected elsewhere in the program.
 */
#include "ui/CDialogTemplate.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "localdb/CKorvexDB.h"
#include "common/FieldText.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"
#include "runtime/RuntimeTexts.h"
#include "ui/UiServices.h"

namespace {
constexpr UINT kNormalTextId = 61538;  // "NORMAL"
const char* const kOptionTypes[] = {"CA", "CE", "PA", "PE"};

std::string Upper(std::string s) {
    // The cast keeps characters above 127 from reaching toupper as negative values, for which it
    // is undefined.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
std::string WindowText(HWND h) {
    const int n = ::GetWindowTextLength(h);
    // One more than the length leaves room for the terminator, so an empty window still has a
    // valid buffer.
    std::vector<char> buf(static_cast<size_t>(n) + 1, '\0');
    ::GetWindowText(h, buf.data(), n + 1);
    return buf.data();
}
// Gives the end of the selection, which is the caret place when nothing is selected: 4 means just
// after the fourth character.
int Caret(HWND edit) {
    DWORD s = 0, e = 0;
    ::SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    return static_cast<int>(e);
}
}  // namespace

BEGIN_MESSAGE_MAP(CDialogTemplate, CDialog)
    ON_CBN_SELCHANGE(CDialogTemplate::kInstrumentCombo, OnInstrumentChange)
    ON_CBN_SELCHANGE(CDialogTemplate::kMarketCombo, OnMarketChange)
    ON_EN_UPDATE(CDialogTemplate::kExpiryEdit, OnExpiryUpdate)
    ON_EN_UPDATE(CDialogTemplate::kStrikeEdit, OnStrikeUpdate)
END_MESSAGE_MAP()

CDialogTemplate::CDialogTemplate(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), m_editSymbol(CGEdit::kFree, FALSE, -1), m_editExpiry(CGEdit::kDate, FALSE, -1) {
    m_editExpiry.m_bUseCalendarDlg = true;
}

// This body runs before the members are destroyed, so the flag is already off when the edit's own
// destructor runs.
CDialogTemplate::~CDialogTemplate() { m_editExpiry.m_bUseCalendarDlg = false; }

// Tells whether a control exists and has the given window class, ignoring case; a missing control
// gives false.
bool CDialogTemplate::IsClass(UINT id, const char* className) const {
    HWND h = Item(id);
    if (!h) return false;
    char name[64] = {};
    ::GetClassName(h, name, sizeof name);
    return strcasecmp(name, className) == 0;
}

void CDialogTemplate::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    // Only edits take the validating edit; 1042 is a date-time picker in some dialogs.
    if (IsClass(kSymbolEdit, WC_EDIT)) DDX_Control(dx, kSymbolEdit, m_editSymbol);
    if (IsClass(kExpiryEdit, WC_EDIT)) DDX_Control(dx, kExpiryEdit, m_editExpiry);
}

void CDialogTemplate::InitContractFields() {
    const std::pair<UINT, int> limits[] = {{kSymbolEdit, 10}, {kSeriesEdit, 2}, {kStrikeEdit, 11}, {kLongTextEdit, 26}};
    for (const auto& [id, limit] : limits)
        if (HWND h = Item(id)) ::SendMessage(h, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
    // Where the expiry is a date-time picker, it shows dates in the same layout that SetDatePicker
    // accepts.
    if (IsClass(kExpiryEdit, DATETIMEPICK_CLASS))
        ::SendMessage(Item(kExpiryEdit), DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>("ddMMMyyyy"));
}

void CDialogTemplate::ResetCombo(UINT id) {
    if (HWND h = Item(id)) ::SendMessage(h, CB_RESETCONTENT, 0, 0);
}

void CDialogTemplate::SelectAfterFill(UINT id, uint16_t flags) {
    // Index -1 clears the selection, otherwise the first entry is selected; on an empty combo
    // neither selects anything.
    if (HWND h = Item(id)) ::SendMessage(h, CB_SETCURSEL, (flags & kFillNoSelection) ? static_cast<WPARAM>(-1) : 0, 0);
}

void CDialogTemplate::FillMarketCombo(uint16_t flags, uint32_t marketMask) {
    HWND h = Item(kMarketCombo);
    if (!h) return;
    ::SendMessage(h, CB_RESETCONTENT, 0, 0);
    for (int bit = 0; bit < 32; ++bit) {
        if (!(marketMask & (1u << bit))) continue;
        // Bit 1 is the one that adds the NORMAL entry, so a mask of 2 lists it.
        if (bit == 1) ::SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::StringText(kNormalTextId)));
    }
    SelectAfterFill(kMarketCombo, flags);
}

// Lists the database's instruments whose type number falls in a band asked for by the flags. With
// keepFlags the flags are also stored in m_wFieldFlags; the combo is filled from the argument
// either way.
void CDialogTemplate::FillInstrumentCombo(uint16_t flags, BOOL keepFlags) {
    if (keepFlags) m_wFieldFlags = flags;
    HWND h = Item(kInstrumentCombo);
    if (!h) return;
    ::SendMessage(h, CB_RESETCONTENT, 0, 0);
    ui::CUiServices* s = ui::GetUiServices();
    CKorvexDB* db = s ? s->GetLocalDB() : nullptr;
    std::vector<std::unique_ptr<ldb_instrument_info>> list;
    // Without a database, or with the result 3, no instrument is listed, yet the ALL or blank
    // entry below can still be added.
    if (db && db->ReadMultipleInstrument(list) != 3) {
        for (const auto& r : list) {
            const int type = r->instrument_id;
            const std::string name = localdb::FieldText(r->instrument_name, sizeof r->instrument_name);
            // Three bands: up to 200, 201 to 1000, and above 1000. Type 250 is taken only with
            // kFill201To1000.
            bool take = (type <= 200 && (flags & (kFillUpTo200 | kFillEquityOnly))) ||
                        (type > 200 && type <= 1000 && (flags & kFill201To1000)) || (type > 1000 && (flags & kFillAbove1000));
            // The equity flag narrows the lowest band to the name EQUITY, even when kFillUpTo200
            // is set too.
            if (type <= 200 && (flags & kFillEquityOnly)) take = take && name == "EQUITY";
            if (!take) continue;
            // The index comes from the combo's reply, as a sorted combo may not put the text at
            // the end; the type number must go to that same entry.
            const LRESULT at = ::SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
            ::SendMessage(h, CB_SETITEMDATA, static_cast<WPARAM>(at), type);
        }
    }
    list.clear();  // the record copies go here
    // The ALL or blank entry goes to the top with type 0, which GetSelectedInstrumentType reports
    // just like no selection.
    if (flags & kFillAll) {
        ::SendMessage(h, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>((flags & kFillBlankFirst) ? "" : "ALL"));
        ::SendMessage(h, CB_SETITEMDATA, 0, 0);
    }
    SelectAfterFill(kInstrumentCombo, flags);
}

// Offers the four option types, after ALL when kFillAll is set; keepFlags works as in
// FillInstrumentCombo.
void CDialogTemplate::FillOptionTypeCombo(uint16_t flags, BOOL keepFlags) {
    if (keepFlags) m_wFieldFlags = flags;
    HWND h = Item(kOptionTypeCombo);
    if (!h) return;
    ::SendMessage(h, CB_RESETCONTENT, 0, 0);
    if (flags & kFillAll) ::SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("ALL"));
    for (const char* t : kOptionTypes) ::SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    SelectAfterFill(kOptionTypeCombo, flags);
}

// Reads the type number stored with the entry by FillInstrumentCombo; 0 stands for no combo, no
// selection or the ALL entry.
int16_t CDialogTemplate::GetSelectedInstrumentType() const {
    HWND h = Item(kInstrumentCombo);
    if (!h) return 0;
    const LRESULT sel = ::SendMessage(h, CB_GETCURSEL, 0, 0);
    if (sel < 0) return 0;  // nothing selected: no type
    return static_cast<int16_t>(::SendMessage(h, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
}

void CDialogTemplate::Enable(UINT id, bool on, bool empty) {
    HWND h = Item(id);
    if (!h) return;
    if (empty) ::SetWindowText(h, "");
    ::EnableWindow(h, on ? TRUE : FALSE);
}

// Enables fields by type: 150 gets symbol and series, 250 symbol and expiry, 1500 symbol, expiry,
// strike and option type, and 0 none. The texts are emptied along the way, so values to be kept
// must be written after this call.
void CDialogTemplate::EnableContractFields() {
    const int t = GetSelectedInstrumentType();
    if (m_editSymbol.m_hWnd) {
        ui::CUiServices* s = ui::GetUiServices();
        // The symbol list changes above type 100, a different limit from those of the fields
        // below.
        m_editSymbol.SetCompanionList(s ? s->GetSymbolList(t > 100) : nullptr);
    }
    Enable(kSymbolEdit, t != 0, true);
    Enable(kSeriesEdit, t >= 1 && t <= 200, true);
    // Only a plain edit is emptied; a date-time picker keeps its date.
    Enable(kExpiryEdit, t > 200, IsClass(kExpiryEdit, WC_EDIT));
    Enable(kStrikeEdit, t > 1000, true);
    Enable(kOptionTypeCombo, t > 1000, false);
}

std::string CDialogTemplate::GetUpperText(UINT id) const {
    HWND h = Item(id);
    return h ? Upper(WindowText(h)) : std::string();
}

void CDialogTemplate::OnInstrumentChange() {
    EnableContractFields();
    HWND h = Item(kOptionTypeCombo);
    // EnableContractFields has to run first, since the combo's enabled state decides here between
    // filling and emptying it.
    if (h && ::IsWindowEnabled(h)) {
        FillOptionTypeCombo(kFillAll, FALSE);
    } else {
        ResetCombo(kOptionTypeCombo);
    }
}

void CDialogTemplate::OnMarketChange() {
    FillInstrumentCombo(kFill201To1000, FALSE);
    // Selecting an entry by message sends no CBN_SELCHANGE, so the dependent fields are updated by
    // a direct call.
    OnInstrumentChange();
}

// Removes the character before the caret and puts the caret back, limited to the new length: "12x"
// with caret 3 becomes "12" with caret 2. The caret must lie from 1 to the text's length, which
// both callers check first.
void CDialogTemplate::DeleteBeforeCaret(HWND edit, const std::string& text, int caret) {
    std::string t = text;
    t.erase(static_cast<size_t>(caret - 1), 1);
    // Setting the text can raise EN_UPDATE again; the flag makes the handlers return at once.
    m_bRewriting = true;
    ::SetWindowText(edit, t.c_str());
    const int at = std::min(caret, static_cast<int>(t.size()));
    ::SendMessage(edit, EM_SETSEL, static_cast<WPARAM>(at), at);
    m_bRewriting = false;
}

// Keeps the strike to digits and one point while the user types, judging the character just before
// the caret.
void CDialogTemplate::OnStrikeUpdate() {
    HWND h = Item(kStrikeEdit);
    if (!h || m_bRewriting) return;
    std::string t = WindowText(h);
    const int c = Caret(h);
    if (c == 0 || c > static_cast<int>(t.size())) return;
    const size_t point = t.find('.');
    // Without a point at most three characters stay: "1234" is cut to "123".
    if (point == std::string::npos && t.size() > 3) {
        m_bRewriting = true;
        ::SetWindowText(h, t.substr(0, 3).c_str());
        ::SendMessage(h, EM_SETSEL, static_cast<WPARAM>(std::min(c, 3)), std::min(c, 3));
        m_bRewriting = false;
        return;
    }
    const int p = point == std::string::npos ? -1 : static_cast<int>(point);
    const char ch = t[static_cast<size_t>(c - 1)];
    const bool digit = ch >= '0' && ch <= '9';
    const bool onlyPoint = ch == '.' && p == c - 1 && t.find('.', point + 1) == std::string::npos;
    // A digit may stand up to seven places after the point: with the point at index 2, caret 10
    // passes (10 - 2 = 8) and caret 11 does not.
    bool ok = (digit && (p < 0 || c - p <= 8)) || onlyPoint;
    // Typing 3 after the 2 in "12.5" gives "123.5" with c = 3 and p = 3, so the digit is taken out
    // again.
    if (ok && digit && c == 3 && p >= 2) ok = false;
    // A point set into existing digits may have at most two characters behind it: "1.23" stays,
    // ".123" loses its point.
    if (ok && ch == '.' && static_cast<int>(t.size()) - p - 1 > 2) ok = false;
    if (!ok) DeleteBeforeCaret(h, t, c);
}

// Holds the expiry to the ddMMMyyyy layout during typing: digits at places 1 and 2, letters at 3
// to 5, digits at 6 to 9.
void CDialogTemplate::OnExpiryUpdate() {
    // When the focus is inside this dialog, the focused control is the one checked; otherwise it
    // is the expiry edit.
    HWND h = ::GetFocus();
    if (!h || !::IsChild(m_hWnd, h)) h = Item(kExpiryEdit);
    if (!h || m_bRewriting) return;
    const std::string t = WindowText(h);
    const int c = Caret(h), len = static_cast<int>(t.size());
    if (c == 0 || c > len) return;
    const char ch = t[static_cast<size_t>(c - 1)];
    const bool digit = ch >= '0' && ch <= '9';
    const bool letter = std::isalpha(static_cast<unsigned char>(ch)) != 0;
    bool drop;
    if ((c < 3 && len < 3) || (c >= 6 && c <= 9 && len >= 6 && len <= 9)) {
        drop = !digit || len == 10;
    } else if (c >= 3 && c <= 5 && len <= 5) {
        drop = !letter;
    } else {
        // Reached when caret and length belong to different parts, as when an earlier part is
        // corrected: a 2 typed before "8Mar" gives caret 1 and length 5 and passes. A tenth
        // character is refused.
        drop = c > 9 || len > 9;
    }
    if (drop) DeleteBeforeCaret(h, t, c);
}

// Copies the selected contract into the fields and returns 1, or returns 0 without touching them
// when there are no UI services or the instrument code is below 201.
int CDialogTemplate::PrefillFromSelection() {
    ui::CUiServices* s = ui::GetUiServices();
    if (!s) return 0;
    ui::SelectedContract rec;
    if (s->GetOptionChainSelectionFlag() == 1) {
        s->GetOptionChainSelection(rec);  // stays empty when no option chain is open
    } else {
        s->GetMarketWatchSelection(rec);
    }
    // A selection whose letter belongs to book type 5 or 7 is replaced by an empty record; letter
    // 0 skips the test.
    if (rec.bookTypeLetter != 0 &&
        (rec.bookTypeLetter == s->GetBookTypeLetter(5) || rec.bookTypeLetter == s->GetBookTypeLetter(7)))
        rec = ui::SelectedContract{};
    if (s->LookupInstrumentCode(rec.instrument) < 201) return 0;
    if (HWND h = Item(kInstrumentCombo)) {
        // The search covers the whole list. When the name is missing, the reply is -1, which as an
        // index clears the selection.
        const LRESULT at = ::SendMessage(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(rec.instrument.c_str()));
        ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
    // Must come after the instrument is selected and before the other fields are written: it
    // empties them and refills the option types according to the new instrument.
    OnInstrumentChange();
    if (HWND h = Item(kSymbolEdit)) ::SetWindowText(h, rec.symbol.c_str());
    if (IsClass(kExpiryEdit, DATETIMEPICK_CLASS)) {
        SetDatePicker(rec.expiry, kExpiryEdit);
    } else if (HWND h = Item(kExpiryEdit)) {
        ::SetWindowText(h, rec.expiry.c_str());
    }
    if (HWND h = Item(kStrikeEdit)) ::SetWindowText(h, rec.strike.c_str());
    if (HWND h = Item(kOptionTypeCombo)) {
        const LRESULT at = ::SendMessage(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(rec.optionType.c_str()));
        ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
    return 1;
}

// Sets the picker from a text such as 28Mar2024 and returns what it showed before the call,
// whether or not the date was set; a missing control gives an empty string.
std::string CDialogTemplate::SetDatePicker(const std::string& text, UINT id) {
    HWND h = Item(id);
    if (!h) return {};
    const std::string present = WindowText(h);
    // Only a whole "ddMMMyyyy" names a date: anything else sets none.
    if (text.size() != 9) return present;
    // Checks the day and year places for digits, so that the stoi calls below cannot throw.
    for (size_t i : {0u, 1u, 5u, 6u, 7u, 8u})
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return present;
    int month = 0;
    // The three letters from index 2 must match a month's abbreviation exactly, case included;
    // month stays 0 if none does.
    for (int m = 1; m <= 12; ++m)
        if (text.compare(2, 3, runtime::MonthAbbrev(m)) == 0) month = m;
    if (month == 0) return present;
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(std::stoi(text.substr(5, 4)));
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(std::stoi(text.substr(0, 2)));
    ::SendMessage(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    return present;
}
