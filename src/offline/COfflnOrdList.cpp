/*
 * Shows the offline orders as a list page and sends the chosen ones to the host one at a time.
 * Each row's item data holds the index of its order in the helper, which owns the orders, so list
 * and helper must be changed together. A batch runs on messages: StartSending posts the first
 * step, SendNextOrder hands over one order, and either its failure or the host's reply starts the
 * pause that leads to the next step. m_bBatch tells that an end request is still owed to the host,
 * while g_OfflineSending turns 0 as soon as the user presses Stop.
 */
#include "offline/COfflnOrdList.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <strings.h>

#include "common/CMarketSession.h"
#include "common/FieldText.h"
#include "common/OrderFlags.h"
#include "common/TransactionCodes.h"
#include "common/WindowMessages.h"
#include "offline/COfflnOrd.h"
#include "orderentry/COrderEntryLink.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/sys/FileSystem.h"
#include "runtime/CUtility.h"

// The map is empty because WindowProc handles the page's messages itself.
BEGIN_MESSAGE_MAP(COfflnOrdList, CPropertyPage)
END_MESSAGE_MAP()

namespace {

constexpr int kCd = 1;
constexpr int kCm = 0;
constexpr int kOnlyTxtText = 18;  // the upload status text "Only .txt are allowed to upload."
constexpr UINT kNoOrderMs = 500;
constexpr int16_t kUserFilesFolder = 3;  // the user's folder of the market's data

// Registers the dialog layout once per process, however many pages are constructed. The control
// ids in it are the ones WindowProc and the helpers below look up; id 0 marks texts and frames
// that are never addressed.
void RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        using P = COfflnOrdList;
        const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        const DWORD radio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
        platform::fw::DialogTemplate t;
        t.id = P::IDD;
        t.caption = "Offline Order Entry";
        t.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
        t.cx = 388;
        t.cy = 198;
        t.fontFace = "Tahoma";
        t.fontPoints = 8;
        t.items = {
            {P::kNormal, WC_BUTTON, "Normal", radio | WS_GROUP, 0, 41, 14, 38, 10},
            {P::kSpread, WC_BUTTON, "Spread", radio, 0, 41, 27, 39, 10},
            {P::kConvertPath, "Edit", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 147, 18, 122, 15},
            {P::kChooseFile, WC_BUTTON, "...", button, 0, 275, 18, 23, 14},
            {P::kGenerate, WC_BUTTON, "&Generate File", button, 0, 306, 17, 54, 15},
            {0, "Static", "Offline Order List:", WS_VISIBLE, 0, 1, 47, 62, 8},
            {P::kList, WC_LISTVIEW, "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 1,
             57, 381, 95},
            {P::kLoad, WC_BUTTON, "&Load", button, 0, 8, 153, 40, 13},
            {P::kAdd, WC_BUTTON, "&Add", button, 0, 56, 153, 40, 13},
            {P::kModify, WC_BUTTON, "&Modify", button, 0, 103, 153, 40, 13},
            {P::kDelete, WC_BUTTON, "&Delete", button, 0, 151, 153, 40, 13},
            {P::kSave, WC_BUTTON, "Sa&ve", button, 0, 198, 153, 40, 13},
            {P::kSelectAll, WC_BUTTON, "S&elect All", button, 0, 246, 153, 40, 13},
            {P::kSend, WC_BUTTON, "&Send", button, 0, 294, 153, 40, 13},
            {P::kExit, WC_BUTTON, "E&xit", button, 0, 342, 153, 40, 13},
            // The market segment stays hidden: the page's market is the session's.
            {0, "Static", "Select Market Segment:", 0, 0, 72, 175, 30, 8},
            {P::kMarketCm, WC_BUTTON, "&CM", BS_AUTORADIOBUTTON | WS_GROUP, 0, 103, 175, 21, 10},
            {P::kMarketFo, WC_BUTTON, "&F&&O", BS_AUTORADIOBUTTON, 0, 128, 175, 16, 10},
            {P::kPercent, "Static", "100 %", WS_VISIBLE, 0, 217, 172, 24, 8},
            {P::kProgress, PROGRESS_CLASS, "", WS_VISIBLE, 0, 255, 185, 126, 8},
            {P::kStatus, "Static", "", WS_VISIBLE, 0, 0, 172, 194, 8},
            {P::kDetail, "Static", "", WS_VISIBLE, 0, 0, 183, 196, 8},
            // The frames last: under the controls they hold.
            {0, WC_BUTTON, "Order Type", WS_VISIBLE | BS_GROUPBOX, 0, 2, 2, 136, 41},
            {0, WC_BUTTON, "Offline File Conversion", WS_VISIBLE | BS_GROUPBOX, 0, 143, 2, 238, 41},
            {0, WC_BUTTON, "", BS_GROUPBOX, 0, 67, 170, 90, 23},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

struct Column {
    const char* title;
    int format;
    int width;
};
// The order of the columns is a contract with SetRowTexts, which writes by number: 0 to 9 hold the
// order and 10 the result.
const Column kNormalColumns[] = {
    {"Buy/Sell", LVCFMT_LEFT, 35}, {"Instrument", LVCFMT_LEFT, 60}, {"Symbol1", LVCFMT_LEFT, 70},
    {"Ser", LVCFMT_LEFT, 30},      {"Expiry", LVCFMT_LEFT, 75},     {"Strike", LVCFMT_LEFT, 55},
    {"Opt ", LVCFMT_LEFT, 30},     {"Qty", LVCFMT_RIGHT, 50},       {"Price", LVCFMT_RIGHT, 70},
    {"Account No.", LVCFMT_LEFT, 30}, {"Remarks", LVCFMT_LEFT, 150},
};
// Here SetSpdRowTexts fills columns 0 to 8, and column 9 takes the order number or the error.
const Column kSpreadColumns[] = {
    {"BSP/SSP", LVCFMT_LEFT, 40},     {"Instrument", LVCFMT_LEFT, 60},  {"Symbol1", LVCFMT_LEFT, 70},
    {"Symbol2", LVCFMT_LEFT, 70},     {"ExpiryDate1", LVCFMT_LEFT, 75}, {"ExpiryDate2", LVCFMT_LEFT, 75},
    {"Qty", LVCFMT_RIGHT, 55},        {"Price Diff", LVCFMT_RIGHT, 70}, {"Account No", LVCFMT_LEFT, 30},
    {"Remark", LVCFMT_LEFT, 150},
};

// The overloads differ only in how many numbers they take, which must match the placeholders of
// the format. A text longer than 127 characters is cut.
std::string Format(const char* format, int a) {
    char s[128];
    std::snprintf(s, sizeof s, format, a);
    return s;
}
std::string Format(const char* format, int a, int b) {
    char s[128];
    std::snprintf(s, sizeof s, format, a, b);
    return s;
}
std::string Format(const char* format, int a, int b, int c) {
    char s[128];
    std::snprintf(s, sizeof s, format, a, b, c);
    return s;
}

// A side other than 1 or 2 gives an empty cell; so does a spread value other than 0 or 1 in the
// next function.
const char* SideText(int32_t side) { return side == 1 ? "BUY" : side == 2 ? "SELL" : ""; }
const char* SpreadSideText(int32_t leg1Buys) { return leg1Buys == 0 ? "BSP" : leg1Buys == 1 ? "SSP" : ""; }

// Row number and progress: the control's range is 16-bit, so a batch of more
// rows than it holds is shown in proportion.
constexpr int kProgressMax = 30000;

// Compares up to the first NUL or the field's length, so leftovers behind the terminator make no
// difference and a completely filled field is not overrun.
bool SameText(const char* a, const char* b, size_t n) { return strncmp(a, b, n) == 0; }
bool SameNoCase(const char* a, const char* b, size_t n) { return strncasecmp(a, b, n) == 0; }

}  // namespace

// The comma operator registers the template before the base class receives its id; the base needs
// the layout to exist when the page is created.
COfflnOrdList::COfflnOrdList(COrderEntryLink* link) : CPropertyPage((RegisterTemplate(), IDD)), m_pLink(link) {}

COfflnOrdList::~COfflnOrdList() = default;

// May still be null when neither source has a link, so the callers test it.
COrderEntryLink* COfflnOrdList::Link() const { return m_pLink ? m_pLink : GetOrderEntryLink(); }

// Null when the page does not sit in a COfflnOrd sheet; callers then skip the editor or the
// closing.
COfflnOrd* COfflnOrdList::Sheet() const { return dynamic_cast<COfflnOrd*>(GetSheet()); }

std::string COfflnOrdList::UserFolder() const { return CUtility::GetPath(static_cast<int16_t>(m_nMarket), kUserFilesFolder); }

std::string COfflnOrdList::ProposedFile() const {
    return UserFolder() + "\\" + (IsSpreadBehaviour() ? "spdbasket.txt" : "basket.txt");
}

// Returns at most 511 characters, and an empty text when the window or the control does not exist.
std::string COfflnOrdList::ItemText(UINT id) const {
    HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr;
    if (!h) return {};
    char buffer[512] = {};
    ::GetWindowText(h, buffer, sizeof buffer);
    return buffer;
}

void COfflnOrdList::SetText(UINT id, const std::string& text) {
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::SetWindowText(h, text.c_str());
}

void COfflnOrdList::Enable(UINT id, bool on) {
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::EnableWindow(h, on);
}

void COfflnOrdList::Show(UINT id, bool on) {
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::ShowWindow(h, on ? SW_SHOW : SW_HIDE);
}

void COfflnOrdList::ShowStatus(const std::string& text) { SetText(kStatus, text); }

void COfflnOrdList::ShowDetail(const std::string& text) { SetText(kDetail, text); }

// These three need at least one row, so they follow the item count. Modify is left out because
// ModifySelectedOrder reports a missing selection itself.
void COfflnOrdList::EnableOrderButtons(bool enable) {
    for (UINT id : {kDelete, kSave, kSend}) Enable(id, enable);
}

// Gives -1 when nothing is selected.
int COfflnOrdList::FirstSelected() const { return m_List.GetNextItem(-1, LVNI_SELECTED); }

// ---- Creation --------------------------------------------------------------------------------

BOOL COfflnOrdList::OnInitDialog() {
    // The base call comes first, since the code after it works on the page's controls.
    CPropertyPage::OnInitDialog();
    COrderEntryLink* link = Link();
    const bool cdLoggedOn = link && link->Session(kCd).m_LoggedOn.load() != 0;
    const bool cmLoggedOn = link && link->Session(kCm).m_LoggedOn.load() != 0;
    if (cdLoggedOn) {
        ::SendMessage(::GetDlgItem(m_hWnd, kNormal), BM_SETCHECK, BST_CHECKED, 0);
        ::SetFocus(::GetDlgItem(m_hWnd, kNormal));
        m_nOrderType = kTypeNormal;
    } else {
        Enable(kMarketFo, false);
    }
    if (!cmLoggedOn) Enable(kMarketCm, false);
    // Any market other than 0 is treated as 1, the only value for which StartSending builds a
    // result path.
    m_nMarket = link && link->CurrentMarket() != 0 ? 1 : 0;
    ::SendMessage(::GetDlgItem(m_hWnd, m_nMarket == 1 ? kMarketFo : kMarketCm), BM_SETCHECK, BST_CHECKED, 0);
    // The helper exists only from here on, so the methods that use it need a page that was
    // initialised.
    m_pHelper = std::make_unique<COfflnOrdHelperFO>(m_pLink);
    // The list must be attached to its control before the calls that set its style and columns.
    m_List.SubclassDlgItem(kList, this);
    m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    CreateColumns(kTypeNormal, false);
    EnableOrderButtons(false);
    Show(kProgress, false);
    Show(kPercent, false);
    // FALSE tells the dialog manager to leave the focus alone, which was set to the Normal button
    // above when that session is logged on.
    return FALSE;
}

void COfflnOrdList::CreateColumns(int type, bool switchedBack) {
    // Column 0 is deleted until the call fails, because the remaining columns move up each time.
    while (m_List.DeleteColumn(0)) {
    }
    int i = 0;
    if (type == kTypeSpread) {
        for (const Column& c : kSpreadColumns) m_List.InsertColumn(i++, c.title, c.format, c.width);
        return;
    }
    for (const Column& c : kNormalColumns) {
        // Only the third title differs: "Symbol1" when the page opens, "Symbol" after switching
        // back from spread.
        const char* title = switchedBack && i == 2 ? "Symbol" : c.title;
        m_List.InsertColumn(i++, title, c.format, c.width);
    }
}

LRESULT COfflnOrdList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // Accepts button clicks, and also commands without a control window, such as the posted
        // ID_SEND_NEXT_ORDER.
        if (HIWORD(wParam) == BN_CLICKED || lParam == 0) {
            switch (LOWORD(wParam)) {
            case kNormal: SwitchOrderType(kTypeNormal); return 0;
            case kSpread: SwitchOrderType(kTypeSpread); return 0;
            case kLoad: OnLoad(); return 0;
            case kSave: OnSave(); return 0;
            case kAdd: OnAdd(); return 0;
            case kModify: ModifySelectedOrder(); return 0;
            case kDelete: OnDelete(); return 0;
            case kSelectAll: SelectAllOrders(); return 0;
            case kChooseFile: OnChooseFile(); return 0;
            case kGenerate: ConvertFile(); return 0;
            case kSend: StartSending(); return 0;
            case ID_SEND_NEXT_ORDER: SendNextOrder(); return 0;
            case kExit: OnCancel(); return 0;
            default: break;
            }
        }
        break;
    case WM_NOTIFY: {
        const NMHDR* n = reinterpret_cast<const NMHDR*>(lParam);
        if (n && n->idFrom == kList) {
            // A double click opens the editor only outside a batch, as the Modify button is
            // disabled during one; a single click just shows the error text of the row.
            if (n->code == NM_DBLCLK && g_OfflineSending.load() == 0) ModifySelectedOrder();
            if (n->code == NM_CLICK) ShowErrorText();
        }
        break;
    }
    case WM_TIMER:
        if (wParam == OFFLINE_SEND_TIMER) {
            // Windows timers repeat, so this one is stopped first to give exactly one step.
            // StartPause also posts this message without a timer; stopping one that is not set
            // does nothing.
            KillTimer(OFFLINE_SEND_TIMER);
            PostMessage(WM_COMMAND, ID_SEND_NEXT_ORDER, 0);
            return 0;
        }
        if (wParam == kNoOrderTimer) {
            KillTimer(kNoOrderTimer);
            // Clears the line only if the hint is still there, so a newer status is not wiped.
            if (ItemText(kStatus) == kTextNoOrderSelected) ShowStatus("");
            return 0;
        }
        break;
    case WM_HOST_DATA:
        return OnOrderReply(wParam, lParam);
    case WM_DESTROY:
        // A timer left running could start another step while the window goes away.
        KillTimer(OFFLINE_SEND_TIMER);
        KillTimer(kNoOrderTimer);
        break;
    default:
        break;
    }
    return CPropertyPage::WindowProc(message, wParam, lParam);
}

