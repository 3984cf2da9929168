#include "backup/COnlineBackUp.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CVRANMain.h"
#include "backup/CFOOnlineBackup.h"
#include "backup/SessionBackupLink.h"
#include "localdb/CKorvexDB.h"
#include "platform/controls/DateDefs.h"
#include "platform/display/Input.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "app/TextIds.h"
#include "runtime/TextIds.h"

using namespace backup;

namespace {

// Seconds from 1 January 1970 to 1 January 1980.
constexpr int64_t kUnixTo1980 = 315532800;

constexpr const char* kTradeName = "Trade";
constexpr const char* kOrderName = "Order";
constexpr const char* kSpreadName = "Spread";
constexpr const char* kCategoryNames[kCategoryCount] = {kTradeName, kOrderName, kSpreadName, "Exercise",
                                                        "Position Liquidation"};
constexpr const char* kClientEntries[] = {"All", "All Clients", "Pro"};
constexpr const char* kNoClient = "Client A/C";

// The dialog's own texts.
constexpr const char* kCommonDbOpenError = "Error while opening  Common database";
constexpr const char* kIndividualDbCloseError = "Error while closing  Individual database";
constexpr const char* kCommonDbCloseError = "Error while closing  common database";
constexpr const char* kBrowseTitle = "Select a Starting Directory";
constexpr const char* kFolderEmpty = "Directory Field is empty";
constexpr const char* kUserIdMissing = "User Id must be entered";
constexpr const char* kUserDbMissing = "User database does not exists.";
constexpr const char* kClientMissing = "Client I/D has to be entered";
constexpr const char* kStartDateBad = "Start date is invalid. Type date as DDMMMYYYY";
constexpr const char* kEndDateBad = "END date is invalid. Type date as DDMMMYYYY";
constexpr const char* kStartTimeBad = "Start time is invalid. Type time as HH:MM";
constexpr const char* kEndTimeBad = "End time is invalid. Type time as HH:MM";
constexpr const char* kSpreadAlone = "Backup for Spread is not obtainable with Order and/or Trade or Ex and/or PL.";
constexpr const char* kFileExists = "  file already exists. Delete the old File?";
constexpr const char* kNoFolder = "Directory does not exist";
constexpr const char* kStartAfterNow = "Start Date and Time must be Less than Current Date and Time";
constexpr const char* kEndAfterNow = "End Date and Time must be Less than Current Date and Time";
constexpr const char* kEndBeforeStart = "Start Date and Time must be Less than End Date and Time";
constexpr const char* kOrderRange = "Order Start No. must be Less than Order End No.";
constexpr const char* kTradeRange = "Trade Start No. must be Less than Trade End No.";
constexpr const char* kSpreadRange = "Spread Start No. must be Less than Spread End No.";
constexpr const char* kParticipantBad = "ParticipantID is Invalid";
constexpr const char* kIntervalZero = "Interval must be at least one minute";
constexpr const char* kFileNameSemicolon = "File name cannot contain ;";
constexpr const char* kStart = "Start";
constexpr const char* kStop = "Stop";

// The status line of a run's result; null leaves the line as it is.
const char* ResultText(int result) {
    switch (result) {
        case kBackupDiskFull: return "There  is not enough space on the disc";
        case kBackupOrderTempUnreadable: return "Could not Open Order File to Read";
        case kBackupTradeTempUnreadable: return "Could not Open Trade File to Read";
        case kBackupSpreadTempUnreadable: return "Could not Open Spread File to Read";
        case kBackupOrderFileUnwritable: return "Could not make the Order File";
        case kBackupTradeFileUnwritable: return "Could not make the Trade File";
        case kBackupSpreadFileUnwritable: return "Could not make the Spread File";
        case kBackupNothingSelected: return "Backup :Order,Trade,Spread,Exercise,PL choice must be given.";
        case kBackupNothingSelectedMemberType3: return "Backup : Exercise,PL choice must be given.";
        case kBackupNoSides: return "Order and/or Trade: BUY/SELL OPEN/CLOSE choice must be given.";
        default: return nullptr;
    }
}

// A run whose period is written: done, or nothing of a category to write.
bool PeriodCovered(int result) {
    return result == kBackupDone || result == kBackupNoOrders || result == kBackupNoTrades ||
           result == kBackupNoSpreads;
}

bool SameText(const std::string& a, const char* b) {
    return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

template <size_t N>
void PutField(char (&field)[N], const std::string& text, size_t most = N - 1) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min({text.size(), most, N - 1}));
}

