/*
 * Edits a live toolbar through messages sent by Tb. OnInitDialog gives every button a tag and
 * lists the customisable ones and the separators. From then on m_arTags mirrors the bar's order
 * and m_arEntryTag ties each list entry to its button, so code that moves a button must update the
 * mirror as well. OnOK applies the check marks and the look, while OnCancel replays moves until
 * the starting order is back.
 */
#include "ui/CCustomizeToolbarDialog.h"

#include <mutex>

#include "platform/controls/BarDefs.h"
#include "platform/controls/Controls.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/ControlBar.h"
#include "platform/sys/StringTable.h"
#include "platform/window/Window.h"

BEGIN_MESSAGE_MAP(CCustomizeToolbarDialog, CDialog)
    ON_WM_CREATE()
    ON_COMMAND(CCustomizeToolbarDialog::kMoveUpId, OnMoveUp)
    ON_COMMAND(CCustomizeToolbarDialog::kMoveDownId, OnMoveDown)
END_MESSAGE_MAP()

void CCustomizeToolbarDialog::RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::fw::DialogTemplate t;
        t.id = kTemplateId;
        t.caption = "Customize Toolbar";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
        t.cx = 243;
        t.cy = 182;
        t.fontFace = "Tahoma";
        t.fontPoints = 8;
        const DWORD push = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        // WS_GROUP on the first radio button opens a group, within which the two automatic radio
        // buttons exclude each other.
        t.items = {
            {kListId, WC_LISTVIEW, "List1",
             WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                 LVS_NOCOLUMNHEADER | LVS_SHAREIMAGELISTS,
             0, 7, 7, 170, 168},
            {kMoveUpId, "Button", "Move Up", push, 0, 184, 7, 52, 14},
            {kMoveDownId, "Button", "Move Down", push, 0, 184, 25, 52, 14},
            {k3dLookId, "Button", "3D Look", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0, 184, 55, 52, 10},
            {kFlatLookId, "Button", "Flat Look", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 184, 69, 52, 10},
            {IDOK, "Button", "OK", push | BS_DEFPUSHBUTTON, 0, 184, 143, 52, 14},
            {IDCANCEL, "Button", "Cancel", push, 0, 184, 161, 52, 14},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

CCustomizeToolbarDialog::CCustomizeToolbarDialog(CWnd* parent) : CDialog(kTemplateId, parent) { RegisterTemplate(); }

// Passes on the base's -1, which stops the window's creation, and turns any other result into 0.
int CCustomizeToolbarDialog::OnCreate(LPCREATESTRUCT cs) { return CDialog::OnCreate(cs) == -1 ? -1 : 0; }

// The bar is looked up afresh on each call unless SetToolBar gave one; the result is null when the
// main window is no CFrameWnd.
CControlBar* CCustomizeToolbarDialog::Bar() const {
    if (m_pBar) return m_pBar;
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    return frame ? frame->GetControlBar(AFX_IDW_TOOLBAR) : nullptr;
}

// Without a bar or its window every message answers 0, so the button count is 0 and the dialog
// opens with an empty list.
LRESULT CCustomizeToolbarDialog::Tb(UINT msg, WPARAM w, LPARAM l) const {
    CControlBar* bar = Bar();
    return bar && bar->m_hWnd ? bar->SendMessage(msg, w, l) : 0;
}

// A tag's index in m_arTags is also the button's present index on the bar, which is what the
// index-based TB_ messages need; -1 means no such tag.
int CCustomizeToolbarDialog::IndexOfTag(int tag) const {
    for (size_t i = 0; i < m_arTags.size(); ++i)
        if (m_arTags[i] == tag) return static_cast<int>(i);
    return -1;
}

bool CCustomizeToolbarDialog::IsChecked(int entry) const {
    return ((m_list.GetItemState(entry, LVIS_STATEIMAGEMASK) >> 12) & 0xF) == 2;
}
void CCustomizeToolbarDialog::SetChecked(int entry, bool on) {
    m_list.SetItemState(entry, INDEXTOSTATEIMAGEMASK(on ? 2 : 1), LVIS_STATEIMAGEMASK);
}
// Sets the selection mark as well as the selected state, because MoveItem reads the mark.
void CCustomizeToolbarDialog::Select(int entry) {
    m_list.SetItemState(entry, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SendMessage(LVM_SETSELECTIONMARK, 0, entry);
}

// Fills the list from the bar and records the starting order. Entries are appended, so the list
// index equals the index in m_arEntryTag.
BOOL CCustomizeToolbarDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(kListId, this);
    CRect lr;
    m_list.GetClientRect(&lr);
    m_list.InsertColumn(0, "Toolbar Button", LVCFMT_LEFT, lr.Width());
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    // The list borrows the toolbar's own images; LVS_SHAREIMAGELISTS in the template keeps it from
    // destroying them when it closes.
    m_list.SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, Tb(TB_GETIMAGELIST));
    const int n = static_cast<int>(Tb(TB_BUTTONCOUNT));
    m_arStartOrder.assign(static_cast<size_t>(n), 0);
    m_arTags.assign(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        TBBUTTON b{};
        Tb(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
        const bool sep = (b.fsStyle & BTNS_SEP) != 0;
        m_arStartOrder[size_t(i)] = sep ? 0 : b.idCommand;
        // A separator has no command id of use here, so its starting place makes it unique: the
        // one at index 3 gets -4. The added 1 keeps the separator at index 0 from getting tag 0.
        const int tag = sep ? -(i + 1) : b.idCommand;
        m_arTags[size_t(i)] = tag;
        // A button that is not customisable gets no list entry, but its tag is already in
        // m_arTags, so indices there still match the bar.
        if (!sep && !(b.dwData & kCustomisable)) continue;
        std::string text = " -------";
        int image = n;
        if (!sep) {
            std::string s = platform::StringText(static_cast<UINT>(b.idCommand));
            // The text after the line break is taken as the name: "Opens a file\nOpen" is listed
            // as " Open". Without a break the whole text is used.
            const size_t nl = s.find('\n');
            text = " " + (nl == std::string::npos ? s : s.substr(nl + 1));
            image = b.iBitmap;
        }
        LVITEM it{};
        it.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        it.iItem = m_list.GetItemCount();
        it.pszText = text.data();
        it.iImage = image;
        it.lParam = static_cast<LPARAM>(i & 0xFFFF);
        const int e = m_list.InsertItem(&it);
        SetChecked(e, !(b.fsState & TBSTATE_HIDDEN));
        m_arEntryTag.push_back(tag);
    }
    CControlBar* bar = Bar();
    const bool flat = bar && bar->m_hWnd && (bar->GetStyle() & TBSTYLE_FLAT);
    CheckRadioButton(k3dLookId, kFlatLookId, flat ? kFlatLookId : k3dLookId);
    return TRUE;
}

// Exchanges the marked entry with its neighbour on the bar, in the tag mirror and in the list,
// leaving all three in step.
void CCustomizeToolbarDialog::MoveItem(int d) {
    const int s = static_cast<int>(m_list.SendMessage(LVM_GETSELECTIONMARK));
    const int count = m_list.GetItemCount();
    if (d < 0 ? s <= 0 : (s < 0 || s >= count - 1)) return;
    // Each entry keeps its own button: the two buttons exchange places.
    const int ta = m_arEntryTag[size_t(s)], tb = m_arEntryTag[size_t(s + d)];
    // Neighbours in the list may be apart on the bar, with unlisted buttons between them, so both
    // places are looked up.
    int a = IndexOfTag(ta), b = IndexOfTag(tb);
    if (a < 0 || b < 0) return;
    if (a > b) std::swap(a, b);
    // With A X B on the bar, a = 0 and b = 2: the first move gives X B A, the second takes B from
    // index 1 to 0 and gives B X A. X keeps its place, so swapping two tags is enough to update
    // the mirror.
    Tb(TB_MOVEBUTTON, static_cast<WPARAM>(a), b);      // the first to the second's place
    Tb(TB_MOVEBUTTON, static_cast<WPARAM>(b - 1), a);  // the second (one place up now) to the first's
    const int first = m_arTags[size_t(a)], second = m_arTags[size_t(b)];
    m_arTags[size_t(a)] = second;
    m_arTags[size_t(b)] = first;
    // Text, image and check mark change rows by hand; the entry tags must be swapped too, or OnOK
    // would apply a check mark to the wrong button.
    const std::string textA = m_list.GetItemText(s, 0), textB = m_list.GetItemText(s + d, 0);
    LVITEM ia{}, ib{};
    ia.mask = ib.mask = LVIF_IMAGE;
    ia.iItem = s;
    ib.iItem = s + d;
    m_list.SendMessage(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&ia));
    m_list.SendMessage(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&ib));
    std::swap(ia.iImage, ib.iImage);
    m_list.SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&ia));
    m_list.SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&ib));
    const bool ca = IsChecked(s), cb = IsChecked(s + d);
    m_list.SetItemText(s, 0, textB.c_str());
    m_list.SetItemText(s + d, 0, textA.c_str());
    SetChecked(s, cb);
    SetChecked(s + d, ca);
    std::swap(m_arEntryTag[size_t(s)], m_arEntryTag[size_t(s + d)]);
    Select(s + d);
}

