/*
 * Runs the online backup dialog: it builds its own template, fills the controls from the session
 * and keeps the user's choices in one BACKUP_CATEGORY per category. A single set of controls shows
 * one category at a time, with m_SelectedCategory naming the one on screen, so a switch stores the
 * old category before it loads the new one. Commands arrive in OnCommand, which passes them to
 * small handlers that update the controls and the stored category together. The session is copied
 * once when the dialog opens, and the tests for logon and administrator read that copy.
 */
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
#include "backup/OnlineBackUpShared.h"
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
using namespace backup::dialog;


// Just the timer and the close message are mapped here; control notifications go through the
// OnCommand override.
BEGIN_MESSAGE_MAP(COnlineBackUp, CDialogTemplate)
    ON_WM_TIMER()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

COnlineBackUp::COnlineBackUp(CBackupLink* link, CWnd* parent) : CDialogTemplate(IDD, parent), m_pLink(link) {
    // The template has to be known under IDD before Create looks it up, so each construction
    // registers it first.
    RegisterTemplate();
    // Without a link from the caller, as in Open, the dialog makes a session link and owns it. A
    // link that was passed in is only borrowed and must outlive the dialog.
    if (!m_pLink) {
        m_OwnLink = std::make_unique<CSessionBackupLink>();
        m_pLink = m_OwnLink.get();
    }
    for (int i = 0; i < kCategoryCount; ++i) m_CategoryNames[i] = kCategoryNames[i];
    m_DataFolder = m_pLink->DataFolder() + "\\";
    // These three callables are the dialog's way to the saved options, the registry and the
    // engine; assigning another callable after construction replaces that step.
    savedOptions = [] { return MainFrameOptions(); };
    writeValue = [](const char* name, const std::string& value) {
        CAppRegistry registry;
        CAppSession* s = GetAppSession();
        // The value is stored under the session's current market, or under kMarketCD when there is
        // no session.
        registry.SetUserValue(name, value, s ? s->GetCurrentMarket() : kMarketCD);
    };
    // The lambda captures this and reads m_pLink when it is called, so each engine shares the
    // dialog's link and must not outlive the dialog.
    makeEngine = [this]() -> std::unique_ptr<CMktOnlineBackup> { return std::make_unique<CFOOnlineBackup>(m_pLink); };
    OpenRanges(m_Options);
}

COnlineBackUp::~COnlineBackUp() = default;