template <size_t N>
std::string FieldOf(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

std::string Cut(const std::string& text, size_t most) { return text.substr(0, std::min(text.size(), most)); }

// Start No and End No: a text that is not a number reads 0 (open).
double NumberOf(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

std::string NumberText(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", v);
    return std::string(text) == "0" ? std::string() : std::string(text);
}

int32_t ExchTimeOf(const std::string& date, const std::string& time) {
    int16_t dateParts[3] = {}, timeParts[4] = {};
    return CUtility::DateTimeTextToExchTime(dateParts, date.c_str(), timeParts, time.c_str());
}

void OpenRanges(BACKUP_OPTIONS& o) {
    o = BACKUP_OPTIONS{};
    o.trade_number_from = o.trade_number_to = -1;
    o.order_number_from = o.order_number_to = -1.0;
    o.spread_number_from = o.spread_number_to = -1.0;
    o.exercise_number_from = o.exercise_number_to = -1.0;
    o.liquidation_number_from = o.liquidation_number_to = -1.0;
}

ONLINE_BACKUP_OPTIONS* MainFrameOptions() {
    CAppSession* s = GetAppSession();
    auto* frame = s ? dynamic_cast<CVRANMain*>(s->GetMainFrame()) : nullptr;
    return frame ? &frame->GetOnlineBackupOptions() : nullptr;
}

CVRANMain* MainFrame(CWnd* frame) {
    if (auto* main = dynamic_cast<CVRANMain*>(frame)) return main;
    CAppSession* s = GetAppSession();
    return s ? dynamic_cast<CVRANMain*>(s->GetMainFrame()) : nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(COnlineBackUp, CDialogTemplate)
    ON_WM_TIMER()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

COnlineBackUp::COnlineBackUp(CBackupLink* link, CWnd* parent) : CDialogTemplate(IDD, parent), m_pLink(link) {
    RegisterTemplate();
    if (!m_pLink) {
        m_OwnLink = std::make_unique<CSessionBackupLink>();
        m_pLink = m_OwnLink.get();
    }
    for (int i = 0; i < kCategoryCount; ++i) m_CategoryNames[i] = kCategoryNames[i];
    m_DataFolder = m_pLink->DataFolder() + "\\";
    savedOptions = [] { return MainFrameOptions(); };
    writeValue = [](const char* name, const std::string& value) {
        CAppRegistry registry;
        CAppSession* s = GetAppSession();
        registry.SetUserValue(name, value, s ? s->GetCurrentMarket() : kMarketCD);
    };
    makeEngine = [this]() -> std::unique_ptr<CMktOnlineBackup> { return std::make_unique<CFOOnlineBackup>(m_pLink); };
    OpenRanges(m_Options);
}

COnlineBackUp::~COnlineBackUp() = default;

COnlineBackUp* COnlineBackUp::Open(CWnd* frame) {
    CVRANMain* main = MainFrame(frame);
    auto* dialog = main ? dynamic_cast<COnlineBackUp*>(main->GetOnlineBackUp()) : nullptr;
    if (!dialog || !dialog->m_hWnd) {
        dialog = new COnlineBackUp(nullptr, nullptr);
        if (main) main->SetOnlineBackUp(dialog);
        if (!dialog->Create(IDD, nullptr)) {
            // A dialog that failed to open is gone already (its window's end deletes it).
            if (main) main->SetOnlineBackUp(nullptr);
            return nullptr;
        }
    }
    dialog->CenterWindow();
    dialog->ShowWindow(SW_SHOW);
    return dialog;
}

void COnlineBackUp::RegisterTemplate() {
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.caption = "OnLineBackUp";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_SETFONT | WS_VISIBLE;
    t.cx = 409;
    t.cy = 231;
    t.fontFace = "Tahoma";
    t.fontPoints = 8;
    const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
    const DWORD button = WS_VISIBLE | WS_TABSTOP;
    const DWORD check = button | BS_AUTOCHECKBOX;
    const DWORD list = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL;
    const DWORD label = WS_VISIBLE;
    t.items = {
        // Who: the login market, member, user, branch and client.
        {0xFFFF, "Static", "Login Market", label, 0, 8, 8, 46, 10},
        {kLoginMarket, "ComboBox", "", list, 0, 56, 6, 40, 60},
        {0xFFFF, "Static", " &Member ID:", label, 0, 104, 8, 44, 10},
        {kMemberId, "Edit", "", edit | ES_UPPERCASE, 0, 150, 6, 40, 12},
        {0xFFFF, "Static", " &User ID:", label, 0, 198, 8, 36, 10},
        {kUserId, "Edit", "", edit, 0, 236, 6, 40, 12},
        {kBranchLabel, "Static", " &Branch ID:", label, 0, 284, 8, 42, 10},
        {kBranchId, "Edit", "", edit, 0, 328, 6, 40, 12},
        {0xFFFF, "Static", " &Cli A/C No: ", label, 0, 8, 26, 46, 10},
        {kClient, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL, 0, 56, 24,
         70, 80},
        // The contract row.
        {0xFFFF, "Button", "", WS_VISIBLE | BS_GROUPBOX, 0, 6, 40, 397, 36},
        {0xFFFF, "Static", "Market Type", label, 0, 12, 48, 50, 10},
        {UINT(kMarketCombo), "ComboBox", "", list, 0, 12, 58, 52, 60},
        {0xFFFF, "Static", "Instrument", label, 0, 68, 48, 50, 10},
        {UINT(kInstrumentCombo), "ComboBox", "", list, 0, 68, 58, 56, 120},
        {0xFFFF, "Static", "Symbol", label, 0, 128, 48, 50, 10},
        {UINT(kSymbolEdit), "Edit", "", edit | ES_UPPERCASE, 0, 128, 58, 60, 12},
        {0xFFFF, "Static", "Series", label, 0, 192, 48, 26, 10},
        {UINT(kSeriesEdit), "Edit", "", edit | ES_UPPERCASE, 0, 192, 58, 24, 12},
        {0xFFFF, "Static", "Expiry Date", label, 0, 220, 48, 50, 10},
        {UINT(kExpiryEdit), "Edit", "", edit | ES_UPPERCASE, 0, 220, 58, 56, 12},
        {0xFFFF, "Static", "Strike Price", label, 0, 280, 48, 50, 10},
        {UINT(kStrikeEdit), "Edit", "", edit, 0, 280, 58, 50, 12},
        {0xFFFF, "Static", "Option Type", label, 0, 334, 48, 50, 10},
        {UINT(kOptionTypeCombo), "ComboBox", "", list, 0, 334, 58, 40, 80},
        // The time window and the periodic backup.
        {0xFFFF, "Static", " &Start Date", label, 0, 8, 84, 44, 10},
        {kStartDate, "Edit", "", edit | ES_UPPERCASE, 0, 54, 82, 52, 12},
        {0xFFFF, "Static", " &End Date", label, 0, 8, 100, 44, 10},
        {kEndDate, "Edit", "", edit | ES_UPPERCASE, 0, 54, 98, 52, 12},
        {0xFFFF, "Static", " &Start Time", label, 0, 112, 84, 44, 10},
        {kStartTime, "Edit", "", edit, 0, 158, 82, 30, 12},
        {0xFFFF, "Static", " &End Time", label, 0, 112, 100, 44, 10},
        {kEndTime, "Edit", "", edit, 0, 158, 98, 30, 12},
        {0xFFFF, "Button", "Periodic Backup", WS_VISIBLE | BS_GROUPBOX, 0, 6, 114, 188, 28},
        {kPeriodic, "Button", "", check, 0, 12, 126, 10, 10},
        {kInterval, "SysDateTimePick32", "", WS_VISIBLE | WS_TABSTOP | DTS_UPDOWN, 0, 26, 124, 50, 13},
        {kStartStop, "Button", kStart, button, 0, 84, 124, 50, 13},
        {0xFFFF, "Static", "Book Type", label, 0, 8, 150, 44, 10},
        {kBookType, "ComboBox", "", list, 0, 54, 148, 80, 80},
        {0xFFFF, "Static", " Format", label, 0, 8, 166, 44, 10},
        {kFormat, "Edit", "", edit | WS_DISABLED, 0, 54, 164, 40, 12},
        {kAppendDate, "Button", "Append date to FileName", check, 0, 100, 165, 94, 10},
        {0xFFFF, "Static", "Folder", label, 0, 8, 182, 45, 10},
        {kFolder, "Edit", "", edit, 0, 54, 180, 120, 12},
        {kBrowse, "Button", " ...", button, 0, 176, 180, 18, 12},
        // The categories.
        {0xFFFF, "Static", " Category", label, 0, 202, 84, 50, 10},
        {kCategoryList, "ListBox", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | LBS_NOTIFY, 0, 202, 94, 60, 60},
        {kCategoryGroup, "Button", "", WS_VISIBLE | BS_GROUPBOX, 0, 268, 80, 135, 124},
        {kInclude, "Button", "", check, 0, 274, 92, 120, 10},
        {kOpenBuy, "Button", "Open Buy", check, 0, 274, 106, 58, 10},
        {kCloseBuy, "Button", "Close Buy", check, 0, 336, 106, 60, 10},
        {kOpenSell, "Button", "Open Sell", check, 0, 274, 118, 58, 10},
        {kCloseSell, "Button", "Close Sell", check, 0, 336, 118, 60, 10},
        {kAllBuy, "Button", "All Buy", check & ~WS_VISIBLE, 0, 274, 106, 58, 10},
        {kAllSell, "Button", "All Sell", check & ~WS_VISIBLE, 0, 336, 106, 58, 10},
        {kFirstChoice, "Button", "", check, 0, 274, 130, 58, 10},
        {kSecondChoice, "Button", "", check, 0, 336, 130, 60, 10},
        {kParticipantLabel, "Static", "Participant", label, 0, 274, 144, 44, 10},
        {kParticipant, "Edit", "", edit | ES_UPPERCASE, 0, 320, 142, 76, 12},
        {0xFFFF, "Static", "Start No", label, 0, 274, 160, 44, 10},
        {kStartNo, "Edit", "", edit, 0, 320, 158, 76, 12},
        {0xFFFF, "Static", "End No", label, 0, 274, 174, 44, 10},
        {kEndNo, "Edit", "", edit, 0, 320, 172, 76, 12},
        {0xFFFF, "Static", "FileName", label, 0, 274, 188, 44, 10},
        {kFileName, "Edit", "", edit | ES_UPPERCASE, 0, 320, 186, 76, 12},
        // The buttons and the status line.
        {IDOK, "Button", "OK", button | BS_DEFPUSHBUTTON, 0, 130, 208, 50, 14},
        {IDCANCEL, "Button", "E&xit", button, 0, 190, 208, 50, 14},
        {kStatus, "Static", "", label | SS_CENTER, 0, 6, 198, 260, 10},
    };
    platform::fw::RegisterDialogTemplate(t);
}

void COnlineBackUp::DoDataExchange(CDataExchange* dx) {
    CDialogTemplate::DoDataExchange(dx);
    DDX_Control(dx, kMemberId, m_editMember);
    DDX_Control(dx, kFileName, m_editFileName);
    DDX_Control(dx, kUserId, m_editUser);
    DDX_Control(dx, kBranchId, m_editBranch);
    DDX_Control(dx, kParticipant, m_editParticipant);
}

// ---- Controls ---------------------------------------------------------------

std::string COnlineBackUp::Text(UINT id) const {
    char text[512] = {};
    if (m_hWnd) ::GetDlgItemText(m_hWnd, static_cast<int>(id), text, sizeof text);
    return text;
}

void COnlineBackUp::SetText(UINT id, const std::string& text) {
    if (m_hWnd) ::SetDlgItemText(m_hWnd, static_cast<int>(id), text.c_str());
}

bool COnlineBackUp::Checked(UINT id) const {
    return m_hWnd && ::IsDlgButtonChecked(m_hWnd, static_cast<int>(id)) == BST_CHECKED;
}

void COnlineBackUp::SetCheck(UINT id, bool on) {
    if (m_hWnd) ::CheckDlgButton(m_hWnd, static_cast<int>(id), on ? BST_CHECKED : BST_UNCHECKED);
}

void COnlineBackUp::Enable(UINT id, bool on) {
    if (HWND w = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr) ::EnableWindow(w, on ? TRUE : FALSE);
}

void COnlineBackUp::Show(UINT id, bool on) {
    if (HWND w = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr) ::ShowWindow(w, on ? SW_SHOW : SW_HIDE);
}

bool COnlineBackUp::ComboSelect(UINT id, const std::string& text) {
    const LRESULT at = ::SendDlgItemMessage(m_hWnd, static_cast<int>(id), CB_FINDSTRINGEXACT, WPARAM(-1),
                                            reinterpret_cast<LPARAM>(text.c_str()));
    ::SendDlgItemMessage(m_hWnd, static_cast<int>(id), CB_SETCURSEL, at == CB_ERR ? 0 : WPARAM(at), 0);
    return at != CB_ERR;
}

std::string COnlineBackUp::ComboText(UINT id) const {
    HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr;
    if (!h) return {};
    const LRESULT sel = ::SendMessage(h, CB_GETCURSEL, 0, 0);
    if (sel < 0) return Text(id);
    char text[256] = {};
    ::SendMessage(h, CB_GETLBTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(text));
    return text;
}

std::vector<std::string> COnlineBackUp::ListEntries() const {
    std::vector<std::string> out;
    HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, kCategoryList) : nullptr;
    if (!h) return out;
    const LRESULT n = ::SendMessage(h, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char text[64] = {};
        ::SendMessage(h, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        out.emplace_back(text);
    }
    return out;
}

void COnlineBackUp::SetInterval(int hour, int minute) {
    const std::tm day = HostClock();
    SYSTEMTIME st{};
    st.wYear = WORD(day.tm_year + 1900);
    st.wMonth = WORD(day.tm_mon + 1);
    st.wDay = WORD(day.tm_mday);
    st.wHour = WORD(std::clamp(hour, 0, 23));
    st.wMinute = WORD(std::clamp(minute, 0, 59));
    ::SendDlgItemMessage(m_hWnd, kInterval, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
}

void COnlineBackUp::GetInterval(int& hour, int& minute) const {
    SYSTEMTIME st{};
    ::SendDlgItemMessage(m_hWnd, kInterval, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
    hour = st.wHour;
    minute = st.wMinute;
}

std::string COnlineBackUp::HostDate() const {
    // DDMMMYYYY with the month in capitals.
    std::string date = HostText("%d%b%Y");
    for (char& c : date) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return date;
}

std::tm COnlineBackUp::HostClock() const {
    // The exchange's calendar and clock, as its date and time texts count them
    // (the frame of CUtility::DateTimeTextToExchTime).
    const time_t exchange = static_cast<time_t>(m_pLink->HostTime() - CUtility::kExchEpochOffset + kUnixTo1980);
    std::tm t{};
    gmtime_r(&exchange, &t);
    return t;
}

std::string COnlineBackUp::HostText(const char* format) const {
    const std::tm t = HostClock();
    char text[64] = {};
    std::strftime(text, sizeof text, format, &t);
    return text;
}

void COnlineBackUp::ShowStatus(const std::string& text) { SetText(kStatus, text); }

int COnlineBackUp::Ask(const std::string& text, UINT type) {
    return ::MessageBox(m_hWnd, text.c_str(), (type & MB_YESNO) ? "Error" : nullptr, type);
}

// A message of a box: a periodic run shows it on the status line, since a box
// would pump the next timer messages into this run.
void COnlineBackUp::Fail(const std::string& text, UINT focus) {
    if (m_bTimerRun) {
        ShowStatus(text);
    } else {
        Ask(text, focus == kFolder ? MB_OK | MB_ICONQUESTION : MB_OK | MB_ICONERROR);
    }
    if (focus)
        if (HWND w = ::GetDlgItem(m_hWnd, static_cast<int>(focus))) ::SetFocus(w);
}

bool COnlineBackUp::LoggedOn() const { return m_Session.logged_on; }

bool COnlineBackUp::IsAdmin() const { return LoggedOn() && m_Session.user_type == kUserTypeAdmin; }

// ---- Initialisation -----------------------------------------------------------

BOOL COnlineBackUp::OnInitDialog() {
    CDialogTemplate::OnInitDialog();
    CenterWindow();
    m_Session = m_pLink->Session();
    ::SendDlgItemMessage(m_hWnd, kInterval, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>("HH:mm"));
    SetInterval(0, 1);
    Enable(kInterval, false);
    Enable(kStartStop, false);
    SetText(kStartStop, kStart);
    m_LastEndTime.clear();
    ::SendDlgItemMessage(m_hWnd, kMemberId, EM_LIMITTEXT, 5, 0);
    ::SendDlgItemMessage(m_hWnd, kUserId, EM_LIMITTEXT, 5, 0);
    ::SendDlgItemMessage(m_hWnd, kStartNo, EM_LIMITTEXT, 16, 0);
    ::SendDlgItemMessage(m_hWnd, kEndNo, EM_LIMITTEXT, 16, 0);
    ::SendDlgItemMessage(m_hWnd, kSymbolEdit, EM_LIMITTEXT, 10, 0);
    ::SendDlgItemMessage(m_hWnd, kSeriesEdit, EM_LIMITTEXT, 2, 0);
    ::SendDlgItemMessage(m_hWnd, kParticipant, EM_LIMITTEXT, 12, 0);
    HWND market = ::GetDlgItem(m_hWnd, kLoginMarket);
    if (m_Session.logged_off || LoggedOn())
        ::SendMessage(market, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(CAppSession::GetMarketSuffix(kMarketCD).c_str()));
    ::SendMessage(market, CB_SETCURSEL, 0, 0);
    CAppSession* s = GetAppSession();
    if (m_Session.logged_off && s) {
        if (!s->GetCommonDbFlag(s->GetThreadIndex(::GetCurrentThreadId()))) {
            if (!s->OpenCommonDB(kMarketCD)) {
                ::MessageBox(m_hWnd, kCommonDbOpenError, nullptr, MB_OK);
                return TRUE;
            }
            m_bOpenedCommonDb = true;
        }
        ComboSelect(kLoginMarket, CAppSession::GetMarketSuffix(kMarketCD));
    }
    HWND client = ::GetDlgItem(m_hWnd, kClient);
    for (const char* entry : kClientEntries) ::SendMessage(client, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    if (CKorvexDB* db = m_pLink->Database()) {
        std::vector<ldb_client_info> clients;
        if (db->ReadClientByAccount(clients) == 0)
            for (const ldb_client_info& c : clients)
                ::SendMessage(client, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FieldOf(c.account_number).c_str()));
    }
    InitControls();
    if (LoggedOn()) RestoreOptions();
    return TRUE;
}

void COnlineBackUp::InitControls() {
    m_SelectedCategory = 0;
    SetText(kStartNo, "");
    SetText(kEndNo, "");
    for (int i = 0; i < kCategoryCount; ++i) m_CategoryNames[i] = kCategoryNames[i];
    FillMarketCombo(0, 2);
    HWND marketType = ::GetDlgItem(m_hWnd, kMarketCombo);
    ::SendMessage(marketType, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(platform::StringText(kTextBookTypeAll)));
    ::SendMessage(marketType, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::StringText(kTextBookTypeAuction)));
    ::SendMessage(marketType, CB_SETCURSEL, 0, 0);
    Enable(kMarketCombo, true);
    Enable(kOptionTypeCombo, true);
    FillOptionTypeCombo(kFillAll, FALSE);
    FillInstrumentCombo(kFillAll | kFill201To1000, FALSE);
    ::SendDlgItemMessage(m_hWnd, kInstrumentCombo, CB_SETCURSEL, 0, 0);
    Enable(kInstrumentCombo, false);
    m_MarketIndex = CAppSession::GetMarketId(ComboText(kLoginMarket));
    HWND categories = ::GetDlgItem(m_hWnd, kCategoryList);
    ::SendMessage(categories, LB_RESETCONTENT, 0, 0);
    ::SendMessage(categories, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kTradeName));
    if (!IsAdmin()) ::SendMessage(categories, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kOrderName));
    if ((m_Session.logged_off || LoggedOn()) && m_MarketIndex == kMarketCD && !IsAdmin() &&
        ComboText(kMarketCombo) != platform::StringText(kTextBookTypeAuction))
        ::SendMessage(categories, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kSpreadName));
    ::SendMessage(categories, LB_SETCURSEL, 0, 0);
    FillBookTypeCombo();
    InitDateTimeFields();
    SetText(kFormat, "ASCII");
    ResetCategories();
    SetDefaultFileNames();
    ComboSelect(kClient, "All");
    ::SendDlgItemMessage(m_hWnd, kOptionTypeCombo, CB_SETCURSEL, 0, 0);
    InitUserFields();
    for (UINT id : {UINT(kSymbolEdit), UINT(kSeriesEdit), UINT(kExpiryEdit), UINT(kStrikeEdit), UINT(kOptionTypeCombo)})
        Enable(id, false);
    SetText(kFolder, m_DestinationFolder);
    const std::vector<std::string> entries = ListEntries();
    ShowCategory(entries.empty() ? std::string() : entries.front());
    ShowStatus("");
}

void COnlineBackUp::InitUserFields() {
    if (m_Session.logged_off) {
        Show(kBranchLabel, false);
        Show(kBranchId, false);
        CAppSession* s = GetAppSession();
        if (s && s->GetLoggedOnMarketCount() == 0) Enable(kPeriodic, false);
        Enable(kMemberId, true);
        Enable(kUserId, true);
        SetText(kMemberId, "");
        SetText(kUserId, "");
        if (HWND w = ::GetDlgItem(m_hWnd, kUserId)) ::SetFocus(w);
    } else {
        SetText(kMemberId, Cut(m_Session.broker_id, 5));
        Enable(kMemberId, false);
        if (!IsAdmin()) {
            SetText(kUserId, std::to_string(m_Session.session_user_id));
            SetText(kBranchId, std::to_string(m_Session.reply_branch_id));
        }
        Enable(kUserId, IsAdmin());
        Enable(kBranchId, IsAdmin());
    }
    for (UINT id : {kInclude, kOpenBuy, kCloseBuy, kOpenSell, kCloseSell, kFirstChoice, kSecondChoice})
        SetCheck(id, false);
}

void COnlineBackUp::InitDateTimeFields() {
    const std::string today = HostDate();
    SetText(kStartDate, today);
    SetText(kEndDate, today);
    SetText(kStartTime, "09:00");
    SetText(kEndTime, HostText("%H:%M"));
}

void COnlineBackUp::ResetCategories() {
    for (BACKUP_CATEGORY& c : m_Categories) {
        const std::string name = c.file_name;
        c = BACKUP_CATEGORY{};
        c.file_name = name;
    }
    OpenRanges(m_Options);
}

void COnlineBackUp::SetDefaultFileNames() {
    for (int i = 0; i < kCategoryCount; ++i) m_Categories[i].file_name = DefaultFileName(i);
    const std::string data = m_pLink->DataFolder();
    m_DestinationFolder = (data.size() >= 2 && data[1] == ':' ? data.substr(0, 1) : std::string("D")) + ":\\";
    SetText(kFileName, m_Categories[m_SelectedCategory].file_name);
}

// ---- Contract selection ---------------------------------------------------------

void COnlineBackUp::OnLoginMarketChange() {
    ::SendDlgItemMessage(m_hWnd, kCategoryList, LB_RESETCONTENT, 0, 0);
    InitControls();
}

void COnlineBackUp::OnMarketTypeChange() {
    const std::string type = ComboText(kMarketCombo);
    HWND instruments = ::GetDlgItem(m_hWnd, kInstrumentCombo);
    const std::vector<std::string> entries = ListEntries();
    const bool hasSpread = std::find(entries.begin(), entries.end(), kSpreadName) != entries.end();
    if (type == platform::StringText(kTextBookTypeAuction)) {
        FillInstrumentCombo(kFillUpTo200, FALSE);
        ::SendMessage(instruments, CB_SETCURSEL, 0, 0);
        ::EnableWindow(instruments, TRUE);
        CDialogTemplate::OnInstrumentChange();
        OnInstrumentChange();
        if (hasSpread) {
            const LRESULT at = ::SendDlgItemMessage(m_hWnd, kCategoryList, LB_FINDSTRINGEXACT, WPARAM(-1),
                                                    reinterpret_cast<LPARAM>(kSpreadName));
            if (at != LB_ERR) ::SendDlgItemMessage(m_hWnd, kCategoryList, LB_DELETESTRING, WPARAM(at), 0);
        }
    } else {
        if (type == platform::StringText(kTextBookTypeNormal)) {
            FillInstrumentCombo(kFillAll | kFill201To1000 | kFillAbove1000, FALSE);
            ::EnableWindow(instruments, TRUE);
        } else {
            ::SendMessage(instruments, CB_RESETCONTENT, 0, 0);
            ::SendMessage(instruments, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("ALL"));
            ::SendMessage(instruments, CB_SETITEMDATA, 0, 0);
            ::EnableWindow(instruments, FALSE);
        }
        ::SendMessage(instruments, CB_SETCURSEL, 0, 0);
        CDialogTemplate::OnInstrumentChange();
        if (!hasSpread) ::SendDlgItemMessage(m_hWnd, kCategoryList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kSpreadName));
    }
    if (::SendDlgItemMessage(m_hWnd, kCategoryList, LB_GETCURSEL, 0, 0) < 0)
        ::SendDlgItemMessage(m_hWnd, kCategoryList, LB_SETCURSEL, 0, 0);
    FillBookTypeCombo();
}

