// Window look-ups and actions on the session's window registry and z-order
// list: the active window of a kind, the market watch's selection, closing
// every window of a kind, focus, the logon view, message boxes, controls.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "common/CtrlNotify.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ControlTypes.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/display/Input.h"
#include "platform/display/Sound.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/Mdi.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "runtime/CKorvThread.h"
#include "runtime/CUtility.h"
#include "runtime/FeatureLinks.h"
#include "runtime/SessionLink.h"
#include "runtime/TextIds.h"

namespace {

bool Visible(HWND hwnd) { return hwnd != nullptr && ::IsWindow(hwnd) && ::IsWindowVisible(hwnd); }

HWND HandleOf(const CWnd* window) { return window != nullptr ? window->GetSafeHwnd() : nullptr; }

// The registered view held by a frame, and its kind (-1 when none is).
CWnd* ViewOfFrame(const CSessionLink& session, const CWnd* frame, int& kind) {
    const HWND f = HandleOf(frame);
    for (int k = 0; k < kWindowKindCount && f != nullptr; ++k) {
        TASK_INFO entry{};
        for (int i = 0; session.GetRegistryEntry(k, i, entry); ++i) {
            if (CUtility::IsValidWindow(entry.window) && ::GetParent(entry.window->GetSafeHwnd()) == f) {
                kind = k;
                return entry.window;
            }
        }
    }
    kind = -1;
    return nullptr;
}

CMarketWatchRows* FirstMarketWatchRows() {
    return dynamic_cast<CMarketWatchRows*>(CUtility::GetFirstVisibleWindow());
}

bool IsEdit(HWND hwnd) {
    char name[32] = {};
    return hwnd != nullptr && ::GetClassName(hwnd, name, sizeof name) > 0 && std::strcmp(name, WC_EDIT) == 0;
}

}  // namespace

// The registry's entries are cleared when their windows go, so an entry's
// object is live; its window must exist and still belong to that object.
int CUtility::IsValidWindow(const CWnd* window) {
    if (window == nullptr) return 0;
    const HWND hwnd = window->GetSafeHwnd();
    return hwnd != nullptr && ::IsWindow(hwnd) && CWnd::FromHandlePermanent(hwnd) == window ? 1 : 0;
}

int CUtility::IsWindowShown(const CWnd* window) {
    return IsValidWindow(window) && ::IsWindowVisible(window->GetSafeHwnd()) ? 1 : 0;
}

// ---- Look-ups ---------------------------------------------------------------------

CWnd* CUtility::GetActiveWindowOfKind(int kind) {
    const CSessionLink* session = GetSessionLink();
    if (session == nullptr) return nullptr;
    const std::vector<CWnd*> frames = session->GetZOrderFrames();
    if (frames.empty()) {
        // Kept as it has always been: the kind's first entry is not tried.
        for (int i = session->GetWindowCount(kind) - 1; i >= 1; --i) {
            CWnd* window = session->GetRegisteredWindow(kind, i);
            if (IsWindowShown(window)) return window;
        }
        return nullptr;
    }
    for (CWnd* frame : frames) {
        int viewKind = -1;
        CWnd* view = ViewOfFrame(*session, frame, viewKind);
        if (view != nullptr && viewKind == kind && Visible(HandleOf(frame))) return view;
    }
    return nullptr;
}

CWnd* CUtility::GetActiveMDIView() {
    const CSessionLink* session = GetSessionLink();
    if (session == nullptr) return nullptr;
    const std::vector<CWnd*> frames = session->GetZOrderFrames();
    if (frames.empty() || dynamic_cast<CMDIChildWnd*>(frames.front()) == nullptr) return nullptr;
    if (!Visible(HandleOf(frames.front()))) return nullptr;
    int kind = -1;
    return ViewOfFrame(*session, frames.front(), kind);
}

CWnd* CUtility::GetTopDepthWindow() {
    const CSessionLink* session = GetSessionLink();
    if (session == nullptr) return nullptr;
    for (CWnd* frame : session->GetZOrderFrames()) {
        int kind = -1;
        CWnd* view = ViewOfFrame(*session, frame, kind);
        if (!Visible(HandleOf(frame))) return nullptr;
        switch (kind) {
            // depth and quote windows
            case kKindMBO: case kKindSpdMBPDetails: case kKindMBP: case kKindMBAWnd: case kKind91TBillMBP:
            case kKindMktInq:
                return view;
            // order entry, option chain
            case kKindOrderWindow: case kKindMultiLegOrderWindow: case kKindOptionChain: continue;
            default: return nullptr;
        }
    }
    return nullptr;
}