// Shows the one modeless dialog of the main frame. An existing dialog with a live window is
// brought up again with its settings; otherwise a new one is created and handed to the main
// window. Returns null when the window cannot be created.
COnlineBackUp* COnlineBackUp::Open(CWnd* frame) {
    CVRANMain* main = MainFrame(frame);
    // The cast gives null when nothing is stored or the stored object has another type, and both
    // cases lead to a new dialog.
    auto* dialog = main ? dynamic_cast<COnlineBackUp*>(main->GetOnlineBackUp()) : nullptr;
    if (!dialog || !dialog->m_hWnd) {
        dialog = new COnlineBackUp(nullptr, nullptr);
        // The main window gets the pointer before Create runs, so a failed Create has to clear it
        // again below.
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
    // The items with id 0xFFFF are captions and frames that no code here looks up. All Buy and All
    // Sell lie on the places of Open Buy and Close Buy, so they start without WS_VISIBLE and
    // ShowCategory keeps them hidden.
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
    // Text beyond 511 characters is cut. Without a window the result is empty, and the setters
    // below do nothing in that case, so they can be called before the dialog exists.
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

// Selects the entry that equals the text, ignoring case. When there is none, the first entry is
// selected and false is returned, so the combo does not stay on its earlier choice.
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
    // No list entry is selected when the user typed into an editable combo such as the client box,
    // so the typed text is read. With a selection the list entry is used, because the edit part
    // can still hold the old text while CBN_SELCHANGE is handled.
    if (sel < 0) return Text(id);
    char text[256] = {};
    ::SendMessage(h, CB_GETLBTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(text));
    return text;
}

// Reads the category names in list order, up to 63 characters each. The result is a copy, so the
// list box may be changed while the caller still uses it.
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

// Sets the periodic interval as hours and minutes. The picker needs a complete valid date, so the
// host's day is filled in although the HH:mm format hides it. Out of range values are clamped: 25
// hours becomes 23.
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
    // Zeroed first, so a picker that fills nothing in yields an interval of 0 hours and 0 minutes.
    SYSTEMTIME st{};
    ::SendDlgItemMessage(m_hWnd, kInterval, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
    hour = st.wHour;
    minute = st.wMinute;
}

std::string COnlineBackUp::HostDate() const {
    // DDMMMYYYY with the month in capitals.
    std::string date = HostText("%d%b%Y");
    // strftime writes the month in mixed case, so "Mar" becomes "MAR" here; the digits are
    // unchanged.
    for (char& c : date) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return date;
}

std::tm COnlineBackUp::HostClock() const {
    // The exchange's calendar and clock, as its date and time texts count them
    // (the frame of CUtility::DateTimeTextToExchTime).
    const time_t exchange = static_cast<time_t>(m_pLink->HostTime() - CUtility::kExchEpochOffset + kUnixTo1980);
    // gmtime_r splits the count without applying the machine's own time zone; localtime would
    // shift the exchange's clock by it.
    std::tm t{};
    gmtime_r(&exchange, &t);
    return t;
}

// Formats the exchange's clock, not the machine's. The result must fit in 63 characters.
std::string COnlineBackUp::HostText(const char* format) const {
    const std::tm t = HostClock();
    char text[64] = {};
    std::strftime(text, sizeof text, format, &t);
    return text;
}

void COnlineBackUp::ShowStatus(const std::string& text) { SetText(kStatus, text); }

int COnlineBackUp::Ask(const std::string& text, UINT type) {
    // Only the yes/no style passes a title of its own; for the others the null caption leaves
    // MessageBox its default title.
    return ::MessageBox(m_hWnd, text.c_str(), (type & MB_YESNO) ? "Error" : nullptr, type);
}

// A message of a box: a periodic run shows it on the status line, since a box
// would pump the next timer messages into this run.
void COnlineBackUp::Fail(const std::string& text, UINT focus) {
    if (m_bTimerRun) {
        ShowStatus(text);
    } else {
        // A complaint about the folder gets the question icon, each other one the error icon.
        Ask(text, focus == kFolder ? MB_OK | MB_ICONQUESTION : MB_OK | MB_ICONERROR);
    }
    // A focus of 0 leaves the focus where it is. Otherwise the field at fault gets it, in a
    // periodic run too.
    if (focus)
        if (HWND w = ::GetDlgItem(m_hWnd, static_cast<int>(focus))) ::SetFocus(w);
}

// Reads the copy taken in OnInitDialog, so a logon or logoff while the dialog is open does not
// change the answer.
bool COnlineBackUp::LoggedOn() const { return m_Session.logged_on; }

// The user type counts only together with a logon; an administrator type in a logged off session
// gives false.
bool COnlineBackUp::IsAdmin() const { return LoggedOn() && m_Session.user_type == kUserTypeAdmin; }

// ---- Initialisation -----------------------------------------------------------

BOOL COnlineBackUp::OnInitDialog() {
    // The base call comes first, since the rest of the method works on the controls and on the
    // edit members attached to them.
    CDialogTemplate::OnInitDialog();
    CenterWindow();
    // Taken before any control is filled, because LoggedOn, IsAdmin and InitUserFields all depend
    // on it.
    m_Session = m_pLink->Session();
    ::SendDlgItemMessage(m_hWnd, kInterval, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>("HH:mm"));
    // Starts at one minute. The picker and the start button stay disabled until other code enables
    // them.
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
    // The market is offered both to a logged on user and in a logged off session; if neither flag
    // is set the combo stays empty.
    if (m_Session.logged_off || LoggedOn())
        ::SendMessage(market, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(CAppSession::GetMarketSuffix(kMarketCD).c_str()));
    ::SendMessage(market, CB_SETCURSEL, 0, 0);
    CAppSession* s = GetAppSession();
    if (m_Session.logged_off && s) {
        // The flag is kept per thread, so the question is whether this thread already has the
        // common database open.
        if (!s->GetCommonDbFlag(s->GetThreadIndex(::GetCurrentThreadId()))) {
            if (!s->OpenCommonDB(kMarketCD)) {
                ::MessageBox(m_hWnd, kCommonDbOpenError, nullptr, MB_OK);
                // Leaves before InitControls, so after this failure the dialog is open but its
                // lists and fields are not filled.
                return TRUE;
            }
            // Remembers that this dialog did the opening, as opposed to finding the database open
            // already.
            m_bOpenedCommonDb = true;
        }
        ComboSelect(kLoginMarket, CAppSession::GetMarketSuffix(kMarketCD));
    }
    // The client list is filled here and not in InitControls, which runs again on each change of
    // login market and would add the same entries twice.
    HWND client = ::GetDlgItem(m_hWnd, kClient);
    for (const char* entry : kClientEntries) ::SendMessage(client, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    if (CKorvexDB* db = m_pLink->Database()) {
        std::vector<ldb_client_info> clients;
        // A return of 0 means success. On any other result, or without a database, the combo
        // offers just the fixed entries.
        if (db->ReadClientByAccount(clients) == 0)
            for (const ldb_client_info& c : clients)
                ::SendMessage(client, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(localdb::FieldText(c.account_number).c_str()));
    }
    // The defaults must come before the saved options, because InitControls resets the categories,
    // file names and fields that RestoreOptions is to fill.
    InitControls();
    if (LoggedOn()) RestoreOptions();
    return TRUE;
}

// Puts the whole dialog back to its defaults, at opening and after a change of login market. The
// order matters: the market and instrument combos are filled before the category and book type
// lists that are derived from them, and the categories are reset before one is shown.
void COnlineBackUp::InitControls() {
    // Set before SetDefaultFileNames, which uses it as an index to choose the file name on
    // display.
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
    // While the market type stands at its first entry, All, there is no instrument to choose;
    // OnMarketTypeChange unlocks the combo.
    Enable(kInstrumentCombo, false);
    // Taken from the text on display, and needed just below to decide whether spreads are offered.
    m_MarketIndex = CAppSession::GetMarketId(ComboText(kLoginMarket));
    HWND categories = ::GetDlgItem(m_hWnd, kCategoryList);
    ::SendMessage(categories, LB_RESETCONTENT, 0, 0);
    ::SendMessage(categories, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kTradeName));
    // An administrator is offered trades only; orders and spreads are left out of the list.
    if (!IsAdmin()) ::SendMessage(categories, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kOrderName));
    // Spreads need all of these together: the market with id kMarketCD, a user who is not an
    // administrator and a market type other than auction.
    if ((m_Session.logged_off || LoggedOn()) && m_MarketIndex == kMarketCD && !IsAdmin() &&
        ComboText(kMarketCombo) != platform::StringText(kTextBookTypeAuction))
        ::SendMessage(categories, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kSpreadName));
    ::SendMessage(categories, LB_SETCURSEL, 0, 0);
    // Reads the market type and the instrument, so both combos must have their selection by now.
    FillBookTypeCombo();
    InitDateTimeFields();
    SetText(kFormat, "ASCII");
    // Clears the flags and number ranges but keeps the file names, which the next call then sets
    // to their defaults.
    ResetCategories();
    SetDefaultFileNames();
    ComboSelect(kClient, "All");
    ::SendDlgItemMessage(m_hWnd, kOptionTypeCombo, CB_SETCURSEL, 0, 0);
    InitUserFields();
    // With all instruments chosen there is no single contract to describe, so its fields start
    // locked.
    for (UINT id : {UINT(kSymbolEdit), UINT(kSeriesEdit), UINT(kExpiryEdit), UINT(kStrikeEdit), UINT(kOptionTypeCombo)})
        Enable(id, false);
    // Has to follow SetDefaultFileNames, which works out the destination folder.
    SetText(kFolder, m_DestinationFolder);
    const std::vector<std::string> entries = ListEntries();
    // Shows the list's first entry; since the categories have just been reset, it appears as not
    // included.
    ShowCategory(entries.empty() ? std::string() : entries.front());
    ShowStatus("");
}