void COnlineBackUp::OnInstrumentChange() {
    EnableContractFields();
    for (UINT id : {UINT(kSymbolEdit), UINT(kSeriesEdit), UINT(kExpiryEdit), UINT(kStrikeEdit)}) SetText(id, "");
    const int type = GetSelectedInstrumentType();
    const bool all = ComboText(kInstrumentCombo) == "ALL";
    if (!all && type >= 1 && type <= 200) {
        SetText(kSeriesEdit, "GS");
        Enable(kSeriesEdit, false);
    } else if (!all && type > 1000) {
        FillOptionTypeCombo(kFillAll, FALSE);
        ::SendDlgItemMessage(m_hWnd, kOptionTypeCombo, CB_SETCURSEL, 0, 0);
    }
    ShowStatus("");
}

void COnlineBackUp::OnContractFieldChange() {
    std::string texts[4];
    const UINT ids[4] = {kSymbolEdit, kSeriesEdit, kExpiryEdit, kStrikeEdit};
    for (int i = 0; i < 4; ++i) texts[i] = Text(ids[i]);
    EnableContractFields();
    if (ComboText(kInstrumentCombo) == "ALL") {
        for (UINT id : ids) SetText(id, "");
        ::SendDlgItemMessage(m_hWnd, kOptionTypeCombo, CB_SETCURSEL, 0, 0);
    } else {
        for (int i = 0; i < 4; ++i) SetText(ids[i], texts[i]);
    }
    ShowStatus("");
}