// ---- Order type --------------------------------------------------------------------------------

void COfflnOrdList::SwitchOrderType(int type) {
    // Pressing the button of the current type must not empty the list.
    if (type == m_nOrderType) return;
    m_nOrderType = type;
    COrderEntryLink* link = Link();
    if (!link || link->Session(kCd).m_LoggedOn.load() == 0) return;
    // Rows and stored orders are dropped together, since the item data of a row would otherwise
    // point at orders that are gone.
    m_List.DeleteAllItems();
    if (m_nMarket == 1) {
        m_pHelper->RemoveAllOrders();
        m_pHelper->RemoveAllSpdOrders();
    }
    CreateColumns(type, type == kTypeNormal);
    // The file conversion is offered for normal orders only.
    for (UINT id : {kConvertPath, kChooseFile, kGenerate}) Enable(id, type == kTypeNormal);
    EnableOrderButtons(false);
    Show(kProgress, false);
    Show(kPercent, false);
    SetText(kConvertPath, " ");
    ShowStatus("");
    ShowDetail("");
}

// ---- Load and save ----------------------------------------------------------------------------------

void COfflnOrdList::OnLoad() {
    CFileDialog dialog(TRUE, "txt", ProposedFile().c_str(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kFilter, this);
    if (dialog.DoModal() != IDOK) {
        ShowStatus("");
        ShowDetail("");
        return;
    }
    const std::string path = dialog.GetPathName();
    // The user can type any name into the dialog, so the filter alone does not ensure the
    // extension.
    if (!CUtility::HasFileExtension(path, {".txt"})) {
        ShowStatus(CUtility::GetUploadStatusText(kOnlyTxtText));
        return;
    }
    if (IsSpreadBehaviour())
        LoadSpdOrderFile(path);
    else
        LoadOrderFile(path);
    ShowDetail("");
}

// Takes the helper's index, not the row; callers read it from the item data first.
bool COfflnOrdList::Placed(int index) const {
    return IsSpreadBehaviour() ? m_pHelper->IsSpdPlaced(index) : m_pHelper->IsPlaced(index);
}

void COfflnOrdList::SetRowTexts(int row, const OFFLN_DISPLAY& d, bool withResult) {
    m_List.SetItemText(row, 0, SideText(d.buy_sell));
    m_List.SetItemText(row, 1, localdb::FieldText(d.instrument_name).c_str());
    m_List.SetItemText(row, 2, localdb::FieldText(d.symbol).c_str());
    m_List.SetItemText(row, 3, localdb::FieldText(d.series).c_str());
    m_List.SetItemText(row, 4, localdb::FieldText(d.expiry_date).c_str());
    m_List.SetItemText(row, 5, localdb::FieldText(d.strike_price).c_str());
    m_List.SetItemText(row, 6, localdb::FieldText(d.option_type).c_str());
    m_List.SetItemText(row, 7, localdb::FieldText(d.quantity).c_str());
    m_List.SetItemText(row, 8, localdb::FieldText(d.price).c_str());
    m_List.SetItemText(row, 9, localdb::FieldText(d.account).c_str());
    // A loaded result file shows what its lines already say.
    if (withResult) {
        std::string result = localdb::FieldText(d.order_number);
        // An order number wins over the result text, so a line that has both shows the number.
        if (result.empty()) result = localdb::FieldText(d.result_text);
        m_List.SetItemText(row, 10, result.c_str());
    }
    // Everything that later acts on this row finds its order through this index, so it must be set
    // whenever a row is written.
    m_List.SetItemData(row, static_cast<DWORD_PTR>(d.Index));
}

// Leaves the last column to the caller, because a loaded line and an edited one fill it
// differently.
void COfflnOrdList::SetSpdRowTexts(int row, const SPD_OFFLN_DISPLAY& d) {
    m_List.SetItemText(row, 0, SpreadSideText(d.Leg1Buys));
    m_List.SetItemText(row, 1, localdb::FieldText(d.instrument_name).c_str());
    m_List.SetItemText(row, 2, localdb::FieldText(d.symbol1).c_str());
    m_List.SetItemText(row, 3, localdb::FieldText(d.symbol2).c_str());
    m_List.SetItemText(row, 4, localdb::FieldText(d.expiry_date1).c_str());
    m_List.SetItemText(row, 5, localdb::FieldText(d.expiry_date2).c_str());
    m_List.SetItemText(row, 6, localdb::FieldText(d.quantity).c_str());
    m_List.SetItemText(row, 7, localdb::FieldText(d.price_diff).c_str());
    m_List.SetItemText(row, 8, localdb::FieldText(d.account).c_str());
    m_List.SetItemData(row, static_cast<DWORD_PTR>(d.Index));
}

void COfflnOrdList::LoadOrderFile(const std::string& path) {
    ShowStatus(kTextLoading);
    m_List.DeleteAllItems();
    // The old orders go before the file is read, so the new indexes belong to the new rows alone.
    m_pHelper->RemoveAllOrders();
    std::vector<OFFLN_DISPLAY> rows;
    // The rows delivered are shown whatever the result; the result only picks the status text at
    // the end.
    const int result = m_pHelper->LoadOrderFile(path, rows);
    // Painting is held back while the rows go in, and must be switched on again or the list stays
    // frozen.
    m_List.SetRedraw(FALSE);
    for (const OFFLN_DISPLAY& d : rows) {
        const int at = m_List.InsertItem(m_List.GetItemCount(), "");
        SetRowTexts(at, d, true);
    }
    m_List.SetRedraw(TRUE);
    int placed = 0;
    if (m_List.GetItemCount() > 0) {
        EnableOrderButtons(true);
        // Everything is selected first, then the lines already placed are taken out, which leaves
        // a selection ready for Send.
        SelectAllOrders();
        // Lines a crashed batch already handed over stay unselected: sent once.
        for (int row = 0; row < m_List.GetItemCount(); ++row)
            if (m_pHelper->IsPlaced(static_cast<int>(m_List.GetItemData(row)))) {
                m_List.SetItemState(row, 0, LVIS_SELECTED);
                ++placed;
            }
    } else {
        EnableOrderButtons(false);
    }
    switch (result) {
    case kOfflnOk:
        // With 10 rows of which 3 were placed before, the status is built from 10 and 3; with none
        // placed only the 10 is shown.
        ShowStatus(placed > 0 ? Format(kTextLoadedSent, static_cast<int>(rows.size()), placed)
                              : Format(kTextLoaded, static_cast<int>(rows.size())));
        break;
    case kOfflnCannotOpen: ShowStatus(kTextCannotOpen); break;
    case kOfflnUnknownContract: ShowStatus(kTextInvalidFile); break;
    default: ShowStatus(kTextInvalidLimits); break;
    }
}

void COfflnOrdList::LoadSpdOrderFile(const std::string& path) {
    ShowStatus(kTextLoading);
    m_List.DeleteAllItems();
    m_pHelper->RemoveAllSpdOrders();
    std::vector<SPD_OFFLN_DISPLAY> rows;
    const int result = m_pHelper->LoadSpdOrderFile(path, rows);
    int inError = 0;
    m_List.SetRedraw(FALSE);
    for (const SPD_OFFLN_DISPLAY& d : rows) {
        const int at = m_List.InsertItem(m_List.GetItemCount(), "");
        SetSpdRowTexts(at, d);
        std::string note = localdb::FieldText(d.note);
        CUtility::TrimRightStr(note);
        // The cell is read back as a number by ShowErrorText, so the note is reduced before it is
        // shown.
        CUtility::KeepDigits(note);
        const std::string number = localdb::FieldText(d.order_number);
        m_List.SetItemText(at, 9, number.empty() ? note.c_str() : number.c_str());
        // Counted by what is left of the note, even when the cell shows an order number instead.
        if (!note.empty()) ++inError;
    }
    m_List.SetRedraw(TRUE);
    int placed = 0;
    if (m_List.GetItemCount() > 0) {
        EnableOrderButtons(true);
        SelectAllOrders();
        for (int row = 0; row < m_List.GetItemCount(); ++row)
            if (m_pHelper->IsSpdPlaced(static_cast<int>(m_List.GetItemData(row)))) {
                m_List.SetItemState(row, 0, LVIS_SELECTED);
                ++placed;
            }
    } else {
        EnableOrderButtons(false);
    }
    const int count = static_cast<int>(rows.size());
    switch (result) {
    case kOfflnOk:
        ShowStatus(placed > 0 ? Format(kTextSpdLoadedSent, count, inError, placed)
                              : Format(kTextSpdLoaded, count, inError));
        break;
    case kOfflnCannotOpen: ShowStatus(kTextCannotOpen); break;
    case kOfflnUnknownContract: ShowStatus(kTextInvalidFile); break;
    default: ShowStatus(kTextInvalidLimits); break;
    }
}

void COfflnOrdList::OnSave() {
    CFileDialog dialog(FALSE, "txt", ProposedFile().c_str(),
                       OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY, kFilter, this);
    if (dialog.DoModal() != IDOK) {
        ShowStatus("");
        return;
    }
    const std::string path = dialog.GetPathName();
    if (IsSpreadBehaviour())
        ShowStatus(m_pHelper->SaveSpdOrderFile(path) == kOfflnOk ? kTextSpdSaved : kTextSpdNotSaved);
    else
        ShowStatus(m_pHelper->SaveOrderFile(path) == kOfflnOk ? kTextSaved : kTextNotSaved);
    ShowDetail("");
}

// ---- Orders of the list ---------------------------------------------------------------------------

void COfflnOrdList::OnAdd() {
    ShowStatus("");
    ShowDetail("");
    COfflnOrd* sheet = Sheet();
    if (!sheet) return;
    // The row -1 stands for a new order; AcceptOrder and AcceptSpdOrder append when they get it.
    if (IsSpreadBehaviour())
        sheet->OpenSpdOrderEditor(SPREAD_ENTRY{}, -1);
    else
        sheet->OpenOrderEditor(ORDER_INFO{}, -1, m_nMarket);
}

void COfflnOrdList::ModifySelectedOrder() {
    // Stays set while the editor is open, so that accepting compares the order with the copy kept
    // here. It is cleared below when no editor was opened.
    m_bModifying = true;
    ShowStatus("");
    ShowDetail("");
    const int row = FirstSelected();
    COfflnOrd* sheet = Sheet();
    if (row >= 0 && sheet) {
        const int index = static_cast<int>(m_List.GetItemData(row));
        if (IsSpreadBehaviour()) {
            SPREAD_ENTRY order{};
            if (m_pHelper->GetSpdOrder(index, order) != 0) {
                // The copy is taken before the editor opens, as it has to show the order as it was
                // before any change.
                m_KeptSpd = order;
                sheet->OpenSpdOrderEditor(order, row);
                return;
            }
        } else {
            ORDER_INFO order{};
            if (m_pHelper->GetOrder(index, order) != 0) {
                m_Kept = order;
                sheet->OpenOrderEditor(order, row, m_nMarket);
                return;
            }
        }
    }
    // Held half a second by a timer: the thread also serves the connection.
    ShowStatus(kTextNoOrderSelected);
    SetTimer(kNoOrderTimer, kNoOrderMs);
    m_bModifying = false;
}

bool COfflnOrdList::IsOrderUnchanged(const ORDER_INFO& o) const {
    const ORDER_INFO& k = m_Kept;
    // No MF/AON is -1 from the edit page and 0 from a file's line.
    const auto fill = [](int16_t f) { return f > 0 ? f : 0; };
// Takes the length from the field itself, so each comparison stays within its own array.
#define SAME(f) SameText(o.f, k.f, sizeof o.f)
    return o.operation == k.operation && o.side == k.side && o.book_type == k.book_type &&
           o.pro_client == k.pro_client && o.validity == k.validity && o.trigger_kind == k.trigger_kind &&
           fill(o.fill_condition) == fill(k.fill_condition) && o.collateral_kind == k.collateral_kind && SAME(symbol) &&
           SAME(series) && SAME(expiry_date) && SAME(strike_price) && SAME(option_type) && SAME(quantity) &&
           SAME(price) && SAME(account) && SAME(disclosed_quantity) && SAME(min_fill_quantity) &&
           SAME(trigger_price) && SAME(good_till_date) && SAME(good_till_days) && SAME(participant) &&
           SAME(remarks);
#undef SAME
}

// Texts are compared without regard to case here: retyping a symbol in small letters is no
// modification. The normal order's comparison does tell case apart.
bool COfflnOrdList::IsSpdOrderUnchanged(const SPREAD_ENTRY& o) const {
    const SPREAD_ENTRY& k = m_KeptSpd;
    for (int leg = 0; leg < 2; ++leg) {
        const SPREAD_ENTRY_LEG& a = o.legs[leg];
        const SPREAD_ENTRY_LEG& b = k.legs[leg];
        if (a.expiry != b.expiry || a.quantity != b.quantity ||
            !SameNoCase(a.instrument_name, b.instrument_name, sizeof a.instrument_name) ||
            !SameNoCase(a.symbol, b.symbol, sizeof a.symbol) || !SameNoCase(a.price, b.price, sizeof a.price))
            return false;
    }
    return o.kind == k.kind && o.operation == k.operation && o.all_or_none == k.all_or_none && o.ioc == k.ioc &&
           o.client == k.client && o.carried_flag == k.carried_flag &&
           SameNoCase(o.account, k.account, sizeof o.account) &&
           SameNoCase(o.participant, k.participant, sizeof o.participant) &&
           SameNoCase(o.remarks, k.remarks, sizeof o.remarks);
}

void COfflnOrdList::AcceptOrder(ORDER_INFO order, int row) {
    // Returns before anything is touched and leaves m_bModifying set, so a second attempt is still
    // compared with the kept order.
    if (m_bModifying && IsOrderUnchanged(order)) {
        ShowStatus(kTextNoModifications);
        return;
    }
    const int index = row == -1 ? -1 : static_cast<int>(m_List.GetItemData(row));
    // The helper stores the order before the row is written, because the returned display data
    // carries the index the row must hold. Index -1 goes along for a new order.
    const OFFLN_DISPLAY d = m_pHelper->AddOrder(order, index);
    const int at = row == -1 ? m_List.InsertItem(m_List.GetItemCount(), "") : row;
    SetRowTexts(at, d, false);
    ShowStatus(row == -1 ? kTextAdded : kTextModified);
    EnableOrderButtons(m_List.GetItemCount() > 0);
    m_bModifying = false;
}

void COfflnOrdList::AcceptSpdOrder(SPREAD_ENTRY order, int row) {
    if (m_bModifying && IsSpdOrderUnchanged(order)) {
        ShowStatus(kTextNoModifications);
        return;
    }
    const int index = row == -1 ? -1 : static_cast<int>(m_List.GetItemData(row));
    const SPD_OFFLN_DISPLAY d = m_pHelper->AddSpdOrder(order, index);
    const int at = row == -1 ? m_List.InsertItem(m_List.GetItemCount(), "") : row;
    SetSpdRowTexts(at, d);
    // The note returned with the stored order replaces whatever an earlier check left in this
    // cell.
    m_List.SetItemText(at, 9, localdb::FieldText(d.note).c_str());
    ShowStatus(row == -1 ? kTextAdded : kTextModified);
    EnableOrderButtons(m_List.GetItemCount() > 0);
    m_bModifying = false;
}

void COfflnOrdList::OnDelete() {
    // Only the first selected row is deleted, even when several are selected.
    const int row = FirstSelected();
    if (row < 0) {
        ShowStatus(kTextNoOrdersSelected);
    } else {
        // Read before the row is deleted, as the item data goes with it.
        const int index = static_cast<int>(m_List.GetItemData(row));
        if (IsSpreadBehaviour())
            m_pHelper->DeleteSpdOrder(index);
        else
            m_pHelper->DeleteOrder(index);
        m_List.DeleteItem(row);
        for (int r = 0; r < m_List.GetItemCount(); ++r) {
            const int i = static_cast<int>(m_List.GetItemData(r));
            // The indexes behind the deleted order move down by one to follow the helper. After
            // deleting index 1 of 0, 1, 2, 3, the rows holding 2 and 3 become 1 and 2. Comparing
            // indexes instead of row positions keeps this right whatever the order of the rows.
            if (i > index) m_List.SetItemData(r, static_cast<DWORD_PTR>(i - 1));
        }
        ShowStatus(kTextDeleted);
    }
    ShowDetail("");
    EnableOrderButtons(m_List.GetItemCount() > 0);
}

void COfflnOrdList::SelectAllOrders() {
    // Selects placed rows too; StartSending filters them out again.
    for (int r = 0; r < m_List.GetItemCount(); ++r) m_List.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    m_List.SetFocus();
}

void COfflnOrdList::ShowErrorText() {
    // A text is shown for exactly one selected row, and for normal orders only if the last batch
    // had a failure. The counter is reset when a new batch starts.
    if (!(m_nOrderType == kTypeSpread || m_nFailed > 0) || m_List.GetSelectedCount() != 1) {
        ShowDetail("");
        return;
    }
    const int row = FirstSelected();
    // An empty cell gives code 0.
    const int code = std::atoi(m_List.GetItemText(row, ResultColumn()).c_str());
    ShowDetail(IsSpreadBehaviour() ? m_pHelper->GetValidationText(code) : m_pHelper->GetRejectText(code));
}

// ---- Conversion -----------------------------------------------------------------------------------

void COfflnOrdList::OnChooseFile() {
    // Starts in the folder of the fixed market kCd, not in that of the page's market as Load and
    // Save do.
    const std::string proposed = CUtility::GetPath(kCd, kUserFilesFolder) + "\\";
    CFileDialog dialog(TRUE, "txt", proposed.c_str(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kFilter, this);
    if (dialog.DoModal() != IDOK) {
        ShowStatus("");
        return;
    }
    SetText(kConvertPath, dialog.GetPathName());
}

void COfflnOrdList::ConvertFile() {
    const std::string path = ItemText(kConvertPath);
    ShowStatus(kTextLoading);
    // The list is emptied together with the helper's orders and stays empty: the converted file is
    // not loaded into it.
    m_List.DeleteAllItems();
    m_pHelper->RemoveAllOrders();
    int count = 0;
    switch (m_pHelper->ConvertOrderFile(path, count)) {
    case kOfflnOk: ShowStatus(""); break;
    case kOfflnCannotOpen: ShowStatus(kTextCannotOpen); break;
    case kOfflnUnknownContract: ShowStatus(kTextInvalidFile); break;
    case kResultFileLost: ShowStatus(kTextInvalidLimits); break;
    case kOfflnNotTextFile:
        ShowStatus(CUtility::GetUploadStatusText(kOnlyTxtText));
        ::SetFocus(::GetDlgItem(m_hWnd, kConvertPath));
        break;
    default: break;
    }
}

// ---- Leaving ---------------------------------------------------------------------------------------

void COfflnOrdList::OnCancel() {
    // The batch is ended while the window still exists, because EndBatch stops a timer and changes
    // a button.
    EndBatch();
    if (COfflnOrd* sheet = Sheet()) sheet->DestroyWindow();
}

void COfflnOrdList::EndBatch() {
    // A batch whose start went out ends with exactly one end request, also
    // after Stop when its next step never came.
    if (m_bBatch) {
        m_pHelper->StopSending();
        m_bBatch = false;
    }
    KillTimer(OFFLINE_SEND_TIMER);
    // Cleared for a batch that was only stopped or never started as well, so the shared flag does
    // not outlive the page.
    g_OfflineSending.store(0);
    Enable(kSend, false);
}

// ---- The batch ------------------------------------------------------------------------------------------

void COfflnOrdList::SetSendingLayout(bool idle) {
    // The buttons that change the list are off during a batch because m_Chosen holds row numbers,
    // which would no longer fit after a row was added or deleted.
    for (UINT id : {kLoad, kAdd, kModify, kSelectAll, kDelete, kSave, kExit}) Enable(id, idle);
    if (idle) Enable(kList, true);
    // One button does both jobs; StartSending tells them apart by g_OfflineSending, so caption and
    // flag have to change together.
    SetText(kSend, idle ? "&Send" : "&Stop");
    Enable(kSend, true);
    Show(kProgress, !idle);
    Show(kPercent, !idle);
    if (!idle) SetText(kPercent, "");
}

// Undoes the sending layout after a failed start. It sends nothing to the host, which is why
// StartSending reports the end itself when the start request was already out.
void COfflnOrdList::FailStart(const char* text) {
    ShowStatus(text);
    SetSendingLayout(true);
}

void COfflnOrdList::StartSending() {
    if (g_OfflineSending.load() != 0) {
        // Stop: the batch ends at its next step.
        g_OfflineSending.store(0);
        Enable(kSend, true);
        ShowStatus(kTextStopping);
        return;
    }
    // Stays empty for a market other than 1, which the save below turns into a failed start.
    std::string path;
    if (m_nMarket == 1) {
        const std::string folder = UserFolder();
        platform::CreateFolder(folder);  // one level, when missing
        path = folder + "\\" + (IsSpreadBehaviour() ? "spdofflnres.txt" : "offlnres.txt");
    }
    // Switched before the first step that can fail, so each early exit below goes through
    // FailStart to get the buttons back.
    SetSendingLayout(false);
    ShowDetail("");
    // The list is written to the result file before any request goes out; if that fails, nothing
    // is sent.
    const int saved = path.empty()                ? kOfflnCannotOpen
                      : IsSpreadBehaviour() ? m_pHelper->SaveSpdOrderFile(path)
                                            : m_pHelper->SaveOrderFile(path);
    if (saved != kOfflnOk) return FailStart(kTextNotSaved);
    if (m_List.GetItemCount() == 0) return FailStart(kTextNoOrdersToSend);
    m_Chosen.clear();
    // Lines already handed over by an earlier batch are never sent again.
    for (int row = m_List.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_List.GetNextItem(row, LVNI_SELECTED))
        if (!Placed(static_cast<int>(m_List.GetItemData(row)))) m_Chosen.push_back(row);
    if (m_Chosen.empty()) return FailStart(kTextSelectToSend);
    // The three counters describe one batch: orders taken up, handed to the host, and failed.
    m_nPlaced = m_nSent = m_nFailed = 0;
    ShowStatus(kTextReceivingDelay);
    // The pause between orders has to be known before the batch starts, as StartPause uses it
    // after each order.
    if (!m_pHelper->RequestDelayTime()) return FailStart(kTextNoDelay);
    const int started = IsSpreadBehaviour() ? m_pHelper->StartSendingSpd() : m_pHelper->StartSending();
    if (started != kOfflnOk) {
        // The start request went out: the host hears the end of it too.
        m_pHelper->SendBatchEnd(0);
        return FailStart(kTextCannotInitiate);
    }
    // Set only once the start succeeded: from here on the batch owes the host one end request,
    // sent by FinishBatch or EndBatch.
    m_bBatch = true;
    HWND bar = ::GetDlgItem(m_hWnd, kProgress);
    ::SendMessage(bar, PBM_SETSTEP, 1, 0);
    ::SendMessage(bar, PBM_SETRANGE, 0, MAKELPARAM(0, std::min<int>(static_cast<int>(m_Chosen.size()), kProgressMax)));
    ::SendMessage(bar, PBM_SETPOS, 0, 0);
    // Set before the first step is posted, since a step that finds 0 takes it for Stop.
    g_OfflineSending.store(1);
    PostMessage(WM_COMMAND, ID_SEND_NEXT_ORDER, 0);
}

void COfflnOrdList::StepProgress() {
    const int chosen = static_cast<int>(m_Chosen.size());
    HWND bar = ::GetDlgItem(m_hWnd, kProgress);
    // With 40000 chosen and 10000 taken up, the bar stands at 10000 * 30000 / 40000 = 7500 and the
    // text at 25. The product is formed in 64 bits because it would overflow an int. The division
    // needs at least one chosen row, which holds as this runs only after an order was taken up.
    const int position = chosen <= kProgressMax ? m_nPlaced
                                                : static_cast<int>(static_cast<int64_t>(m_nPlaced) * kProgressMax / chosen);
    ::SendMessage(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    SetText(kPercent, Format(kTextPercent, static_cast<int>(static_cast<int64_t>(m_nPlaced) * 100 / chosen)));
}

void COfflnOrdList::StartPause() {
    // A delay of 0 posts the timer message directly, so both cases take the same way through
    // WindowProc and the message loop keeps running between orders.
    if (m_pHelper->DelayMs() != 0)
        SetTimer(OFFLINE_SEND_TIMER, static_cast<UINT>(m_pHelper->DelayMs()));
    else
        PostMessage(WM_TIMER, OFFLINE_SEND_TIMER, 0);
}

void COfflnOrdList::FinishBatch(const std::string& status) {
    ShowStatus(status);
    m_pHelper->StopSending();
    // Cleared after the end request so that a later EndBatch does not send a second one.
    m_bBatch = false;
    g_OfflineSending.store(0);
    SetSendingLayout(true);
}

void COfflnOrdList::SendNextOrder() {
    // A step still in the queue when the batch ended is dropped here.
    if (!m_bBatch) return;
    if (g_OfflineSending.load() == 0) return FinishBatch(kTextStopped);
    const int chosen = static_cast<int>(m_Chosen.size());
    // Remains when the chosen rows are used up, which leads to the summary below.
    int outcome = kOfflnNoOrder;
    if (m_nPlaced < chosen) {
        const int row = m_Chosen[static_cast<size_t>(m_nPlaced)];
        // Counted before sending, so from here on the current order is m_Chosen[m_nPlaced - 1]:
        // during the first order m_nPlaced is 1 and the entry is 0. The failure case and
        // OnOrderReply rely on this.
        ++m_nPlaced;
        const int index = static_cast<int>(m_List.GetItemData(row));
        outcome = IsSpreadBehaviour() ? m_pHelper->SendSpdOrder(index) : m_pHelper->SendOrder(index);
    }
    switch (outcome) {
    case kOfflnNoOrder:
        return FinishBatch(Format(kTextSummary, m_nPlaced, m_nSent, m_nFailed));
    case kResultFileLost:
        // Nothing more is sent once the outcomes can no longer be kept.
        return FinishBatch(kTextResultLost);
    case kOfflnOrderFailed: {
        ++m_nFailed;
        const int row = m_Chosen[static_cast<size_t>(m_nPlaced - 1)];
        // A spread that failed without a code leaves its cell as it was instead of showing 0.
        if (!(m_nOrderType == kTypeSpread && m_pHelper->ErrorCode() == 0))
            m_List.SetItemText(row, ResultColumn(), std::to_string(m_pHelper->ErrorCode()).c_str());
        // No reply will come for an order that failed before it was sent, so the next step is
        // started here. After a sent order OnOrderReply does it.
        StartPause();
        StepProgress();
        break;
    }
    default:  // handed to the host: the next step waits for the reply
        ShowStatus(kTextWaiting);
        ++m_nSent;
        StepProgress();
        break;
    }
}

LRESULT COfflnOrdList::OnOrderReply(WPARAM wParam, LPARAM lParam) {
    void* data = nullptr;
    // A message that cannot be locked is still freed when there is one; every way out of this
    // method gives the memory back.
    if (lParam == 0 || !CUtility::LockMessage(lParam, &data, 1) || !data) {
        if (lParam != 0) CUtility::FreeMessage(lParam, 1);
        return 1;
    }
    HostMessage message{static_cast<uint8_t*>(data), HIWORD(wParam)};
    int16_t code = 0;
    // The code is read only when the message is long enough, and copied because its place in the
    // buffer need not be aligned for a 16-bit value.
    if (message.Has(10, 2)) std::memcpy(&code, message.data + 10, sizeof code);
    // Spread replies count only when the low byte of wParam is 1; others are dropped without
    // moving the batch on.
    if (code == TC_SPREAD_ENTRY_REPLY && LOBYTE(LOWORD(wParam)) != 1) {
        CUtility::FreeMessage(lParam, 1);
        return 1;
    }
    const int result = m_pHelper->OnHostReply(message);
    const int chosen = static_cast<int>(m_Chosen.size());
    // Finds the row of the order last taken up. The guard keeps the index within m_Chosen when a
    // reply comes before any order was taken up, and falls back to row 0.
    const int row = m_nPlaced == 0 || m_nPlaced > chosen ? 0 : m_Chosen[static_cast<size_t>(m_nPlaced - 1)];
    // Only this result and a refusal start the next pause; after any other the batch goes on
    // waiting.
    if (result == kOfflnReplyWritten && m_List.GetItemCount() > 0) {
        ShowStatus(kTextReceived);
        char number[32];
        std::snprintf(number, sizeof number, "%.0f", m_pHelper->LastOrderNumber());
        m_List.SetItemText(row, ResultColumn(), number);
        // An accepted order is taken out of the selection, so what stays selected is what did not
        // go through.
        m_List.SetItemState(row, 0, LVIS_SELECTED);
        StartPause();
    } else if (result == kOfflnOrderRefused && m_List.GetItemCount() > 0) {
        // The host refused the order: a failure, its code in the row.
        --m_nSent;
        // The order was counted as sent when it was handed over, so it moves from one counter to
        // the other: 5 sent and 0 failed become 4 and 1.
        ++m_nFailed;
        m_List.SetItemText(row, ResultColumn(), std::to_string(m_pHelper->ErrorCode()).c_str());
        StartPause();
    }
    // Freed last, because message.data points into this memory.
    CUtility::FreeMessage(lParam, 1);
    return 1;
}
