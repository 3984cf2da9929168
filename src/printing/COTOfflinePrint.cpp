/*
 * Turns the ticked radios, check boxes and two number lists of a modeless dialog into database
 * reads, and posts each record read as a slip. Opening restores the saved choices for the current
 * market, and each change of kind or market refills both lists from the database. Start reads the
 * controls afresh, fetches the records in range, passes them one at a time to Post, then saves the
 * choices. Give-ups take their own path through filling, narrowing and printing, with m_GiveUpMode
 * telling the list handlers which rules apply. The market radios must be set before anything calls
 * Market().
 */
#include "printing/COTOfflinePrint.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/OrderKeys.h"
#include "localdb/records/UserRecords.h"
#include "platform/controls/ControlDefs.h"
#include "platform/display/Input.h"
#include "platform/framework/MessageMap.h"
#include "printing/CPrintThrdHndlr.h"
#include "printing/PrintDialogSlot.h"
#include "printing/PrintSwitches.h"
#include "printing/SlipText.h"
#include "runtime/CUtility.h"
#include "runtime/SplitFields.h"

using sliptext::Printf;

namespace {

// Also the key under which SaveSettings stores the choices, so changing it loses what users have
// saved.
constexpr const char* kSettingName = "Offline Print";
constexpr const char* kCaption = "Offline Printing";
// These follow the order of the radios arrays in RestoreSettings and OnOK, where the type is the
// index plus one. The stored digit is one less: a spread is type 3 and is saved as "2".
constexpr int kTypeOrder = 1, kTypeTrade = 2, kTypeSpread = 3, kTypeGiveUp = 4, kTypeExercise = 5;
constexpr int16_t kDerivatives = 1;
// Passed to GetAllOrdTrdForPrint in place of a type when the spread numbers are wanted.
constexpr int kListKindSpread = -1;

// Guards the poster below. A function-local static is built on first use, so a caller running
// during static initialisation still finds it ready.
std::mutex& PosterMutex() {
    static std::mutex m;
    return m;
}
COTOfflinePrint::SlipPoster& Poster() {
    static COTOfflinePrint::SlipPoster poster;
    return poster;
}

// Null when there is no session or it has no database. Callers then carry on with no records,
// which leaves the lists empty and the posted count at 0.
CKorvexDB* Database() {
    CAppSession* s = GetAppSession();
    return s ? s->m_pDatabase : nullptr;
}

bool LoggedOn(int market) {
    CAppSession* s = GetAppSession();
    return s && s->GetMarketSession(market).m_LoggedOn.load() != 0;
}

}  // namespace

// An empty value keeps the defaults of the struct, and a short one overrides just the fields it
// has. Any text but "0" counts as on, an empty field included. Example: "2|1|1|0|1|1" gives type
// "2", tabular, and every event except modification.
OfflinePrintSetting ParseOfflinePrintSetting(const std::string& value) {
    OfflinePrintSetting s;
    if (value.empty()) return s;
    // Six fields at most, the last taking the rest.
    const std::vector<std::string> f = runtime::SplitFields(value, '|', 6);
    s.type = f[0];
    if (f.size() > 1) s.tabular = f[1] != "0";
    // Same order as the fields that SaveSettings writes: check i is read from field i + 2, so
    // rejection, the fourth, comes from f[5].
    bool* checks[] = {&s.confirmation, &s.modification, &s.cancellation, &s.rejection};
    for (size_t i = 0; i < 4; ++i)
        if (f.size() > i + 2) *checks[i] = f[i + 2] != "0";
    return s;
}

COTOfflinePrint* GetOfflinePrintDlg() { return printdialog::Open<COTOfflinePrint>(); }

// Replaces the target for later posts; a post that has already copied the old one still uses it.
// An empty function brings back the print thread.
void COTOfflinePrint::SetSlipPoster(SlipPoster poster) {
    std::lock_guard lock(PosterMutex());
    Poster() = std::move(poster);
}

