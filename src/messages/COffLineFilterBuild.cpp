// The offline filter's period fields, time typing and the building of one
// filter from the dialog's fields with its checks.
#include <algorithm>
#include <cctype>
#include <memory>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/CAppSession.h"
#include "localdb/CKorvexDB.h"
#include "messages/COffLineFilter.h"
#include "platform/display/Sound.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "runtime/ExchangeClock.h"

namespace {

// Widens the accepted period by a minute at each end. With stored messages from 1000 to 5000,
// FillPeriod sets the bounds 940 and 5060, and ParseDateTime refuses anything outside them.
constexpr int32_t kBoundSlack = 60;        // seconds either side of the stored messages

// Strips spaces only, so tabs stay. An all-blank text must return early, because substr with npos
// as its start would throw.
std::string Trimmed(std::string s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Cuts the text to N - 1 characters and zeroes the rest, so the field stays terminated and
// comparable as a whole: "ABCDE" in a char[4] is stored as "ABC" and one zero.
template <size_t N>
void PutField(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

std::string DateText(int32_t t) {
    char date[16] = {}, time[16] = {};
    CUtility::ExchTimeToDateTimeText(t, date, time);
    return date;
}
std::string TimeText(int32_t t) {
    char date[16] = {}, time[16] = {};
    CUtility::ExchTimeToDateTimeText(t, date, time);
    return time;
}

// The end of the selection equals the number of characters before the caret, so a character just
// typed sits at this value minus one.
int Caret(HWND edit) {
    DWORD s = 0, e = 0;
    ::SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    return int(e);
}

bool Within(int v, int low, int high) { return v >= low && v <= high; }

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The exchange time of a normalised date and time text, read in the zone the
// period fields and the message lines are shown in.
int32_t TypedExchTime(const char* date, const char* time) {
    int16_t d[3] = {1980, 1, 1}, t[3] = {0, 0, 0};
    CUtility::DateTimeTextToExchTime(d, date, t, time);  // splits the texts into their parts
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, while the split parts are calendar
    // numbers.
    tm.tm_year = d[0] - 1900;
    tm.tm_mon = d[1] - 1;
    tm.tm_mday = d[2];
    tm.tm_hour = t[0];
    tm.tm_min = t[1];
    tm.tm_sec = t[2];
    tm.tm_isdst = -1;
    return int32_t(runtime::ExchangeMakeTime(tm) - CUtility::kExchEpochOffset);
}

}  // namespace

void COffLineFilter::FillPeriod() {
    CKorvexDB* db = Database();
    int32_t last = 0, first = 0;
    // A failed read is reported but does not stop the fill. Without a database, last stays 0 and
    // the upper bound becomes 60.
    if (!db || db->GetLastMsgTime(last, m_Market) != 0) AfxMessageBox("Error in Reading Last Mesage Time ", MB_OK);
    m_UpperTimeBound = last + kBoundSlack;
    // The end fields show the widened bound, whereas the start fields show the first message's own
    // time.
    SetField(kEndTime, TimeText(m_UpperTimeBound));
    SetField(kEndDate, DateText(m_UpperTimeBound));
    if (!db || db->GetFirstMsgTime(first, m_Market) != 0) AfxMessageBox("Error in Reading First Mesage Time ", MB_OK);
    // A first time of 0 means there is no lower limit to offer. BuildFilter reads the blank start
    // date as a start of 0, the value for no lower bound.
    if (first != 0) {
        m_LowerTimeBound = first - kBoundSlack;
        SetField(kStartTime, TimeText(first));
        SetField(kStartDate, DateText(first));
    } else {
        m_LowerTimeBound = 0;
        SetField(kStartTime, "");
        SetField(kStartDate, "");
    }
}

// Keeps a time field in the shape HH:MM:SS while it is typed. It judges only the character before
// the caret and either keeps it, deletes it or puts a colon in front of it.
void COffLineFilter::OnTimeUpdate(UINT field) {
    HWND edit = ::GetDlgItem(m_hWnd, int(field));
    // Setting the text below can raise the edit's change notification again, and the flag stops
    // that nested call from correcting the text twice.
    if (!edit || m_InTimeUpdate) return;
    std::string text = FieldText(field);
    const int p = Caret(edit), n = int(text.size());
    if (p == 0 || p > n) return;
    const char c = text[size_t(p - 1)];
    const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
    int caret = p;
    bool changed = false;
    // Positions 4-5 are the minutes and 7-8 the seconds. Caret and length must lie in the same
    // group, so a character typed into the middle of a longer text is not accepted here and gets
    // deleted below.
    const bool inGroup = (Within(p, 4, 5) && Within(n, 4, 5)) || (Within(p, 7, 8) && Within(n, 7, 8));
    if ((p > 2 || n > 2) && !inGroup) {
        // The third or sixth character must be a digit that can start minutes or seconds: "123"
        // becomes "12:3" with the caret at 4, while "127" falls back to "12". Backspacing to "12:"
        // also lands in the else branch, which removes the colon.
        if (p == n && (p == 3 || p == 6) && digit && c < '6') {
            text.insert(size_t(p - 1), 1, ':');
            caret = p + 1;
        } else {
            text.erase(size_t(p - 1), 1);
            caret = p - 1;
        }
        // Hours stop at 23: a first digit above 2 is deleted, and so is a second one above 3 after
        // a 2, so "24" goes back to "2".
        changed = true;
    } else if (!digit || n == 9 || (p == 1 && c > '2') || (p == 2 && text[0] == '2' && c > '3')) {
        text.erase(size_t(p - 1), 1);
        caret = p - 1;
        changed = true;
    }
    if (!changed) return;
    m_InTimeUpdate = true;
    ::SetWindowText(edit, text.c_str());
    ::SendMessage(edit, EM_SETSEL, WPARAM(caret), LPARAM(caret));
    m_InTimeUpdate = false;
}

// Returns 1 only for a time within the bounds. The fields are rewritten in normalised form and out
// is set before the bounds are checked, so a caller must not use out after a 0.
int COffLineFilter::ParseDateTime(UINT dateField, UINT timeField, int32_t& out) {
    const std::string dateTyped = Upper(Trimmed(FieldText(dateField)).substr(0, 11));
    const std::string timeTyped = Trimmed(FieldText(timeField)).substr(0, 11);
    char date[16] = {}, time[16] = {};
    if (!CUtility::NormaliseDateText(dateTyped.c_str(), date, 0)) {
        MessageLine("\t\tInvalid date\t\t\t", dateField, true);
        return 0;
    }
    if (!CUtility::NormaliseTimeText(timeTyped.c_str(), time)) {
        MessageLine("\t\tInvalid time\t\t\t", timeField, true);
        return 0;
    }
    SetField(dateField, date);
    SetField(timeField, time);
    out = TypedExchTime(date, time);
    if (out < m_LowerTimeBound) {
        // Adding the slack back names the first message's time rather than the bound: 940 is
        // reported as 1000.
        const int32_t first = m_LowerTimeBound + kBoundSlack;
        MessageLine(("Messages start at " + DateText(first) + " " + TimeText(first)).c_str(), dateField, true);
        return 0;
    }
    // Both bounds are inclusive, so an end equal to the upper bound passes.
    if (out > m_UpperTimeBound) {
        MessageLine(("Messages end at " + DateText(m_UpperTimeBound) + " " + TimeText(m_UpperTimeBound)).c_str(),
                    dateField, true);
        return 0;
    }
    return 1;
}

// On failure out is left untouched. BuildFilter calls this only for a non-blank field, so a blank
// expiry keeps the 0 that means not given.
int COffLineFilter::ParseExpiry(int32_t& out) {
    const std::string typed = Upper(Trimmed(FieldText(kExpiryEdit)));
    char date[16] = {};
    if (!CUtility::NormaliseDateText(typed.c_str(), date, 0)) {
        MessageLine("\t\tInvalid Expiry date\t\t", kExpiryEdit, true);
        return 0;
    }
    SetField(kExpiryEdit, date);
    out = CUtility::ExpiryTextToExchTime(date);  // the date at 14:30
    return 1;
}

// Checks run in field order and stop at the first failure with a message. The filter joins the
// list only after the last check, so a 0 leaves the list unchanged.
int COffLineFilter::BuildFilter() {
    int32_t start = 0, end = 0, expiry = 0;
    // With a blank start date the start time is not read at all, whereas the end is parsed in
    // every case.
    if (!Trimmed(FieldText(kStartDate)).empty() && !ParseDateTime(kStartDate, kStartTime, start)) return 0;
    if (!ParseDateTime(kEndDate, kEndTime, end)) return 0;
    if (!Trimmed(FieldText(kExpiryEdit)).empty() && !ParseExpiry(expiry)) return 0;
    if (start > end) {
        MessageLine("  Start Date Greater Than End Date ", kStartDate, false);
        return 0;
    }
    auto filter = std::make_unique<Filter>();
    Filter& f = *filter;
    f.market = ListText(kMarketList);
    PutField(f.instrument, ListText(kInstrumentCombo));
    f.start_time = start;
    f.end_time = end;
    f.expiry = expiry;
    PutField(f.message_code, ListText(kMessageCode));
    const std::string symbol = Trimmed(FieldText(kSymbolEdit));
    // A blank symbol skips the check. For a market other than CM or CD, a symbol in either list
    // will do.
    if (!symbol.empty()) {
        const bool known = f.market == "CM"   ? OffLineFilterLookup().IsKnownSymbol(0, symbol)
                           : f.market == "CD" ? OffLineFilterLookup().IsKnownSymbol(1, symbol)
                                              : OffLineFilterLookup().IsKnownSymbol(0, symbol) || OffLineFilterLookup().IsKnownSymbol(1, symbol);
        if (!known) {
            SetField(kSymbolEdit, "");
            MessageLine("\t\tInvalid Symbol\t\t\t", kSymbolEdit, false);
            return 0;
        }
    }
    PutField(f.symbol, symbol);
    PutField(f.tm_id, Trimmed(FieldText(kTmId)));
    const std::string account = Trimmed(FieldText(kAccount));
    // For CM the account follows the Pro/Cli choice: PRO takes the session's user id, or 0 without
    // a session, CLI takes the typed account, and any other choice leaves the field empty.
    if (f.market == "CM") {
        const std::string proCli = ListText(kProCli);
        if (proCli == "PRO") {
            CAppSession* session = GetAppSession();
            PutField(f.account, std::to_string(session ? session->GetMarketSession(0).m_UserId : 0));
        } else if (proCli == "CLI") {
            PutField(f.account, account);
        }
    } else {
        PutField(f.account, account);
    }
    // FillCapitalMarketFields reads the symbol and instrument from the filter, so both must be
    // stored before this point. ALL needs both fills to succeed.
    const bool ok = f.market == "CM"   ? FillCapitalMarketFields(f) == 1
                    : f.market == "CD" ? FillDerivativeFields(f) == 1
                    : f.market == "ALL" ? FillDerivativeFields(f) == 1 && FillCapitalMarketFields(f) == 1
                                        : true;
    if (!ok) return 0;
    AddFilter(std::move(filter));
    return 1;
}

int COffLineFilter::FillDerivativeFields(Filter& f) {
    const LRESULT marketType = SendDlgItemMessage(kMarketTypeList, CB_GETCURSEL);
    // Only the first entry gives 'N'; no selection (CB_ERR) gives a space like the other entries.
    f.market_type = marketType == 0 ? 'N' : ' ';
    std::string strike = Trimmed(FieldText(kStrikeEdit));
    if (!strike.empty()) {
        CUtility::ToImpliedDecimalText(strike);
        f.strike = int32_t(std::strtol(strike.c_str(), nullptr, 10));
    }
    const std::string optionType = ListText(kOptionTypeCombo);
    PutField(f.option_type, optionType.empty() ? "ALL" : optionType);
    // PutField only clears here, since it would cut the number to nine characters. The copy below
    // may fill all ten bytes and then leaves no terminator.
    PutField(f.machine_number, "");
    const std::string machine = Trimmed(FieldText(kMachineNumber)).substr(0, sizeof f.machine_number);
    std::memcpy(f.machine_number, machine.data(), machine.size());
    const std::string status = ListText(kTradeStatus);
    // A blank or unlisted status text counts as all.
    f.trade_status = status == "APPROVED"   ? tradefilter::kApproved
                     : status == "REJECTED" ? tradefilter::kRejected
                                            : tradefilter::kAll;
    PutField(f.participant, Trimmed(FieldText(kParticipant)));
    return 1;
}

int COffLineFilter::FillCapitalMarketFields(Filter& f) {
    const std::string series = Trimmed(FieldText(kSeriesEdit));
    PutField(f.series, series);
    // A series is refused without a symbol, but a symbol without a series passes with no database
    // lookup.
    if (f.symbol[0] == '\0' && !series.empty()) {
        MessageLine("\t\tSeries Without Symbol   ", kSymbolEdit, false);
        return 0;
    }
    if (f.symbol[0] != '\0' && !series.empty()) {
        // The key takes instrument, symbol and series from the filter and fixed values for the
        // rest, so a typed expiry or strike plays no part even under ALL. The copies use the key's
        // field sizes, which must not exceed the filter's.
        CONTRACT_DESC desc{};
        std::memcpy(desc.instrument_name, f.instrument, sizeof desc.instrument_name);
        std::memcpy(desc.symbol, f.symbol, sizeof desc.symbol);
        std::memcpy(desc.series, f.series, sizeof desc.series);
        desc.expiry_date = -1;
        desc.strike_price = -1;
        std::memcpy(desc.option_type, "XX", 2);
        ldb_security_info contract{};
        CKorvexDB* db = Database();
        // A missing database is treated like an unknown contract, so a symbol with a series cannot
        // be accepted without one.
        if (!db || db->LDBReadContract(desc, &contract) != 0) {
            MessageLine("\t\tInvalid Secirity        ", kSymbolEdit, false);
            return 0;
        }
    }
    PutField(f.pro_cli, ListText(kProCli));
    // Under ALL this repeats what FillDerivativeFields stored, from the same edit field.
    PutField(f.machine_number, "");
    const std::string machine = Trimmed(FieldText(kMachineNumber)).substr(0, sizeof f.machine_number);
    std::memcpy(f.machine_number, machine.data(), machine.size());
    return 1;
}
