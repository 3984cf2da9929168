/*
 * Runs a modeless dialog that takes snapshots at a set interval between a start and an end time of
 * day, optionally limited to a chosen list of securities. OnOK validates the settings, then starts
 * logging or waits on a start timer; StartLogging fills m_Pass, and every snap timer tick runs one
 * pass until the end time or a file failure stops it. Searches fill one list from the local
 * database, adding copies rows into the other, and the security file keeps that second list. The
 * remaining settings share one registry value. A slot in the application's table holds the logger,
 * which deletes itself with its window.
 */
#include "securities/CDBSnapShot.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/CAppRegistry.h"
#include "app/CAppCommands.h"
#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "localdb/CKorvexDB.h"
#include "platform/controls/DateDefs.h"
#include "platform/display/Input.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/sys/File.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "runtime/SplitFields.h"
#include "runtime/TextIds.h"
#include "securities/ContractRowTexts.h"
#include "securities/RowsDragImage.h"
#include "securities/TextIds.h"

namespace {

// The application's slot of the one logger.
constexpr int kSnapShotSlot = toolslot::kDBSnapShot;

// The cast gives null when the slot is empty or holds another kind of object, so callers need only
// the one null test. Without a session there is no logger to find either.
CDBSnapShot* SlotLogger() {
    CAppSession* s = GetAppSession();
    return s ? dynamic_cast<CDBSnapShot*>(s->g_ModelessTable.Get(kSnapShotSlot).object) : nullptr;
}

// A null logger clears the slot; otherwise the entry records the object together with the id of
// the calling thread. Without a session nothing is stored.
void SetSlot(CDBSnapShot* logger) {
    CAppSession* s = GetAppSession();
    if (!s) return;
    if (logger)
        s->g_ModelessTable.Set(kSnapShotSlot, OBJECT_TABLE_ENTRY{logger, logger, ::GetCurrentThreadId()});
    else
        s->g_ModelessTable.Clear(kSnapShotSlot);
}

constexpr const char* kSettingsValue = "DBSnapShot";
// SaveSecurityFile writes this as the first line, and LoadSecurityFile skips the first line
// whatever it holds, so a file without a header would lose its first security.
constexpr const char* kSecurityFileHeader =
    "Market, Instrument, Symbol, Series, Expiry Date, Strike Price, Option Type, Name";

using localdb::FieldText;

// Adds the backslash only when it is missing: "C:\Data" and "C:\Data\" both give "C:\Data\". An
// empty folder becomes a single backslash.
std::string WithBackslash(std::string folder) {
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder;
}

// Keeps the backslash itself: "C:\Data\x" gives "C:\Data\". A text with no backslash gives an
// empty string, while a folder that already ends in one comes back whole.
std::string UpToLastBackslash(const std::string& path) {
    const size_t at = path.rfind('\\');
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

// Packs two 32-bit values into one item data value, the token in the low half. The casts through
// uint32_t stop a negative first value from spreading its sign into the high half: (5, -1) gives
// 0xFFFFFFFF00000005, and RowToken reads 5 back. DWORD_PTR must be 64 bits wide for this.
DWORD_PTR RowRecord(int32_t first, int32_t second) {
    return static_cast<DWORD_PTR>(static_cast<uint32_t>(first)) |
           (static_cast<DWORD_PTR>(static_cast<uint32_t>(second)) << 32);
}
int32_t RowToken(DWORD_PTR record) { return static_cast<int32_t>(static_cast<uint32_t>(record & 0xFFFFFFFFu)); }

// Compares without regard to case. The length test comes first, because std::equal walks b for as
// many characters as a has and would otherwise run past the end of a shorter b.
bool SameText(const std::string& a, const char* b) {
    return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// A text into a zero-filled fixed field, at most n characters.
template <size_t N>
void PutField(char (&field)[N], const std::string& text, size_t n) {
    // The copy stops at N - 1 even when n is larger, so the last byte stays zero and the field is
    // always terminated. With N = 11 and n = 2, "ABC" is stored as "AB" followed by zeros.
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min({text.size(), n, N - 1}));
}

// Search and LoadSecurityFile both convert expiries here, so the same text gives the same key
// value whether it was typed or read from the file.
int32_t ExpiryOf(const std::string& text) {
    int16_t parts[3] = {1980, 1, 1};
    return CUtility::AddExpiryTimeOfDay(CUtility::DateTimeTextToExchTime(parts, text.c_str(), nullptr, nullptr));
}

// The text is taken by value because ToImpliedDecimalText rewrites it in place. The strtol call
// then yields 0 when no number can be read from the result.
int32_t StrikeOf(std::string text) {
    CUtility::ToImpliedDecimalText(text);
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

// Only these three window messages are routed here; button commands and list notifications arrive
// through the OnCommand and OnNotify overrides.
BEGIN_MESSAGE_MAP(CDBSnapShot, CDialogTemplate)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CDBSnapShot::CDBSnapShot(CWnd* parent) : CDialogTemplate(IDD, parent) {
    // The template has to be registered before Create looks it up by IDD. The clock is a
    // replaceable function; StartLogging copies it into the pass so that both judge the end time
    // by the same source.
    RegisterTemplate();
    clock = [] { return GetSysTime().GetHostTime(); };
}

CDBSnapShot::~CDBSnapShot() {
    // The slot may already belong to another logger, so it is cleared only when it still points to
    // this one.
    if (SlotLogger() == this) SetSlot(nullptr);
}

CDBSnapShot* CDBSnapShot::Instance() { return SlotLogger(); }

// Shows the existing logger again if its window is alive, which is also how one hidden by OnCancel
// during logging comes back. Otherwise it creates a new one on the heap, as PostNcDestroy ends
// with delete this. Returns null when the window can't be created.
CDBSnapShot* CDBSnapShot::Open(CWnd* parent) {
    if (CDBSnapShot* logger = SlotLogger(); logger && logger->m_hWnd) {
        logger->ShowWindow(SW_SHOWNORMAL);
        return logger;
    }
    auto* dialog = new CDBSnapShot(parent);
    // The slot is filled before Create, so Instance already finds the logger while OnInitDialog
    // runs.
    SetSlot(dialog);
    if (!dialog->Create(IDD, parent)) {
        // A dialog that failed to open is gone already (its window's end deletes it).
        SetSlot(nullptr);
        return nullptr;
    }
    return dialog;
}

void CDBSnapShot::RegisterTemplate() {
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.caption = "DB SnapShot";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_SETFONT | WS_VISIBLE;
    t.cx = 387;
    t.cy = 251;
    t.fontFace = "Tahoma";
    t.fontPoints = 8;
    const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
    const DWORD button = WS_VISIBLE | WS_TABSTOP;
    const DWORD list = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
    const DWORD combo = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL;
    const DWORD label = WS_VISIBLE;
    // The CM label, edit and button are created without WS_VISIBLE at the same place as the CD
    // ones. They must stay in the template: LoadSettings puts the CM folder in that hidden edit,
    // and ValidateSettings and TakeSnapShot read it from there.
    t.items = {
        {0xFFFF, "Button", "Time Settings", WS_VISIBLE | BS_GROUPBOX, 0, 6, 4, 150, 62},
        {0xFFFF, "Static", "Start Time (HH:MM)", label, 0, 12, 16, 70, 10},
        {kStartPicker, "SysDateTimePick32", "", WS_VISIBLE | WS_TABSTOP | DTS_UPDOWN, 0, 90, 14, 58, 12},
        {0xFFFF, "Static", "End Time (HH:MM)", label, 0, 12, 32, 70, 10},
        {kEndPicker, "SysDateTimePick32", "", WS_VISIBLE | WS_TABSTOP | DTS_UPDOWN, 0, 90, 30, 58, 12},
        {0xFFFF, "Static", "Interval (MM:SS)", label, 0, 12, 48, 70, 10},
        {kIntervalPicker, "SysDateTimePick32", "", WS_VISIBLE | WS_TABSTOP | DTS_UPDOWN, 0, 90, 46, 58, 12},
        {0xFFFF, "Button", "File Settings", WS_VISIBLE | BS_GROUPBOX, 0, 162, 4, 219, 62},
        {0xFFFF, "Static", "Security File:", label, 0, 168, 16, 62, 10},
        {kSecurityFile, "Edit", "", edit, 0, 232, 14, 124, 12},
        {kSecurityFileButton, "Button", "...", button, 0, 358, 14, 16, 12},
        {0xFFFF, "Static", "CM Directory Path:", 0, 0, 168, 30, 62, 10},
        {kCmFolder, "Edit", "", edit & ~WS_VISIBLE, 0, 232, 28, 124, 12},
        {kCmFolderButton, "Button", "...", button & ~WS_VISIBLE, 0, 358, 28, 16, 12},
        {0xFFFF, "Static", "CD Directory Path:", label, 0, 168, 30, 62, 10},
        {kCdFolder, "Edit", "", edit, 0, 232, 28, 124, 12},
        {kCdFolderButton, "Button", "...", button, 0, 358, 28, 16, 12},
        {0xFFFF, "Button", "Write Settings", WS_VISIBLE | BS_GROUPBOX, 0, 168, 42, 206, 20},
        {kAppend, "Button", "A&ppend File", button | BS_AUTORADIOBUTTON | WS_GROUP, 0, 176, 50, 80, 10},
        {kOverwrite, "Button", "&Overwrite File", button | BS_AUTORADIOBUTTON, 0, 270, 50, 90, 10},
        {kSelectedOnly, "Button", "S&napShot Selected Securities Only", button | BS_AUTOCHECKBOX, 0, 12, 70, 150, 10},
        {0xFFFF, "Button", "", WS_VISIBLE | BS_GROUPBOX, 0, 6, 72, 375, 150},
        {UINT(kMarketCombo), "ComboBox", "", combo | WS_DISABLED, 0, 12, 84, 46, 60},
        {UINT(kInstrumentCombo), "ComboBox", "", combo, 0, 60, 84, 50, 120},
        {UINT(kSymbolEdit), "Edit", "", edit | ES_UPPERCASE, 0, 112, 84, 50, 12},
        {UINT(kSeriesEdit), "Edit", "", edit | ES_UPPERCASE, 0, 164, 84, 20, 12},
        {UINT(kExpiryEdit), "Edit", "", edit | ES_UPPERCASE, 0, 186, 84, 50, 12},
        {UINT(kStrikeEdit), "Edit", "", edit, 0, 238, 84, 40, 12},
        {UINT(kOptionTypeCombo), "ComboBox", "", combo, 0, 280, 84, 36, 80},
        {kSearch, "Button", "Searc&h", button, 0, 322, 84, 50, 13},
        {0xFFFF, "Static", "Search Results", label, 0, 12, 100, 80, 10},
        {kSearchList, "SysListView32", "", list, 0, 12, 110, 178, 88},
        {0xFFFF, "Static", "Selected Security List", label, 0, 196, 100, 90, 10},
        {kSelectedList, "SysListView32", "", list, 0, 196, 110, 178, 88},
        {kAdd, "Button", "&Add", button, 0, 12, 202, 40, 13},
        {kAddAll, "Button", "A&dd All", button, 0, 56, 202, 40, 13},
        {kRemove, "Button", "&Remove", button, 0, 196, 202, 40, 13},
        {kRemoveAll, "Button", "Re&move All", button, 0, 240, 202, 46, 13},
        {kSaveFile, "Button", "Save &File", button, 0, 322, 202, 50, 13},
        {IDOK, "Button", "&Start", button | BS_DEFPUSHBUTTON, 0, 120, 228, 50, 14},
        {IDCANCEL, "Button", "E&xit", button, 0, 180, 228, 50, 14},
        {kStatus, "Static", "", label, 0, 240, 230, 140, 10},
    };
    platform::fw::RegisterDialogTemplate(t);
}

// ---- Controls ---------------------------------------------------------------

int64_t CDBSnapShot::Now() const { return clock ? clock() : 0; }

// Returns at most 511 characters, and an empty string when there is no window.
std::string CDBSnapShot::Text(UINT id) const {
    char text[512] = {};
    if (m_hWnd) ::GetDlgItemText(m_hWnd, static_cast<int>(id), text, sizeof text);
    return text;
}

void CDBSnapShot::SetText(UINT id, const std::string& text) {
    if (m_hWnd) ::SetDlgItemText(m_hWnd, static_cast<int>(id), text.c_str());
}

bool CDBSnapShot::Checked(UINT id) const {
    return m_hWnd && ::IsDlgButtonChecked(m_hWnd, static_cast<int>(id)) == BST_CHECKED;
}

void CDBSnapShot::Enable(UINT id, BOOL on) {
    if (HWND w = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr) ::EnableWindow(w, on);
}

void CDBSnapShot::SetStatusText(const std::string& text) { SetText(kStatus, text); }
std::string CDBSnapShot::GetStatusText() const { return Text(kStatus); }

// Without a window the result is all zeros, which callers see as midnight or as an interval of no
// length.
SYSTEMTIME CDBSnapShot::Picker(UINT id) const {
    SYSTEMTIME st{};
    if (m_hWnd) ::SendDlgItemMessage(m_hWnd, static_cast<int>(id), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
    return st;
}

void CDBSnapShot::SetPicker(UINT id, const SYSTEMTIME& st) {
    if (m_hWnd)
        ::SendDlgItemMessage(m_hWnd, static_cast<int>(id), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
}

// Joins today's date from the clock with the picker's time of day and converts it as local time.
// Setting tm_isdst to -1 lets mktime work out whether daylight saving applies. With withSeconds
// false, 09:15:40 counts as 09:15:00.
int64_t CDBSnapShot::PickerTime(UINT id, bool withSeconds) const {
    // Today's date: the pickers show hours and minutes only, so a Start on a
    // later day than the logger's opening day still logs that day.
    const time_t now = static_cast<time_t>(Now());
    std::tm day{};
    localtime_r(&now, &day);
    const SYSTEMTIME st = Picker(id);
    day.tm_hour = st.wHour;
    day.tm_min = st.wMinute;
    day.tm_sec = withSeconds ? st.wSecond : 0;
    day.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&day));
}

// Each picker gets a complete SYSTEMTIME with today's date, as the control needs a valid date even
// when it shows only a time. The interval is stored as a time just after midnight: 1 minute 30
// seconds is set as 00:01:30, so it can't exceed 59:59.
void CDBSnapShot::SetPickerTimes(int startHour, int startMinute, int endHour, int endMinute, int intervalMinutes,
                                 int intervalSeconds) {
    const time_t now = static_cast<time_t>(Now());
    std::tm day{};
    localtime_r(&now, &day);
    auto at = [&](int h, int m, int s) {
        SYSTEMTIME st{};
        st.wYear = WORD(day.tm_year + 1900);
        st.wMonth = WORD(day.tm_mon + 1);
        st.wDay = WORD(day.tm_mday);
        st.wHour = WORD(h);
        st.wMinute = WORD(m);
        st.wSecond = WORD(s);
        return st;
    };
    SetPicker(kStartPicker, at(startHour, startMinute, 0));
    SetPicker(kEndPicker, at(endHour, endMinute, 0));
    SetPicker(kIntervalPicker, at(0, intervalMinutes, intervalSeconds));
}

// ---- Opening, settings ------------------------------------------------------

BOOL CDBSnapShot::OnInitDialog() {
    CDialogTemplate::OnInitDialog();
    ::SendDlgItemMessage(m_hWnd, kStartPicker, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>("HH:mm"));
    ::SendDlgItemMessage(m_hWnd, kEndPicker, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>("HH:mm"));
    ::SendDlgItemMessage(m_hWnd, kIntervalPicker, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>("mm:ss"));
    // The list objects must be attached to their windows before the columns, styles and rows below
    // can be set through them.
    m_SearchList.SubclassDlgItem(kSearchList, this);
    m_SelectedList.SubclassDlgItem(kSelectedList, this);
    struct Column {
        const char* text;
        int width;
    };
    const Column search[] = {{"Mkt", 15}, {"Instru", 60}, {"Symbol", 90}, {"Ser", 30},
                             {"Expiry", 80}, {"Strike", 55}, {"Opt ", 40}, {"Name", 190}};
    const Column selected[] = {{"Mkt", 15}, {"Instru", 60}, {"Symbol", 85}, {"Ser", 30},
                               {"Expiry", 80}, {"Strike", 55}, {"Opt", 30}, {"Name", 190}};
    for (int i = 0; i < 8; ++i) {
        m_SearchList.InsertColumn(i, search[i].text, LVCFMT_LEFT, search[i].width);
        m_SelectedList.InsertColumn(i, selected[i].text, LVCFMT_LEFT, selected[i].width);
    }
    m_SearchList.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    m_SelectedList.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    HWND market = ::GetDlgItem(m_hWnd, kMarketCombo);
    ::SendMessage(market, CB_RESETCONTENT, 0, 0);
    ::SendMessage(market, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::StringText(kTextBookTypeNormal)));
    ::SendMessage(market, CB_SETCURSEL, 0, 0);
    ::EnableWindow(market, FALSE);
    // Makes the dialog a drop target for rows dragged out of the search list; PostNcDestroy
    // revokes it.
    m_DropTarget.Register(this);
    FillInstrumentCombo(0, FALSE);
    HWND instruments = ::GetDlgItem(m_hWnd, kInstrumentCombo);
    // "ALL" is put on top only when FillInstrumentCombo has not supplied it, so it never appears
    // twice.
    if (::SendMessage(instruments, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("ALL")) == CB_ERR) {
        ::SendMessage(instruments, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("ALL"));
        ::SendMessage(instruments, CB_SETITEMDATA, 0, 0);
    }
    // "ASSET" is given item data -2, the value GetInstrumentKind looks for to send a search to the
    // asset records instead of the contracts.
    const LRESULT asset = ::SendMessage(instruments, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("ASSET"));
    ::SendMessage(instruments, CB_SETITEMDATA, WPARAM(asset), LPARAM(-2));
    ::SendMessage(instruments, CB_SETCURSEL, 0, 0);
    FillOptionTypeCombo(17, FALSE);
    InitContractFields();
    // Runs last because it writes to the controls and may load the security file, whose rows need
    // the selected list with its columns in place.
    LoadSettings();
    return TRUE;
}

// Reads the registry value for the current market, or market 1 without a session, and spreads it
// over the controls and members. The parts stand in the order SaveSettings writes them: start,
// end, interval, security file, CM folder, CD folder, write mode, selected-only flag.
void CDBSnapShot::LoadSettings() {
    const time_t now = static_cast<time_t>(Now());
    std::tm day{};
    localtime_r(&now, &day);
    std::string value;
    CAppRegistry registry;
    CAppSession* s = GetAppSession();
    const int market = s ? s->GetCurrentMarket() : 1;
    registry.GetUserValue(kSettingsValue, value, market);
    const std::string folder = WithBackslash(CUtility::GetPath(static_cast<int16_t>(market), 3));
    // Defaults, also for the fields a shorter value lacks.
    int startH = day.tm_hour, startM = day.tm_min, endH = 17, endM = 0, intM = 1, intS = 0;
    std::string securityFile = folder + "MBP_List.csv", cm = folder, cd = folder;
    bool overwrite = true, selectedOnly = false;
    if (!value.empty()) {
        // Each part found replaces its default, so a short value is still usable.
        // "09:15|17:00|01:30" sets the start, the end and an interval of 1 minute 30 seconds, and
        // leaves the paths, overwrite mode and selection at their defaults.
        const std::vector<std::string> f = runtime::SplitFields(value, '|', 8);
        auto pair = [&](size_t i, int& a, int& b) {
            if (i >= f.size()) return;
            const std::vector<std::string> p = runtime::SplitFields(f[i], ':', 2);
            a = std::atoi(p[0].c_str());
            // A time without a colon keeps its number as the first part and gets 0 for the second:
            // "9" becomes 9:00.
            b = p.size() > 1 ? std::atoi(p[1].c_str()) : 0;
        };
        pair(0, startH, startM);
        pair(1, endH, endM);
        pair(2, intM, intS);
        if (f.size() > 3) securityFile = f[3];
        if (f.size() > 4) cm = f[4];
        if (f.size() > 5) cd = f[5];
        // Anything other than "O" means append, and below anything other than "1" means no
        // selection.
        if (f.size() > 6) overwrite = f[6] == "O";
        if (f.size() > 7) selectedOnly = f[7] == "1";
    }
    SetPickerTimes(startH, startM, endH, endM, intM, intS);
    m_SecurityFile = securityFile;
    SetText(kSecurityFile, securityFile);
    SetText(kCmFolder, cm);
    SetText(kCdFolder, cd);
    ::CheckDlgButton(m_hWnd, kOverwrite, overwrite ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, kAppend, overwrite ? BST_UNCHECKED : BST_CHECKED);
    ::CheckDlgButton(m_hWnd, kSelectedOnly, selectedOnly ? BST_CHECKED : BST_UNCHECKED);
    // The flag has to be set before LoadSecurityFile further down, which enables the Remove
    // buttons only while it is on.
    m_bSelectedOnly = selectedOnly ? 1 : 0;
    EnableSelection(selectedOnly);
    m_bOverwrite = Checked(kOverwrite) ? 1 : 0;
    if (m_bSelectedOnly) LoadSecurityFile(m_SecurityFile);
    SetStatusText("");
}

void CDBSnapShot::SaveSettings() {
    // Leaves the stored value alone until OnOK or Save File has copied the controls into the
    // members written here.
    if (!m_bSettingsValid) return;
    auto hm = [](int64_t t) {
        const time_t v = static_cast<time_t>(t);
        std::tm parts{};
        localtime_r(&v, &parts);
        char text[16];
        std::strftime(text, sizeof text, "%H:%M", &parts);
        return std::string(text);
    };
    char interval[16];
    // The interval is kept in seconds and split again for the text: 90 becomes "01:30".
    std::snprintf(interval, sizeof interval, "%02d:%02d", m_Interval / 60, m_Interval % 60);
    // The order and the separators must match the indexes used in LoadSettings. A path containing
    // "|" would shift every part after it. UpToLastBackslash leaves the folders whole because they
    // were stored with a trailing backslash.
    const std::string value = hm(m_Start) + "|" + hm(m_End) + "|" + interval + "|" + m_SecurityFile + "|" +
                              UpToLastBackslash(m_CmFolder) + "|" + UpToLastBackslash(m_CdFolder) + "|" +
                              (m_bOverwrite ? "O" : "A") + "|" + (m_bSelectedOnly ? "1" : "0");
    CAppRegistry registry;
    CAppSession* s = GetAppSession();
    registry.SetUserValue(kSettingsValue, value, s ? s->GetCurrentMarket() : 1);
}

// Returns 0 in every case, so ValidateSettings can show a message, move the focus to the offending
// field and fail in one statement. A focus of 0 leaves the focus where it is.
int CDBSnapShot::Warn(const char* text, const char* caption, UINT icon, UINT focus) {
    ::MessageBox(m_hWnd, text, caption, MB_OK | icon);
    if (focus != 0)
        if (HWND w = ::GetDlgItem(m_hWnd, static_cast<int>(focus))) ::SetFocus(w);
    return 0;
}

// The checks run in order and the first failure ends them, so the user sees one message at a time.
// Returns 1 only when all of them pass.
int CDBSnapShot::ValidateSettings() {
    const char* spaced = platform::StringText(kTextCaptionSpaced);
    const int64_t start = PickerTime(kStartPicker, true), end = PickerTime(kEndPicker, true);
    const SYSTEMTIME interval = Picker(kIntervalPicker);
    if (start >= end) return Warn(platform::StringText(kTextEndBeforeStart), spaced, MB_ICONWARNING, kEndPicker);
    if (interval.wMinute == 0 && interval.wSecond == 0)
        return Warn(platform::StringText(kTextEnterInterval), platform::StringText(kTextCaptionJoined), MB_ICONWARNING,
                    kIntervalPicker);
    // At least one full interval must fit between start and end. From 09:00 to 09:30 an interval
    // of 30:00 is accepted, since it lands exactly on the end, while in a range of 20 minutes it
    // is refused.
    if (start + interval.wMinute * 60 + interval.wSecond > end)
        return Warn(platform::StringText(kTextIntervalInvalid), platform::StringText(kTextCaptionJoined),
                    MB_ICONWARNING, kIntervalPicker);
    // The security file needs both a folder and a name: "list.csv" and "C:\Data\" are refused,
    // "C:\Data\list.csv" goes on to the folder check.
    const size_t slash = m_SecurityFile.rfind('\\');
    if (slash == std::string::npos || slash + 1 == m_SecurityFile.size())
        return Warn(platform::StringText(kTextInvalidSecurityFile), spaced, MB_ICONWARNING, kSecurityFile);
    if (!platform::FolderExists(m_SecurityFile.substr(0, slash)))
        return Warn(platform::StringText(kTextSecurityPathMissing), spaced, MB_ICONWARNING, kSecurityFile);
    // Drops one trailing backslash, so the folder is tested in the same form whether or not the
    // user typed it.
    auto folder = [&](UINT id) {
        std::string f = Text(id);
        if (!f.empty() && f.back() == '\\') f.pop_back();
        return f;
    };
    if (!platform::FolderExists(folder(kCmFolder)))
        return Warn(platform::StringText(kTextCmPathMissing), spaced, MB_ICONWARNING, kCmFolder);
    if (!platform::FolderExists(folder(kCdFolder)))
        return Warn(platform::StringText(kTextFnoPathMissing), spaced, MB_ICONWARNING, kCdFolder);
    if (m_bSelectedOnly && m_SelectedList.GetItemCount() == 0)
        return Warn(platform::StringText(kTextSelectSecurities), spaced, MB_ICONERROR, 0);
    // The members change only after every check has passed, so a refused start keeps the earlier
    // folders.
    m_CmFolder = WithBackslash(folder(kCmFolder));
    m_CdFolder = WithBackslash(folder(kCdFolder));
    return 1;
}

// ---- The schedule -----------------------------------------------------------

void CDBSnapShot::TakeSettingsFromControls(bool withSeconds) {
    // The interval always keeps its seconds; withSeconds affects the start and end times only.
    m_Start = PickerTime(kStartPicker, withSeconds);
    m_End = PickerTime(kEndPicker, withSeconds);
    const SYSTEMTIME interval = Picker(kIntervalPicker);
    m_Interval = interval.wMinute * 60 + interval.wSecond;
}

// The same button starts and stops: while logging or waiting for the start time, a press only
// stops. Otherwise it validates, takes over the settings and begins.
void CDBSnapShot::OnOK() {
    if (m_bRunning) {
        StopLogging();
        return;
    }
    if (!ValidateSettings()) return;
    // The selected securities are kept in the security file and not in the registry value, so they
    // are written out before logging begins and can be loaded the next time.
    if (m_bSelectedOnly) SaveSecurityFile();
    m_bSettingsValid = 1;
    TakeSettingsFromControls(false);
    m_bOverwrite = Checked(kOverwrite) ? 1 : 0;
    const int64_t now = Now();
    // Only a time past the end is refused; at exactly the end time the code goes on to start.
    if (now > m_End) {
        SetStatusText(platform::StringText(kTextEndTimeReached));
        return;
    }
    EnableSettings(FALSE);
    SetText(IDOK, "&Stop");
    if (HWND b = ::GetDlgItem(m_hWnd, IDOK)) ::SetFocus(b);
    // Set for the waiting state as well, so that a press of Stop or a close before the start time
    // is treated as a running logger.
    m_bRunning = 1;
    if (now >= m_Start) {
        StartLogging();
    } else {
        m_bWaiting = true;
        // The timer takes milliseconds: a start 15 minutes ahead is 900 * 1000 = 900000. Both
        // times fall on the same day, so the product fits a 32-bit UINT.
        SetTimer(kStartTimer, static_cast<UINT>((m_Start - now) * 1000), nullptr);
        SetStatusText(platform::StringText(kTextWaitingForStart));
    }
}

void CDBSnapShot::OnTimer(UINT_PTR id) {
    if (id == kSnapTimer) {
        TakeSnapShot();
    } else if (id == kStartTimer) {
        // Window timers repeat, so the start timer is killed on its first tick; otherwise
        // StartLogging would run again after every waiting period.
        KillTimer(kStartTimer);
        m_bWaiting = false;
        StartLogging();
    }
}

// Prepares m_Pass from the selected list and the session, starts the repeating timer and takes the
// first snapshot at once. It is reached directly from OnOK or later from the start timer.
int CDBSnapShot::StartLogging() {
    m_Pass.Reset();
    if (m_bSelectedOnly) {
        for (int row = 0; row < m_SelectedList.GetItemCount(); ++row) {
            const int32_t token = RowToken(m_SelectedList.GetItemData(row));
            // Assets and contracts go into separate containers of the pass, told apart by the text
            // in the instrument column. Contracts also need the market type worked out from the
            // letter in column 0.
            if (m_SelectedList.GetItemText(row, 1) == "ASSET") {
                m_Pass.assets.push_back(token);
            } else {
                const int type = GetMarketTypeOfLetter(m_SelectedList.GetItemText(row, 0));
                m_Pass.keys.push_back(MKT_TOKEN_BOOK_AUCTION_KEY{token, static_cast<int16_t>(type), 0});
            }
        }
    }
    m_Pass.BuildChecksumTable();
    CAppSession* s = GetAppSession();
    // Without a session the pass keeps whatever database it was given before.
    m_Pass.db = s ? s->m_pDatabase : m_Pass.db;
    m_Pass.clock = clock;
    if (s) {
        CUtility* u = &s->GetUtility();
        // The lambda holds a pointer to the session's utility object and not a copy, so the
        // session must outlive the use of these callbacks.
        m_Pass.tokenDecimals = [u](int32_t token) { return u->GetPriceDecimalsByToken(token); };
        m_Pass.symbolDecimals = [u](const std::string& symbol) { return u->GetPriceDecimals(symbol); };
    }
    m_Pass.showMessage = [this](const std::string& text) { ::MessageBox(m_hWnd, text.c_str(), nullptr, MB_OK); };
    m_Pass.selectedOnly = m_bSelectedOnly;
    m_Pass.endTime = m_End;
    // The timer is set before the first snapshot, because TakeSnapShot may end the run through
    // StopLogging, which must find the timer in order to kill it. An interval of 90 seconds
    // becomes 90000 milliseconds.
    SetTimer(kSnapTimer, static_cast<UINT>(m_Interval * 1000), nullptr);
    m_bRunning = 1;
    m_bSettingsValid = 1;
    TakeSnapShot();
    return 1;
}

// Rereads the folders and the write mode from the controls for each pass, then acts on the
// outcome. Returns 1 when the pass was done and 0 when logging has stopped.
int CDBSnapShot::TakeSnapShot() {
    m_Pass.cmFolder = Text(kCmFolder);
    m_Pass.cdFolder = Text(kCdFolder);
    m_Pass.overwrite = Checked(kOverwrite) ? 1 : 0;
    switch (m_Pass.Take()) {
        case CSnapShotPass::kEndReached:
            StopLogging();
            // Set after StopLogging, which empties the status line and would wipe this text out.
            SetStatusText(platform::StringText(kTextEndTimeReached));
            return 0;
        case CSnapShotPass::kFileFailed: StopLogging(); return 0;
        case CSnapShotPass::kPassDone: break;
    }
    SetStatusText(m_Pass.LastSnapshotText());
    return 1;
}

// Returns the dialog to its idle state from either waiting or logging, which is why both timers
// are killed. The pass is emptied too, and StartLogging fills it again from the list.
void CDBSnapShot::StopLogging() {
    if (m_hWnd) {
        KillTimer(kStartTimer);
        KillTimer(kSnapTimer);
    }
    m_bWaiting = false;
    m_Pass.Reset();
    EnableSettings(TRUE);
    SetStatusText("");
    SetText(IDOK, "&Start");
    m_bRunning = 0;
}

void CDBSnapShot::EnableSettings(BOOL on) {
    for (UINT id : {kStartPicker, kEndPicker, kIntervalPicker, kSecurityFile, kCmFolder, kCdFolder,
                    kSecurityFileButton, kCmFolderButton, kCdFolderButton, kAppend, kOverwrite, kSelectedOnly})
        Enable(id, on);
    // When settings come back on, the selection controls follow only if the selected-only box is
    // ticked.
    EnableSelection(on && Checked(kSelectedOnly));
}

// Switches the search fields and both lists together. The market combo stays disabled in every
// case, since it holds a single entry. The Add and Remove buttons also need rows in their list to
// act on.
void CDBSnapShot::EnableSelection(BOOL on) {
    Enable(kMarketCombo, FALSE);
    for (UINT id : {UINT(kInstrumentCombo), UINT(kSymbolEdit), UINT(kSeriesEdit), UINT(kExpiryEdit),
                    UINT(kStrikeEdit), UINT(kOptionTypeCombo), UINT(kSearch), UINT(kSearchList), UINT(kSelectedList),
                    UINT(kSaveFile)})
        Enable(id, on);
    const bool search = m_SearchList.m_hWnd && m_SearchList.GetItemCount() > 0;
    const bool selected = m_SelectedList.m_hWnd && m_SelectedList.GetItemCount() > 0;
    Enable(kAdd, on && search);
    Enable(kAddAll, on && search);
    Enable(kRemove, on && selected);
    Enable(kRemoveAll, on && selected);
    // Runs after the loop has enabled every field, so that whatever it decides about single fields
    // is not undone.
    if (on) EnableContractFields();
}

// ---- Commands -----------------------------------------------------------------

BOOL CDBSnapShot::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The control id is in the low word and the notification code in the high word. Cases that
    // break pass the message on to the base class; those that return TRUE end here.
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    switch (id) {
        case kSaveFile:
            if (code != BN_CLICKED) break;
            SaveSecurityFile();
            SetStatusText(platform::StringText(kTextSecurityFileSaved));
            m_bSettingsValid = 1;
            // SaveSettings writes members and not controls, so all of them are refreshed from the
            // dialog before it is called.
            TakeSettingsFromControls(true);
            m_SecurityFile = Text(kSecurityFile);
            m_CmFolder = WithBackslash(Text(kCmFolder));
            m_CdFolder = WithBackslash(Text(kCdFolder));
            m_bOverwrite = Checked(kOverwrite) ? 1 : 0;
            m_bSelectedOnly = Checked(kSelectedOnly) ? 1 : 0;
            SaveSettings();
            return TRUE;
        case kSelectedOnly:
            if (code != BN_CLICKED) break;
            if (Checked(kSelectedOnly)) {
                EnableSelection(TRUE);
                // Must be on before LoadSecurityFile, which checks it when enabling the Remove
                // buttons. The status is cleared afterwards, since loading leaves its own message
                // there.
                m_bSelectedOnly = 1;
                LoadSecurityFile(m_SecurityFile);
                SetStatusText("");
            } else {
                // Both lists are emptied when the box is unticked; ticking it again brings back
                // only what the security file holds.
                ClearList(m_SearchList);
                ClearList(m_SelectedList);
                EnableSelection(FALSE);
                m_bSelectedOnly = 0;
            }
            return TRUE;
        case kSecurityFile:
            // Reacts when the field loses the focus and only if the path has changed, so tabbing
            // through it does not reload the list and drop unsaved additions.
            if (code == EN_KILLFOCUS && Text(kSecurityFile) != m_SecurityFile) {
                m_SecurityFile = Text(kSecurityFile);
                if (m_bSelectedOnly) LoadSecurityFile(m_SecurityFile);
            }
            break;
        case kSecurityFileButton:
            if (code == BN_CLICKED) ChooseSecurityFile();
            return TRUE;
        case kCmFolderButton:
            if (code == BN_CLICKED) ChooseFolder(kCmFolder, "Select CM Path", kCdFolder);
            return TRUE;
        case kCdFolderButton:
            if (code == BN_CLICKED) ChooseFolder(kCdFolder, "Select F&&O Path", kAppend);
            return TRUE;
        case kSearch:
            if (code == BN_CLICKED) Search();
            return TRUE;
        case kAdd:
        case kAddAll:
            // Both buttons share one handler, and the id tells whether all rows or only the
            // highlighted ones are meant.
            if (code == BN_CLICKED) AddSecurities(id == kAddAll);
            return TRUE;
        case kRemove:
        case kRemoveAll:
            if (code == BN_CLICKED) RemoveSecurities(id == kRemoveAll);
            return TRUE;
        default: break;
    }
    return CDialogTemplate::OnCommand(wParam, lParam);
}

void CDBSnapShot::ChooseSecurityFile() {
    // The first argument FALSE makes this a save dialog, so the user can also name a file that
    // does not exist yet.
    CFileDialog dialog(FALSE, "csv", m_SecurityFile.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "Comma Separated Value Files (*.csv)|*.csv||", this);
    if (dialog.DoModal() != IDOK) return;
    // With the member and the edit holding the same path, a later loss of focus in that field sees
    // no change and does not load the file a second time.
    m_SecurityFile = dialog.GetPathName();
    SetText(kSecurityFile, m_SecurityFile);
    if (m_bSelectedOnly) LoadSecurityFile(m_SecurityFile);
    if (HWND w = ::GetDlgItem(m_hWnd, kCmFolder)) ::SetFocus(w);
}

// Lets the user pick a folder, writes it into the given field with a trailing backslash and moves
// the focus to nextFocus. Cancelling changes nothing.
void CDBSnapShot::ChooseFolder(UINT field, const char* title, UINT nextFocus) {
    char display[260] = {};
    BROWSEINFO info;
    info.hwndOwner = m_hWnd;
    info.pszDisplayName = display;
    info.lpszTitle = title;
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    LPITEMIDLIST chosen = SHBrowseForFolder(&info);
    if (!chosen) return;
    char path[260] = {};
    // Fails for a chosen item that has no file system path; the field then keeps its text and an
    // error is shown.
    if (SHGetPathFromIDList(chosen, path)) {
        SetText(field, WithBackslash(path));
        if (HWND w = ::GetDlgItem(m_hWnd, static_cast<int>(nextFocus))) ::SetFocus(w);
    } else {
        ::MessageBox(m_hWnd, platform::StringText(kTextFolderBrowseFailed), nullptr, MB_OK | MB_ICONERROR);
    }
    // The shell allocates the item list and the caller has to free it, whether or not the path
    // could be read.
    CoTaskMemFree(chosen);
}

// While logging or waiting, the window is only hidden and its timers keep running; Open shows it
// again through the slot. When idle, the settings are saved first and then the window is
// destroyed.
void CDBSnapShot::OnCancel() {
    if (m_bRunning) {
        ShowWindow(SW_HIDE);  // logging goes on
        return;
    }
    SaveSettings();
    DestroyWindow();
}

// The close box behaves exactly like the Exit button, so it can't end a running log.
void CDBSnapShot::OnClose() { OnCancel(); }

void CDBSnapShot::OnDestroy() {
    // Covers a window destroyed from outside while logging, a path on which OnCancel has not saved
    // anything. The child controls still exist at this point, so StopLogging can update them.
    if (m_bRunning) {
        StopLogging();
        SaveSettings();
    }
    ClearList(m_SearchList);
    ClearList(m_SelectedList);
    CDialogTemplate::OnDestroy();
}

// The last call the window makes on this object. Nothing may use a member after the delete, and
// the object must have come from new, as it does in Open.
void CDBSnapShot::PostNcDestroy() {
    m_DropTarget.Revoke();
    if (SlotLogger() == this) SetSlot(nullptr);
    delete this;
}

// ---- Search results and the selected list -----------------------------------

BOOL CDBSnapShot::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Only the start of a drag in the search list is handled here.
    if (header && header->idFrom == kSearchList && header->code == LVN_BEGINDRAG) {
        DragSearchRows();
        return TRUE;
    }
    return CDialogTemplate::OnNotify(wParam, lParam, result);
}

