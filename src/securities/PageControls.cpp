/*
 * Gives dialog pages their shared handling of a contract list, its buttons and its status text. A
 * page passes its command and notification parameters to OnListButton and OnListNotify, which
 * compare them with the ids in m_Ids and call the matching handler. The result tells the page
 * whether the message was dealt with.
 */
#include "securities/PageControls.h"

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CommCtrls.h"

namespace securities {

platform::fw::DialogTemplate PageTemplate(UINT id, const char* caption, int cx, int cy) {
    platform::fw::DialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
    t.cx = cx;
    t.cy = cy;
    return t;
}

// Windows that are listed but already destroyed, or hidden, are passed over; null means none is
// left.
CWnd* FirstVisibleMarketWatch() {
    CAppSession* s = GetAppSession();
    if (!s) return nullptr;
    for (const TASK_INFO& e : s->g_WindowList.Entries(kKindMarketWatch)) {
        CWnd* w = e.window;
        if (w && ::IsWindow(w->GetSafeHwnd()) && ::IsWindowVisible(w->GetSafeHwnd())) return w;
    }
    return nullptr;
}

// The zero mask makes the given extended styles replace all earlier ones.
void SetUpReportList(HWND h, DWORD extendedStyle, const std::vector<std::pair<const char*, int>>& columns) {
    ::SendMessage(h, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, extendedStyle);
    CListCtrl list;
    list.Attach(h);
    int col = 0;
    for (const auto& c : columns) list.InsertColumn(col++, c.first, LVCFMT_LEFT, c.second);
    // Detaching leaves the control alive when the local wrapper goes out of scope.
    list.Detach();
}

bool PageControls::OnListButton(WPARAM wParam) {
    if (HIWORD(wParam) != BN_CLICKED) return false;
    const UINT id = LOWORD(wParam);
    if (id == m_Ids.search) OnSearch();
    else if (id == m_Ids.selectAll) OnSelectAll();
    else if (id == m_Ids.clearAll) OnClearAll();
    else if (id == m_Ids.setToMW) OnSetToMW();
    else return false;
    return true;
}

// True goes to OnListClick for a mouse click, false for a key press.
bool PageControls::OnListNotify(LPARAM lParam) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!hdr || hdr->idFrom != m_Ids.list || (hdr->code != NM_CLICK && hdr->code != LVN_KEYDOWN)) return false;
    OnListClick(hdr->code == NM_CLICK);
    return true;
}

HWND PageControls::Ctl(UINT id) const {
    return m_Page.m_hWnd ? ::GetDlgItem(m_Page.m_hWnd, static_cast<int>(id)) : nullptr;
}

// The limit applies after the read, which itself stops at 255 characters. A missing control gives
// an empty text.
std::string PageControls::Text(UINT id, size_t limit) const {
    HWND h = Ctl(id);
    if (!h) return {};
    char buffer[256] = {};
    ::GetWindowText(h, buffer, sizeof buffer);
    std::string text(buffer);
    if (text.size() > limit) text.resize(limit);
    return text;
}

void PageControls::SetStatus(const std::string& text) {
    if (HWND h = Ctl(m_StatusId)) ::SetWindowText(h, text.c_str());
}

void PageControls::Enable(UINT id, bool on) {
    if (HWND h = Ctl(id)) ::EnableWindow(h, on ? TRUE : FALSE);
}

// Starting from -1 includes row 0, since the search begins after the given row. Rows come out in
// ascending order, and the -1 returned after the last one ends the loop.
std::vector<int> PageControls::Selected(UINT listId) const {
    std::vector<int> out;
    HWND h = Ctl(listId);
    if (!h) return out;
    for (int i = static_cast<int>(::SendMessage(h, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)); i >= 0;
         i = static_cast<int>(::SendMessage(h, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED)))
        out.push_back(i);
    return out;
}

}  // namespace securities