void COnlineBackUp::FillBookTypeCombo() {
    HWND h = ::GetDlgItem(m_hWnd, kBookType);
    ::SendMessage(h, CB_RESETCONTENT, 0, 0);
    const int type = GetSelectedInstrumentType();
    auto add = [h](const char* text) { ::SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); };
    if (ComboText(kMarketCombo) == platform::StringText(kTextBookTypeAll)) {
        add("ALL");
        ::EnableWindow(h, FALSE);
    } else if (type > 200 || ComboText(kInstrumentCombo) == "ALL") {
        for (const char* t : {"ALL", platform::StringText(kTextBookRegularLot), platform::StringText(kTextBookSpecialTerms),
                              platform::StringText(kTextBookStopLoss), platform::StringText(kTextBookNegotiated)})
            add(t);
        ::EnableWindow(h, TRUE);
    } else {
        add("Auction");
        ::EnableWindow(h, FALSE);
    }
    ::SendMessage(h, CB_SETCURSEL, 0, 0);
}

int COnlineBackUp::GetBookTypeCode(const std::string& text) {
    static const char* const kCodes[] = {"ALL",        "Regular Lot", "Special Terms", "Stop Loss",
                                         "Negotiated", "Odd Lot",     "Retail Debt",   "Auction"};
    for (int i = 0; i < 8; ++i)
        if (SameText(text, kCodes[i])) return i;
    return 0;
}

// ---- Categories -------------------------------------------------------------------

int COnlineBackUp::GetSelectedCategory() {
    HWND h = ::GetDlgItem(m_hWnd, kCategoryList);
    LRESULT sel = ::SendMessage(h, LB_GETCURSEL, 0, 0);
    if (sel < 0) {
        ::SendMessage(h, LB_SETCURSEL, 0, 0);
        sel = 0;
    }
    char text[64] = {};
    ::SendMessage(h, LB_GETTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(text));
    for (int i = 0; i < kCategoryCount; ++i)
        if (m_CategoryNames[i] == text) return i;
    return 0;
}

