/*
 * Links the contract controls in a chain: a new market refills the instrument list, a new
 * instrument re-enables and clears the fields it governs, and the option types are then filled or
 * emptied. The link between list and fields is the item data of each instrument row, a type number
 * that GetSelectedInstrumentType reads back and EnableContractFields compares with fixed bounds.
 * Typing is filtered after the fact: the edit's update notice arrives with the new character
 * already in the text, and the handlers take it out again. m_bRewriting keeps those corrections
 * from triggering the handlers anew.
 */
#include "ui/CPropPageTemplate.h"

#include <cctype>
#include <memory>
#include <vector>

#include "localdb/CKorvexDB.h"
#include "common/FieldText.h"
#include "platform/framework/DataExchange.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"
#include "ui/UiServices.h"

IMPLEMENT_DYNAMIC(CPropPageTemplate, CPropertyPage)

BEGIN_MESSAGE_MAP(CPropPageTemplate, CPropertyPage)
    ON_CBN_SELCHANGE(CPropPageTemplate::kInstrumentCombo, OnInstrumentChange)
    ON_EN_UPDATE(CPropPageTemplate::kExpiryEdit, OnExpiryUpdate)
    ON_EN_UPDATE(CPropPageTemplate::kStrikeEdit, OnStrikeUpdate)
END_MESSAGE_MAP()

namespace {

constexpr UINT kNormalTextId = 61538;      // "NORMAL"
constexpr UINT kFirstMonthTextId = 61244;  // "JAN" .. "DEC" at 61244 to 61255

// The buffer has one byte more than the reported length for the terminator, so an empty control
// gives a valid empty string.
std::string TextOf(HWND h) {
    const int n = ::GetWindowTextLength(h);
    std::vector<char> buf(static_cast<size_t>(n) + 1, '\0');
    ::GetWindowText(h, buf.data(), n + 1);
    return buf.data();
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char above 127 can be.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Takes the end of the selection. Right after a typed character nothing is selected, so start and
// end are both the caret, counted in characters before it.
int CaretOf(HWND edit) {
    DWORD start = 0, end = 0;
    ::SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end);
}

}  // namespace

CPropPageTemplate::CPropPageTemplate(UINT templateId, UINT captionId) : CPropertyPage(templateId, captionId) {}

// Tells by window class, since the same id can be an edit in one template and a picker in another.
// A missing control counts as no edit.
bool CPropPageTemplate::IsEdit(UINT id) const {
    HWND h = Item(id);
    char name[64] = {};
    return h && ::GetClassName(h, name, sizeof name) && std::string(name) == WC_EDIT;
}

void CPropPageTemplate::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    // 1042 is a date-time picker in some templates: only an edit takes the validating edit.
    if (IsEdit(kSymbolEdit) && !m_editSymbol.m_hWnd) DDX_Control(dx, kSymbolEdit, m_editSymbol);
    if (IsEdit(kExpiryEdit) && !m_editExpiry.m_hWnd) DDX_Control(dx, kExpiryEdit, m_editExpiry);
}