void CCustomizeToolbarDialog::OnOK() {
    for (size_t e = 0; e < m_arEntryTag.size(); ++e) {
        const int tag = m_arEntryTag[e];
        const bool show = IsChecked(static_cast<int>(e));
        // Command ids are positive and reach the button wherever it now stands. Separators have
        // negative tags and are addressed by their present index, since the number in the tag
        // tells only where they started.
        if (tag > 0) {
            Tb(TB_HIDEBUTTON, static_cast<WPARAM>(tag), show ? FALSE : TRUE);
        } else {
            // A separator by its place.
            const int i = IndexOfTag(tag);
            TBBUTTONINFO info{};
            info.cbSize = sizeof info;
            info.dwMask = TBIF_STATE | TBIF_BYINDEX;
            // The state is read first so that only the hidden bit changes and the other state bits
            // survive.
            Tb(TB_GETBUTTONINFO, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info));
            info.fsState = static_cast<BYTE>(show ? (info.fsState & ~TBSTATE_HIDDEN) : (info.fsState | TBSTATE_HIDDEN));
            Tb(TB_SETBUTTONINFO, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info));
        }
    }
    if (CControlBar* bar = Bar(); bar && bar->m_hWnd) {
        const bool flat = IsDlgButtonChecked(kFlatLookId) == BST_CHECKED;
        bar->ModifyStyle(flat ? 0 : TBSTYLE_FLAT, flat ? TBSTYLE_FLAT : 0);
        if (!bar->IsFloating() && bar->GetDockingFrame()) {
            CRect r;
            bar->GetWindowRect(&r);
            // The side is worked out before floating moves the bar. On a screen 1080 high, a top
            // edge at 900 is below 540 and docks at the bottom; one at 60 docks at the top.
            // Floating and docking again makes the frame lay the bar out in its new style.
            const UINT side = ::GetSystemMetrics(SM_CYSCREEN) / 2 < r.top ? AFX_IDW_DOCKBAR_BOTTOM : AFX_IDW_DOCKBAR_TOP;
            CFrameWnd* frame = bar->GetDockingFrame();
            frame->FloatControlBar(bar, CPoint(0, 0), CBRS_ALIGN_TOP);
            frame->DockControlBar(bar, side);
        }
        bar->Invalidate();
    }
    CDialog::OnOK();
}

void CCustomizeToolbarDialog::OnCancel() {
    // The whole start order comes back, separators included.
    for (size_t i = 0; i < m_arStartOrder.size(); ++i) {
        // Rebuilds the tag given at opening: a 0 stored at index 3 is the separator tagged -4.
        const int tag = m_arStartOrder[i] != 0 ? m_arStartOrder[i] : -static_cast<int>(i + 1);
        const int now = IndexOfTag(tag);
        if (now < 0 || now == static_cast<int>(i)) continue;
        // Places are settled from left to right, so a later move takes its button from further
        // right and leaves the settled ones alone. From 30 10 20 back to 10 20 30: moving 10 to
        // index 0 gives 10 30 20, then 20 to index 1 finishes. The erase and insert repeat each
        // move in the mirror.
        Tb(TB_MOVEBUTTON, static_cast<WPARAM>(now), static_cast<LPARAM>(i));
        m_arTags.erase(m_arTags.begin() + now);
        m_arTags.insert(m_arTags.begin() + static_cast<long>(i), tag);
    }
    CDialog::OnCancel();
}
