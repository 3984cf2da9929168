// The main frame's toolbar: creation, the buttons' data words, the right
// click (alternate commands, the look and customise menu), the customisation
// dialog, the look toggle and the guard that keeps buttons on the bar.
#include "app/CVRANMain.h"
#include "app/CommandTable.h"
#include "app/ShellHooks.h"
#include "app/ToolbarImages.h"
#include "common/CommandIds.h"
#include "platform/controls/Menu.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/ControlBar.h"
#include "platform/gfx/GdiObjects.h"

namespace {

// The frame's toolbar goes with its window.
class CMainToolBar : public CToolBar {
protected:
    // Last call a window object gets. The base class runs first and nothing may follow the delete;
    // the bar must therefore come from new, and destroying its window also frees it.
    void PostNcDestroy() override {
        CToolBar::PostNcDestroy();
        delete this;
    }
};


// The high bit of the 16-bit state means held down, which makes the value negative. A key that is
// merely toggled gives 1 and does not count.
bool KeyDown(int vk) { return ::GetKeyState(vk) < 0; }

}  // namespace

// Null before the bar is created and after its window is gone, so callers test the result each
// time.
CToolBar* CVRANMain::GetToolBar() const {
    auto* bar = dynamic_cast<CToolBar*>(GetControlBar(AFX_IDW_TOOLBAR));
    return bar && bar->GetSafeHwnd() ? bar : nullptr;
}

int CVRANMain::CreateToolBar() {
    // A static initialiser runs once per process, so the button list is registered a single time
    // however often a bar is created.
    static const bool registered = [] {
        platform::fw::RegisterToolBarResource(128, shell::MainToolbarButtons());
        return true;
    }();
    (void)registered;
    auto* bar = new CMainToolBar;
    const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
    if (!bar->CreateEx(this, TBSTYLE_FLAT | CCS_ADJUSTABLE, style, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR)) {
        delete bar;
        return -1;
    }
    if (!bar->LoadToolBar(128)) {
        bar->DestroyWindow();  // deletes the bar
        return -1;
    }
    bar->SetSizes(SIZE{23, 22}, SIZE{shell::kToolImageSize, shell::kToolImageSize});
    if (HBITMAP images = shell::CreateToolbarImages()) {
        bar->SetBitmap(images);
        ::DeleteObject(images);
    }
    // The bar and the frame must both allow an edge before the bar can be docked there, so these
    // two calls come before DockControlBar.
    bar->EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    DockControlBar(bar);
    // Comes after the buttons are loaded, since it addresses them by command id.
    SetToolbarButtonData();
    return 1;
}

void CVRANMain::SetToolbarButtonData() {
    CToolBar* bar = GetToolBar();
    if (!bar) return;
    for (UINT id : shell::MainToolbarButtons()) {
        // Id 0 stands for a separator, which has no command to look up.
        if (id == 0) continue;
        // Every button but the fixed one is customisable; the alternate
        // command (low 16 bits) comes from the button's command row.
        DWORD_PTR data = id == ID_FIXED_BUTTON ? 0 : kToolCustomisable;
        // The flag and the alternate command share one word: an alternate of 300 gives the flag
        // plus 300, and the right click takes 300 back with LOWORD. A button without a command row
        // keeps 0 there.
        if (const COMMAND_SPEC* c = FindCommand(id)) data |= c->toolbarAlternate;
        TBBUTTONINFO info{};
        info.cbSize = sizeof info;
        // Only the data word is replaced; text, image and state stay as loaded.
        info.dwMask = TBIF_LPARAM;
        info.lParam = data;
        bar->SendMessage(TB_SETBUTTONINFO, id, reinterpret_cast<LPARAM>(&info));
    }
}

void CVRANMain::HideFixedToolbarButtons() {
    CToolBar* bar = GetToolBar();
    if (!bar) return;
    // A hidden button still counts and keeps its index, so hiding while walking skips none.
    for (int i = 0; i < bar->GetCount(); ++i) {
        TBBUTTON b{};
        bar->SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
        // Separators are left out because they never received a data word and would otherwise pass
        // for fixed buttons.
        if (!(b.fsStyle & BTNS_SEP) && !(b.dwData & kToolCustomisable))
            bar->SendMessage(TB_HIDEBUTTON, static_cast<WPARAM>(b.idCommand), TRUE);
    }
}