// The drag itself carries only text. The rows are added by AddSecurities once the drag has
// finished with the cursor over the selected list, so duplicates are skipped just as with the Add
// button.
void CDBSnapShot::DragSearchRows() {
    constexpr int kDragKind = 102;  // what the selected list accepts
    m_DropTarget.m_pDropWnd = &m_SelectedList;
    m_DropTarget.m_nKindMask = kDragKind;
    if (!securities::RunKindTextDrag(std::to_string(kDragKind), securities::SelectedRowsDragLines(m_SearchList)))
        return;
    POINT pt{};
    ::GetCursorPos(&pt);
    CRect r;
    // Window rectangle and cursor position are both in screen coordinates, so they can be compared
    // directly.
    m_SelectedList.GetWindowRect(&r);
    if (r.PtInRect(pt)) AddSecurities(false);
}

// Also serves as the validity test for lines of the security file, where -1 means the first field
// is not a known market letter.
int CDBSnapShot::GetMarketIndexOfLetter(const std::string& text) {
    if (text == platform::StringText(kTextBookLetterN)) return 0;
    if (text == platform::StringText(kTextBookLetterO)) return 1;
    if (text == platform::StringText(kTextBookLetterD)) return 2;
    return -1;
}

// Maps index 0 to type 1, index 1 to 5 and index 2 to 6. An unknown letter gives -1.
int CDBSnapShot::GetMarketTypeOfLetter(const std::string& text) {
    switch (GetMarketIndexOfLetter(text)) {
        case 0: return 1;
        case 1: return 5;
        case 2: return 6;
        default: return -1;
    }
}