// 0 stands for no particular instrument: the list is missing, nothing is selected (CB_GETCURSEL
// gives -1), or the chosen row is the "ALL" or blank one, whose item data is 0.
int16_t CPropPageTemplate::GetSelectedInstrumentType() const {
    HWND h = Item(kInstrumentCombo);
    if (!h) return 0;
    const LRESULT sel = ::SendMessage(h, CB_GETCURSEL, 0, 0);
    if (sel < 0) return 0;
    return static_cast<int16_t>(::SendMessage(h, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
}

// The text is cleared on enabling as well as on disabling, so no value entered for the previous
// instrument survives a change.
void CPropPageTemplate::Enable(UINT id, bool on) {
    HWND h = Item(id);
    if (!h) return;
    ::SetWindowText(h, "");
    ::EnableWindow(h, on ? TRUE : FALSE);
}

// The type's range decides the fields. 150 opens symbol and series, 500 symbol and expiry, 1500
// symbol, expiry, strike and option type; 0 closes them all. The symbol list handed to the edit
// switches at a different bound, above 100.
void CPropPageTemplate::EnableContractFields() {
    const int t = GetSelectedInstrumentType();
    if (m_editSymbol.m_hWnd) {
        ui::CUiServices* s = ui::GetUiServices();
        m_editSymbol.SetCompanionList(s ? s->GetSymbolList(t > 100) : nullptr);
    }
    Enable(kSymbolEdit, t != 0);
    Enable(kSeriesEdit, t > 0 && t <= 200);
    Enable(kExpiryEdit, t > 200);
    Enable(kStrikeEdit, t > 1000);
    if (HWND h = Item(kOptionTypeCombo)) {
        ::EnableWindow(h, t > 1000 ? TRUE : FALSE);
        if (t <= 1000) ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
}

// EnableContractFields must run first, because the enabled state it leaves on the option-type list
// decides here between filling it, with "ALL" selected, and emptying it.
void CPropPageTemplate::OnInstrumentChange() {
    EnableContractFields();
    HWND h = Item(kOptionTypeCombo);
    if (h && ::IsWindowEnabled(h)) FillOptionTypeCombo(0);
    else if (h) ::SendMessage(h, CB_RESETCONTENT, 0, 0);
}

void CPropPageTemplate::SelectFirst(UINT id, uint16_t flags) {
    if (HWND h = Item(id)) ::SendMessage(h, CB_SETCURSEL, (flags & kFillNoSelection) ? static_cast<WPARAM>(-1) : 0, 0);
}

// Appends to the list without clearing it, so callers reset it first. No services, no database or
// a read result of 3 leaves it as it was.
void CPropPageTemplate::AddInstruments(HWND combo, uint16_t flags, bool equityRule) {
    ui::CUiServices* s = ui::GetUiServices();
    CKorvexDB* db = s ? s->GetLocalDB() : nullptr;
    std::vector<std::unique_ptr<ldb_instrument_info>> list;
    if (!db || db->ReadMultipleInstrument(list) == 3) return;  // 3: none
    for (const auto& r : list) {
        const int type = r->instrument_id;
        const std::string name = localdb::FieldText(r->instrument_name, sizeof r->instrument_name);
        bool take = (type <= 200 && (flags & kFillUpTo200)) || (type > 200 && type <= 1000 && (flags & kFill201To1000)) ||
                    (type > 1000 && (flags & kFillAbove1000));
        // With equityRule the name test replaces the range test for types up to 200, even when
        // kFillUpTo200 is not set. Flags 0x44 thus take the row named "EQUITY" plus all types from
        // 201 to 1000.
        if (equityRule && type <= 200 && (flags & kFillEquityOnly)) take = name == "EQUITY";
        if (!take) continue;
        // A sorted list may place the row anywhere, so the type goes to the index that
        // CB_ADDSTRING returns, not to a running count.
        const LRESULT at = ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        ::SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), type);
    }
}

// Ignores kFillAll, kFillBlankFirst and kFillEquityOnly; FillInstrumentComboEx is the form that
// honours them.
void CPropPageTemplate::FillInstrumentCombo(uint16_t flags) {
    HWND h = Item(kInstrumentCombo);
    if (!h) return;
    ::SendMessage(h, CB_RESETCONTENT, 0, 0);
    AddInstruments(h, flags, false);
    if (::SendMessage(h, CB_GETCOUNT, 0, 0) > 0) SelectFirst(kInstrumentCombo, flags);
}

void CPropPageTemplate::FillInstrumentComboEx(uint16_t flags) {
    HWND h = Item(kInstrumentCombo);
    if (!h) return;
    ::SendMessage(h, CB_RESETCONTENT, 0, 0);
    AddInstruments(h, flags, true);
    // Inserted after the instruments are in, because CB_INSERTSTRING does not sort and so index 0
    // is sure to be this row. kFillBlankFirst has an effect only together with kFillAll.
    if (flags & kFillAll) {
        ::SendMessage(h, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>((flags & kFillBlankFirst) ? "" : "ALL"));
        ::SendMessage(h, CB_SETITEMDATA, 0, 0);
    }
    SelectFirst(kInstrumentCombo, flags);
}

void CPropPageTemplate::FillMarketTypeCombo(uint16_t flags) {
    HWND h = Item(kMarketCombo);
    if (!h) return;
    const LRESULT at = ::SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Normal"));
    ::SendMessage(h, CB_SETCURSEL, (flags & kFillNoSelection) ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(at), 0);
}

void CPropPageTemplate::FillMarketCombo(uint16_t flags, uint16_t marketMask) {
    HWND h = Item(kMarketCombo);
    if (!h) return;
    ::SendMessage(h, CB_RESETCONTENT, 0, 0);
    // Only bit 1 (mask 0x0002) yields a row; the other bits are passed over, so a mask without it
    // leaves the list empty.
    for (int bit = 0; bit < 16; ++bit)
        if ((marketMask & (1u << bit)) && bit == 1)
            ::SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::StringText(kNormalTextId)));
    SelectFirst(kMarketCombo, flags);
}