void CVRANMain::BuildToolbarMenu(CMenu& menu) const {
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_CUSTOMIZE_TOOLBAR, "Customize...");
    CToolBar* bar = GetToolBar();
    // The item names the look it switches to, so a flat bar offers the 3D one.
    const bool flat = bar && (bar->GetStyle() & TBSTYLE_FLAT);
    menu.AppendMenu(MF_STRING, ID_TOOLBAR_LOOK, flat ? "3D Look" : "Flat Look");
}

void CVRANMain::OnToolbarRightClick(NMHDR* hdr, LRESULT* result) {
    *result = TRUE;
    CToolBar* bar = GetToolBar();
    if (!bar) return;
    const bool ctrl = KeyDown(VK_CONTROL), shift = KeyDown(VK_SHIFT);
    // Ctrl is tested before Shift, so with both held the menu opens.
    if (ctrl) {
        CPoint at = reinterpret_cast<NMMOUSE*>(hdr)->pt;
        bar->ClientToScreen(&at);
        CMenu menu;
        BuildToolbarMenu(menu);
        menu.TrackPopupMenu(TPM_CENTERALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
        return;
    }
    // Shift belongs to the double click that opens customisation; its first click must not send a
    // command.
    if (shift) return;
    // The button under the cursor sends its alternate command.
    POINT cursor{};
    ::GetCursorPos(&cursor);
    for (int i = 0; i < bar->GetCount(); ++i) {
        CRect r;
        bar->GetItemRect(i, &r);
        bar->ClientToScreen(&r);
        // Both the rectangle and the cursor are in screen coordinates here.
        if (!r.PtInRect(cursor)) continue;
        TBBUTTON b{};
        bar->SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
        // A button without an alternate command has nothing to send.
        if (const UINT alternate = LOWORD(b.dwData)) SendMessage(WM_COMMAND, alternate, 0);
        return;
    }
}

void CVRANMain::OnToolbarRightDoubleClick(NMHDR*, LRESULT* result) {
    *result = TRUE;
    if (KeyDown(VK_SHIFT)) OnCustomizeToolbar();
}

void CVRANMain::OnCustomizeToolbar() {
    CToolBar* bar = GetToolBar();
    if (!bar) return;
    if (auto& open = shell::GetHooks().customizeToolbar) open(bar);
}

void CVRANMain::OnToolbarLook() {
    CToolBar* bar = GetToolBar();
    if (!bar) return;
    const bool flat = (bar->GetStyle() & TBSTYLE_FLAT) != 0;
    // The first argument is removed and the second added, so exactly one of them carries the flat
    // style.
    bar->ModifyStyle(flat ? TBSTYLE_FLAT : 0, flat ? 0 : TBSTYLE_FLAT);
    bar->Invalidate();
}

// A button dragged off the bar is put back where it was: moves stay, removals do not.
void CVRANMain::OnToolbarQueryDelete(NMHDR* hdr, LRESULT* result) {
    const auto* nm = reinterpret_cast<NMTOOLBAR*>(hdr);
    // Index and button are kept from the start of the drag, as they are needed after the control
    // has removed the button. OnToolbarChange uses them.
    m_DragCopyIndex = nm->iItem;
    m_DragCopy = nm->tbButton;
    m_bReinsert = true;
    *result = TRUE;
}

void CVRANMain::OnToolbarQueryInsert(NMHDR*, LRESULT* result) {
    // An insert query means the button is landing on the bar, so the drag is a move and nothing is
    // to be put back.
    m_bReinsert = false;
    *result = TRUE;
}

void CVRANMain::OnToolbarChange(NMHDR*, LRESULT* result) {
    *result = 0;
    CToolBar* bar = GetToolBar();
    if (!m_bReinsert || !bar) return;
    // Cleared before the insert, so a further change notice cannot add the button twice. A removal
    // runs delete query then change and is undone here; a move has the insert query in between and
    // passes.
    m_bReinsert = false;
    bar->SendMessage(TB_INSERTBUTTON, static_cast<WPARAM>(m_DragCopyIndex), reinterpret_cast<LPARAM>(&m_DragCopy));
}
