/*
 * Keeps a page's list of close-out orders and sends the chosen ones to the host as a batch. The
 * helper object holds the orders, and a row carries the helper's index of its order as item data,
 * which keeps the two matched through load, modify and delete. A batch moves by window messages:
 * StartSending posts the first step, SendNextOrder hands over one order, OnOrderReply records the
 * answer and starts a pause, and the timer posts the next step. g_CloseoutSending carries the wish
 * to go on, while m_bBatch records that the end request is still owed.
 */
#include "offline/CCloseoutOfflnOrdList.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "common/FieldText.h"
#include "common/OrderFlags.h"
#include "common/WindowMessages.h"
#include "offline/CCloseoutOfflnOrd.h"
#include "offline/COfflnOrdList.h"
#include "orderentry/COrderEntryLink.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/sys/FileSystem.h"
#include "runtime/CUtility.h"

BEGIN_MESSAGE_MAP(CCloseoutOfflnOrdList, CPropertyPage)
END_MESSAGE_MAP()

namespace {

// The texts the close-out batch shares with the offline order list.
using Texts = COfflnOrdList;

constexpr int kOnlyCsvText = 19;  // the upload status text "Only .csv are allowed to upload."
constexpr UINT kNoOrderMs = 500;
constexpr int16_t kUserFilesFolder = 3;  // the user's folder of the market's data
constexpr const char* kProposedLoad = "Closeoutoffln.csv";
constexpr const char* kProposedSave = "closeoutoffln.csv";
constexpr const char* kResultFile = "closeoutofflnres.csv";
// The control's range is 16-bit: a batch of more rows than it holds is shown in proportion.
constexpr int kProgressMax = 30000;

void RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        using P = CCloseoutOfflnOrdList;
        const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        platform::fw::DialogTemplate t;
        t.id = P::IDD;
        t.caption = "Closeout Offline Order Entry";
        t.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
        t.cx = 401;
        t.cy = 196;
        t.fontFace = "Tahoma";
        t.fontPoints = 8;
        t.items = {
            {0, "Static", "Closeout Order List :", WS_VISIBLE, 0, 6, 12, 80, 12},
            {P::kList, WC_LISTVIEW, "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 3,
             30, 391, 113},
            {P::kLoad, WC_BUTTON, "&Load", button, 0, 8, 153, 37, 14},
            {P::kAdd, WC_BUTTON, "&Add", button, 0, 57, 153, 37, 14},
            {P::kModify, WC_BUTTON, "&Modify", button, 0, 106, 153, 37, 14},
            {P::kDelete, WC_BUTTON, "&Delete", button, 0, 155, 153, 37, 14},
            {P::kSave, WC_BUTTON, "Sa&ve", button, 0, 204, 153, 37, 14},
            {P::kSelectAll, WC_BUTTON, "S&elect All", button, 0, 253, 153, 37, 14},
            {P::kSend, WC_BUTTON, "&Send", button, 0, 302, 153, 37, 14},
            {P::kExit, WC_BUTTON, "E&xit", button, 0, 351, 153, 37, 14},
            {P::kPercent, "Static", "100 %", WS_VISIBLE, 0, 215, 174, 24, 8},
            {P::kProgress, PROGRESS_CLASS, "", WS_VISIBLE, 0, 255, 174, 126, 8},
            {P::kStatus, "Static", "", WS_VISIBLE, 0, 5, 174, 194, 8},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

struct Column {
    const char* title;
    int format;
    int width;
};
const Column kColumns[] = {
    {"Buy/Sell", LVCFMT_LEFT, 35},    {"Broker ID", LVCFMT_LEFT, 60}, {"Instrument", LVCFMT_LEFT, 60},
    {"Symbol", LVCFMT_LEFT, 70},      {"Ser", LVCFMT_LEFT, 30},       {"Expiry", LVCFMT_LEFT, 75},
    {"Strike", LVCFMT_LEFT, 70},      {"Opt ", LVCFMT_LEFT, 30},      {"Qty", LVCFMT_RIGHT, 50},
    {"Price", LVCFMT_RIGHT, 70},      {"Account No.", LVCFMT_LEFT, 30}, {"PAN", LVCFMT_LEFT, 85},
    {"Remarks", LVCFMT_LEFT, 150},
};
// kResultColumn is 12 and has to remain the last of the 13 columns: notes, order numbers and error
// codes are written to it by number, so a column added before it must move the constant too.
static_assert(std::size(kColumns) == CCloseoutOfflnOrdList::kResultColumn + 1);

// Texts with fewer than three %d leave the extra arguments unused, which printf permits. The
// result is cut at 127 characters.
std::string Format(const char* format, int a, int b = 0, int c = 0) {
    char s[128];
    std::snprintf(s, sizeof s, format, a, b, c);
    return s;
}

const char* SideText(int32_t side) { return side == 1 ? "BUY" : side == 2 ? "SELL" : ""; }

bool SameText(const char* a, const char* b, size_t n) { return strncmp(a, b, n) == 0; }

}  // namespace

// The comma expression registers the template before the base constructor receives IDD, so the
// template is known by the time the base looks it up.
CCloseoutOfflnOrdList::CCloseoutOfflnOrdList(COrderEntryLink* link)
    : CPropertyPage((RegisterTemplate(), IDD)), m_pLink(link) {}

CCloseoutOfflnOrdList::~CCloseoutOfflnOrdList() = default;

COrderEntryLink* CCloseoutOfflnOrdList::Link() const { return m_pLink ? m_pLink : GetOrderEntryLink(); }

CCloseoutOfflnOrd* CCloseoutOfflnOrdList::Sheet() const { return dynamic_cast<CCloseoutOfflnOrd*>(GetSheet()); }

std::string CCloseoutOfflnOrdList::UserFolder() const {
    return CUtility::GetPath(static_cast<int16_t>(m_nMarket), kUserFilesFolder);
}

std::string CCloseoutOfflnOrdList::ItemText(UINT id) const {
    HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr;
    if (!h) return {};
    char buffer[512] = {};
    ::GetWindowText(h, buffer, sizeof buffer);
    return buffer;
}

void CCloseoutOfflnOrdList::SetText(UINT id, const std::string& text) {
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::SetWindowText(h, text.c_str());
}

void CCloseoutOfflnOrdList::Enable(UINT id, bool on) {
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::EnableWindow(h, on);
}

void CCloseoutOfflnOrdList::Show(UINT id, bool on) {
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::ShowWindow(h, on ? SW_SHOW : SW_HIDE);
}

void CCloseoutOfflnOrdList::ShowStatus(const std::string& text) { SetText(kStatus, text); }

// These three work on orders already in the list, so callers pass whether it has rows. Load, Add
// and Modify stay usable with an empty list; Modify then answers with a notice.
void CCloseoutOfflnOrdList::EnableOrderButtons(bool enable) {
    for (UINT id : {kDelete, kSave, kSend}) Enable(id, enable);
}

int CCloseoutOfflnOrdList::FirstSelected() const { return m_List.GetNextItem(-1, LVNI_SELECTED); }

// ---- Creation --------------------------------------------------------------------------------

BOOL CCloseoutOfflnOrdList::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The helper exists from here on. Helper() and the list methods use it without a test, so they
    // need an initialised page.
    m_pHelper = std::make_unique<CCloseoutOfflnOrdHelperFO>(m_pLink);
    m_List.SubclassDlgItem(kList, this);
    m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    int i = 0;
    for (const Column& c : kColumns) m_List.InsertColumn(i++, c.title, c.format, c.width);
    EnableOrderButtons(false);
    Show(kProgress, false);
    Show(kPercent, false);
    return FALSE;
}

