/*
 * Opens, switches and closes a modeless property sheet with three pages, reached through one slot
 * of the session's object table. RunCommand reuses the sheet found in the slot or creates one and
 * records it there. Closing destroys the window, and PostNcDestroy then clears the slot and
 * deletes the object, so a sheet must be created with new.
 */
#include "securities/CSecListSheet.h"

#include "app/CAppSession.h"
#include "common/CommandIds.h"
#include "platform/window/WindowConstants.h"
#include "runtime/CUtility.h"
#include "securities/CAssetList.h"
#include "securities/CSecurityList.h"
#include "securities/CSpreadCombinationList.h"
#include "securities/SecListTexts.h"

CSecListSheet::CSecListSheet(UINT firstPage) : CPropertySheet(seclist::kSheetCaption, nullptr, firstPage) {
    m_psh.dwFlags |= PSH_NOAPPLYNOW;  // every page acts at once: nothing to apply
    m_pSecurityList = new CSecurityList;
    m_pSpread = new CSpreadCombinationList;
    m_pAssets = new CAssetList;
    // The order of the pages must match the Page enum, since firstPage and SetActivePage pick a
    // page by its index.
    AddPage(m_pSecurityList);
    AddPage(m_pSpread);
    AddPage(m_pAssets);
}

CSecListSheet::~CSecListSheet() {
    CPropertyPage* pages[] = {m_pAssets, m_pSpread, m_pSecurityList};
    for (CPropertyPage* page : pages) {
        // A page leaves the sheet before it is deleted, so the sheet never holds a pointer to a
        // dead page.
        RemovePage(page);
        delete page;
    }
}

CSecListSheet* CSecListSheet::GetOpen() {
    CAppSession* s = GetAppSession();
    // An empty slot or an object of another type both give null through the cast.
    return s ? dynamic_cast<CSecListSheet*>(s->GetObjectEntry(kObjectSlot).object) : nullptr;
}

// True means the command was one of the three, even if no session exists or the window could not
// be created.
bool CSecListSheet::RunCommand(CWnd* frame, unsigned command) {
    int page = 0;
    if (command == ID_SECURITY_LIST) page = kSecurityListPage;
    else if (command == ID_SPREAD_COMBINATION_LIST) page = kSpreadCombinationPage;
    else if (command == ID_ASSET_LIST) page = kAssetListPage;
    else return false;
    CAppSession* s = GetAppSession();
    if (!s) return true;
    CSecListSheet* sheet = GetOpen();
    if (sheet && sheet->GetSafeHwnd()) {
        sheet->SetActivePage(page);
        sheet->SetFocus();
    } else {
        sheet = new CSecListSheet(static_cast<UINT>(page));
        if (!sheet->Create(frame, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0)) {
            delete sheet;
            return true;
        }
        // The slot is filled only after Create has succeeded, so a failed sheet is never found by
        // GetOpen.
        s->SetObjectEntry(kObjectSlot, OBJECT_TABLE_ENTRY{sheet, sheet, ::GetCurrentThreadId()});
    }
    sheet->ShowWindow(SW_SHOW);
    return true;
}

BOOL CSecListSheet::OnInitDialog() {
    const BOOL result = CPropertySheet::OnInitDialog();
    for (int id : {IDOK, IDCANCEL})
        if (CWnd* button = GetDlgItem(id)) CUtility::SetWindowExStyle(m_hWnd, button->GetSafeHwnd(), WS_EX_STATICEDGE);
    return result;
}

LRESULT CSecListSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Nothing is applied on closing: every page acts at once on its own.
    if (message == WM_CLOSE) {
        // Destroying the window ends in PostNcDestroy, which deletes this object, so no member may
        // be used after this call.
        DestroyWindow();
        return 0;
    }
    return CPropertySheet::WindowProc(message, wParam, lParam);
}

void CSecListSheet::PostNcDestroy() {
    // The slot is cleared only if it still names this sheet, and before the delete, so that it is
    // not left pointing at freed memory.
    if (CAppSession* s = GetAppSession(); s && s->GetObjectEntry(kObjectSlot).object == this) s->ClearObjectEntry(kObjectSlot);
    CPropertySheet::PostNcDestroy();
    delete this;
}