void COnlineBackUp::InitUserFields() {
    // Logged off, the user types member and user id himself and the branch is hidden. Logged on,
    // the member id is fixed; an administrator may still enter a user and a branch, while anybody
    // else sees his own and cannot change them.
    if (m_Session.logged_off) {
        Show(kBranchLabel, false);
        Show(kBranchId, false);
        CAppSession* s = GetAppSession();
        // The periodic backup is closed to a session in which no market is logged on.
        if (s && s->GetLoggedOnMarketCount() == 0) Enable(kPeriodic, false);
        Enable(kMemberId, true);
        Enable(kUserId, true);
        SetText(kMemberId, "");
        SetText(kUserId, "");
        if (HWND w = ::GetDlgItem(m_hWnd, kUserId)) ::SetFocus(w);
    } else {
        // Cut to five characters, the same length the edit control accepts from typing.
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

// The default window runs from 09:00 today to the present minute. The end time is read once and
// does not move on while the dialog stays open.
void COnlineBackUp::InitDateTimeFields() {
    const std::string today = HostDate();
    SetText(kStartDate, today);
    SetText(kEndDate, today);
    SetText(kStartTime, "09:00");
    SetText(kEndTime, HostText("%H:%M"));
}

void COnlineBackUp::ResetCategories() {
    for (BACKUP_CATEGORY& c : m_Categories) {
        // The name is saved around the assignment, which sets all other members of the category
        // back to their initial values.
        const std::string name = c.file_name;
        c = BACKUP_CATEGORY{};
        c.file_name = name;
    }
    OpenRanges(m_Options);
}

void COnlineBackUp::SetDefaultFileNames() {
    for (int i = 0; i < kCategoryCount; ++i) m_Categories[i].file_name = DefaultFileName(i);
    const std::string data = m_pLink->DataFolder();
    // Takes the root of the drive that holds the data folder: "E:\data" gives "E:\". A folder
    // without a drive letter, or one shorter than two characters, gives "D:\".
    m_DestinationFolder = (data.size() >= 2 && data[1] == ':' ? data.substr(0, 1) : std::string("D")) + ":\\";
    SetText(kFileName, m_Categories[m_SelectedCategory].file_name);
}

// ---- Contract selection ---------------------------------------------------------

void COnlineBackUp::OnLoginMarketChange() {
    ::SendDlgItemMessage(m_hWnd, kCategoryList, LB_RESETCONTENT, 0, 0);
    // Rebuilds everything, so choices made for the former market are lost, the file names and
    // folder included.
    InitControls();
}

// Adapts the instruments, the spread category and the book types to the market type. Auction has
// its own range of instruments and no spreads, Normal has the wider range, and All has the single
// locked entry "ALL".
void COnlineBackUp::OnMarketTypeChange() {
    const std::string type = ComboText(kMarketCombo);
    HWND instruments = ::GetDlgItem(m_hWnd, kInstrumentCombo);
    const std::vector<std::string> entries = ListEntries();
    // Looked up before the list is changed, so going from Normal to All or back does not add the
    // spread entry a second time.
    const bool hasSpread = std::find(entries.begin(), entries.end(), kSpreadName) != entries.end();
    if (type == platform::StringText(kTextBookTypeAuction)) {
        FillInstrumentCombo(kFillUpTo200, FALSE);
        ::SendMessage(instruments, CB_SETCURSEL, 0, 0);
        ::EnableWindow(instruments, TRUE);
        // The qualified name runs the base class's handling of the new selection first; the
        // dialog's own version then clears the fields and sets the series.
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
    // Removing the spread entry while it is selected leaves the list without a selection, so the
    // first entry is chosen.
    if (::SendDlgItemMessage(m_hWnd, kCategoryList, LB_GETCURSEL, 0, 0) < 0)
        ::SendDlgItemMessage(m_hWnd, kCategoryList, LB_SETCURSEL, 0, 0);
    // Comes last because the book types depend on both the market type and the instrument set
    // above.
    FillBookTypeCombo();
}

// Empties the contract fields, then applies the rule of the instrument's type. Type 150 gets the
// series "GS", locked; type 500 is just emptied; type 1500 has its option types filled again with
// the first one selected.
void COnlineBackUp::OnInstrumentChange() {
    EnableContractFields();
    for (UINT id : {UINT(kSymbolEdit), UINT(kSeriesEdit), UINT(kExpiryEdit), UINT(kStrikeEdit)}) SetText(id, "");
    const int type = GetSelectedInstrumentType();
    // Tested by text beside the type, so the entry "ALL" is kept out of both type ranges whatever
    // its number is.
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
    // Read before EnableContractFields and written back after it, so the user's entries survive
    // anything that call does to the fields.
    for (int i = 0; i < 4; ++i) texts[i] = Text(ids[i]);
    EnableContractFields();
    // With "ALL" no single contract applies, so the saved texts are dropped and the option type
    // goes back to its first entry.
    if (ComboText(kInstrumentCombo) == "ALL") {
        for (UINT id : ids) SetText(id, "");
        ::SendDlgItemMessage(m_hWnd, kOptionTypeCombo, CB_SETCURSEL, 0, 0);
    } else {
        for (int i = 0; i < 4; ++i) SetText(ids[i], texts[i]);
    }
    ShowStatus("");
}

// Offers the book types that fit the selection. Market type All leaves only "ALL"; a type above
// 200 or the instrument "ALL" gives five choices; the rest leave only "Auction". A combo with a
// single choice is disabled.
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

// The position in the table is the code, so "Stop Loss" gives 3 and "Auction" gives 7, and the
// order of the entries must not change. An unknown text gives 0 like "ALL", the value that
// MatchBookType accepts for each record.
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
    // With nothing selected the first entry is selected for real, so the list and the answer
    // agree.
    if (sel < 0) {
        ::SendMessage(h, LB_SETCURSEL, 0, 0);
        sel = 0;
    }
    char text[64] = {};
    ::SendMessage(h, LB_GETTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(text));
    // Found by name, because list positions are not category indexes: an administrator has no
    // order entry and the spread entry comes and goes.
    for (int i = 0; i < kCategoryCount; ++i)
        if (m_CategoryNames[i] == text) return i;
    return 0;
}

// Hides and disables the controls that vary first, then brings back those the named category uses.
// A name that matches none is left with just the common controls. What is enabled follows the
// stored flags, so the category must be up to date before the call.
void COnlineBackUp::ShowCategory(const std::string& name) {
    SetText(kInclude, name);
    SetText(kCategoryGroup, name);
    for (UINT id : {kOpenBuy, kCloseBuy, kOpenSell, kCloseSell, kFirstChoice, kSecondChoice, kParticipantLabel,
                    kParticipant}) {
        Show(id, false);
        Enable(id, false);
    }
    // The number range and the file name open up only for an included category, in the branches
    // below.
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
        // This branch only ticks the box. Clearing it for a category that is not included is left
        // to LoadCategory, which OnCategoryChange calls next.
        if (c.include) {
            SetCheck(kInclude, true);
            for (UINT id : {kOpenBuy, kCloseBuy, kOpenSell, kCloseSell, kFirstChoice, kStartNo, kEndNo, kFileName})
                Enable(id, true);
            // Participant and Confirm depend on Give Up: both stay locked until extra_flag1 is
            // set.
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

// Copies the stored flags and file name into the boxes. The number range is not touched, since
// OnCategoryChange writes it, and for spreads the hidden side boxes keep their old state.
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

// Saves just what is typed: the file name and the number range. The check boxes are stored by
// their own click handlers. m_SelectedCategory must still name the category on screen.
void COnlineBackUp::StoreShownCategory() {
    BACKUP_CATEGORY& shown = m_Categories[m_SelectedCategory];
    const std::string name = Text(kFileName);
    // An emptied name falls back to the category's default, so the stored name does not become
    // blank through this field.
    shown.file_name = name.empty() ? DefaultFileName(m_SelectedCategory) : name;
    shown.start_number = NumberOf(Text(kStartNo));
    shown.end_number = NumberOf(Text(kEndNo));
}

// Switches the shared controls to another category. The list already has the new selection, while
// m_SelectedCategory still names the old one until the end.
void COnlineBackUp::OnCategoryChange() {
    const int next = GetSelectedCategory();
    ShowStatus("");
    // The folder is common to all categories. It is saved here because LoadCategory writes the
    // member back into the field and would otherwise undo what was typed.
    m_DestinationFolder = Text(kFolder);
    StoreShownCategory();
    SetText(kStartNo, NumberText(m_Categories[next].start_number));
    SetText(kEndNo, NumberText(m_Categories[next].end_number));
    ShowCategory(m_CategoryNames[next]);
    LoadCategory(next);
    // Updated last; set any earlier than the store above, the old category's texts would be saved
    // into the new one.
    m_SelectedCategory = next;
}

// Opens or locks the category's fields with the include box. Switching it off also clears the
// sides, so including the category again starts with none chosen.
void COnlineBackUp::OnIncludeCategory() {
    const bool on = Checked(kInclude);
    for (UINT id : {kStartNo, kEndNo, kFileName}) Enable(id, on);
    const int index = GetSelectedCategory();
    BACKUP_CATEGORY& c = m_Categories[index];
    c.include = on ? 1 : 0;
    const UINT sides[4] = {kOpenBuy, kCloseBuy, kOpenSell, kCloseSell};
    // Other categories have no sides, and their include flag is already stored.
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
            // Locked here when the category is dropped; when it is included again, Confirm and
            // Participant wait for Give Up to be ticked.
            Enable(kSecondChoice, false);
            Enable(kParticipant, false);
        }
    }
    // CheckDlgButton sends no click notification, so the boxes cleared above would not reach the
    // category by themselves. Reading them all back keeps flags and boxes equal.
    c.open_buy = Checked(kOpenBuy);
    c.close_buy = Checked(kCloseBuy);
    c.open_sell = Checked(kOpenSell);
    c.close_sell = Checked(kCloseSell);
    if (index == kCategoryTrade) {
        c.extra_flag1 = Checked(kFirstChoice);
        c.extra_flag2 = Checked(kSecondChoice);
    }
}

// Stores one clicked box in the selected category at once, so StoreShownCategory need not deal
// with it. The Confirm box of trades comes this way too.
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
        // Without Give Up the two dependent entries lose their meaning, so they are emptied.
        // extra_flag2 is cleared by hand because SetCheck raises no click.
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
    // A cancelled dialog returns null, and the folder stays as it was.
    if (!chosen) return;
    char path[260] = {};
    if (SHGetPathFromIDList(chosen, path)) {
        // Only a folder on one of the configured drives is taken.
        std::string native;
        // Both tests must pass: the path resolves to a native one and the folder exists. Otherwise
        // the former folder stays and the status line says so.
        if (platform::ResolvePath(path, native) && platform::FolderExists(path)) {
            SetText(kFolder, path);
            m_DestinationFolder = path;
        } else {
            ShowStatus(kNoFolder);
        }
    }
    // The shell allocates the item list and leaves it to the caller to free, also when no path
    // could be read from it.
    CoTaskMemFree(chosen);
}

// Checks a time as it is typed and puts in the colon. Typing 0930 goes "0", "09", then "09:3" once
// the third digit arrives, and ends as "09:30". A character that does not fit is taken out again.
void COnlineBackUp::OnTimeUpdate(UINT id) {
    HWND edit = ::GetDlgItem(m_hWnd, static_cast<int>(id));
    // Only the field with the focus is being typed into; a text set by code, such as the defaults,
    // passes unchanged.
    if (!edit || ::GetFocus() != edit) return;
    std::string text = Text(id);
    DWORD start = 0, end = 0;
    ::SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // The end of the selection is the caret, so the character just before it is taken as the one
    // typed.
    const int n = static_cast<int>(end);
    const int length = static_cast<int>(text.size());
    // With the caret at the start there is no character before it to judge, and the index below
    // would be negative.
    if (n == 0 || n > length) return;
    const char c = text[static_cast<size_t>(n - 1)];
    // The rewrite's own change notification is not typing.
    m_bTimeRewriting = true;
    auto remove = [&] {
        text.erase(static_cast<size_t>(n - 1), 1);
        ::SetWindowText(edit, text.c_str());
        // The caret is kept within the shortened text: removing the third of three characters
        // leaves it at 2.
        const int at = std::min(n, static_cast<int>(text.size()));
        ::SendMessage(edit, EM_SETSEL, WPARAM(at), at);
    };
    const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
    // Accepts the two hour digits, then the two minute digits behind the colon. The positions and
    // the whole length are checked together, so a sixth character fails both ranges and is
    // removed.
    if ((n < 3 && length < 3) || (n >= 4 && n <= 5 && length >= 4 && length <= 5)) {
        // Hours end at 23: a first digit above 2 is refused, and after a 2 the second may be at
        // most 3, so "24" falls back to "2".
        if (!digit || (n == 1 && c > '2') || (n == 2 && text[0] == '2' && c > '3')) remove();
    } else if (n == 3 && length == 3 && digit && c < '6') {
        // The third digit opens the minutes and must be below 6; the caret then moves to 4, behind
        // it.
        text.insert(2, ":");
        ::SetWindowText(edit, text.c_str());
        ::SendMessage(edit, EM_SETSEL, 4, 4);
    } else {
        // Also catches a colon in third place. Deleting the 3 of "09:3" leaves "09:", and the
        // colon goes with it, giving "09".
        remove();
    }
    m_bTimeRewriting = false;
}

// ---- Commands -----------------------------------------------------------------------------

BOOL COnlineBackUp::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The low word is the control and the high word its notification. A control listed here
    // returns TRUE for each of its notifications, so the base class does not see them unless a
    // case calls it.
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
                // As this case keeps the message from the base class, its handler is called by
                // name, before the dialog's own. The book types follow last because they read the
                // new instrument.
                CDialogTemplate::OnInstrumentChange();
                OnInstrumentChange();
                FillBookTypeCombo();
            }
            return TRUE;
        // Both combos share one handler, which puts the contract fields in order and clears the
        // status line without touching the book types.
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
            // The flag stops the handler's own SetWindowText calls from entering it again through
            // EN_CHANGE.
            if (code == EN_CHANGE && !m_bTimeRewriting) OnTimeUpdate(id);
            return TRUE;
        case kStartDate:
        case kEndDate:
            // The dates use the handler for expiry dates. EN_UPDATE arrives before the changed
            // text is drawn, EN_CHANGE only after it.
            if (code == EN_UPDATE) OnExpiryUpdate();
            return TRUE;
        case kPeriodic:
            if (code == BN_CLICKED) OnPeriodicCheck();
            return TRUE;
        case kStartStop:
            if (code == BN_CLICKED) OnStartStop();
            return TRUE;
        default:
            // Ids without a case above, IDOK and IDCANCEL among them, are left to the base class.
            return CDialogTemplate::OnCommand(wParam, lParam);
    }
}