void CPropPageTemplate::FillOptionTypeCombo(uint16_t flags) {
    HWND h = Item(kOptionTypeCombo);
    if (!h) return;
    ::SendMessage(h, CB_RESETCONTENT, 0, 0);
    for (const char* t : {"ALL", "CA", "CE", "PA", "PE"}) ::SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    SelectFirst(kOptionTypeCombo, flags);
}

void CPropPageTemplate::OnMarketChange() {
    // The book type of the market type is looked up as the pages always did;
    // nothing here uses it.
    if (HWND h = Item(kMarketCombo)) {
        const std::string market = TextOf(h);
        (void)market;
    }
    // Selecting a row by message sends no CBN_SELCHANGE, so the instrument handler is called
    // directly to bring the fields in line with the new selection.
    FillInstrumentComboEx(kFill201To1000);
    OnInstrumentChange();
}

int32_t CPropPageTemplate::GetExpiryValue(UINT id) const {
    HWND h = Item(id);
    if (!h || !::IsWindowEnabled(h)) return -1;
    const std::string date = Upper(TextOf(h));
    if (date.empty()) return -1;
    int16_t dateParts[3] = {};
    int16_t timeParts[3] = {};
    return CUtility::DateTimeTextToExchTime(dateParts, date.c_str(), timeParts, "14:30:00");
}

// An enabled but empty field gives "", which lets a caller tell it from the "-1" of a field that
// does not apply.
std::string CPropPageTemplate::GetFieldText(UINT id) const {
    HWND h = Item(id);
    if (!h || !::IsWindowEnabled(h)) return "-1";
    return Upper(TextOf(h));
}