void COnlineBackUp::ShowCategory(const std::string& name) {
    SetText(kInclude, name);
    SetText(kCategoryGroup, name);
    for (UINT id : {kOpenBuy, kCloseBuy, kOpenSell, kCloseSell, kFirstChoice, kSecondChoice, kParticipantLabel,
                    kParticipant}) {
        Show(id, false);
        Enable(id, false);
    }
    for (UINT id : {kStartNo, kEndNo, kFileName}) Enable(id, false);
    for (UINT id : {kCategoryList, kInclude, kStartDate, kEndDate, kStartTime, kEndTime}) Enable(id, true);
    Show(kAllBuy, false);
    Show(kAllSell, false);
    const UINT sides[4] = {kOpenBuy, kCloseBuy, kOpenSell, kCloseSell};
    if (name == kTradeName) {
        const BACKUP_CATEGORY& c = m_Categories[kCategoryTrade];
        for (UINT id : {kOpenBuy, kCloseBuy, kOpenSell, kCloseSell, kFirstChoice, kSecondChoice, kParticipantLabel,
                        kParticipant})
            Show(id, true);
        SetText(kFirstChoice, "Give Up");
        SetText(kSecondChoice, "Confirm");
        if (c.include) {
            SetCheck(kInclude, true);
            for (UINT id : {kOpenBuy, kCloseBuy, kOpenSell, kCloseSell, kFirstChoice, kStartNo, kEndNo, kFileName})
                Enable(id, true);
            Enable(kParticipant, c.extra_flag1 != 0);
            Enable(kSecondChoice, c.extra_flag1 != 0);
        }
    } else if (name == kOrderName) {
        for (UINT id : sides) Show(id, true);
        const bool included = m_Categories[kCategoryOrder].include != 0;
        SetCheck(kInclude, included);
        if (included)
            for (UINT id : {kOpenBuy, kCloseBuy, kOpenSell, kCloseSell, kStartNo, kEndNo, kFileName}) Enable(id, true);
    } else if (name == kSpreadName) {
        if (m_Categories[kCategorySpread].include) {
            SetCheck(kInclude, true);
            for (UINT id : {kStartNo, kEndNo, kFileName}) Enable(id, true);
        }
    }
}

void COnlineBackUp::LoadCategory(int index) {
    const BACKUP_CATEGORY& c = m_Categories[index];
    SetCheck(kInclude, c.include != 0);
    if (index == kCategoryTrade || index == kCategoryOrder) {
        SetCheck(kOpenBuy, c.open_buy != 0);
        SetCheck(kCloseBuy, c.close_buy != 0);
        SetCheck(kOpenSell, c.open_sell != 0);
        SetCheck(kCloseSell, c.close_sell != 0);
    }
    if (index == kCategoryTrade) {
        SetCheck(kFirstChoice, c.extra_flag1 != 0);
        SetCheck(kSecondChoice, c.extra_flag2 != 0);
    }
    SetText(kFileName, c.file_name);
    SetText(kFolder, m_DestinationFolder);
}

void COnlineBackUp::StoreShownCategory() {
    BACKUP_CATEGORY& shown = m_Categories[m_SelectedCategory];
    const std::string name = Text(kFileName);
    shown.file_name = name.empty() ? DefaultFileName(m_SelectedCategory) : name;
    shown.start_number = NumberOf(Text(kStartNo));
    shown.end_number = NumberOf(Text(kEndNo));
}

void COnlineBackUp::OnCategoryChange() {
    const int next = GetSelectedCategory();
    ShowStatus("");
    m_DestinationFolder = Text(kFolder);
    StoreShownCategory();
    SetText(kStartNo, NumberText(m_Categories[next].start_number));
    SetText(kEndNo, NumberText(m_Categories[next].end_number));
    ShowCategory(m_CategoryNames[next]);
    LoadCategory(next);
    m_SelectedCategory = next;
}

void COnlineBackUp::OnIncludeCategory() {
    const bool on = Checked(kInclude);
    for (UINT id : {kStartNo, kEndNo, kFileName}) Enable(id, on);
    const int index = GetSelectedCategory();
    BACKUP_CATEGORY& c = m_Categories[index];
    c.include = on ? 1 : 0;
    const UINT sides[4] = {kOpenBuy, kCloseBuy, kOpenSell, kCloseSell};
    if (index != kCategoryTrade && index != kCategoryOrder) return;
    for (UINT id : sides) {
        Enable(id, on);
        if (!on) SetCheck(id, false);
    }
    if (index == kCategoryTrade) {
        Enable(kFirstChoice, on);
        if (!on) {
            SetCheck(kFirstChoice, false);
            SetCheck(kSecondChoice, false);
            Enable(kSecondChoice, false);
            Enable(kParticipant, false);
        }
    }
    c.open_buy = Checked(kOpenBuy);
    c.close_buy = Checked(kCloseBuy);
    c.open_sell = Checked(kOpenSell);
    c.close_sell = Checked(kCloseSell);
    if (index == kCategoryTrade) {
        c.extra_flag1 = Checked(kFirstChoice);
        c.extra_flag2 = Checked(kSecondChoice);
    }
}

void COnlineBackUp::OnSideBox(UINT id) {
    BACKUP_CATEGORY& c = m_Categories[GetSelectedCategory()];
    const int on = Checked(id) ? 1 : 0;
    switch (id) {
        case kOpenBuy: c.open_buy = on; break;
        case kCloseBuy: c.close_buy = on; break;
        case kOpenSell: c.open_sell = on; break;
        case kCloseSell: c.close_sell = on; break;
        case kSecondChoice: c.extra_flag2 = on; break;
        default: break;
    }
}

void COnlineBackUp::OnFirstChoice() {
    const int index = GetSelectedCategory();
    const bool on = Checked(kFirstChoice);
    if (index == kCategoryTrade) {
        Enable(kParticipant, on);
        Enable(kSecondChoice, on);
        if (!on) {
            SetText(kParticipant, "");
            SetCheck(kSecondChoice, false);
            m_Categories[index].extra_flag2 = 0;
        }
    }
    m_Categories[index].extra_flag1 = on ? 1 : 0;
}

void COnlineBackUp::OnBrowse() {
    char display[260] = {};
    BROWSEINFO info;
    info.hwndOwner = m_hWnd;
    info.pszDisplayName = display;
    info.lpszTitle = kBrowseTitle;
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    LPITEMIDLIST chosen = SHBrowseForFolder(&info);
    if (!chosen) return;
    char path[260] = {};
    if (SHGetPathFromIDList(chosen, path)) {
        // Only a folder on one of the configured drives is taken.
        std::string native;
        if (platform::ResolvePath(path, native) && platform::FolderExists(path)) {
            SetText(kFolder, path);
            m_DestinationFolder = path;
        } else {
            ShowStatus(kNoFolder);
        }
    }
    CoTaskMemFree(chosen);
}

void COnlineBackUp::OnTimeUpdate(UINT id) {
    HWND edit = ::GetDlgItem(m_hWnd, static_cast<int>(id));
    if (!edit || ::GetFocus() != edit) return;
    std::string text = Text(id);
    DWORD start = 0, end = 0;
    ::SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const int n = static_cast<int>(end);
    const int length = static_cast<int>(text.size());
    if (n == 0 || n > length) return;
    const char c = text[static_cast<size_t>(n - 1)];
    // The rewrite's own change notification is not typing.
    m_bTimeRewriting = true;
    auto remove = [&] {
        text.erase(static_cast<size_t>(n - 1), 1);
        ::SetWindowText(edit, text.c_str());
        const int at = std::min(n, static_cast<int>(text.size()));
        ::SendMessage(edit, EM_SETSEL, WPARAM(at), at);
    };
    const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
    if ((n < 3 && length < 3) || (n >= 4 && n <= 5 && length >= 4 && length <= 5)) {
        if (!digit || (n == 1 && c > '2') || (n == 2 && text[0] == '2' && c > '3')) remove();
    } else if (n == 3 && length == 3 && digit && c < '6') {
        text.insert(2, ":");
        ::SetWindowText(edit, text.c_str());
        ::SendMessage(edit, EM_SETSEL, 4, 4);
    } else {
        remove();
    }
    m_bTimeRewriting = false;
}

// ---- Validation ---------------------------------------------------------------------