// Start and Exit have no entry because IDOK and IDCANCEL reach the virtual OnOK and OnCancel.
// Ticking a button or setting a list selection from code sends none of these notifications, so
// code that does so must call the follow-up step itself.
BEGIN_MESSAGE_MAP(COTOfflinePrint, CDialog)
    ON_BN_CLICKED(kMarketCM, OnMarketCM)
    ON_BN_CLICKED(kMarketCD, OnMarketCD)
    ON_BN_CLICKED(kOrder, OnOrder)
    ON_BN_CLICKED(kTrade, OnTrade)
    ON_BN_CLICKED(kSpread, OnSpread)
    ON_BN_CLICKED(kExercise, OnExercise)
    ON_BN_CLICKED(kGiveUp, OnGiveUp)
    ON_BN_CLICKED(kConfirmation, OnConfirmation)
    ON_BN_CLICKED(kCancellation, OnCancellation)
    ON_BN_CLICKED(kModification, OnModification)
    ON_BN_CLICKED(kRejection, OnRejection)
    ON_CBN_SELCHANGE(kFrom, OnFromChange)
    ON_CBN_SELCHANGE(kTo, OnToChange)
END_MESSAGE_MAP()

void COTOfflinePrint::RegisterTemplate() {
    // Every constructor call comes through here, and the flag keeps the template from being
    // registered again.
    static std::once_flag once;
    std::call_once(once, [] {
        platform::fw::DialogTemplate t;
        t.id = IDD;
        t.caption = "Offline Print";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
        t.fontFace = "Tahoma";
        t.fontPoints = 8;
        t.cx = 260;
        t.cy = 178;
        const DWORD radio = WS_VISIBLE | BS_AUTORADIOBUTTON;
        const DWORD check = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
        // There is no CBS_SORT, so items keep the order they were added in. FillLists relies on
        // this when it selects the first and the last index.
        const DWORD list = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL;
        // Order matters: WS_GROUP starts a radio group that runs to the next WS_GROUP, and a click
        // clears the other radios of that group. Market, record kind and slip format are three
        // such groups. A new radio must go inside its own run, or it will clear the wrong ones.
        t.items = {
            {0xFFFF, WC_BUTTON, "Order / Trade Selection", WS_VISIBLE | BS_GROUPBOX, 0, 7, 7, 120, 108},
            {kMarketCM, WC_BUTTON, "CM", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 15, 18, 40, 10},
            {kMarketCD, WC_BUTTON, "CD", BS_AUTORADIOBUTTON, 0, 60, 18, 40, 10},
            {kOrder, WC_BUTTON, "&Order", radio | WS_GROUP | WS_TABSTOP, 0, 15, 22, 100, 12},
            {kTrade, WC_BUTTON, "&Trade", radio, 0, 15, 38, 100, 12},
            {kSpread, WC_BUTTON, "S&pread/2L/3L", radio, 0, 15, 54, 100, 12},
            {kGiveUp, WC_BUTTON, "&Give Up Trd", radio, 0, 15, 70, 100, 12},
            {kExercise, WC_BUTTON, "&Exercise", BS_AUTORADIOBUTTON | WS_DISABLED, 0, 15, 86, 100, 12},
            {0xFFFE, WC_BUTTON, "Slip Format", WS_VISIBLE | BS_GROUPBOX, 0, 134, 7, 119, 42},
            {kOneLine, WC_BUTTON, "One &Line", radio | WS_GROUP | WS_TABSTOP, 0, 142, 18, 100, 12},
            {kTabular, WC_BUTTON, "Ta&bular", radio, 0, 142, 32, 100, 12},
            {0xFFFD, WC_BUTTON, "Print Type", WS_VISIBLE | BS_GROUPBOX, 0, 134, 53, 119, 62},
            {kConfirmation, WC_BUTTON, "&Confirmation", check | WS_GROUP, 0, 142, 63, 100, 12},
            {kModification, WC_BUTTON, "&Modification", check, 0, 142, 76, 100, 12},
            {kCancellation, WC_BUTTON, "C&ancellation", check, 0, 142, 89, 100, 12},
            {kRejection, WC_BUTTON, "&Rejection", check, 0, 142, 102, 100, 12},
            {0xFFFC, WC_STATIC, "&From Number:", WS_VISIBLE, 0, 7, 124, 58, 10},
            {kFrom, WC_COMBOBOX, "", list, 0, 68, 122, 84, 90},
            {0xFFFB, WC_STATIC, "To &Number:", WS_VISIBLE, 0, 7, 142, 58, 10},
            {kTo, WC_COMBOBOX, "", list, 0, 68, 140, 84, 90},
            {IDOK, WC_BUTTON, "&Start", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0, 172, 121, 60, 14},
            {IDCANCEL, WC_BUTTON, "E&xit", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 172, 139, 60, 14},
            {kStatus, WC_STATIC, "", WS_VISIBLE | SS_LEFT, 0, 7, 160, 246, 10},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

// The template has to be registered before a window can be created from IDD, so the constructor
// sees to it.
COTOfflinePrint::COTOfflinePrint(CWnd* parent) : CDialog(IDD, parent) { RegisterTemplate(); }

void COTOfflinePrint::Open(CWnd* parent) { printdialog::Show<COTOfflinePrint>(parent); }

// Any state other than a ticked CM counts as 1, including neither radio being ticked.
int COTOfflinePrint::Market() const { return Checked(kMarketCM) ? 0 : 1; }
bool COTOfflinePrint::Checked(UINT id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
void COTOfflinePrint::Check(UINT id, bool on) { CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); }
void COTOfflinePrint::Enable(UINT id, bool on) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
}

// Order matters here: the market radios come first because RestoreSettings uses Market() to pick
// the stored value, and the flags are synchronised last, from the restored ticks. With no session
// the dialog falls back to CM.
BOOL COTOfflinePrint::OnInitDialog() {
    CDialog::OnInitDialog();
    Enable(kMarketCD, LoggedOn(1));
    Enable(kMarketCM, LoggedOn(0));
    CAppSession* s = GetAppSession();
    const bool cd = s && s->GetCurrentMarket() == 1;
    Enable(kSpread, cd);
    Enable(kExercise, cd);
    Check(cd ? kMarketCD : kMarketCM, true);
    Check(cd ? kMarketCM : kMarketCD, false);
    // Unlike spread and exercise, this depends on the logon and user category of market 1, not on
    // which market is current.
    const bool giveUps = LoggedOn(1) && s && s->GetMarketSession(1).m_UserCategory != 1;
    Enable(kGiveUp, giveUps);
    RestoreSettings();
    // Ticking boxes from code does not run their click handlers, so the flags would still be 0
    // without this call.
    SyncPrintTypeFlags();
    return TRUE;
}

void COTOfflinePrint::RestoreSettings() {
    const int market = Market();
    std::string value;
    // A failed read is treated as an empty value, which gives the defaults: orders, One Line,
    // every print type.
    if (!CAppRegistry().GetUserValue(kSettingName, value, market)) value.clear();
    const OfflinePrintSetting s = ParseOfflinePrintSetting(value);
    const bool cd = market == 1;
    // Types "2" to "4" are accepted on market 1 alone. A stored "3" read for market 0 leaves the
    // type at order, as does unknown text.
    int type = kTypeOrder;
    if (s.type == "1") type = kTypeTrade;
    if (cd && s.type == "2") type = kTypeSpread;
    if (cd && s.type == "3") type = kTypeGiveUp;
    if (cd && s.type == "4") type = kTypeExercise;
    const UINT radios[] = {kOrder, kTrade, kSpread, kGiveUp, kExercise};
    for (int i = 0; i < 5; ++i) Check(radios[i], i + 1 == type);
    Check(kOneLine, !s.tabular);
    Check(kTabular, s.tabular);
    Check(kConfirmation, s.confirmation);
    Check(kModification, s.modification);
    Check(kCancellation, s.cancellation);
    Check(kRejection, s.rejection);
    // Give-up mode is set up step by step here, because OnGiveUp would tick Rejection over the
    // stored choice.
    if (type == kTypeGiveUp) {
        m_GiveUpMode = true;
        SetDlgItemText(kConfirmation, "Approve");
        Enable(kCancellation, false);
        Enable(kModification, false);
        FillGiveUpLists();
    } else {
        FillNumberLists(type == kTypeExercise ? kDerivatives : market, type);
    }
}

// Copies the ticks into the flags that UpdateStartButton tests. Must run again whenever code,
// rather than a click, sets the boxes and the flags are to match.
void COTOfflinePrint::SyncPrintTypeFlags() {
    m_Confirmation = Checked(kConfirmation) ? 1 : 0;
    m_Modification = Checked(kModification) ? 1 : 0;
    m_Cancellation = Checked(kCancellation) ? 1 : 0;
    m_Rejection = Checked(kRejection) ? 1 : 0;
}

void COTOfflinePrint::UpdateStartButton() {
    Enable(IDOK, m_Confirmation != 0 || m_Modification != 0 || m_Cancellation != 0 || m_Rejection != 0);
}

// Has to stay a strict comparison: std::stable_sort requires that equal numbers compare false both
// ways.
bool COTOfflinePrint::CompareNumbers(double a, double b) { return a < b; }

// Puts the same numbers in both lists and selects the whole range: with three numbers, From gets
// index 0 and To gets index 2. With none, both selections are cleared and Start is disabled.
void COTOfflinePrint::FillLists(const std::vector<std::string>& numbers) {
    for (UINT list : {kFrom, kTo}) {
        SendDlgItemMessage(list, CB_RESETCONTENT, 0, 0);
        for (const std::string& n : numbers)
            SendDlgItemMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));
    }
    if (numbers.empty()) {
        SendDlgItemMessage(kFrom, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SendDlgItemMessage(kTo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    } else {
        SendDlgItemMessage(kFrom, CB_SETCURSEL, 0, 0);
        SendDlgItemMessage(kTo, CB_SETCURSEL, numbers.size() - 1, 0);
    }
    Enable(IDOK, !numbers.empty());
}

// Leaves give-up mode first, undoing the caption and the two disabled boxes, then lists the
// numbers of the given kind. An unknown type or a null database gives empty lists.
void COTOfflinePrint::FillNumberLists(int market, int type) {
    m_GiveUpMode = false;
    SetDlgItemText(kConfirmation, "&Confirmation");
    Enable(kCancellation, true);
    Enable(kModification, true);
    std::vector<double> numbers;
    if (CKorvexDB* db = Database()) {
        const auto m = static_cast<int16_t>(market);
        if (type == kTypeOrder || type == kTypeTrade) {
            db->GetAllOrdTrdForPrint(numbers, type, m);
            std::vector<double> auction;
            db->GetAuctionOrdTrdNumbers(auction, type, m);
            // Auction numbers come from a second query, so the joined list is sorted again;
            // otherwise the first and last entries might not be the lowest and highest. Spread and
            // exercise numbers keep the database's order.
            numbers.insert(numbers.end(), auction.begin(), auction.end());
            std::stable_sort(numbers.begin(), numbers.end(), CompareNumbers);
        } else if (type == kTypeSpread) {
            db->GetAllOrdTrdForPrint(numbers, kListKindSpread, m);
        } else if (type == kTypeExercise) {
            db->GetAllExPlNum(numbers, m);
        }
    }
    std::vector<std::string> texts;
    // The texts are read back later as the range, so their form matters: "%.0f" writes whole
    // digits without an exponent, and exercise numbers carry an "E" that OnOK strips again.
    for (double n : numbers) {
        if (type == kTypeTrade)
            texts.push_back(Printf("%ld", long{static_cast<int32_t>(n)}));
        else if (type == kTypeExercise)
            texts.push_back(Printf("E%.0f", n));
        else
            texts.push_back(Printf("%.0f", n));
    }
    FillLists(texts);
}

// Numbers appear in the order the database returns them, and repeated ones are kept. All states
// are listed here; PrintGiveUps picks by state later.
void COTOfflinePrint::FillGiveUpLists() {
    std::vector<ldb_gvup_info> giveUps;
    if (CKorvexDB* db = Database()) db->GetMultipleGvUpInfo(kDerivatives, giveUps);
    std::vector<std::string> texts;
    for (const ldb_gvup_info& g : giveUps) texts.push_back(Printf("%ld", long{g.trade_number}));
    FillLists(texts);
}

// Returns an empty string when nothing is selected or the text would not fit the buffer with its
// terminator, so 63 characters is the longest accepted. Callers turn an empty string into 0.
std::string COTOfflinePrint::SelectedText(UINT list) const {
    const auto index = SendDlgItemMessage(list, CB_GETCURSEL, 0, 0);
    if (index < 0) return "";
    char text[64] = {};
    const auto length = SendDlgItemMessage(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0 || length >= static_cast<LRESULT>(sizeof text)) return "";
    SendDlgItemMessage(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

// Refills the list the user did not touch so that it offers just numbers that make a valid range.
// With 10, 12 and 15 on file, choosing From 12 leaves 12 and 15 in To and selects 12; choosing To
// 12 leaves 10 and 12 in From. Both texts are read before the reset, which drops the selection.
void COTOfflinePrint::NarrowGiveUpLists(UINT changed) {
    m_FromText = SelectedText(kFrom);
    m_ToText = SelectedText(kTo);
    std::vector<ldb_gvup_info> giveUps;
    if (CKorvexDB* db = Database()) db->GetMultipleGvUpInfo(kDerivatives, giveUps);
    const long from = std::atol(m_FromText.c_str());
    const long to = std::atol(m_ToText.c_str());
    const UINT refilled = changed == kFrom ? kTo : kFrom;
    SendDlgItemMessage(refilled, CB_RESETCONTENT, 0, 0);
    for (const ldb_gvup_info& g : giveUps) {
        const long n = g.trade_number;
        if (changed == kFrom ? n < from : n > to) continue;
        const std::string text = Printf("%ld", n);
        SendDlgItemMessage(refilled, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    // An exact search is needed because a prefix search for "12" could stop at "125". Starting at
    // -1 searches from the top. If the number is absent the result is -1, which clears the
    // selection.
    const auto at =
        SendDlgItemMessage(refilled, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(m_FromText.c_str()));
    SendDlgItemMessage(refilled, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
}

void COTOfflinePrint::OnMarketCM() { ChooseMarket(false); }

void COTOfflinePrint::OnMarketCD() { ChooseMarket(true); }

// Runs after the click has moved the market radio, so Market() inside OnOrder already gives the
// new market. The kind goes back to order because the old one may not exist there, and OnOrder is
// called directly since ticking its radio from code does not trigger it.
void COTOfflinePrint::ChooseMarket(bool derivatives) {
    for (UINT id : {kSpread, kGiveUp, kExercise}) Enable(id, derivatives);
    Check(kGiveUp, false);
    Check(kExercise, false);
    Check(kOrder, true);
    Check(kTrade, false);
    Check(kSpread, false);
    OnOrder();
}

void COTOfflinePrint::OnOrder() {
    Check(kGiveUp, false);
    FillNumberLists(Market(), kTypeOrder);
}

void COTOfflinePrint::OnTrade() {
    Check(kGiveUp, false);
    FillNumberLists(Market(), kTypeTrade);
}

void COTOfflinePrint::OnSpread() {
    Check(kGiveUp, false);
    FillNumberLists(Market(), kTypeSpread);
}

// Passes market 1 outright, as exercise records are listed for derivatives alone.
void COTOfflinePrint::OnExercise() { FillNumberLists(kDerivatives, kTypeExercise); }

// Only approval and rejection apply to give-ups, so the confirmation box is relabelled and the
// other two are disabled. Their ticks stay as they were, which OnOK has to allow for.
void COTOfflinePrint::OnGiveUp() {
    m_GiveUpMode = true;
    SetDlgItemText(kConfirmation, "&Approve");
    Check(kRejection, true);
    Check(kOrder, false);
    Check(kTrade, false);
    Check(kSpread, false);
    Enable(kRejection, true);
    Enable(kCancellation, false);
    Enable(kModification, false);
    FillGiveUpLists();
}

// The box has already flipped when this runs. One ticked box is enough to enable Start, while
// clearing one means looking at all four; the flag is set to 0 first because UpdateStartButton
// reads it.
void COTOfflinePrint::OnPrintType(UINT id, int32_t& flag) {
    if (Checked(id)) {
        flag = 1;
        Enable(IDOK, true);
    } else {
        flag = 0;
        UpdateStartButton();
    }
}

void COTOfflinePrint::OnConfirmation() { OnPrintType(kConfirmation, m_Confirmation); }
void COTOfflinePrint::OnCancellation() { OnPrintType(kCancellation, m_Cancellation); }
void COTOfflinePrint::OnModification() { OnPrintType(kModification, m_Modification); }
void COTOfflinePrint::OnRejection() { OnPrintType(kRejection, m_Rejection); }

// Outside give-up mode both lists stay complete, and a reversed range is caught in OnOK instead.
void COTOfflinePrint::OnFromChange() {
    if (m_GiveUpMode) NarrowGiveUpLists(kFrom);
}

void COTOfflinePrint::OnToChange() {
    if (m_GiveUpMode) NarrowGiveUpLists(kTo);
}

void COTOfflinePrint::Warn(const char* text, UINT focus) {
    MessageBox(text, kCaption, MB_OK | MB_ICONWARNING);
    if (CWnd* w = GetDlgItem(focus)) w->SetFocus();
}

// The record belongs to the caller, which may free it as soon as this returns, so a poster must
// not keep the pointer. The poster is copied under the lock and called outside it; a poster that
// itself calls SetSlipPoster would otherwise deadlock.
void COTOfflinePrint::Post(int subCode, uint8_t* record) {
    SlipPoster poster;
    {
        std::lock_guard lock(PosterMutex());
        poster = Poster();
    }
    if (poster) {
        poster(subCode, record);
    } else {
        CPrintThrdHndlr::PostOfflineSlip(subCode, record);
    }
}

// Does not call the base class, so the dialog stays open for another run. The boxes are read
// directly instead of trusting the m_ flags. A warning returns before anything is posted or saved.
void COTOfflinePrint::OnOK() {
    OFFLINE_PRINT_TYPES types{Checked(kConfirmation) ? 1 : 0, Checked(kModification) ? 1 : 0,
                              Checked(kCancellation) ? 1 : 0, Checked(kRejection) ? 1 : 0};
    if (!types.confirmation && !types.modification && !types.cancellation && !types.rejection) {
        Warn("Please select a print type", kConfirmation);
        return;
    }
    // Modification or cancellation can still be ticked while disabled in give-up mode, which
    // passes the check above although neither applies to give-ups.
    if (Checked(kGiveUp) && !types.confirmation && !types.rejection) {
        Warn("Must select atleast one print type", kConfirmation);
        return;
    }
    const int market = Market();
    int type = 0;
    const UINT radios[] = {kOrder, kTrade, kSpread, kGiveUp, kExercise};
    for (int i = 0; i < 5 && type == 0; ++i)
        if (Checked(radios[i])) type = i + 1;
    // Set before the first post, so that whoever handles these slips finds the format chosen for
    // this run.
    g_OfflineSlipTabular.store(Checked(kTabular) ? 1 : 0);
    std::string fromText = SelectedText(kFrom);
    std::string toText = SelectedText(kTo);
    // std::atof stops at a leading letter, so "E12" would read as 0; without the "E" it reads as
    // 12.
    if (type == kTypeExercise) {
        std::erase(fromText, 'E');
        std::erase(toText, 'E');
    }
    const double from = std::atof(fromText.c_str());
    const double to = std::atof(toText.c_str());
    // Two empty selections both read as 0 and pass this check.
    if (from > to) {
        Warn("Please select the number range.", kFrom);
        return;
    }
    // No return may be added between here and the end without restoring the arrow cursor.
    CUtility::SetStdCursor(IDC_WAIT);
    int posted = 0;
    CKorvexDB* db = Database();
    const auto m = static_cast<int16_t>(market);
    // Points at the first of four adjacent flags, so the field order of OFFLINE_PRINT_TYPES is
    // part of what the database calls receive.
    const int32_t* selection = &types.confirmation;
    if (type == kTypeGiveUp) {
        posted = PrintGiveUps(types.confirmation != 0, types.rejection != 0);
    } else if (db != nullptr && (type == kTypeOrder || type == kTypeTrade)) {
        OrderRecordList records;
        db->ReadOfflnPrintOrder(records, selection, type, m, from, to);
        db->ReadOfflnPrintAuctionOrder(records, selection, type, m, from, to);
        const int sub = type == kTypeOrder ? (market == 0 ? kOfflineCmOrder : kOfflineCdOrder)
                                           : (market == 0 ? kOfflineCmTrade : kOfflineCdTrade);
        // Each record is released right after its post instead of being held until the whole list
        // is done.
        for (auto& r : records) {
            Post(sub, reinterpret_cast<uint8_t*>(r.get()));
            r.reset();
            ++posted;
        }
    } else if (db != nullptr && type == kTypeSpread) {
        SpdRecordList records;
        db->ReadOfflnPrintSpdOrder(records, selection, m, from, to);
        for (auto& r : records) {
            Post(kOfflineSpreadOrder, reinterpret_cast<uint8_t*>(r.get()));
            r.reset();
            ++posted;
        }
    } else if (db != nullptr && type == kTypeExercise) {
        ExPlRecordList records;
        // Exercise takes three flags, without rejection, so the four-flag selection is not used
        // here.
        const int32_t exercise[3] = {types.confirmation, types.modification, types.cancellation};
        db->ReadOfflnPrintExPl(records, exercise, m, from, to);
        for (auto& r : records) {
            Post(kOfflineExercise, reinterpret_cast<uint8_t*>(r.get()));
            r.reset();
            ++posted;
        }
    }
    // PrintGiveUps has already written its own status text, which this would overwrite.
    if (type != kTypeGiveUp) {
        std::string status = Printf("%d slips sent for printing", posted);
        if (posted == 0) status = type == kTypeExercise ? "No Excercise found." : "No Orders or Trades found.";
        SetDlgItemText(kStatus, status.c_str());
    }
    SaveSettings();
    CUtility::SetStdCursor(IDC_ARROW);
}

// Reads the give-ups again, so their state is the one on file now and not when the lists were
// filled. Returns the number posted. Both ends of the range are included: From 10 and To 12 takes
// 10, 11 and 12.
int COTOfflinePrint::PrintGiveUps(bool approve, bool reject) {
    m_FromText = SelectedText(kFrom);
    m_ToText = SelectedText(kTo);
    const long from = std::atol(m_FromText.c_str());
    const long to = std::atol(m_ToText.c_str());
    std::vector<ldb_gvup_info> giveUps;
    if (CKorvexDB* db = Database()) db->GetMultipleGvUpInfo(kDerivatives, giveUps);
    int posted = 0;
    // Two passes over the same records put every approved slip before the first rejected one.
    // Records in any other state are passed over.
    for (const auto& [wanted, status] : {std::pair{approve, 'A'}, std::pair{reject, 'R'}}) {
        if (!wanted) continue;
        for (ldb_gvup_info& g : giveUps) {
            if (g.giveup_state != status || g.trade_number < from || g.trade_number > to) continue;
            Post(kOfflineGiveUp, reinterpret_cast<uint8_t*>(&g));
            ++posted;
        }
    }
    // The temporary string lives until the end of the full expression, so its c_str() is valid
    // throughout the call.
    SetDlgItemText(kStatus, posted > 0 ? Printf("%d slips sent for printing", posted).c_str()
                                       : "No Giveup Confirmation or Rejection found. ");
    return posted;
}

// Writes the format ParseOfflinePrintSetting reads, under the current market, so the two must
// change together. A tabular spread with every event but modification gives "2|1|1|0|1|1". If no
// kind is ticked the first field is empty, which reads back as order.
void COTOfflinePrint::SaveSettings() {
    std::string value;
    const struct {
        UINT id;
        const char* digit;
    } types[] = {{kOrder, "0"}, {kTrade, "1"}, {kSpread, "2"}, {kGiveUp, "3"}, {kExercise, "4"}};
    for (const auto& t : types)
        if (Checked(t.id)) {
            value = t.digit;
            break;
        }
    value += Checked(kOneLine) ? "|0" : "|1";
    for (UINT id : {kConfirmation, kModification, kCancellation, kRejection}) value += Checked(id) ? "|1" : "|0";
    CAppRegistry().SetUserValue(kSettingName, value, Market());
}

// A modeless dialog is closed by destroying its window, which leads on to PostNcDestroy.
void COTOfflinePrint::OnCancel() { DestroyWindow(); }

// The last call for the window, where the object deletes itself, so it must have been created with
// new. The object table has to forget it first or it would keep a dangling pointer, and nothing
// may touch a member after the delete.
void COTOfflinePrint::PostNcDestroy() {
    printdialog::Forget(this);
    delete this;
}