int CUtility::FindWindowIndex(int kind, const CWnd* window) {
    const CSessionLink* session = GetSessionLink();
    if (session == nullptr) return -1;
    TASK_INFO entry{};
    for (int i = 0; session->GetRegistryEntry(kind, i, entry); ++i) {
        if (window != nullptr ? entry.window == window : IsValidWindow(entry.window) != 0) return i;
    }
    return -1;
}

CWnd* CUtility::GetFirstVisibleWindow() {
    const int i = GetActiveMarketWatchIndex();
    const CSessionLink* session = GetSessionLink();
    return i >= 0 && session != nullptr ? session->GetRegisteredWindow(kKindMarketWatch, i) : nullptr;
}

int CUtility::GetActiveMarketWatchIndex() {
    const CSessionLink* session = GetSessionLink();
    if (session == nullptr) return -1;
    TASK_INFO entry{};
    for (int i = 0; session->GetRegistryEntry(kKindMarketWatch, i, entry); ++i)
        if (IsWindowShown(entry.window)) return i;
    return -1;
}

int CUtility::GetSelectedMarketWatchRowType() {
    CMarketWatchRows* rows = FirstMarketWatchRows();
    return rows != nullptr ? rows->GetSelectedRowType() : -1;
}

int CUtility::GetSelectedMarketWatchContract(CONTRACT_SELECTION& record) {
    CMarketWatchRows* rows = FirstMarketWatchRows();
    return rows != nullptr ? rows->GetSelectedContract(record) : -1;
}

int32_t CUtility::GetSelectedMarketWatchRecord(int32_t* token) {
    CMarketWatchRows* rows = FirstMarketWatchRows();
    return rows != nullptr ? rows->GetSelectedRowRecord(token) : 0;
}

void CUtility::GetSelectedRowToken(int32_t& token) {
    CMarketWatchRows* rows = FirstMarketWatchRows();
    if (rows == nullptr) return;
    int32_t selected = 0;
    if (rows->GetSelectedRowRecord(&selected) != 0) token = selected;
}

std::string CUtility::GetSelectedRowColumnText(int type) {
    std::string text;
    if (CMarketWatchRows* rows = FirstMarketWatchRows()) rows->GetSelectedSpreadPrice(text, type);
    return text;
}

std::string CUtility::GetSelectedRowColumnText7(int type) {
    std::string text;
    if (CMarketWatchRows* rows = FirstMarketWatchRows()) rows->GetSelectedCrossPrice(text, type);
    return text;
}

// ---- Actions ----------------------------------------------------------------------

void CUtility::CloseAllWindowsOfKind(int kind) {
    CSessionLink* session = GetSessionLink();
    if (session == nullptr) return;
    const int count = session->GetWindowCount(kind);
    for (int i = 0; i < count; ++i) {
        TASK_INFO entry{};
        if (!session->GetRegistryEntry(kind, i, entry)) break;
        CWnd* window = entry.window;
        const bool closable = IsValidWindow(window) && dynamic_cast<CDialog*>(window) == nullptr;
        const int thread = session->GetThreadIndex(entry.thread_id);
        if (closable && thread > 0) {
            // A worker's window is destroyed on its own thread.
            const HWND threadWindow = CKorvThread::GetThreadWindow(thread);
            if (threadWindow != nullptr)
                ::SendMessage(threadWindow, WM_THREAD_DESTROY_WINDOW, static_cast<WPARAM>(kind),
                              static_cast<LPARAM>(i));
        } else if (closable) {
            TASK_INFO later{};
            for (int j = i + 1; session->GetRegistryEntry(kind, j, later); ++j)
                if (later.window == window) session->ClearRegistryEntry(kind, j);
            if (window != session->GetMainFrame()) window->DestroyWindow();
            session->SetWindowCount(kind, std::max(0, session->GetWindowCount(kind) - 1));
        }
        session->ClearRegistryEntry(kind, i);
    }
    session->SetWindowCount(kind, 0);
}