// Sorts the chosen instrument by its item data: -2 is an asset, 0 to 200 gives 1, 201 to 999 gives
// 2, and above 1000 gives 3. So 200 gives 1 and 201 gives 2. No selection, 1000 and the other
// negative values give 4. SearchByCriteria uses the result to decide which fields enter the key.
int CDBSnapShot::GetInstrumentKind() const {
    HWND combo = m_hWnd ? ::GetDlgItem(m_hWnd, kInstrumentCombo) : nullptr;
    const LRESULT sel = combo ? ::SendMessage(combo, CB_GETCURSEL, 0, 0) : CB_ERR;
    if (sel == CB_ERR) return 4;
    const int value = static_cast<int>(::SendMessage(combo, CB_GETITEMDATA, WPARAM(sel), 0));
    if (value == -2) return -2;
    if (value >= 0 && value <= 200) return 1;
    if (value >= 201 && value <= 999) return 2;
    if (value > 1000) return 3;
    return 4;
}

void CDBSnapShot::ClearList(CListCtrl& list) {
    if (list.m_hWnd) list.DeleteAllItems();
}

// Compares only the low half of the item data, so the second value stored with a row plays no part
// in finding duplicates.
bool CDBSnapShot::ListHasToken(CListCtrl& list, int32_t token) const {
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (RowToken(list.GetItemData(row)) == token) return true;
    return false;
}