LRESULT CCloseoutOfflnOrdList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // BN_CLICKED is 0, so this admits button clicks as well as the posted ID_SEND_NEXT_ORDER,
        // whose lParam is 0.
        if (HIWORD(wParam) == BN_CLICKED || lParam == 0) {
            switch (LOWORD(wParam)) {
            case kLoad: OnLoad(); return 0;
            case kSave: OnSave(); return 0;
            case kAdd: OnAdd(); return 0;
            case kModify: ModifySelectedOrder(); return 0;
            case kDelete: OnDelete(); return 0;
            case kSelectAll: SelectAllOrders(); return 0;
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
            // The list itself stays enabled during a batch, so the double click has to be held
            // back here; the Modify button is disabled by SetSendingLayout.
            if (n->code == NM_DBLCLK && g_CloseoutSending.load() == 0) ModifySelectedOrder();
            if (n->code == NM_CLICK) ShowErrorText();
        }
        break;
    }
    case WM_TIMER:
        if (wParam == OFFLINE_SEND_TIMER) {
            // Window timers repeat until killed. Killing it makes the pause a single shot, so one
            // answered order leads to one further step.
            KillTimer(OFFLINE_SEND_TIMER);
            PostMessage(WM_COMMAND, ID_SEND_NEXT_ORDER, 0);
            return 0;
        }
        if (wParam == kNoOrderTimer) {
            KillTimer(kNoOrderTimer);
            // The line is cleared only if it still shows the notice, so a newer status written
            // within the half second survives.
            if (ItemText(kStatus) == Texts::kTextNoOrderSelected) ShowStatus("");
            return 0;
        }
        break;
    case WM_HOST_DATA:
        return OnOrderReply(wParam, lParam);
    case WM_DESTROY:
        KillTimer(OFFLINE_SEND_TIMER);
        KillTimer(kNoOrderTimer);
        break;
    default:
        break;
    }
    return CPropertyPage::WindowProc(message, wParam, lParam);
}