int CUtility::FocusMainWindow() {
    const CSessionLink* session = GetSessionLink();
    if (session == nullptr) return 0;
    // A focus change can fail while windows come and go: a few more tries.
    for (int attempt = 0; attempt < 3; ++attempt) {
        try {
            CWnd* chain = session->GetRegisteredWindow(kKindOptionChain, 0);
            if (session->GetOptionChainFlag() == 1 && IsValidWindow(chain)) {
                ::SetFocus(chain->GetSafeHwnd());
                return 1;
            }
            CWnd* watch = session->GetRegisteredWindow(kKindMarketWatch, 0);
            if (!IsValidWindow(watch)) return 0;
            ::SetFocus(watch->GetSafeHwnd());
            if (auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(watch->GetSafeHwnd()))))
                frame->ActivateFrame(1);
            return 1;
        } catch (...) {
        }
    }
    return 0;
}

namespace {

void PlaceAndShowLogon(const RECT* saved) {
    const CSessionLink* session = GetSessionLink();
    if (session == nullptr) return;
    const HWND logon = session->GetRegisteredWindowHandle(kKindLogon, 0);
    if (logon == nullptr || !::IsWindow(logon)) return;
    RECT r{};
    if (saved != nullptr) {
        r = *saved;
    } else {
        const HWND main = HandleOf(session->GetMainFrame());
        if (main == nullptr || ::IsIconic(main))
            r = RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        else
            ::GetWindowRect(main, &r);
    }
    ::MoveWindow(logon, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    // The view lives in its own child frame, which the end of a logon hid: a
    // view shown in a hidden frame is not seen.
    const HWND frame = ::GetParent(logon);
    if (frame != nullptr && (::GetWindowLong(logon, GWL_STYLE) & WS_CHILD) != 0 && frame != HandleOf(session->GetMainFrame()))
        ::ShowWindow(frame, SW_SHOW);
    ::ShowWindow(logon, SW_SHOW);
    ::SetFocus(logon);
}

}  // namespace

void CUtility::ShowLogonView() { PlaceAndShowLogon(nullptr); }

void CUtility::ShowLogonView(const RECT& saved) { PlaceAndShowLogon(&saved); }

void CUtility::CreateHiddenOptionChain() {
    CSessionLink* session = GetSessionLink();
    if (session == nullptr || IsValidWindow(session->GetRegisteredWindow(kKindOptionChain, 0))) return;
    CWnd* chain = session->CreateOptionChain();
    if (!IsValidWindow(chain)) return;
    const HWND frame = ::GetParent(chain->GetSafeHwnd());
    ::ShowWindow(frame != nullptr ? frame : chain->GetSafeHwnd(), SW_HIDE);
    if (auto* created = dynamic_cast<COptionChainWindow*>(chain)) created->SetCreatedHidden(1);
}

void CUtility::ClearZOrderList() {
    if (CSessionLink* session = GetSessionLink()) session->ClearZOrderList();
}

void CUtility::SetStdCursor(LPCSTR cursorId) { ::SetCursor(::LoadCursor(nullptr, cursorId)); }

void CUtility::Beep() { ::MessageBeep(static_cast<UINT>(-1)); }

int CUtility::EnableControls(HWND dialog, int firstId, int lastId, BOOL enable) {
    for (int id = firstId; id <= lastId; ++id)
        if (HWND control = ::GetDlgItem(dialog, id)) ::EnableWindow(control, enable);
    return lastId + 1;
}

namespace {

// Frees the item data of every row, last row first; rows without data are
// passed over. The records were made with new by the list's owner.
template <size_t N>
void FreeItemData(int controlId, HWND parent) {
    struct Record {
        unsigned char bytes[N];
    };
    const HWND list = ::GetDlgItem(parent, controlId);
    if (list == nullptr) return;
    const int rows = static_cast<int>(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = rows - 1; row >= 0; --row) {
        LVITEM item{};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        if (!::SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)) || item.lParam == 0) continue;
        delete reinterpret_cast<Record*>(item.lParam);
        item.lParam = 0;
        ::SendMessage(list, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
    }
}

}  // namespace

void CUtility::DeleteListItemData(int controlId, HWND parent) { FreeItemData<12>(controlId, parent); }

void CUtility::DeleteListItemData8(int controlId, HWND parent) { FreeItemData<8>(controlId, parent); }

