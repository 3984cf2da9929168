/*
 * Runs the property page on which the user picks a window, one of its colour elements and a new
 * colour, or switches and saves whole schemes and themes. The combo boxes drive everything: the
 * window entry gives kind and instance, the item position gives the field, and together they
 * address a COLORREF inside the records held by m_pScheme. Picked colours stay in those records
 * until OnApply writes and pushes them, while a newly chosen scheme is loaded at once and taken
 * back by OnCancel. The lists are filled from the window census and the session, so the census has
 * to be built before them.
 */
#include "themes/CColorConfig.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <strings.h>

#include "app/CSysConfiguration.h"
#include "common/SessionRecords.h"
#include "common/WindowKinds.h"
#include "platform/controls/ControlDefs.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/SysColors.h"
#include "platform/sys/File.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "themes/CColorScheme.h"
#include "themes/CSaveUserTheme.h"
#include "themes/CTheme.h"
#include "themes/ColourElements.h"
#include "themes/SchemeFileIo.h"
#include "themes/SchemeSession.h"
#include "themes/ThemeSession.h"
#include "ui/CMDIChildView.h"

namespace {

constexpr const char* kReadFailed =
    "Reading the Requested Color Scheme File was not successful!! Reverting Back To The Old Choice ";
constexpr const char* kCopyFailed = "System Couldnot save the Color Scheme!";
constexpr const char* kSchemeFilter = "Colour Scheme File (*.ncf)|*.ncf||";
// Used when no window is selected. It is the largest value KindOf can return.
constexpr int kNoKind = 0xFFFF;
// Views the page never lists: their colours follow other windows'.
constexpr int kNeverListed[] = {kKindMBO, kKindAucInquiry, kKindPrevTradesVListWnd, kKindOutstandingVListWnd};
// Dialogs that are coloured although they are no views.
bool IsViewlessKind(int kind) { return kind == kKindIndexGraph || kind == kKindZCYCGraphDlg; }

// Packs a window's instance and kind into the item data of one combo entry. Instance 2 of kind 5
// becomes 131077, from which KindOf takes the low word, 5, and InstanceOf the high word, 2. Both
// must therefore stay within 16 bits.
int32_t ItemData(int instance, int kind) { return instance * 65536 + kind; }
int KindOf(LRESULT data) { return static_cast<int>(static_cast<uint32_t>(data) & 0xFFFF); }
int InstanceOf(LRESULT data) { return static_cast<int>((static_cast<uint32_t>(data) >> 16) & 0xFFFF); }

std::string Text(UINT id) {
    std::string s;
    platform::LoadString(id, s);
    return s;
}

// On a failed open bytes keeps its old content; on a read error it holds what was read so far, so
// it is to be used only after true. An empty file succeeds with no bytes.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    platform::CrtFilePtr file(platform::FOpen(path, "rb"));
    if (!file) return false;
    bytes.clear();
    uint8_t chunk[4096];
    size_t n = 0;
    while ((n = platform::FRead(chunk, 1, sizeof chunk, file.get())) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    return platform::FError(file.get()) == 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CColorConfig, CPropertyPage)
    ON_CBN_SELCHANGE(kWindowList, OnSelChangeWindow)
    ON_CBN_SELCHANGE(kItemList, OnSelChangeItem)
    ON_WM_DRAWITEM()
    ON_CBN_SELCHANGE(kSchemeList, OnSelChangeScheme)
    ON_BN_CLICKED(kColourButton, OnChooseColour)
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_BN_CLICKED(kSaveScheme, SaveSchemeFile)
    ON_BN_CLICKED(kSaveTheme, SaveThemeFile)
    ON_MESSAGE(PSM_QUERYSIBLINGS, OnQuerySiblings)
END_MESSAGE_MAP()

void CColorConfig::RegisterTemplate() {
    // The registration runs once for the process, however many pages are constructed.
    static std::once_flag once;
    std::call_once(once, [] {
        platform::fw::DialogTemplate t;
        t.id = IDD;
        t.caption = "Appearance Settings";
        t.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
        t.cx = 298;
        t.cy = 233;
        t.fontFace = "Tahoma";
        t.fontPoints = 8;
        // CBS_SORT is left out on purpose for the item list, whose position is used as the field
        // number in a colour record. The theme list adds the style and therefore has to carry its
        // array index as item data.
        const DWORD list = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
        const DWORD label = WS_VISIBLE | SS_LEFT;
        t.items = {
            {0xFFFF, WC_STATIC, "Preview Not Available", WS_VISIBLE | SS_CENTER, 0, 15, 15, 268, 100},
            {0xFFFF, WC_BUTTON, "", WS_VISIBLE | BS_GROUPBOX, 0, 15, 120, 268, 47},
            {0xFFFF, WC_STATIC, "&Theme", label, 0, 32, 130, 60, 8},
            {kThemeList, WC_COMBOBOX, "", list | CBS_SORT | WS_DISABLED, 0, 99, 128, 102, 97},
            {0xFFFF, WC_STATIC, "Colo&ur Scheme", label, 0, 32, 150, 60, 8},
            {kSchemeList, WC_COMBOBOX, "", list, 0, 99, 148, 102, 86},
            {kSaveTheme, WC_BUTTON, "Save &As...", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 220, 128, 45, 13},
            {kSaveScheme, WC_BUTTON, "Sa&ve As...", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 220, 148, 45, 12},
            {0xFFFF, WC_BUTTON, "", WS_VISIBLE | BS_GROUPBOX, 0, 15, 167, 268, 51},
            {0xFFFF, WC_STATIC, "Appearance &Settings for", label, 0, 32, 177, 86, 8},
            {kWindowList, WC_COMBOBOX, "", list, 0, 120, 175, 148, 104},
            {0xFFFF, WC_STATIC, "&Item", label, 0, 32, 197, 26, 8},
            {kItemList, WC_COMBOBOX, "", list, 0, 60, 195, 97, 85},
            {0xFFFF, WC_STATIC, "Ch&oose Colour", label, 0, 168, 197, 56, 8},
            {kColourButton, WC_BUTTON, "", WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0, 226, 195, 41, 17},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

// The comma expression registers the template before the base class receives its id. The
// constructor body would be too late, since the base is built first.
CColorConfig::CColorConfig(CSchemeSession& schemes, CThemeSession& themes, int& activePage)
    : CPropertyPage((RegisterTemplate(), IDD)), m_Schemes(schemes), m_Themes(themes), m_ActivePage(activePage) {
    m_pScheme = new CColorScheme(schemes);
}

// The page owns the scheme it created in the constructor.
CColorConfig::~CColorConfig() { delete m_pScheme; }

// ---- Small helpers ------------------------------------------------------------------

void CColorConfig::EnableColourControls(BOOL enable) {
    for (UINT id : {kItemList, kColourButton, kWindowList})
        if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::EnableWindow(h, enable);
}

// Returns an empty string for an index the list does not have, such as the -1 of an empty
// selection. The buffer gets one byte more than the reported length for the terminator, and the
// resize then cuts the string back to its real text.
std::string CColorConfig::ListText(UINT list, int index) const {
    const LRESULT n = ::SendDlgItemMessage(m_hWnd, static_cast<int>(list), CB_GETLBTEXTLEN, index, 0);
    if (n == CB_ERR) return {};
    std::string text(static_cast<size_t>(n) + 1, '\0');
    ::SendDlgItemMessage(m_hWnd, static_cast<int>(list), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Gives the position of the first match, or -1. Callers may pass that -1 on to CB_SETCURSEL, which
// clears the selection.
int CColorConfig::FindEntry(UINT list, const std::string& text, bool ignoreCase) const {
    const int count = static_cast<int>(::SendDlgItemMessage(m_hWnd, static_cast<int>(list), CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const std::string entry = ListText(list, i);
        if (ignoreCase ? ::strcasecmp(entry.c_str(), text.c_str()) == 0 : entry == text) return i;
    }
    return -1;
}

// "My Color Scheme" stands for the user's own scheme.
std::string CColorConfig::SchemeOfText(const std::string& text) const {
    return text == kMyScheme ? m_Schemes.UserSchemeName() : text;
}
// The reverse of SchemeOfText. Text shown in the list goes through this one, and text read back
// must go through the other before it is used as a scheme name.
std::string CColorConfig::TextOfScheme(const std::string& name) const {
    return name == m_Schemes.UserSchemeName() ? std::string(kMyScheme) : name;
}

std::string CColorConfig::ColourFolder() const { return m_Schemes.ColourFolder(); }

// ---- Opening ---------------------------------------------------------------------------

BOOL CColorConfig::OnInitDialog() {
    // The order matters below: ListWindows reads the census and ends by showing a colour from the
    // records, so BuildWindowCensus and CollectFromWindows have to come first.
    m_bSchemeChanged = 0;
    CPropertyPage::OnInitDialog();
    EnableColourControls(FALSE);
    FillThemeList();
    m_pScheme->m_strName = m_Schemes.GetSchemeName();
    m_nItem = 0;
    m_bApplied = 0;
    m_nSchemeIndex = -1;
    m_pScheme->SetTitleIds();
    m_pScheme->BuildWindowCensus();
    m_pScheme->CollectFromWindows();
    m_bRefreshOnly = 1;
    ListWindows();
    ListSchemeFiles();
    ListItems(g_ColourTargetKind);
    return TRUE;
}

// ---- The window and element lists ----------------------------------------------------

bool CColorConfig::IsListedWindow(int kind, int index) const {
    // A window is listed only when the registry entry has an object, its handle is still a live
    // window and the low byte of shown is 1.
    TASK_INFO e{};
    if (!m_Schemes.GetEntry(kind, index, e) || !e.window) return false;
    const HWND h = m_Schemes.GetHandle(kind, index);
    return h && ::IsWindow(h) && (e.shown & 0xFF) == 1;
}

void CColorConfig::ListWindows() {
    ::SendDlgItemMessage(m_hWnd, kWindowList, CB_RESETCONTENT, 0, 0);
    const WINDOW_CENSUS& census = m_pScheme->m_census;
    // Kinds start at 1. The second bound keeps k inside perKind even if lastKind should lie beyond
    // its end.
    for (int k = 1; k <= census.lastKind && static_cast<size_t>(k) < census.perKind.size(); ++k) {
        if (std::find(std::begin(kNeverListed), std::end(kNeverListed), k) != std::end(kNeverListed)) continue;
        if (!IsListedWindow(k, 0)) continue;
        TASK_INFO first{};
        m_Schemes.GetEntry(k, 0, first);
        // Instance 0 stands for the whole kind: if it is not shown or is no view, later instances
        // are not looked at either.
        if (!IsViewlessKind(k) && !dynamic_cast<CMDIChildView*>(first.window)) continue;
        if (m_Schemes.WindowLimit(k) == 0) continue;
        const WINDOWS_CREATED& w = census.perKind[static_cast<size_t>(k)];
        // Market watches are counted by the registry, other kinds by the census, with at least one
        // try. A census count of 0 still tests instance 0, and a count of 3 tests instances 0 to
        // 2.
        const int tries = k == kKindMarketWatch ? m_Schemes.WindowCount(k) : std::max(1, static_cast<int>(w.count));
        for (int j = 0; j < tries; ++j) {
            if (!IsListedWindow(k, j)) continue;
            // A window without a title in the census is still listed, with an empty text, so that
            // it can be chosen.
            const std::string title = static_cast<size_t>(j) < w.titles.size() ? w.titles[static_cast<size_t>(j)] : "";
            const LRESULT at = ::SendDlgItemMessage(m_hWnd, kWindowList, CB_ADDSTRING, 0,
                                                    reinterpret_cast<LPARAM>(title.c_str()));
            // Attached to the position that CB_ADDSTRING returned, so kind and instance can be
            // read back without parsing the title.
            if (at >= 0) ::SendDlgItemMessage(m_hWnd, kWindowList, CB_SETITEMDATA, at, ItemData(j, k));
        }
    }
    const int count = static_cast<int>(::SendDlgItemMessage(m_hWnd, kWindowList, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const LRESULT data = ::SendDlgItemMessage(m_hWnd, kWindowList, CB_GETITEMDATA, i, 0);
        // Both halves have to match, since several windows of one kind differ only in instance.
        // Without a match the list stays unselected and m_nInstance keeps its value.
        if (KindOf(data) == g_ColourTargetKind && InstanceOf(data) == g_ColourTargetInstance) {
            ::SendDlgItemMessage(m_hWnd, kWindowList, CB_SETCURSEL, i, 0);
            m_nInstance = g_ColourTargetInstance;
            EnableColourControls(TRUE);
            break;
        }
    }
    m_nItem = 0;
    RefreshColour();
}

void CColorConfig::OnSelChangeWindow() {
    const LRESULT at = ::SendDlgItemMessage(m_hWnd, kWindowList, CB_GETCURSEL, 0, 0);
    if (at == CB_ERR) return;
    const LRESULT data = ::SendDlgItemMessage(m_hWnd, kWindowList, CB_GETITEMDATA, at, 0);
    // Instance and item are set before ListItems, because that call ends by showing the colour
    // they address.
    m_nInstance = InstanceOf(data);
    m_nItem = 0;
    ListItems(KindOf(data));
}

void CColorConfig::ListItems(int kind) {
    ::SendDlgItemMessage(m_hWnd, kItemList, CB_RESETCONTENT, 0, 0);
    const bool target = g_ColourTargetKind >= 1;
    if (target) {
        EnableColourControls(TRUE);
    } else {
        // Opened from a command that names no window: the logon view's colours, shown only.
        g_ColourTargetKind = kKindLogon;
        kind = kKindLogon;
        ListWindows();
        // Has to follow ListWindows, which enables the controls when it finds the target window.
        EnableColourControls(FALSE);
    }
    if (const COLOUR_ELEMENTS* e = FindColourElements(kind)) {
        // Labels are added in table order, so the combo position equals the field number that
        // HandleElement multiplies into an offset.
        for (size_t i = 0; i < e->count; ++i)
            ::SendDlgItemMessage(m_hWnd, kItemList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Text(e->labels[i]).c_str()));
    } else {
        ::SendDlgItemMessage(m_hWnd, kItemList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
    }
    m_bPick = 0;
    ::SendDlgItemMessage(m_hWnd, kItemList, CB_SETCURSEL, 0, 0);
    RefreshColour();
}

void CColorConfig::OnSelChangeItem() {
    const LRESULT at = ::SendDlgItemMessage(m_hWnd, kItemList, CB_GETCURSEL, 0, 0);
    // Without a selection the first element is taken, so m_nItem does not become negative here.
    m_nItem = at == CB_ERR ? 0 : static_cast<int32_t>(at);
    RefreshColour();
}

// ---- Showing and picking a colour --------------------------------------------------

void CColorConfig::RefreshColour() {
    m_bPick = 0;
    m_bRefreshOnly = 1;
    OnChooseColour();
}

// Serves both the button and RefreshColour. A click finds m_bRefreshOnly at 0 and asks for a pick;
// a refresh finds it at 1 and leaves m_bPick at 0. The flag is cleared at the end so that the next
// click counts as one.
void CColorConfig::OnChooseColour() {
    if (!m_bRefreshOnly) m_bPick = 1;
    const LRESULT at = ::SendDlgItemMessage(m_hWnd, kWindowList, CB_GETCURSEL, 0, 0);
    m_nKind = at == CB_ERR ? kNoKind : KindOf(::SendDlgItemMessage(m_hWnd, kWindowList, CB_GETITEMDATA, at, 0));
    HandleElement();
    m_bRefreshOnly = 0;
}

// Finds the colour field for the current kind, instance and item, then either lets the user change
// it or copies it to m_clrCurrent for the button.
void CColorConfig::HandleElement() {
    const COLOUR_ELEMENTS* e = FindColourElements(m_nKind);
    CColourArray* array = m_pScheme->ArrayOf(m_nKind);
    if (!e || !array) return;
    uint8_t* record = array->At(m_nInstance);
    // A record is read as a run of COLORREF values of 4 bytes each. Item 3 starts at byte 12, so
    // the record needs at least 16 bytes to pass the check below.
    const size_t offset = static_cast<size_t>(m_nItem) * sizeof(COLORREF);
    // An instance beyond the scheme's records, or a field past the record,
    // keeps the colour shown and a click does nothing.
    if (!record || m_nItem < 0 || static_cast<size_t>(m_nItem) >= e->count || offset + sizeof(COLORREF) > array->RecordSize())
        return;
    uint8_t* field = record + offset;
    if (m_bPick)
        PickColour(field, m_clrCurrent, m_nKind);
    else
        std::memcpy(&m_clrCurrent, field, sizeof(COLORREF));
    if (HWND button = ::GetDlgItem(m_hWnd, kColourButton)) ::InvalidateRect(button, nullptr, TRUE);
}

// Changes the field in the scheme's record directly and notes which window instance was touched.
// Nothing is written to disk or sent to a window here; that waits for OnApply.
void CColorConfig::PickColour(uint8_t* field, COLORREF& out, int kind) {
    COLORREF before = 0;
    std::memcpy(&before, field, sizeof before);
    CColorDialog dialog(before);
    dialog.DoModal();
    const COLORREF chosen = dialog.GetColor();
    std::memcpy(field, &chosen, sizeof chosen);
    out = chosen;
    // The kind indexes m_notify, hence the range test. An unchanged colour stops here too, so it
    // does not set m_bModified and gives OnApply nothing to write.
    if (chosen == before || kind < 0 || kind >= kWindowKindCount) return;
    COLOR_NOTIFY& notify = m_pScheme->m_notify[kind];
    int32_t* end = notify.instance + notify.count;
    // Each instance is noted once, however often its colours are changed. When the slots are full
    // the instance is not added, but the scheme is still marked as modified.
    if (std::find(notify.instance, end, m_nInstance) == end && notify.count < kNotifySlots)
        notify.instance[notify.count++] = m_nInstance;
    m_pScheme->m_bModified = 1;
}

void CColorConfig::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
    if (id == static_cast<int>(kColourButton) && item) {
        CDC* dc = CDC::FromHandle(item->hDC);
        const CRect r(item->rcItem);
        CRect r2 = r;
        r2.DeflateRect(2, 2);
        CRect r3 = r;
        r3.DeflateRect(3, 3);
        const int w = r2.Width();
        const int h = r2.Height();
        // ODA_SELECT reports a change of the selected state in either direction, while
        // ODS_SELECTED holds only as long as the button is down. Either one gives the grey face.
        const bool select = (item->itemAction & ODA_SELECT) != 0;
        const bool pressed = (item->itemState & ODS_SELECTED) != 0;

        CBrush caption;
        caption.CreateSolidBrush(::GetSysColor(COLOR_ACTIVECAPTION));
        // This brush, like oldPen below, is the device context's own and is kept for restoring at
        // the end. Later SelectObject results are dropped, as they are objects made in this
        // method.
        CBrush* oldBrush = dc->SelectObject(&caption);
        dc->RoundRect(r.left, r.top, r.right, r.bottom, 17, 17);

        CPen grey(PS_SOLID, 0, RGB(0xC0, 0xC0, 0xC0));
        CBrush face;
        face.CreateSolidBrush(pressed || select ? RGB(0xC0, 0xC0, 0xC0) : RGB(0xEC, 0xEB, 0xD7));
        CPen* oldPen = dc->SelectObject(&grey);
        dc->SelectObject(&face);
        dc->RoundRect(r3.left, r3.top, r3.right, r3.bottom, 17, 17);

        CPen black(PS_SOLID, 0, RGB(0, 0, 0));
        dc->SelectObject(&black);
        // Places the divider between the colour sample and the arrow. For a button 60 by 28, the
        // inner rectangle is 56 by 24, so the line stands 19 pixels from its right edge and starts
        // 4 below its top; the casts drop the fractions.
        const int x = r2.right - static_cast<int>(0.35 * w);
        dc->MoveTo(x, r2.top + static_cast<int>(0.2 * h));
        dc->LineTo(x, r2.bottom - static_cast<int>(0.2 * h));

        CBrush blackFill;
        blackFill.CreateSolidBrush(RGB(0, 0, 0));
        dc->SelectObject(&blackFill);
        const int y0 = r2.top + static_cast<int>(h / 2.3);
        const POINT mark[] = {{r2.right - 10, y0}, {r2.right - 16, y0}, {r2.right - 13, r2.bottom - 11}};
        dc->Polygon(mark, 3);

        CBrush swatch;
        // The sample shows m_clrCurrent, so whoever changes that value must invalidate the button,
        // as HandleElement does.
        swatch.CreateSolidBrush(m_clrCurrent);
        dc->SelectObject(&swatch);
        dc->Rectangle(r2.left + 9, r2.top + 6, r2.right - 28, r2.bottom - 6);

        if (select) {
            CPen dotted(PS_DOT, 0, RGB(0, 0, 0));
            dc->SelectObject(&dotted);
            dc->MoveTo(r3.left + 3, r3.top + 3);
            dc->LineTo(r3.left + 3, r3.bottom - 3);
            dc->MoveTo(r3.left + 3, r3.top + 3);
            dc->LineTo(r3.right - 5, r3.top + 3);
            dc->MoveTo(r3.right - 5, r3.top + 3);
            dc->LineTo(r3.right - 5, r3.bottom - 3);
            dc->MoveTo(r3.left + 5, r3.bottom - 3);
            dc->LineTo(r3.right - 5, r3.bottom - 3);
        }
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    }
    CPropertyPage::OnDrawItem(id, item);
}

void CColorConfig::OnLButtonUp(UINT flags, CPoint point) {
    if (HWND button = ::GetDlgItem(m_hWnd, kColourButton)) ::InvalidateRect(button, nullptr, TRUE);
    CPropertyPage::OnLButtonUp(flags, point);
}

void CColorConfig::OnCaptureChanged(CWnd* window) { CPropertyPage::OnCaptureChanged(window); }

// ---- Schemes ---------------------------------------------------------------------------

void CColorConfig::ListSchemeFiles() {
    // The folder is fetched anew on each listing and stored in the scheme as well as used for the
    // search.
    m_pScheme->m_strFolder = ColourFolder();
    std::vector<std::string> kept;
    for (const platform::FindEntry& f : platform::FindFiles(m_pScheme->m_strFolder + "\\*.ncf")) {
        if (f.isFolder) continue;
        // Folders are skipped before this test and do not use up the limit. Files found after it
        // is reached are left out.
        if (static_cast<int>(kept.size()) == kMaxSchemeFiles) break;
        kept.push_back(f.name);
    }
    ::SendDlgItemMessage(m_hWnd, kSchemeList, CB_RESETCONTENT, 0, 0);
    // The list is unsorted, so adding from the back shows the files in the reverse of the order in
    // which they were found.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        // Cuts the four characters of the extension: "Dark.ncf" becomes "Dark", while a file
        // called just ".ncf" gives an empty name and is skipped.
        std::string name = it->size() > 4 ? it->substr(0, it->size() - 4) : std::string();
        if (name.empty()) continue;
        name = TextOfScheme(name);
        ::SendDlgItemMessage(m_hWnd, kSchemeList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    SelectCurrentScheme();
    // Remembered because OnSelChangeScheme needs the position that was selected before the user's
    // change.
    m_nSchemeIndex = static_cast<int32_t>(::SendDlgItemMessage(m_hWnd, kSchemeList, CB_GETCURSEL, 0, 0));
}

void CColorConfig::SelectCurrentScheme() {
    // Compared without regard to case. If the scheme has no file in the list, the selection is
    // cleared.
    const int at = FindEntry(kSchemeList, TextOfScheme(m_Schemes.GetSchemeName()), true);
    ::SendDlgItemMessage(m_hWnd, kSchemeList, CB_SETCURSEL, at, 0);
}

void CColorConfig::OnSelChangeScheme() {
    // Only the first change since opening or applying records the old name, so trying several
    // schemes in turn still lets OnCancel return to the starting one. It must run before
    // m_nSchemeIndex is overwritten below.
    if (!m_bSchemeChanged) {
        m_strSchemeBefore = ListText(kSchemeList, m_nSchemeIndex);
        m_bSchemeChanged = 1;
    }
    m_nSchemeIndex = static_cast<int32_t>(::SendDlgItemMessage(m_hWnd, kSchemeList, CB_GETCURSEL, 0, 0));
    m_pScheme->m_strName = SchemeOfText(ListText(kSchemeList, m_nSchemeIndex));
    m_pScheme->m_bExplicitName = 1;
    m_pScheme->LoadSchemeFile(-1, -1);
    // Saved here because the lists are rebuilt in both cases before the outcome is acted on, and
    // the flag itself is reset at the end.
    const bool failed = m_pScheme->m_bFallback != 0;
    m_pScheme->CollectFromWindows();
    m_bRefreshOnly = 1;
    ListWindows();
    ListItems(g_ColourTargetKind);
    if (!failed) {
        // The session takes the new name only after a successful load. On failure it still holds
        // the old one, from which the scheme's name, the selection and the index are put back.
        m_Schemes.SetSchemeName(m_pScheme->m_strName);
    } else {
        AfxMessageBox(kReadFailed, MB_OK);
        m_pScheme->m_strName = m_Schemes.GetSchemeName();
        SelectCurrentScheme();
        m_nSchemeIndex = static_cast<int32_t>(::SendDlgItemMessage(m_hWnd, kSchemeList, CB_GETCURSEL, 0, 0));
    }
    m_pScheme->m_bExplicitName = 0;
    m_pScheme->m_bFallback = 0;
}

// Copies the current scheme's file to a place the user picks. The source is the file on disk, so
// colours picked on the page but not yet applied are not in the copy.
void CColorConfig::SaveSchemeFile() {
    const std::string folder = ColourFolder();
    const std::string source = folder + "\\" + m_Schemes.GetSchemeName() + ".ncf";
    const std::string initial = folder + "\\Colour";
    CFileDialog dialog(FALSE, ".ncf", initial.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                       kSchemeFilter, nullptr);
    if (dialog.DoModal() != IDOK) return;
    // The copy is written whole: a failed copy leaves a file that was there as it was.
    std::vector<uint8_t> bytes;
    // The order of the tests matters: the name is checked before a file is read, and the source is
    // read completely before the target is written. A missing source thus leaves the target
    // untouched.
    if (!CColorScheme::IsUsableName(m_Schemes.GetSchemeName()) || !ReadFileBytes(source, bytes) ||
        !themes::WriteWholeFile(dialog.GetPathName(), bytes)) {
        AfxMessageBox(kCopyFailed, MB_OK);
        return;
    }
    // Listed again so that a copy saved into the colour folder appears at once.
    ListSchemeFiles();
    SelectCurrentScheme();
}

// ---- Themes ------------------------------------------------------------------------------

void CColorConfig::FillThemeList() {
    CTheme theme(m_Themes);
    // The name, path and class arrays run in parallel: one index describes one theme in all of
    // them.
    m_arrThemeNames.clear();
    m_arrThemePaths.clear();
    std::vector<int> classes;
    theme.ListThemes(CTheme::kListBoth, m_arrThemeNames, m_arrThemePaths, classes);
    m_arrThemeClasses.assign(classes.begin(), classes.end());
    const std::string current = m_Themes.GetThemeName();
    std::string path;
    int themeClass = 0;
    for (size_t i = 0; i < m_arrThemeNames.size(); ++i) {
        const LRESULT at = ::SendDlgItemMessage(m_hWnd, kThemeList, CB_ADDSTRING, 0,
                                                reinterpret_cast<LPARAM>(m_arrThemeNames[i].c_str()));
        if (at < 0) continue;
        ::SendDlgItemMessage(m_hWnd, kThemeList, CB_SETITEMDATA, at, static_cast<LPARAM>(i));
        if (m_arrThemeNames[i] == current) {
            ::SendDlgItemMessage(m_hWnd, kThemeList, CB_SETCURSEL, at, 0);
            path = i < m_arrThemePaths.size() ? m_arrThemePaths[i] : std::string();
            themeClass = i < m_arrThemeClasses.size() ? m_arrThemeClasses[i] : 0;
        }
    }
    uint32_t checksum = 0;
    // In compare mode the call checks the current state against the stored checksum. A false
    // result is shown to the user as a modified theme, and the marker is not added twice to a name
    // that has it.
    if (!theme.SaveCurrentTheme(current, path, themeClass, checksum, CTheme::kCompare, m_Themes.GetThemeChecksum())) {
        const std::string shown = current.find("(Modified)") != std::string::npos ? current : current + " (Modified)";
        const LRESULT at =
            ::SendDlgItemMessage(m_hWnd, kThemeList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
        if (at >= 0) {
            ::SendDlgItemMessage(m_hWnd, kThemeList, CB_SETITEMDATA, at, static_cast<LPARAM>(-1));
            ::SendDlgItemMessage(m_hWnd, kThemeList, CB_SETCURSEL, at, 0);
        }
    }
    m_strThemeShown = ListText(kThemeList, static_cast<int>(::SendDlgItemMessage(m_hWnd, kThemeList, CB_GETCURSEL, 0, 0)));
}

void CColorConfig::SaveThemeFile() {
    CSaveUserTheme dialog;
    if (dialog.DoModal() != IDOK) return;
    const std::string name = dialog.m_strThemeName;
    // An empty name, "." or ".." names no theme file: nothing is saved, as Cancel.
    if (name.empty() || name == "." || name == "..") return;
    CTheme theme(m_Themes);
    // Matched without regard to case, so "blue" is taken as the existing "Blue" and not saved as a
    // second theme.
    const int at = FindEntry(kThemeList, name, true);
    if (at >= 0) {
        const LRESULT data = ::SendDlgItemMessage(m_hWnd, kThemeList, CB_GETITEMDATA, at, 0);
        const int index = static_cast<int>(data);
        const bool known = index >= 0 && static_cast<size_t>(index) < m_arrThemeClasses.size();
        const int themeClass = known ? m_arrThemeClasses[static_cast<size_t>(index)] : 0;
        // Only classes above 1000 may be overwritten: 1000 is refused, and 1001, which this method
        // gives the themes it saves, goes on to the question.
        if (!known || themeClass <= 1000) {
            ::MessageBox(nullptr, ("Cannot overwrite theme " + name).c_str(), "Overwrite", MB_OK | MB_ICONHAND);
            return;
        }
        const std::string question = "Do you want to overwrite theme " + name + "?";
        // No is the default button, so pressing Enter does not overwrite.
        if (::MessageBox(nullptr, question.c_str(), "Overwrite Theme", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
            IDYES) {
            uint32_t checksum = 0;
            theme.SaveCurrentTheme(name, m_arrThemePaths[static_cast<size_t>(index)], 1001, checksum, CTheme::kWrite, 0);
        }
        return;
    }
    const std::string path = theme.GetUserThemeFolder() + "\\" + name + ".thm";
    uint32_t checksum = 0;
    // The arrays grow only after the file was written, so a failed save leaves no entry behind.
    if (!theme.SaveCurrentTheme(name, path, 1001, checksum, CTheme::kWrite, 0)) return;
    // All three arrays are extended together, and the entry below gets the last index: with 5
    // themes before, the new one has index 5.
    m_arrThemeClasses.push_back(1001);
    m_arrThemeNames.push_back(name);
    m_arrThemePaths.push_back(path);
    const LRESULT added =
        ::SendDlgItemMessage(m_hWnd, kThemeList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    if (added >= 0)
        ::SendDlgItemMessage(m_hWnd, kThemeList, CB_SETITEMDATA, added,
                             static_cast<LPARAM>(m_arrThemeNames.size() - 1));
}

// ---- Apply, OK, Cancel and the modified marker ------------------------------------------

BOOL CColorConfig::OnApply() {
    // From here on the chosen scheme counts as accepted: the next change records a new old name,
    // and m_bApplied keeps OnCancel from restoring an earlier one.
    m_bSchemeChanged = 0;
    m_bModifiedShown = 0;
    m_bApplied = 1;
    m_pScheme->m_bNotifyListed = 1;
    // The scheme file is written and the windows are updated only when a colour has changed.
    if (m_pScheme->m_bModified) {
        for (int number : m_Schemes.FreeMarketWatchNumbers()) m_pScheme->LoadSchemeFile(kKindMarketWatch, number);
        m_pScheme->WriteSchemeFile();
        m_pScheme->PushToWindows();
        const WINDOW_CENSUS& census = m_pScheme->m_census;
        // The census may hold fewer kinds than this one, so the index is tested before its count
        // is used for the array size.
        if (static_cast<size_t>(kKindMarketWatch) < census.perKind.size())
            m_pScheme->m_arrMktWatch.SetSize(census.perKind[kKindMarketWatch].count);
        SelectCurrentScheme();
        m_pScheme->CollectFromWindows();
        m_bRefreshOnly = 1;
    }
    m_pScheme->m_bModified = 0;
    // Outside the block above, so the choice is stored even when no colour was changed.
    m_Schemes.StoreSchemeName();
    return CPropertyPage::OnApply();
}

void CColorConfig::OnOK() { CPropertyPage::OnOK(); }

void CColorConfig::OnCancel() {
    // Restores the scheme only if it was changed and nothing was applied. The remembered text is
    // what the list showed, so "My Color Scheme" is first turned back into the user's scheme name;
    // the session has that name before the reload.
    if (!m_bApplied && m_bSchemeChanged) {
        m_Schemes.SetSchemeName(SchemeOfText(m_strSchemeBefore));
        m_pScheme->LoadSchemeFile(-1, -1);
    }
    CPropertyPage::OnCancel();
}

BOOL CColorConfig::OnSetActive() {
    m_bJustActivated = 1;
    // m_ActivePage is a reference to a value held outside the page. The 2 marks this page as the
    // active one and is what OnCommand tests.
    m_ActivePage = 2;
    return CPropertyPage::OnSetActive();
}

BOOL CColorConfig::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The first command after activation only clears m_bJustActivated and restores the marker to
    // its earlier state. From the second one on, commands mark the page as modified, provided it
    // is still the active page.
    if (!m_bJustActivated && m_ActivePage == 2) {
        SetModified(TRUE);
        m_bModifiedShown = 1;
    } else {
        m_bJustActivated = 0;
        SetModified(m_bModifiedShown && m_ActivePage == 2);
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

LRESULT CColorConfig::OnQuerySiblings(WPARAM wParam, LPARAM) {
    SetModified(FALSE);
    // For PSM_QUERYSIBLINGS a nonzero result stops the sheet from asking further pages, so a
    // wParam of 0 ends with this page and other values are passed on.
    return wParam == 0 ? 1 : 0;
}
