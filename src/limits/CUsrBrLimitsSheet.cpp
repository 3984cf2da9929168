/*
 * Opens, finds and disposes of the one limits sheet. RunCommand first looks in the tool slot for a
 * live sheet, then checks that some page is available, and only then creates a sheet and enters it
 * in the slot. The constructor applies the same page test, and PostNcDestroy empties the slot and
 * deletes the object. The sheet must therefore be made with new.
 */
#include "limits/CUsrBrLimitsSheet.h"

#include "app/CAppCommands.h"
#include "app/CAppSession.h"
#include "limits/CBranchLimits.h"
#include "limits/CUserLimits.h"
#include "platform/window/MessageBox.h"
#include "platform/window/WindowConstants.h"
#include "runtime/CUtility.h"

namespace {

constexpr int kCm = 0, kCd = 1;
constexpr int16_t kBranchManager = 5;
constexpr int kUploadTextNotThisMarket = 12;

// One market that offers the page is enough. The constructor and RunCommand share this test, so a
// sheet opened by the command has at least one page.
bool AnyPage(bool branch) {
    return branch ? CBranchLimits::Offered(kCm) || CBranchLimits::Offered(kCd)
                  : CUserLimits::Offered(kCm) || CUserLimits::Offered(kCd);
}

}  // namespace

std::string CUsrBrLimitsSheet::Caption() {
    CAppSession* s = GetAppSession();
    return s && s->GetMarketSession(kCd).m_UserType == kBranchManager ? "User Order Value Limits"
                                                                        : "User/Branch Order Value Limits";
}

CUsrBrLimitsSheet::CUsrBrLimitsSheet() : CPropertySheet(Caption().c_str(), nullptr, 0) {
    m_psh.dwFlags |= PSH_NOAPPLYNOW;  // the pages send their changes themselves
    if (AnyPage(true)) AddPage(m_pBranch = new CBranchLimits);
    if (AnyPage(false)) AddPage(m_pUser = new CUserLimits);
}

CUsrBrLimitsSheet::~CUsrBrLimitsSheet() {
    CPropertyPage* pages[] = {m_pUser, m_pBranch};
    for (CPropertyPage* page : pages) {
        if (!page) continue;
        // Each page leaves the sheet before it is deleted, so the base class destructor, which
        // runs later, finds no pointer to a dead page.
        RemovePage(page);
        delete page;
    }
}

CUsrBrLimitsSheet* CUsrBrLimitsSheet::GetOpen() {
    CAppSession* s = GetAppSession();
    return s ? dynamic_cast<CUsrBrLimitsSheet*>(s->GetObjectEntry(toolslot::kUsrBrLimits).object) : nullptr;
}

void CUsrBrLimitsSheet::RunCommand(CWnd* frame) {
    CAppSession* s = GetAppSession();
    if (!s) return;
    // An entry alone is not enough: the sheet must still have a window to be shown again.
    if (CUsrBrLimitsSheet* open = GetOpen(); open && open->GetSafeHwnd()) {
        open->ShowWindow(SW_SHOW);
        open->SetFocus();
        return;
    }
    if (!AnyPage(true) && !AnyPage(false)) {
        AfxMessageBox(CUtility::GetUploadStatusText(kUploadTextNotThisMarket).c_str(), MB_OK);
        return;
    }
    auto* sheet = new CUsrBrLimitsSheet;
    if (!sheet->Create(frame, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0)) {
        delete sheet;
        return;
    }
    // The slot is filled only after the window exists, so a failed creation never leaves an entry
    // behind.
    s->SetObjectEntry(toolslot::kUsrBrLimits, OBJECT_TABLE_ENTRY{sheet, sheet, ::GetCurrentThreadId()});
    sheet->ShowWindow(SW_SHOW);
}

BOOL CUsrBrLimitsSheet::OnInitDialog() {
    const BOOL result = CPropertySheet::OnInitDialog();
    CenterWindow();
    return result;
}

LRESULT CUsrBrLimitsSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Closing destroys the window directly, since a modeless sheet has no modal loop to end. The
    // destruction leads to PostNcDestroy, which frees the object.
    if (message == WM_CLOSE) {
        DestroyWindow();
        return 0;
    }
    return CPropertySheet::WindowProc(message, wParam, lParam);
}

void CUsrBrLimitsSheet::PostNcDestroy() {
    // The slot is cleared before the object goes, and only if it still names this sheet. The
    // delete must stay last, because no member may be touched after it.
    if (CAppSession* s = GetAppSession(); s && s->GetObjectEntry(toolslot::kUsrBrLimits).object == this)
        s->ClearObjectEntry(toolslot::kUsrBrLimits);
    CPropertySheet::PostNcDestroy();
    delete this;
}