std::string CPropPageTemplate::SetDateControl(const std::string& date, UINT id) {
    HWND h = Item(id);
    if (!h) return {};
    const std::string before = TextOf(h);
    // Only a whole "ddMMMyyyy" names a date; anything else sets none.
    if (date.size() != 9) return before;
    // Checking the digits here also guarantees that the std::stoi calls below cannot throw.
    for (size_t i : {0u, 1u, 5u, 6u, 7u, 8u})
        if (!std::isdigit(static_cast<unsigned char>(date[i]))) return before;
    int month = 0;
    // The comparison is case-sensitive, and the loop ends at the first match. "05MAR2024" matches
    // at m = 2, text 61246, giving month 3; 0 remains the sign for no match.
    for (int m = 0; m < 12 && !month; ++m)
        if (date.compare(2, 3, platform::StringText(kFirstMonthTextId + static_cast<UINT>(m))) == 0) month = m + 1;
    if (!month) return before;
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(std::stoi(date.substr(5, 4)));
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(std::stoi(date.substr(0, 2)));
    ::SendMessage(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    return before;
}

// The picker's format is the same pattern that SetDateControl parses, so text read from the picker
// can be handed back to it.
void CPropPageTemplate::InitContractFields() {
    const std::pair<UINT, int> limits[] = {{kSymbolEdit, 10}, {kSeriesEdit, 2}, {kStrikeEdit, 11}};
    for (const auto& [id, limit] : limits)
        if (HWND h = Item(id)) ::SendMessage(h, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
    if (HWND h = Item(kExpiryEdit)) ::SendMessage(h, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>("ddMMMyyyy"));
}

// Needs a caret from 1 to the text's length, which both callers check. SetWindowText sends the
// update notice before it returns, hence the flag around it, and it moves the caret, hence
// EM_SETSEL. For "12x" with the caret at 3 the text becomes "12" and the caret 2.
void CPropPageTemplate::RemoveBeforeCaret(HWND edit, std::string text, int caret) {
    text.erase(static_cast<size_t>(caret - 1), 1);
    m_bRewriting = true;
    ::SetWindowText(edit, text.c_str());
    const int at = std::min(caret, static_cast<int>(text.size()));
    ::SendMessage(edit, EM_SETSEL, static_cast<WPARAM>(at), at);
    m_bRewriting = false;
}

void CPropPageTemplate::OnStrikeUpdate() {
    HWND h = Item(kStrikeEdit);
    if (!h || m_bRewriting) return;
    const std::string t = TextOf(h);
    const int c = CaretOf(h);
    // With the caret at 0 there is no character before it to judge, as when Enable empties the
    // field.
    if (c == 0 || c > static_cast<int>(t.size())) return;
    const size_t point = t.find('.');
    // Without a point three characters are the limit, and the whole text is cut, whichever
    // character was typed: "1234" becomes "123".
    if (point == std::string::npos && t.size() > 3) {
        m_bRewriting = true;
        ::SetWindowText(h, t.substr(0, 3).c_str());
        ::SendMessage(h, EM_SETSEL, static_cast<WPARAM>(c), c);
        m_bRewriting = false;
        return;
    }
    const int d = point == std::string::npos ? -1 : static_cast<int>(point);
    const char x = t[static_cast<size_t>(c - 1)];
    const bool digit = x >= '0' && x <= '9';
    // A point stays only if it is the first in the text: in "1.2." with the caret at 4, d is 1 and
    // not 3, so the second point goes. Digits in front of the point pass, as c - d is then 0 or
    // less.
    bool keep = (digit && (d < 0 || c - d <= 8)) || (x == '.' && d == c - 1);
    // The eighth character may be a digit only with the point at 2 to 6.
    if (keep && digit && c == 8 && !(d >= 2 && d <= 6)) keep = false;
    // A point may have at most two characters behind it when it is typed: put in front of "123" it
    // would have three and is removed.
    if (keep && x == '.' && static_cast<int>(t.size()) - c > 2) keep = false;
    if (!keep) RemoveBeforeCaret(h, t, c);
}

void CPropPageTemplate::OnExpiryUpdate() {
    HWND h = Item(kExpiryEdit);
    if (!h || m_bRewriting || !IsEdit(kExpiryEdit)) return;
    const std::string t = TextOf(h);
    const int c = CaretOf(h);
    const int n = static_cast<int>(t.size());
    if (c == 0 || c > n) return;
    const char x = t[static_cast<size_t>(c - 1)];
    bool remove;
    // The pattern is two digits, three letters, four digits, checked by place while the text
    // grows: "05M" passes as M is a letter in place 3, and "05MAR2" as 2 is a digit in place 6.
    // When the caret is in an earlier section of a longer text, only the limit of nine characters
    // applies.
    if ((c < 3 && n < 3) || (c > 5 && c <= 9 && n > 5 && n <= 9)) remove = !std::isdigit(static_cast<unsigned char>(x));
    else if (c < 3 || c > 5 || n > 5) remove = c > 9 || n > 9;
    else remove = !std::isalpha(static_cast<unsigned char>(x));
    if (remove) RemoveBeforeCaret(h, t, c);
}