// Appends at the end of the list. Column 0 is the item's own text and the other seven are set as
// subitems; the token goes into the item data, where later steps read it back.
void CDBSnapShot::AddRow(CListCtrl& list, const std::string (&texts)[8], int32_t token, int32_t second) {
    const int row = list.InsertItem(list.GetItemCount(), texts[0].c_str());
    for (int c = 1; c < 8; ++c) list.SetItemText(row, c, texts[c].c_str());
    list.SetItemData(row, RowRecord(token, second));
}

void CDBSnapShot::AddContractRow(CListCtrl& list, const ldb_security_info& c, int32_t second) {
    std::string t[8];
    securities::ContractRowTexts(c, platform::StringText(kTextBookLetterN), true, t);
    AddRow(list, t, c.token, second);
}

void CDBSnapShot::Search() {
    ClearList(m_SearchList);
    char instrument[16] = {};
    ::GetDlgItemText(m_hWnd, kInstrumentCombo, instrument, sizeof instrument);
    // "ALL" is tested by its text before the kind is looked at, because its item data of 0 would
    // otherwise count as kind 1.
    if (SameText(instrument, "ALL"))
        SearchAll();
    else
        SearchByCriteria();
    const bool rows = m_SearchList.GetItemCount() > 0;
    Enable(kAdd, rows);
    Enable(kAddAll, rows);
}