// ---- Load and save ----------------------------------------------------------------------------------

void CCloseoutOfflnOrdList::OnLoad() {
    const std::string proposed = UserFolder() + "\\" + kProposedLoad;
    CFileDialog dialog(TRUE, "csv", proposed.c_str(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kFilter, this);
    if (dialog.DoModal() != IDOK) {
        ShowStatus("");
        return;
    }
    const std::string path = dialog.GetPathName();
    // The dialog's filter only narrows what is listed; a typed name can carry another extension,
    // so the path is tested again.
    if (!CUtility::HasFileExtension(path, {".csv"})) {
        ShowStatus(CUtility::GetUploadStatusText(kOnlyCsvText));
        return;
    }
    LoadOrderFile(path);
}

// Fills columns 0 to 11 and leaves kResultColumn to the caller, because a load puts a note or
// number there and a batch its outcome.
void CCloseoutOfflnOrdList::SetRowTexts(int row, const CLOSEOUT_OFFLN_DISPLAY& d) {
    m_List.SetItemText(row, 0, SideText(d.BuySell));
    m_List.SetItemText(row, 1, localdb::FieldText(d.BrokerId).c_str());
    m_List.SetItemText(row, 2, localdb::FieldText(d.InstrumentName).c_str());
    m_List.SetItemText(row, 3, localdb::FieldText(d.Symbol).c_str());
    m_List.SetItemText(row, 4, "");
    m_List.SetItemText(row, 5, localdb::FieldText(d.ExpiryDate).c_str());
    m_List.SetItemText(row, 6, localdb::FieldText(d.StrikePrice).c_str());
    m_List.SetItemText(row, 7, localdb::FieldText(d.OptionType).c_str());
    m_List.SetItemText(row, 8, localdb::FieldText(d.Quantity).c_str());
    m_List.SetItemText(row, 9, localdb::FieldText(d.Price).c_str());
    m_List.SetItemText(row, 10, localdb::FieldText(d.AccountNo).c_str());
    m_List.SetItemText(row, 11, localdb::FieldText(d.PanId).c_str());
    // This is the helper's index, not the row number. Calls that name an order to the helper read
    // it back from here.
    m_List.SetItemData(row, static_cast<DWORD_PTR>(d.Index));
}

void CCloseoutOfflnOrdList::LoadOrderFile(const std::string& path) {
    ShowStatus(Texts::kTextLoading);
    m_List.DeleteAllItems();
    // Rows and helper orders are emptied together; leaving either behind would break the match
    // between item data and helper index.
    m_pHelper->RemoveAllOrders();
    std::vector<CLOSEOUT_OFFLN_DISPLAY> rows;
    const int result = m_pHelper->LoadOrderFile(path, rows);
    int inError = 0;
    m_List.SetRedraw(FALSE);
    for (const CLOSEOUT_OFFLN_DISPLAY& d : rows) {
        const int at = m_List.InsertItem(m_List.GetItemCount(), "");
        SetRowTexts(at, d);
        std::string note = localdb::FieldText(d.Note);
        // The note is reduced to its digits, the error code that ShowErrorText later turns into a
        // text. A note that ends up empty does not count as an error.
        CUtility::TrimRightStr(note);
        CUtility::KeepDigits(note);
        // An order already handed over shows its number: it is not sent again.
        const std::string number = localdb::FieldText(d.OrderNumber);
        m_List.SetItemText(at, kResultColumn, number.empty() ? note.c_str() : number.c_str());
        if (!note.empty()) ++inError;
    }
    m_List.SetRedraw(TRUE);
    int placed = 0;
    if (m_List.GetItemCount() > 0) {
        EnableOrderButtons(true);
        // Everything is selected first, then the rows already placed are deselected, so Send takes
        // the orders still to go. With 10 rows of which 3 are placed, 7 stay selected and the
        // status names 3 as already sent.
        SelectAllOrders();
        for (int row = 0; row < m_List.GetItemCount(); ++row)
            if (m_pHelper->IsPlaced(static_cast<int>(m_List.GetItemData(row)))) {
                m_List.SetItemState(row, 0, LVIS_SELECTED);
                ++placed;
            }
    } else {
        EnableOrderButtons(false);
    }
    const int count = static_cast<int>(rows.size());
    switch (result) {
    case kOfflnOk:
        ShowStatus(placed > 0 ? Format(kTextLoadedSent, count, inError, placed) : Format(kTextLoaded, count, inError));
        break;
    case kOfflnCannotOpen: ShowStatus(Texts::kTextCannotOpen); break;
    case kOfflnUnknownContract: ShowStatus(Texts::kTextInvalidFile); break;
    default: ShowStatus(Texts::kTextInvalidLimits); break;
    }
}

void CCloseoutOfflnOrdList::OnSave() {
    const std::string proposed = UserFolder() + "\\" + kProposedSave;
    CFileDialog dialog(FALSE, "csv", proposed.c_str(), OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                       kFilter, this);
    if (dialog.DoModal() != IDOK) {
        ShowStatus("");
        return;
    }
    ShowStatus(m_pHelper->SaveOrderFile(dialog.GetPathName()) == kOfflnOk ? Texts::kTextSaved : Texts::kTextNotSaved);
}

// ---- Orders of the list ---------------------------------------------------------------------------

void CCloseoutOfflnOrdList::OnAdd() {
    ShowStatus("");
    // Row -1 marks a new order: AcceptOrder appends when it gets -1 and otherwise replaces the
    // order behind the row.
    if (CCloseoutOfflnOrd* sheet = Sheet()) sheet->OpenOrderEditor(ORDER_INFO{}, -1, m_nMarket);
}

void CCloseoutOfflnOrdList::ModifySelectedOrder() {
    m_bModifying = true;
    ShowStatus("");
    const int row = FirstSelected();
    CCloseoutOfflnOrd* sheet = Sheet();
    if (row >= 0 && sheet) {
        ORDER_INFO order{};
        if (m_pHelper->GetOrder(static_cast<int>(m_List.GetItemData(row)), order) != 0) {
            // Kept for AcceptOrder, which compares the edited order with this copy and reports no
            // modification when IsOrderUnchanged finds them alike.
            m_Kept = order;
            sheet->OpenOrderEditor(order, row, m_nMarket);
            return;
        }
    }
    // Held half a second by a timer: the thread also serves the connection.
    ShowStatus(Texts::kTextNoOrderSelected);
    SetTimer(kNoOrderTimer, kNoOrderMs);
    m_bModifying = false;
}

// Numbers are compared by value. Texts are compared up to their terminator, so bytes behind it do
// not count, and the field size bounds a text that fills its field completely.
bool CCloseoutOfflnOrdList::IsOrderUnchanged(const ORDER_INFO& o) const {
    const ORDER_INFO& k = m_Kept;
#define SAME(f) SameText(o.f, k.f, sizeof o.f)
    return o.operation == k.operation && o.side == k.side && o.book_type == k.book_type &&
           o.pro_client == k.pro_client && o.collateral_kind == k.collateral_kind && SAME(symbol) && SAME(series) &&
           SAME(expiry_date) && SAME(strike_price) && SAME(option_type) && SAME(quantity) && SAME(price) &&
           SAME(pan) && SAME(account) && SAME(participant) && SAME(remarks);
#undef SAME
}

void CCloseoutOfflnOrdList::AcceptOrder(ORDER_INFO order, int row) {
    if (m_bModifying && IsOrderUnchanged(order)) {
        ShowStatus(Texts::kTextNoModifications);
        return;
    }
    const int index = row == -1 ? -1 : static_cast<int>(m_List.GetItemData(row));
    // The helper stores the order first and returns the display record; the row is then filled
    // from that record, so its item data is the index the helper chose.
    const CLOSEOUT_OFFLN_DISPLAY d = m_pHelper->AddOrder(order, index);
    const int at = row == -1 ? m_List.InsertItem(m_List.GetItemCount(), "") : row;
    SetRowTexts(at, d);
    ShowStatus(row == -1 ? Texts::kTextAdded : Texts::kTextModified);
    EnableOrderButtons(m_List.GetItemCount() > 0);
    m_bModifying = false;
}

// Only the first selected row is deleted, even when several are selected.
void CCloseoutOfflnOrdList::OnDelete() {
    const int row = FirstSelected();
    if (row < 0) {
        ShowStatus(Texts::kTextNoOrdersSelected);
    } else {
        const int index = static_cast<int>(m_List.GetItemData(row));
        m_pHelper->DeleteOrder(index);
        m_List.DeleteItem(row);
        // Higher indexes drop by one to follow the helper's numbering. With 0, 1, 2, 3 and index 1
        // deleted, 2 and 3 become 1 and 2; left alone, those rows would address their neighbours'
        // orders.
        for (int r = 0; r < m_List.GetItemCount(); ++r) {
            const int i = static_cast<int>(m_List.GetItemData(r));
            if (i > index) m_List.SetItemData(r, static_cast<DWORD_PTR>(i - 1));
        }
        ShowStatus(Texts::kTextDeleted);
    }
    EnableOrderButtons(m_List.GetItemCount() > 0);
}

void CCloseoutOfflnOrdList::SelectAllOrders() {
    for (int r = 0; r < m_List.GetItemCount(); ++r) m_List.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    m_List.SetFocus();
}

void CCloseoutOfflnOrdList::ShowErrorText() {
    // The page's one text line takes the clicked row's error text.
    if (m_List.GetSelectedCount() != 1) return;
    // The column holds error codes as plain digits, whether they came from a load, a failed send
    // or a refusal, so one lookup serves them all. An empty cell or an unknown code leaves the
    // status line as it was.
    const std::string result = m_List.GetItemText(FirstSelected(), kResultColumn);
    const std::string text = result.empty() ? std::string() : m_pHelper->GetErrorText(std::atoi(result.c_str()));
    if (!text.empty()) ShowStatus(text);
}

// ---- Leaving ---------------------------------------------------------------------------------------

void CCloseoutOfflnOrdList::OnCancel() {
    EndBatch();
    if (CCloseoutOfflnOrd* sheet = Sheet()) sheet->DestroyWindow();
}

// Used when the page is left. Once m_bBatch is false, a step already posted returns at once in
// SendNextOrder, and killing the timer keeps a pause from posting another.
void CCloseoutOfflnOrdList::EndBatch() {
    // A batch whose start went out ends with exactly one end request, also
    // after Stop when its next step never came.
    if (m_bBatch) {
        m_pHelper->StopSending();
        m_bBatch = false;
    }
    KillTimer(OFFLINE_SEND_TIMER);
    g_CloseoutSending.store(0);
    Enable(kSend, false);
}

// ---- The batch ------------------------------------------------------------------------------------------

void CCloseoutOfflnOrdList::SetSendingLayout(bool idle) {
    // m_Chosen holds row numbers, so rows must not be inserted, deleted or reloaded during a
    // batch; the buttons that could do so are disabled until the page is idle again.
    for (UINT id : {kLoad, kAdd, kModify, kSelectAll, kDelete, kSave, kExit}) Enable(id, idle);
    if (idle) Enable(kList, true);
    SetText(kSend, idle ? "&Send" : "&Stop");
    Enable(kSend, true);
    Show(kProgress, !idle);
    Show(kPercent, !idle);
    if (!idle) SetText(kPercent, "");
}

void CCloseoutOfflnOrdList::FailStart(const char* text) {
    ShowStatus(text);
    SetSendingLayout(true);
}

// Starts a batch, or asks a running one to stop when the flag is set. The result file, the rows,
// the selection, the delay time and the start request are tried in that order; a refusal at any of
// them restores the idle layout before m_bBatch is set.
void CCloseoutOfflnOrdList::StartSending() {
    if (g_CloseoutSending.load() != 0) {
        // Stop: the batch ends at its next step.
        g_CloseoutSending.store(0);
        Enable(kSend, true);
        ShowStatus(Texts::kTextStopping);
        return;
    }
    const std::string folder = UserFolder();
    platform::CreateFolder(folder);  // one level, when missing
    SetSendingLayout(false);
    // The result file is written before the first order goes out: without a place for its outcomes
    // a batch is not started.
    if (m_pHelper->SaveOrderFile(folder + "\\" + kResultFile) != kOfflnOk) return FailStart(Texts::kTextNotSaved);
    if (m_List.GetItemCount() == 0) return FailStart(Texts::kTextNoOrdersToSend);
    m_Chosen.clear();
    // Orders already handed over by an earlier batch are never sent again.
    for (int row = m_List.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_List.GetNextItem(row, LVNI_SELECTED))
        if (!m_pHelper->IsPlaced(static_cast<int>(m_List.GetItemData(row)))) m_Chosen.push_back(row);
    if (m_Chosen.empty()) return FailStart(Texts::kTextSelectToSend);
    // m_nPlaced counts the entries of m_Chosen taken so far and is thus also the position of the
    // next one. m_nSent and m_nFailed split that count by outcome.
    m_nPlaced = m_nSent = m_nFailed = 0;
    ShowStatus(Texts::kTextReceivingDelay);
    if (!m_pHelper->RequestDelayTime()) return FailStart(Texts::kTextNoDelay);
    if (m_pHelper->StartSending() != kOfflnOk) {
        // The start request went out: the host hears the end of it too.
        m_pHelper->StopSending();
        return FailStart(Texts::kTextCannotInitiate);
    }
    m_bBatch = true;
    // PBM_SETRANGE packs both ends into 16-bit halves, hence the cap at kProgressMax. StepProgress
    // scales its position by the same cap.
    HWND bar = ::GetDlgItem(m_hWnd, kProgress);
    ::SendMessage(bar, PBM_SETSTEP, 1, 0);
    ::SendMessage(bar, PBM_SETRANGE, 0, MAKELPARAM(0, std::min<int>(static_cast<int>(m_Chosen.size()), kProgressMax)));
    ::SendMessage(bar, PBM_SETPOS, 0, 0);
    // The flag has to be set when the posted step runs, since SendNextOrder takes 0 for a stop.
    g_CloseoutSending.store(1);
    PostMessage(WM_COMMAND, ID_SEND_NEXT_ORDER, 0);
}

// Needs a non-empty m_Chosen, which StartSending ensures, because the percentage divides by its
// size.
void CCloseoutOfflnOrdList::StepProgress() {
    const int chosen = static_cast<int>(m_Chosen.size());
    HWND bar = ::GetDlgItem(m_hWnd, kProgress);
    // Up to 30000 rows the bar counts orders one to one. With 40000 chosen and 20000 taken it
    // stands at 20000 * 30000 / 40000 = 15000. The 64-bit product keeps a large batch from
    // overflowing an int.
    const int position = chosen <= kProgressMax ? m_nPlaced
                                                : static_cast<int>(static_cast<int64_t>(m_nPlaced) * kProgressMax / chosen);
    ::SendMessage(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    SetText(kPercent, Format(Texts::kTextPercent, static_cast<int>(static_cast<int64_t>(m_nPlaced) * 100 / chosen)));
}

void CCloseoutOfflnOrdList::StartPause() {
    // A zero delay posts the timer message itself, so both cases arrive at the same WM_TIMER
    // branch. SetTimer with 0 would wait for the system's minimum period instead.
    if (m_pHelper->DelayMs() != 0)
        SetTimer(OFFLINE_SEND_TIMER, static_cast<UINT>(m_pHelper->DelayMs()));
    else
        PostMessage(WM_TIMER, OFFLINE_SEND_TIMER, 0);
}

void CCloseoutOfflnOrdList::FinishBatch(const std::string& status) {
    ShowStatus(status);
    m_pHelper->StopSending();
    m_bBatch = false;
    g_CloseoutSending.store(0);
    SetSendingLayout(true);
}

void CCloseoutOfflnOrdList::SendNextOrder() {
    if (!m_bBatch) return;
    // Stop merely clears the flag, so the batch ends here, at the step that follows the pending
    // pause or reply.
    if (g_CloseoutSending.load() == 0) return FinishBatch(kTextStopped);
    const int chosen = static_cast<int>(m_Chosen.size());
    int outcome = kOfflnNoOrder;
    if (m_nPlaced < chosen) {
        const int row = m_Chosen[static_cast<size_t>(m_nPlaced)];
        // Counted before the send, so m_nPlaced - 1 names the current order both below and in
        // OnOrderReply. After the last order the count equals the size, no order is taken, and
        // that extra step closes the batch with the summary.
        ++m_nPlaced;
        outcome = m_pHelper->SendOrder(static_cast<int>(m_List.GetItemData(row)));
    }
    switch (outcome) {
    case kOfflnNoOrder:
        return FinishBatch(Format(Texts::kTextSummary, m_nPlaced, m_nSent, m_nFailed));
    case kResultFileLost:
        // Nothing more is sent once the outcomes can no longer be kept.
        return FinishBatch(Texts::kTextResultLost);
    // No host reply follows this outcome, so the pause that moves the batch on is started here.
    case kOfflnOrderFailed: {
        ++m_nFailed;
        const int row = m_Chosen[static_cast<size_t>(m_nPlaced - 1)];
        m_List.SetItemText(row, kResultColumn, std::to_string(m_pHelper->ErrorCode()).c_str());
        StartPause();
        StepProgress();
        break;
    }
    default:  // handed to the host: the next step waits for the reply
        ShowStatus(Texts::kTextWaiting);
        // Counted as sent at once; OnOrderReply takes it back on a refusal. Starting a pause here
        // would let a second order go out before the first is answered.
        ++m_nSent;
        StepProgress();
        break;
    }
}

LRESULT CCloseoutOfflnOrdList::OnOrderReply(WPARAM wParam, LPARAM lParam) {
    void* data = nullptr;
    // A message that cannot be locked holds no usable reply, yet a nonzero handle is still freed.
    // The normal path frees it at the end.
    if (lParam == 0 || !CUtility::LockMessage(lParam, &data, 1) || !data) {
        if (lParam != 0) CUtility::FreeMessage(lParam, 1);
        return 1;
    }
    HostMessage message{static_cast<uint8_t*>(data), HIWORD(wParam)};
    const int result = m_pHelper->OnHostReply(message);
    const int chosen = static_cast<int>(m_Chosen.size());
    // One order is outstanding at a time, so the reply belongs to the one taken last.
    const int row = m_nPlaced == 0 || m_nPlaced > chosen ? 0 : m_Chosen[static_cast<size_t>(m_nPlaced - 1)];
    if (result == kOfflnReplyWritten && m_List.GetItemCount() > 0) {
        ShowStatus(Texts::kTextReceived);
        char number[32];
        // The order number is a floating-point value; %.0f prints all its digits without exponent
        // or decimals, so 1100000000012345 appears just so.
        std::snprintf(number, sizeof number, "%.0f", m_pHelper->LastOrderNumber());
        m_List.SetItemText(row, kResultColumn, number);
        // A placed row leaves the selection, while rows that failed keep theirs.
        m_List.SetItemState(row, 0, LVIS_SELECTED);
        StartPause();
    } else if (result == kOfflnOrderRefused && m_List.GetItemCount() > 0) {
        // The host refused the order: a failure, its code in the row.
        --m_nSent;
        // SendNextOrder had counted this order as sent. Moving it over keeps sent plus failed
        // equal to the orders taken: after three orders with the last one refused, 3 and 0 become
        // 2 and 1.
        ++m_nFailed;
        m_List.SetItemText(row, kResultColumn, std::to_string(m_pHelper->ErrorCode()).c_str());
        StartPause();
    }
    CUtility::FreeMessage(lParam, 1);
    return 1;
}