int COnlineBackUp::ValidateInput() {
    const int category = GetSelectedCategory();
    std::string fileName = Text(kFileName);
    const std::string folder = Text(kFolder);
    if (folder.empty()) {
        ShowStatus(kFolderEmpty);
        return 0;
    }
    if (fileName.empty()) {
        fileName = DefaultFileName(category);
        SetText(kFileName, fileName);
    }
    // The name sits inside a saved value whose fields ';' separates.
    if (fileName.find(';') != std::string::npos) {
        ShowStatus(kFileNameSemicolon);
        return 0;
    }
    m_Categories[category].file_name = fileName;
    const std::string startNo = Text(kStartNo), endNo = Text(kEndNo);
    if (category == kCategoryTrade) {
        auto trade = [](const std::string& t) {
            const long v = std::strtol(t.c_str(), nullptr, 10);
            return v < 0 ? int32_t{2147483647} : static_cast<int32_t>(std::min<long>(v, 2147483647));
        };
        m_Options.trade_number_from = trade(startNo);
        m_Options.trade_number_to = trade(endNo);
    } else if (category == kCategoryOrder) {
        m_Options.order_number_from = NumberOf(startNo);
        m_Options.order_number_to = NumberOf(endNo);
    } else if (category == kCategorySpread) {
        m_Options.spread_number_from = NumberOf(startNo);
        m_Options.spread_number_to = NumberOf(endNo);
    }
    m_DestinationFolder = folder;
    for (int32_t* v : {&m_Options.trade_number_from, &m_Options.trade_number_to})
        if (*v == 0) *v = -1;
    for (double* v : {&m_Options.order_number_from, &m_Options.order_number_to, &m_Options.spread_number_from,
                      &m_Options.spread_number_to, &m_Options.exercise_number_from, &m_Options.exercise_number_to,
                      &m_Options.liquidation_number_from, &m_Options.liquidation_number_to})
        if (*v == 0.0) *v = -1.0;
    if (m_Session.logged_off) {
        const std::string user = Text(kUserId);
        if (user.empty()) {
            ShowStatus(kUserIdMissing);
            return 0;
        }
        CAppSession* s = GetAppSession();
        const bool open = m_pLink->IsUserDbOpen() ||
                          (s ? s->OpenUserDBIfPresent(kMarketCD, std::atoi(user.c_str())) != 0 : m_pLink->OpenUserDb());
        if (!open) {
            ShowStatus(kUserDbMissing);
            return 0;
        }
    }
    const std::string client = Cut(Text(kClient), 10);
    if (client.empty() || client == kNoClient) {
        ShowStatus(kClientMissing);
        if (HWND w = ::GetDlgItem(m_hWnd, kClient)) ::SetFocus(w);
        return 0;
    }
    PutField(m_Options.client_account, client, 10);
    std::string dates[2];
    const UINT dateIds[2] = {kStartDate, kEndDate};
    const char* dateErrors[2] = {kStartDateBad, kEndDateBad};
    for (int i = 0; i < 2; ++i) {
        std::string typed = Text(dateIds[i]);
        if (typed.empty()) {
            typed = HostDate();
            SetText(dateIds[i], typed);
        } else {
            char out[16] = {};
            if (!CUtility::NormaliseDateText(typed.c_str(), out, 1)) {
                ShowStatus(dateErrors[i]);
                return 0;
            }
            typed = out;
        }
        dates[i] = typed;
    }
    // "HH:MM:SS" of a valid time text, "" when it is not one.
    auto normalised = [](const std::string& typed) {
        char out[16] = {};
        return CUtility::NormaliseTimeText(typed.c_str(), out) ? std::string(out) : std::string();
    };
    const bool timed = m_bTimerRun != 0;
    std::string startTime = timed && !m_LastEndTime.empty() ? m_LastEndTime : Text(kStartTime);
    if (!startTime.empty()) {
        const std::string n = normalised(startTime);
        if (n.empty()) {
            ShowStatus(kStartTimeBad);
            return 0;
        }
        startTime = timed ? n : n.substr(0, 5);
    } else {
        SetText(kStartTime, "09:00");
        startTime = timed ? "00:00:00" : "00:00";
    }
    std::string endTime = timed ? HostText("%H:%M:%S") : Text(kEndTime);
    if (!endTime.empty()) {
        const std::string n = normalised(endTime);
        if (n.empty()) {
            ShowStatus(kEndTimeBad);
            return 0;
        }
        endTime = timed ? n : n.substr(0, 5);
    } else {
        endTime = HostText("%H:%M");
        SetText(kEndTime, endTime);
    }
    const bool spread = m_Categories[kCategorySpread].include != 0;
    if (spread && (m_Categories[kCategoryTrade].include || m_Categories[kCategoryOrder].include)) {
        Fail(kSpreadAlone);
        return 0;
    }
    for (int c : {int(kCategoryOrder), int(kCategoryTrade), int(kCategorySpread)}) {
        if (!m_Categories[c].include || !m_pEngine) continue;
        std::string path = m_DestinationFolder;
        const int result = m_pEngine->ResolveBackupPath(c, path, m_Categories);
        if (result == 0) {
            if (timed) {
                if (m_LastEndTime.empty()) platform::DeleteFile(path);
            } else if (Ask(path + kFileExists, MB_YESNO | MB_ICONQUESTION) == IDNO) {
                return 0;
            }
        } else if (result != ERROR_FILE_NOT_FOUND) {
            Fail(kNoFolder, result == ERROR_PATH_NOT_FOUND ? UINT(kFolder) : 0u);
            return 0;
        }
    }
    if (m_Categories[kCategoryTrade].include && m_Categories[kCategoryTrade].extra_flag1)
        PutField(m_Options.participant, Cut(Text(kParticipant), 12));
    // Kept aside: it becomes the last end time only when the run's period is written.
    m_PendingEndTime = endTime;
    if (!timed) {
        startTime += ":00";
        endTime += ":59";
    }
    m_Options.start_time = ExchTimeOf(dates[0], startTime);
    m_Options.end_time = ExchTimeOf(dates[1], endTime);
    m_Options.book_type = GetBookTypeCode(ComboText(kBookType));
    return 1;
}

int COnlineBackUp::ValidateRanges() {
    const int32_t now = ExchTimeOf(HostDate(), HostText("%H:%M") + ":59");
    const BACKUP_OPTIONS& o = m_Options;
    // An open bound (-1) takes no part in the comparisons.
    auto reversed = [](double from, double to) { return from >= 0 && to >= 0 && from > to; };
    const char* error = nullptr;
    if (now < o.start_time)
        error = kStartAfterNow;
    else if (now < o.end_time)
        error = kEndAfterNow;
    else if (o.end_time < o.start_time)
        error = kEndBeforeStart;
    else if (m_Categories[kCategoryOrder].include && reversed(o.order_number_from, o.order_number_to))
        error = kOrderRange;
    else if (m_Categories[kCategoryTrade].include && reversed(o.trade_number_from, o.trade_number_to))
        error = kTradeRange;
    else if (m_Categories[kCategorySpread].include && reversed(o.spread_number_from, o.spread_number_to))
        error = kSpreadRange;
    if (error) {
        ShowStatus(error);
        return 0;
    }
    std::memset(m_Options.symbol, 0, sizeof m_Options.symbol);
    std::memset(m_Options.series, 0, sizeof m_Options.series);
    std::memset(m_Options.expiry, 0, sizeof m_Options.expiry);
    std::memset(m_Options.strike, 0, sizeof m_Options.strike);
    PutField(m_Options.instrument, Cut(ComboText(kInstrumentCombo), 6));
    const std::string optionType = ComboText(kOptionTypeCombo);
    PutField(m_Options.option_type, optionType.empty() ? std::string("XX") : optionType);
    if (m_Options.participant[0]) {
        ldb_participant_info info{};
        CKorvexDB* db = m_pLink->Database();
        if (!db || db->GetParticpantInfo(kMarketCD, m_Options.participant, &info) != 0) {
            ShowStatus(kParticipantBad);
            return 0;
        }
    }
    PutField(m_Options.branch_id, Text(kBranchId));
    PutField(m_Options.user_id, Text(kUserId));
    PutField(m_Options.member_id, Text(kMemberId));
    PutField(m_Options.symbol, Text(kSymbolEdit));
    PutField(m_Options.series, Text(kSeriesEdit));
    PutField(m_Options.expiry, Text(kExpiryEdit));
    PutField(m_Options.strike, Text(kStrikeEdit));
    return 1;
}

// ---- Saved options --------------------------------------------------------------------

