// CMenu over the menu calls, and the update of a popup's items before it opens.
#include "platform/framework/CMenu.h"

#include <string>
#include <unordered_map>

#include "platform/framework/CWnd.h"

namespace {
struct MenuTemps {
    std::unordered_map<HMENU, CMenu*> map;
    ~MenuTemps() { Clear(); }
    void Clear() {
        for (auto& [h, m] : map) {
            m->Detach();
            delete m;
        }
        map.clear();
    }
};
thread_local MenuTemps t_menus;
}  // namespace

CMenu::~CMenu() {
    if (m_hMenu && !temporary_) ::DestroyMenu(m_hMenu);
}

CMenu* CMenu::FromHandle(HMENU menu) {
    if (!menu) return nullptr;
    auto it = t_menus.map.find(menu);
    if (it != t_menus.map.end()) return it->second;
    auto* m = new CMenu;
    m->m_hMenu = menu;
    m->temporary_ = true;
    t_menus.map[menu] = m;
    return m;
}

void CMenu::DeleteTempMap() { t_menus.Clear(); }

BOOL CMenu::Attach(HMENU menu) {
    if (!menu || m_hMenu) return FALSE;
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(UINT id) { return Attach(::LoadMenu(nullptr, id)); }
BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    const BOOL r = ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
    return r;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, LPCSTR text) { return ::AppendMenu(m_hMenu, flags, idOrPopup, text); }
BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    return ::InsertMenu(m_hMenu, position, flags, idOrPopup, text);
}
BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    return ::ModifyMenu(m_hMenu, position, flags, idOrPopup, text);
}
BOOL CMenu::RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
BOOL CMenu::DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
UINT CMenu::EnableMenuItem(UINT item, UINT flags) { return ::EnableMenuItem(m_hMenu, item, flags); }
UINT CMenu::CheckMenuItem(UINT item, UINT flags) { return static_cast<UINT>(::CheckMenuItem(m_hMenu, item, flags)); }
UINT CMenu::GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT ignore) {
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, ignore);
}

void CMenuCmdUI::Enable(BOOL on) {
    CCmdUI::Enable(on);
    if (m_pMenu) m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : (MF_GRAYED | MF_DISABLED)));
}

void CMenuCmdUI::SetCheck(int check) {
    CCmdUI::SetCheck(check);
    if (m_pMenu) m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
}

void CMenuCmdUI::SetText(LPCSTR text) {
    if (!m_pMenu) return;
    const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, text);
}

void AfxUpdateMenuPopup(CCmdTarget* target, CMenu* popup, BOOL disableIfNoHandler) {
    if (!target || !popup || !popup->m_hMenu) return;
    const int n = popup->GetMenuItemCount();
    for (int i = 0; i < n; ++i) {
        const UINT id = popup->GetMenuItemID(i);
        if (id == 0 || id == static_cast<UINT>(-1)) continue;  // separators and sub-popups
        CMenuCmdUI ui;
        ui.m_pMenu = popup;
        ui.m_nID = id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.DoUpdate(target, disableIfNoHandler);
    }
}
