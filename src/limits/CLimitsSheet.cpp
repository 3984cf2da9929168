/*
 * Builds a modal sheet whose pages depend on the derivatives logon and makes it findable while its
 * window exists. The constructor creates the pages, OnInitDialog enters the sheet in the session's
 * object table for GetOpen to look up, and PostNcDestroy takes it out again.
 */
#include "limits/CLimitsSheet.h"

#include "app/CAppCommands.h"
#include "app/CAppSession.h"
#include "limits/CMppSave.h"
#include "limits/COrdLim.h"
#include "limits/COrdPrcLimits.h"
#include "platform/window/WindowConstants.h"
#include "runtime/CUtility.h"
#include "securities/CAssetList.h"
#include "spread/CSpdOrdLim.h"

namespace {
constexpr int kCd = 1;
}

CLimitsSheet::CLimitsSheet(const char* title, CWnd* parent) : CPropertySheet(title, parent, 0) {
    // Without a session or a derivatives logon just the last two pages are made. The other three
    // pointers stay null, so callers of their accessors must check.
    CAppSession* s = GetAppSession();
    // The price limits and the asset precision are the derivatives market's.
    if (s && s->GetMarketSession(kCd).m_LoggedOn.load() != 0) {
        AddPage(m_pOrdPrcLimits = new COrdPrcLimits);
        AddPage(m_pSpdOrdLim = new CSpdOrdLim);
        AddPage(m_pAssetPrecision = new CAssetPrecision);
    }
    AddPage(m_pOrdLim = new COrdLim);
    AddPage(m_pMppSave = new CMppSave);
}

CLimitsSheet::~CLimitsSheet() {
    CPropertyPage* pages[] = {m_pMppSave, m_pOrdLim, m_pAssetPrecision, m_pSpdOrdLim, m_pOrdPrcLimits};
    for (CPropertyPage* page : pages) {
        if (!page) continue;
        // The page leaves the sheet before it is deleted, so the base class is not left with a
        // dangling pointer.
        RemovePage(page);
        delete page;
    }
}

CLimitsSheet* CLimitsSheet::GetOpen() {
    CAppSession* s = GetAppSession();
    // The cast gives null for an empty entry or an object of another type.
    return s ? dynamic_cast<CLimitsSheet*>(s->GetObjectEntry(toolslot::kLimitsSheet).object) : nullptr;
}

void CLimitsSheet::RunCommand() {
    // The sheet lives on this stack frame, so a pointer from GetOpen must not be kept past
    // DoModal.
    CLimitsSheet sheet("Order Limits", nullptr);
    sheet.DoModal();
}

BOOL CLimitsSheet::OnInitDialog() {
    const BOOL result = CPropertySheet::OnInitDialog();
    if (CAppSession* s = GetAppSession())
        s->SetObjectEntry(toolslot::kLimitsSheet, OBJECT_TABLE_ENTRY{this, this, ::GetCurrentThreadId()});
    // Shown first, the order limits page takes Enter as its "&Set".
    if (GetPageCount() > 0 && GetPage(0) == m_pOrdLim) m_pOrdLim->SetDefaultButton(kOrdLimSet);
    for (UINT id : {UINT(ID_APPLY_NOW), UINT(IDOK), UINT(IDCANCEL)})
        if (HWND button = ::GetDlgItem(m_hWnd, static_cast<int>(id))) CUtility::SetWindowExStyle(m_hWnd, button, WS_EX_STATICEDGE);
    CenterWindow();
    return result;
}

// OK and Cancel close the sheet; no page is asked to apply anything.
BOOL CLimitsSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (id == IDOK || id == IDCANCEL)) {
        Finish(static_cast<int>(id));
        return TRUE;
    }
    return CPropertySheet::OnCommand(wParam, lParam);
}

LRESULT CLimitsSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Closing by the title bar ends the modal loop the same way as Cancel.
    if (message == WM_CLOSE) {
        Finish(IDCANCEL);
        return 0;
    }
    return CPropertySheet::WindowProc(message, wParam, lParam);
}

void CLimitsSheet::PostNcDestroy() {
    // The entry is cleared only if it is still this sheet's, so one written since by another sheet
    // survives.
    if (CAppSession* s = GetAppSession(); s && s->GetObjectEntry(toolslot::kLimitsSheet).object == this)
        s->ClearObjectEntry(toolslot::kLimitsSheet);
    CPropertySheet::PostNcDestroy();
}