void COnlineBackUp::SaveOptions() {
    ONLINE_BACKUP_OPTIONS scratch{};
    onlinebackup::ResetOptions(scratch);
    ONLINE_BACKUP_OPTIONS* record = savedOptions ? savedOptions() : nullptr;
    ONLINE_BACKUP_OPTIONS& r = record ? *record : scratch;
    auto write = [this](const char* name, const std::string& value) {
        if (writeValue) writeValue(name, value);
    };
    char text[1200];
    const int index = static_cast<int>(::SendDlgItemMessage(m_hWnd, kCategoryList, LB_GETCURSEL, 0, 0));
    r.category = index;
    std::snprintf(text, sizeof text, "%d", index);
    write("OnlBkpCategory", text);
    const int shown = GetSelectedCategory();
    // The shown category's numbers and name come from the edits, the others' from their records.
    auto numbers = [&](int c, double& start, double& end, std::string& name) {
        if (c == shown) {
            start = NumberOf(Text(kStartNo));
            end = NumberOf(Text(kEndNo));
            name = Text(kFileName);
        } else {
            start = m_Categories[c].start_number;
            end = m_Categories[c].end_number;
            name = m_Categories[c].file_name;
        }
        // A ';' would shift the value's later fields: such a name is not kept.
        if (name.find(';') != std::string::npos) name.clear();
    };
    const BACKUP_CATEGORY& t = m_Categories[kCategoryTrade];
    std::string name;
    numbers(kCategoryTrade, r.trade.start, r.trade.end, name);
    r.trade.include = t.include;
    r.trade.openBuy = t.open_buy;
    r.trade.closeBuy = t.close_buy;
    r.trade.openSell = t.open_sell;
    r.trade.closeSell = t.close_sell;
    r.trade.giveUp = t.extra_flag1;
    r.trade.confirm = t.extra_flag2;
    PutField(r.trade.fileName, name);
    PutField(r.trade.participant, Text(kParticipant));
    std::snprintf(text, sizeof text, "%d;%d;%d;%d;%d;%lf;%lf;%s;%d;%d;%s", r.trade.include, r.trade.openBuy,
                  r.trade.closeBuy, r.trade.openSell, r.trade.closeSell, r.trade.start, r.trade.end, r.trade.fileName,
                  r.trade.giveUp, r.trade.confirm, r.trade.participant);
    write("OnlBkpTrade", text);
    const BACKUP_CATEGORY& o = m_Categories[kCategoryOrder];
    numbers(kCategoryOrder, r.order.start, r.order.end, name);
    r.order.include = o.include;
    r.order.openBuy = o.open_buy;
    r.order.closeBuy = o.close_buy;
    r.order.openSell = o.open_sell;
    r.order.closeSell = o.close_sell;
    PutField(r.order.fileName, name);
    std::snprintf(text, sizeof text, "%d;%d;%d;%d;%d;%lf;%lf;%s", r.order.include, r.order.openBuy, r.order.closeBuy,
                  r.order.openSell, r.order.closeSell, r.order.start, r.order.end, r.order.fileName);
    write("OnlBkpOrder", text);
    numbers(kCategorySpread, r.spread.start, r.spread.end, name);
    r.spread.include = m_Categories[kCategorySpread].include;
    PutField(r.spread.fileName, name);
    std::snprintf(text, sizeof text, "%d;%lf;%lf;%s", r.spread.include, r.spread.start, r.spread.end,
                  r.spread.fileName);
    write("OnlBkpSpread", text);
    PutField(r.marketType, ComboText(kMarketCombo));
    PutField(r.instrument, ComboText(kInstrumentCombo));
    PutField(r.symbol, Text(kSymbolEdit));
    PutField(r.series, Text(kSeriesEdit));
    PutField(r.expiry, Text(kExpiryEdit));
    PutField(r.strike, Text(kStrikeEdit));
    PutField(r.optionType, ComboText(kOptionTypeCombo));
    std::snprintf(text, sizeof text, "%s;%s;%s;%s;%s;%s;%s", r.marketType, r.instrument, r.symbol, r.series, r.expiry,
                  r.strike, r.optionType);
    write("OnlBkpContract", text);
    PutField(r.client, Text(kClient));
    r.periodic = Checked(kPeriodic) ? 1 : 0;
    GetInterval(r.intervalHour, r.intervalMinute);
    PutField(r.bookType, ComboText(kBookType));
    r.appendDate = Checked(kAppendDate) ? 1 : 0;
    r.folder = Text(kFolder);
    r.loaded = 1;
    const std::string value = std::string(r.client) + ";" + std::to_string(r.periodic) + ";" +
                              std::to_string(r.intervalHour) + ";" + std::to_string(r.intervalMinute) + ";" +
                              r.bookType + ";" + std::to_string(r.appendDate) + ";" + r.folder;
    write("OnlBkpSaveOptions", value);
}

void COnlineBackUp::RestoreOptions() {
    ONLINE_BACKUP_OPTIONS* record = savedOptions ? savedOptions() : nullptr;
    if (!record) return;
    const ONLINE_BACKUP_OPTIONS& r = *record;
    // The lists are already those of the first market type: an administrator's
    // category list stays without Spread until another type is chosen.
    if (ComboSelect(kMarketCombo, FieldOf(r.marketType)) &&
        ::SendDlgItemMessage(m_hWnd, kMarketCombo, CB_GETCURSEL, 0, 0) != 0)
        OnMarketTypeChange();
    if (::IsWindowEnabled(::GetDlgItem(m_hWnd, kInstrumentCombo))) {
        ComboSelect(kInstrumentCombo, FieldOf(r.instrument));
        OnInstrumentChange();
    }
    const std::pair<UINT, std::string> texts[] = {{kSymbolEdit, FieldOf(r.symbol)},
                                                  {kSeriesEdit, FieldOf(r.series)},
                                                  {kExpiryEdit, FieldOf(r.expiry)},
                                                  {kStrikeEdit, FieldOf(r.strike)}};
    for (const auto& [id, text] : texts)
        if (::IsWindowEnabled(::GetDlgItem(m_hWnd, static_cast<int>(id)))) SetText(id, text);
    if (::IsWindowEnabled(::GetDlgItem(m_hWnd, kOptionTypeCombo))) {
        ComboSelect(kOptionTypeCombo, FieldOf(r.optionType));
        OnContractFieldChange();
    }
    if (!ComboSelect(kClient, FieldOf(r.client))) ::SendDlgItemMessage(m_hWnd, kClient, CB_SETCURSEL, 0, 0);
    if (r.periodic) {
        SetCheck(kPeriodic, true);
        OnPeriodicCheck();
    }
    SetInterval(r.loaded ? r.intervalHour : 0, r.loaded ? r.intervalMinute : 1);
    if (::IsWindowEnabled(::GetDlgItem(m_hWnd, kBookType))) ComboSelect(kBookType, FieldOf(r.bookType));
    if (r.appendDate) SetCheck(kAppendDate, true);
    if (!r.folder.empty()) {
        SetText(kFolder, r.folder);
        m_DestinationFolder = r.folder;
    }
    const LRESULT count = ::SendDlgItemMessage(m_hWnd, kCategoryList, LB_GETCOUNT, 0, 0);
    ::SendDlgItemMessage(m_hWnd, kCategoryList, LB_SETCURSEL,
                         r.category < 0 || r.category >= count ? 0 : WPARAM(r.category), 0);
    BACKUP_CATEGORY& t = m_Categories[kCategoryTrade];
    t.include = r.trade.include;
    t.open_buy = r.trade.openBuy;
    t.close_buy = r.trade.closeBuy;
    t.open_sell = r.trade.openSell;
    t.close_sell = r.trade.closeSell;
    t.start_number = r.trade.start;
    t.end_number = r.trade.end;
    t.extra_flag1 = r.trade.giveUp;
    t.extra_flag2 = r.trade.confirm;
    if (r.trade.fileName[0]) t.file_name = FieldOf(r.trade.fileName);
    if (t.extra_flag1) {
        PutField(m_Options.participant, FieldOf(r.trade.participant));
        SetText(kParticipant, FieldOf(r.trade.participant));
    }
    BACKUP_CATEGORY& o = m_Categories[kCategoryOrder];
    o.include = r.order.include;
    o.open_buy = r.order.openBuy;
    o.close_buy = r.order.closeBuy;
    o.open_sell = r.order.openSell;
    o.close_sell = r.order.closeSell;
    o.start_number = r.order.start;
    o.end_number = r.order.end;
    if (r.order.fileName[0]) o.file_name = FieldOf(r.order.fileName);
    BACKUP_CATEGORY& s = m_Categories[kCategorySpread];
    s.include = r.spread.include;
    s.start_number = r.spread.start;
    s.end_number = r.spread.end;
    if (r.spread.fileName[0]) s.file_name = FieldOf(r.spread.fileName);
    const int selected = GetSelectedCategory();
    char number[64];
    std::snprintf(number, sizeof number, "%lf", m_Categories[selected].start_number);
    SetText(kStartNo, number);
    std::snprintf(number, sizeof number, "%lf", m_Categories[selected].end_number);
    SetText(kEndNo, number);
    SetText(kFileName, m_Categories[selected].file_name);
    m_SelectedCategory = selected;
    OnCategoryChange();
}