void CDBSnapShot::SearchAll() {
    ClearList(m_SearchList);
    SetStatusText(platform::StringText(kTextPleaseWait));
    CAppSession* s = GetAppSession();
    CKorvexDB* db = s ? s->m_pDatabase : nullptr;
    if (db) {
        SecurityList contracts;
        db->GetMultipleSecurity(CONTRACT_DESC{}, contracts);
        // Tokens 1 to 1000 are left out: 1000 is skipped and 1001 is listed. SearchByCriteria
        // applies the same test.
        for (const auto& c : contracts)
            if (c->token < 1 || c->token > 1000) AddContractRow(m_SearchList, *c, 0);
        std::map<int32_t, std::string> assets;
        int32_t count = 0;
        db->GetAllAssetRecords(assets, &count);
        for (const auto& [token, name] : assets) {
            // Only the first three columns are given; the remaining five stay empty, and
            // SaveSecurityFile writes them as "XX".
            std::string t[8] = {platform::StringText(kTextBookLetterN), "ASSET", name};
            AddRow(m_SearchList, t, token, -1);
        }
    }
    SetStatusText(m_SearchList.GetItemCount() == 0 ? platform::StringText(kTextNoRecordsFound) : "");
}

// Assets are matched by name, contracts by a key built from the fields that apply to the chosen
// kind. Without a database the list stays empty and the status reports no records.
void CDBSnapShot::SearchByCriteria() {
    ClearList(m_SearchList);
    SetStatusText(platform::StringText(kTextPleaseWait));
    CAppSession* s = GetAppSession();
    CKorvexDB* db = s ? s->m_pDatabase : nullptr;
    const int kind = GetInstrumentKind();
    const std::string symbol = GetUpperText(kSymbolEdit);
    if (db && kind == -2) {
        std::map<int32_t, std::string> assets;
        int32_t count = 0;
        db->GetAllAssetRecords(assets, &count);
        // The symbol may stand anywhere in the name, and an empty symbol matches every asset,
        // since find returns 0 for it.
        for (const auto& [token, name] : assets)
            if (name.find(symbol) != std::string::npos) {
                std::string t[8] = {platform::StringText(kTextBookLetterN), "ASSET", name};
                AddRow(m_SearchList, t, token, -1);
            }
    } else if (db) {
        CONTRACT_DESC key{};
        char instrument[16] = {};
        ::GetDlgItemText(m_hWnd, kInstrumentCombo, instrument, sizeof instrument);
        PutField(key.instrument_name, instrument, 6);
        const std::string series = GetUpperText(kSeriesEdit), expiry = GetUpperText(kExpiryEdit),
                          strike = Text(kStrikeEdit);
        char option[8] = {};
        ::GetDlgItemText(m_hWnd, kOptionTypeCombo, option, sizeof option);
        if (kind != 4) std::strncpy(key.symbol, symbol.c_str(), 10);
        // These values stay in the key wherever a field is blank or not used by the kind. Kind 2
        // with an expiry entered keeps "XX" for series and option type and -1 for the strike, and
        // only the expiry is replaced.
        key.expiry_date = -1;
        key.strike_price = -1;
        std::memcpy(key.series, "XX", 2);
        std::memcpy(key.option_type, "XX", 2);
        if (kind == 1 && !series.empty()) PutField(key.series, series.c_str(), 2);
        if ((kind == 2 || kind == 3) && !expiry.empty()) key.expiry_date = ExpiryOf(expiry);
        if (kind == 3) {
            if (!strike.empty()) key.strike_price = StrikeOf(strike);
            PutField(key.option_type, option[0] ? option : "  ", 2);
        }
        // Kind 4 replaces the placeholders with zeros and, as the symbol was not copied above,
        // searches by instrument name alone.
        if (kind == 4) {
            std::memset(key.series, 0, sizeof key.series);
            std::memset(key.option_type, 0, sizeof key.option_type);
            key.expiry_date = 0;
            key.strike_price = 0;
        }
        SecurityList contracts;
        if (db->GetMultipleSecBySelection(key, contracts) == 0)
            for (const auto& c : contracts)
                if (c->token < 1 || c->token > 1000) AddContractRow(m_SearchList, *c, 0);
    }
    SetStatusText(m_SearchList.GetItemCount() == 0 ? platform::StringText(kTextNoRecordsFound) : "");
}