void CUtility::RedrawControlFrame(HWND control) {
    const HWND parent = ::GetParent(control);
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&r), 2);
    ::MoveWindow(control, r.left - 1, r.top - 1, r.right - r.left + 2, r.bottom - r.top + 2, TRUE);
    ::MoveWindow(control, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void CUtility::SetWindowExStyle(HWND /*parent*/, HWND control, DWORD exStyle) {
    const LONG old = ::GetWindowLong(control, GWL_EXSTYLE);
    ::SetWindowLong(control, GWL_EXSTYLE, old | static_cast<LONG>(exStyle));
    RedrawControlFrame(control);
}

void CUtility::SetWindowOpacity(HWND window, int opacity) {
    const LONG ex = ::GetWindowLong(window, GWL_EXSTYLE);
    ::SetWindowLong(window, GWL_EXSTYLE, ex | static_cast<LONG>(WS_EX_LAYERED));
    if (!::SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(opacity & 0xFF), LWA_ALPHA)) {
        ::SetWindowLong(window, GWL_EXSTYLE, ex);
        AfxMessageBox("Layering is not supported in this version of Windows", MB_OK | MB_ICONWARNING);
        return;
    }
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

int CUtility::SetDatePrompt(HWND control) {
    if (!IsEdit(control)) return -1;
    ::SetWindowText(control, platform::StringText(kTextNoDate));
    return 0;
}

int CUtility::FillFromMappedText(HWND source, HWND target) const {
    if (!IsEdit(source) || !IsEdit(target)) return -1;
    char text[64] = {};
    ::GetWindowText(source, text, sizeof text);
    const std::string mapped = text[0] != '\0' ? GetMappedString(text) : std::string();
    if (mapped.empty()) {
        SetDatePrompt(target);
        return -1;
    }
    ::SetWindowText(target, mapped.c_str());
    return 0;
}

LRESULT CUtility::SendNotify(HWND window, UINT code, int32_t value) {
    CTRL_NOTIFY notify{};
    notify.hdr.code = code;
    notify.value = value;
    return ::SendMessage(window, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
}

LRESULT CUtility::SendKeyNotify(HWND window, int32_t value) { return SendNotify(window, 27, value); }

CWnd* CUtility::NotifyActiveView(UINT code, int32_t value) {
    CWnd* view = GetActiveMDIView();
    if (view != nullptr) SendNotify(view->GetSafeHwnd(), code, value);
    return view;
}

int CUtility::ShowMessage(HWND parent, UINT stringId, UINT style, int number, const char* suffix) {
    const char* format = platform::StringText(stringId);
    const int n = std::snprintf(nullptr, 0, format, number);
    std::string text(static_cast<size_t>(n > 0 ? n : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format, number);
    if (suffix != nullptr) text += suffix;
    return ::MessageBox(parent, text.c_str(), "VRAN-FXD", style);
}

// ---- Geometry ---------------------------------------------------------------------

int CUtility::ParseRect(const char* text, RECT& rect) {
    LONG* fields[] = {&rect.left, &rect.top, &rect.right, &rect.bottom};
    for (int i = 0; i < 4; ++i) {
        std::string field;
        SplitCsvFields(i, text, field, ',');
        *fields[i] = std::atoi(field.c_str());
    }
    return rect.right > rect.left && rect.bottom > rect.top ? 1 : 0;
}

int CUtility::ScaleRect(RECT& rect, float xFactor, float yFactor) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return 0;
    float screenX = 1.0f, screenY = 1.0f;
    if (const CSessionLink* session = GetSessionLink()) session->GetScreenFactors(screenX, screenY);
    if (xFactor == 0) xFactor = screenX;
    if (yFactor == 0) yFactor = screenY;
    if (xFactor != -1) rect.right = static_cast<LONG>(static_cast<float>(rect.right) * xFactor);
    if (yFactor == 1000) {
        const LONG height = rect.bottom - rect.top;
        rect.top = static_cast<LONG>(static_cast<float>(rect.top) * screenY);
        rect.bottom = rect.top + height;
    } else if (yFactor != -1) {
        rect.bottom = static_cast<LONG>(static_cast<float>(rect.bottom) * yFactor);
    }
    return 1;
}

void CUtility::PlaceAboveWindowOfKind(int kind, RECT& rect) {
    const CSessionLink* session = GetSessionLink();
    CWnd* window = session != nullptr ? session->GetRegisteredWindow(kind, 0) : nullptr;
    if (!IsValidWindow(window)) return;
    RECT other{};
    ::GetWindowRect(window->GetSafeHwnd(), &other);
    const LONG height = rect.bottom - rect.top;
    rect.bottom = other.top;
    rect.top = rect.bottom - height;
}

int CUtility::GetTopBarsHeight() {
    const CSessionLink* session = GetSessionLink();
    const int bar = session != nullptr ? session->GetBarHeight() : 0;
    return bar + ::GetSystemMetrics(SM_CYMENU) + ::GetSystemMetrics(SM_CYCAPTION) + 1;
}

namespace {

std::string ItemText(HWND list, int row, int column) {
    char text[260] = {};
    LVITEM item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

// The header's text of a column and, when asked, its format bits.
std::string HeaderText(HWND header, int column, int& format, bool withFormat) {
    char text[257] = {};
    HDITEM item{};
    item.mask = HDI_TEXT | (withFormat ? HDI_FORMAT : 0);
    item.pszText = text;
    item.cchTextMax = 256;
    ::SendMessage(header, HDM_GETITEM, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    format = withFormat ? item.fmt : HDF_CENTER;
    return text;
}

std::string Aligned(const std::string& text, int width, int format, bool centreAll) {
    const int pad = std::abs(width - static_cast<int>(text.size()));
    std::string out;
    if (centreAll || (format & HDF_CENTER) != 0) {
        CUtility::Spaces(out, pad / 2);
        out += text;
        CUtility::Spaces(out, pad / 2 + pad % 2);
    } else if ((format & HDF_RIGHT) != 0) {
        out = text;
        CUtility::PadLeft(out, pad);
    } else {
        out = text;
        CUtility::Spaces(out, pad);
    }
    return out;
}

}  // namespace

int CUtility::GetListColumnWidth(HWND list, int column) {
    const int rows = static_cast<int>(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    size_t longest = 0;
    for (int row = 0; row < rows; ++row) longest = std::max(longest, ItemText(list, row, column).size());
    return static_cast<int>(longest);
}

int CUtility::PrintListCtrl(HWND list, std::vector<std::string>& lines, int firstRow, int firstColumn, int lastRow,
                            int lastColumn, int withHeader, int clear, const std::string& separator,
                            int columnFormat) {
    const CSessionLink* session = GetSessionLink();
    if (CPrintViewLink* print = GetRuntimeFeatures().printView)
        print->SetListingFont(session != nullptr ? session->GetFont(7) : nullptr);
    const HWND header = reinterpret_cast<HWND>(::SendMessage(list, LVM_GETHEADER, 0, 0));
    const int columns = static_cast<int>(::SendMessage(header, HDM_GETITEMCOUNT, 0, 0));
    if (firstRow < 0 || firstColumn < 0) return 0;
    if (lastColumn >= columns) lastColumn = columns - 1;
    if (clear != 0) lines.clear();

    const bool centreAll = columnFormat == 0;
    std::vector<int> widths, formats;
    std::vector<std::string> titles;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        int format = 0;
        titles.push_back(HeaderText(header, c, format, columnFormat != 0));
        formats.push_back(format);
        const int items = GetListColumnWidth(list, c);
        widths.push_back(withHeader != 0 ? std::max(items, static_cast<int>(titles.back().size())) : items);
    }
    if (withHeader != 0) {
        std::string line;
        for (size_t i = 0; i < titles.size(); ++i) {
            if (i > 0) line += separator;
            line += Aligned(titles[i], widths[i], HDF_CENTER, true);
        }
        lines.push_back(line);
    }
    const int rows = static_cast<int>(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    if (lastRow >= rows) lastRow = rows - 1;
    for (int row = firstRow; row <= lastRow; ++row) {
        std::string line;
        for (int c = firstColumn; c <= lastColumn; ++c) {
            const size_t i = static_cast<size_t>(c - firstColumn);
            if (i > 0) line += separator;
            line += Aligned(ItemText(list, row, c), widths[i], formats[i], centreAll);
        }
        lines.push_back(line);
    }
    return 1;
}

namespace {
std::mutex g_SelectedContractLock;
std::vector<uint8_t> g_SelectedContract;
}  // namespace

void CUtility::SetSelectedContract(const void* row, size_t length) {
    std::lock_guard<std::mutex> lock(g_SelectedContractLock);
    if (!row || length == 0) {
        g_SelectedContract.clear();
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(row);
    g_SelectedContract.assign(bytes, bytes + length);
}

std::vector<uint8_t> CUtility::GetSelectedContractRow() {
    std::lock_guard<std::mutex> lock(g_SelectedContractLock);
    return g_SelectedContract;
}