// ---- Runs ------------------------------------------------------------------------------

void COnlineBackUp::RunEngine(bool timed) {
    OpenRanges(m_Options);
    if (m_MarketIndex != kMarketCD || !makeEngine) return;
    std::unique_ptr<CMktOnlineBackup> engine = makeEngine();
    m_pEngine = engine.get();
    if (timed) m_pEngine->SetSilent(1);
    TakeBackup();
    if (timed) m_pEngine->SetSilent(0);
    m_pEngine = nullptr;
}

void COnlineBackUp::OnOK() {
    if (m_bInRun) return;
    m_bInRun = true;
    ShowStatus("");
    CUtility::SetStdCursor(IDC_WAIT);
    Enable(IDOK, false);
    Enable(IDCANCEL, false);
    m_PendingEndTime.clear();
    const std::string kept = m_LastEndTime;
    RunEngine(false);
    Enable(IDCANCEL, true);
    CUtility::SetStdCursor(IDC_ARROW);
    Enable(IDOK, !Checked(kPeriodic));
    CAppSession* s = GetAppSession();
    if (m_Session.logged_off && m_pLink->IsUserDbOpen() && s) s->CloseIndividualDB(kMarketCD);
    // A periodic backup started later goes on from this run's end, once its period is written.
    if (!m_PendingEndTime.empty()) {
        const std::string typed = Text(kEndTime);
        char out[16] = {};
        m_LastEndTime = !typed.empty() && CUtility::NormaliseTimeText(typed.c_str(), out) ? std::string(out)
                                                                                           : HostText("%H:%M:%S");
    } else {
        m_LastEndTime = kept;
    }
    HWND focus = ::GetFocus();
    if (!focus || !::IsWindow(focus) || !::IsWindowVisible(focus))
        if (HWND ok = ::GetDlgItem(m_hWnd, IDOK)) ::SetFocus(ok);
    if (LoggedOn()) SaveOptions();
    m_bInRun = false;
}

void COnlineBackUp::TakeBackup() {
    m_pEngine->SetAppendDate(Checked(kAppendDate) ? 1 : 0);
    m_PendingEndTime.clear();
    if (!ValidateInput() || !ValidateRanges()) {
        m_PendingEndTime.clear();
        return;
    }
    const std::string type = ComboText(kMarketCombo);
    char market = CFOOnlineBackup::kMarketAll;
    if (type == platform::StringText(kTextBookTypeNormal))
        market = CFOOnlineBackup::kMarketNormal;
    else if (type == platform::StringText(kTextBookTypeAuction))
        market = CFOOnlineBackup::kMarketAuction;
    const int result = m_pEngine->RunBackup(0, 0, m_Categories, &m_Options, market);
    if (result == kBackupDone) {
        ShowStatus(HostText("Last Backup taken at %H:%M"));
    } else if (const char* text = ResultText(result)) {
        ShowStatus(text);
    }
    // A run that failed leaves its period for the next run.
    if (!PeriodCovered(result)) m_PendingEndTime.clear();
}

void COnlineBackUp::OnPeriodicCheck() {
    const bool on = Checked(kPeriodic);
    Enable(kInterval, on);
    Enable(kStartStop, on);
    Enable(IDOK, !on);
}

void COnlineBackUp::OnStartStop() {
    if (m_bRunning) {
        m_bRunning = 0;
        SetText(kStartStop, kStart);
        KillTimer(kBackupTimer);
        return;
    }
    int hour = 0, minute = 0;
    GetInterval(hour, minute);
    const UINT period = static_cast<UINT>((hour * 3600 + minute * 60) * 1000);
    if (period == 0) {
        ShowStatus(kIntervalZero);
        return;
    }
    m_bRunning = 1;
    SetText(kStartStop, kStop);
    if (LoggedOn()) SaveOptions();
    SetTimer(kBackupTimer, period, nullptr);
}

void COnlineBackUp::OnTimer(UINT_PTR) {
    // A run in progress (an OK run waiting on its box) lets the tick go.
    if (m_bInRun) return;
    m_bInRun = true;
    m_bTimerRun = 1;
    RunTimedBackup();
    m_bTimerRun = 0;
    m_bInRun = false;
}

void COnlineBackUp::RunTimedBackup() {
    m_PendingEndTime.clear();
    RunEngine(true);
    if (!m_PendingEndTime.empty()) m_LastEndTime = m_PendingEndTime;
    CAppSession* s = GetAppSession();
    if (m_Session.logged_off && m_pLink->IsUserDbOpen() && s) s->CloseIndividualDB(kMarketCD);
}

// ---- Closing ----------------------------------------------------------------------------

void COnlineBackUp::OnCancel() {
    if (m_bRunning) {
        ShowWindow(SW_HIDE);
        return;
    }
    RemoveTempFiles();
    DestroyWindow();
}

void COnlineBackUp::OnClose() { CloseDialog(); }

void COnlineBackUp::CloseDialog() {
    RemoveTempFiles();
    OnCancel();
}

void COnlineBackUp::RemoveTempFiles() {
    CAppSession* s = GetAppSession();
    if (m_Session.logged_off && s) {
        if (m_pLink->IsUserDbOpen() && !s->CloseIndividualDB(kMarketCD))
            ::MessageBox(m_hWnd, kIndividualDbCloseError, nullptr, MB_OK | MB_ICONERROR);
        if (m_bOpenedCommonDb) {
            if (!s->CloseCommonDB()) ::MessageBox(m_hWnd, kCommonDbCloseError, nullptr, MB_OK | MB_ICONERROR);
            m_bOpenedCommonDb = false;
        }
    }
    for (const char* name : {"ORDERCD.TXT", "TRADECD.TXT", "SPREADCD.TXT"}) {
        const std::string path = m_DataFolder + "Temp" + name;
        if (platform::FileExists(path)) platform::DeleteFile(path);
    }
}

void COnlineBackUp::PostNcDestroy() {
    KillTimer(kBackupTimer);
    if (CVRANMain* main = MainFrame(nullptr); main && main->GetOnlineBackUp() == this) main->SetOnlineBackUp(nullptr);
    delete this;
}

// ---- Commands -----------------------------------------------------------------------------

BOOL COnlineBackUp::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    switch (id) {
        case kLoginMarket:
            if (code == CBN_SELCHANGE) OnLoginMarketChange();
            return TRUE;
        case UINT(kMarketCombo):
            if (code == CBN_SELCHANGE) OnMarketTypeChange();
            return TRUE;
        case UINT(kInstrumentCombo):
            if (code == CBN_SELCHANGE) {
                CDialogTemplate::OnInstrumentChange();
                OnInstrumentChange();
                FillBookTypeCombo();
            }
            return TRUE;
        case UINT(kOptionTypeCombo):
        case kBookType:
            if (code == CBN_SELCHANGE) OnContractFieldChange();
            return TRUE;
        case kCategoryList:
            if (code == LBN_SELCHANGE) OnCategoryChange();
            return TRUE;
        case kInclude:
            if (code == BN_CLICKED) OnIncludeCategory();
            return TRUE;
        case kOpenBuy:
        case kCloseBuy:
        case kOpenSell:
        case kCloseSell:
        case kSecondChoice:
            if (code == BN_CLICKED) OnSideBox(id);
            return TRUE;
        case kFirstChoice:
            if (code == BN_CLICKED) OnFirstChoice();
            return TRUE;
        case kBrowse:
            if (code == BN_CLICKED) OnBrowse();
            return TRUE;
        case kStartTime:
        case kEndTime:
            if (code == EN_CHANGE && !m_bTimeRewriting) OnTimeUpdate(id);
            return TRUE;
        case kStartDate:
        case kEndDate:
            if (code == EN_UPDATE) OnExpiryUpdate();
            return TRUE;
        case kPeriodic:
            if (code == BN_CLICKED) OnPeriodicCheck();
            return TRUE;
        case kStartStop:
            if (code == BN_CLICKED) OnStartStop();
            return TRUE;
        default:
            return CDialogTemplate::OnCommand(wParam, lParam);
    }
}