// Copies rows from the search list to the selected list, all of them or just the highlighted ones.
// A token already selected is passed over and not counted, so adding the same rows twice reports 0
// the second time.
void CDBSnapShot::AddSecurities(bool all) {
    int added = 0;
    for (int row = 0; row < m_SearchList.GetItemCount(); ++row) {
        if (!all && !(m_SearchList.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) continue;
        const int32_t token = RowToken(m_SearchList.GetItemData(row));
        if (ListHasToken(m_SelectedList, token)) continue;
        std::string t[8];
        for (int c = 0; c < 8; ++c) t[c] = m_SearchList.GetItemText(row, c);
        AddRow(m_SelectedList, t, token, -1);
        ++added;
    }
    SetStatusText(std::to_string(added) + platform::StringText(kTextItemsAdded));
    if (m_SelectedList.GetItemCount() > 0) {
        Enable(kRemove, TRUE);
        Enable(kRemoveAll, TRUE);
    }
}

void CDBSnapShot::RemoveSecurities(bool all) {
    int removed = 0;
    // Goes from the last row up, because deleting a row moves the later ones down by one index;
    // counting upwards would skip the row after each deletion.
    for (int row = m_SelectedList.GetItemCount() - 1; row >= 0; --row)
        if (all || (m_SelectedList.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) {
            m_SelectedList.DeleteItem(row);
            ++removed;
        }
    SetStatusText(std::to_string(removed) + platform::StringText(kTextItemsRemoved));
    const bool rows = m_SelectedList.GetItemCount() > 0;
    Enable(kRemove, rows);
    Enable(kRemoveAll, rows);
    // The Remove button just pressed is now disabled and can't keep the keyboard focus, so the
    // list takes it.
    if (!rows) m_SelectedList.SetFocus();
}

// ---- The security file ------------------------------------------------------

int CDBSnapShot::SaveSecurityFile() {
    const std::string path = Text(kSecurityFile);
    platform::CrtFile* f = platform::FOpen(path, "wt");
    if (!f) return 0;
    platform::FPuts(kSecurityFileHeader, f);
    platform::FPuts("\n", f);
    int rows = 0;
    for (int row = 0; row < m_SelectedList.GetItemCount(); ++row, ++rows) {
        std::string line;
        for (int c = 0; c < 8; ++c) {
            std::string text = m_SelectedList.GetItemText(row, c);
            // Empty columns after the first are written as "XX", so every line has eight filled
            // fields; LoadSecurityFile turns them back into blanks.
            if (c > 0 && text.empty()) text = "XX";
            line += (c ? "," : "") + text;
        }
        platform::FPuts((line + "\n").c_str(), f);
    }
    platform::FClose(f);
    return rows;
}

// Rebuilds the selected list from the file, looking up each line's token in the local database
// again because the file holds no tokens. Returns the number of rows in the list.
int CDBSnapShot::LoadSecurityFile(const std::string& path) {
    // Cleared before the file is opened, so a missing file leaves an empty list and not the rows
    // of the previous one.
    ClearList(m_SelectedList);
    SetStatusText(platform::StringText(kTextLoadingSecurityFile));
    platform::CrtFile* f = platform::FOpen(path, "rt");
    if (!f) {
        SetStatusText(platform::StringText(kTextSecurityFileNotFound));
    } else {
        CAppSession* s = GetAppSession();
        CKorvexDB* db = s ? s->m_pDatabase : nullptr;
        std::vector<INDEX_TOKEN> indices;
        // The index and asset tables are read once here and reused for every line.
        if (db) db->GetAllIndexTokens(indices);
        std::map<int32_t, std::string> assets;
        int32_t assetCount = 0;
        if (db) db->GetAllAssetRecords(assets, &assetCount);
        char buffer[1024];
        bool header = true;
        while (platform::FGets(buffer, sizeof buffer, f)) {
            std::string line(buffer);
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
            if (header) {
                header = false;
                continue;
            }
            std::vector<std::string> fields = runtime::SplitFields(line, ',', 8);
            // Lines with fewer than eight fields or an unknown market letter are passed over
            // without a message, and so is every line when there is no database.
            if (fields.size() < 8 || GetMarketIndexOfLetter(fields[0]) < 0 || !db) continue;
            int32_t token = 0;
            bool found = false;
            if (SameText(fields[1], "INDEX")) {
                for (const INDEX_TOKEN& i : indices) {
                    ldb_bcmp_info tail{};
                    // The file holds the display name of an index, so each index name is mapped to
                    // its changed name and that is compared, ignoring case. Indexes without a map
                    // record are skipped.
                    if (db->ReadBcastMapRecord(i.index_name, &tail) != 0) continue;
                    const std::string display = FieldText(tail.changed_name, sizeof tail.changed_name);
                    if (SameText(display, fields[2].c_str())) {
                        token = i.token;
                        found = true;
                        break;
                    }
                }
            } else if (fields[1] == "ASSET") {
                // An asset row is found by its name among the assets.
                for (const auto& [assetToken, name] : assets)
                    if (name == fields[2]) {
                        token = assetToken;
                        found = true;
                        break;
                    }
            } else {
                CONTRACT_DESC key{};
                PutField(key.instrument_name, fields[1].c_str(), 6);
                std::strncpy(key.symbol, fields[2].c_str(), 10);
                PutField(key.series, fields[3].c_str(), 2);
                // "XX" in the file becomes -1 in the key for expiry and strike, the same value
                // SearchByCriteria uses for a field not given. Series and option type pass "XX" on
                // as it is.
                key.expiry_date = SameText(fields[4], "XX") ? -1 : ExpiryOf(fields[4]);
                key.strike_price = SameText(fields[5], "XX") ? -1 : StrikeOf(fields[5]);
                PutField(key.option_type, fields[6].c_str(), 2);
                found = db->GetSecurityToken(key, &token) == 0;
            }
            // Securities no longer in the database are dropped, and a token listed twice in the
            // file is added once.
            if (!found || ListHasToken(m_SelectedList, token)) continue;
            std::string t[8];
            // Turns "XX" back into a blank for display, except in column 0, which SaveSecurityFile
            // never replaces.
            for (int c = 0; c < 8; ++c) t[c] = (c > 0 && fields[size_t(c)] == "XX") ? "" : fields[size_t(c)];
            AddRow(m_SelectedList, t, token, -1);
        }
        platform::FClose(f);
        SetStatusText(platform::StringText(kTextSecurityFileLoaded));
    }
    // The Remove buttons need both rows and selected-only mode, so callers set m_bSelectedOnly
    // before they load.
    const bool rows = m_SelectedList.GetItemCount() > 0 && m_bSelectedOnly;
    Enable(kRemove, rows);
    Enable(kRemoveAll, rows);
    return m_SelectedList.GetItemCount();
}
