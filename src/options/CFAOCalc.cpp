/*
 * Keeps one calculator sheet with an options page and a second, futures page, and opens it on the
 * contract the user has selected elsewhere. ShowOptionsCalculator creates the sheet on first use
 * and posts WM_VIEW_REQUEST; OnViewRequest then reads the selection, fills or resets the pages and
 * shows the window. The buttons act on the active page, and Exit only hides the sheet. g_Sheet
 * points to the shared instance until its window is destroyed.
 */
#include "options/CFAOCalc.h"

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "options/CFuturesCalc.h"
#include "options/COptionChain.h"
#include "platform/window/WindowConstants.h"
#include "runtime/CUtility.h"

BEGIN_MESSAGE_MAP(CFAOCalc, CPropertySheet)
    ON_MESSAGE(WM_VIEW_REQUEST, OnViewRequest)
END_MESSAGE_MAP()

namespace {

CFAOCalc* g_Sheet = nullptr;

// Instrument numbers choose the page: 201 to 1000 are futures, 1001 and above are options. Lower
// ones, including 0 for an instrument that was not found, fill neither page.
constexpr int kFirstFuturesNumber = 201, kLastFuturesNumber = 1000, kFirstOptionsNumber = 1001;
constexpr int kSpotBook = 5, kTBook = 6;

}  // namespace

// Both pages are added before Create so that the sheet is built with its two tabs. The options
// page goes first because OnViewRequest selects it as index 0.
CFAOCalc::CFAOCalc(LPCSTR caption, CWnd* parent, UINT selectPage) : CPropertySheet(caption, parent, selectPage) {
    AddPage(&m_OptionsPage);
    // The futures page is the sheet's second tab, "CD".
    SetSecondPage(std::make_unique<CFuturesCalc>(), true);
    Create(parent, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0);
}

// The pages are members and are destroyed before the base class, so the sheet must let go of them
// here. The second page may be held without a tab, hence the index check.
CFAOCalc::~CFAOCalc() {
    if (g_Sheet == this) g_Sheet = nullptr;
    if (m_pSecondPage && GetPageIndex(&m_pSecondPage->Page()) >= 0) RemovePage(&m_pSecondPage->Page());
    RemovePage(&m_OptionsPage);
}

CFAOCalc* CFAOCalc::GetOpen() { return g_Sheet; }

// The sheet owns the page either way; without addAsTab it gets no tab.
void CFAOCalc::SetSecondPage(std::unique_ptr<CCalcSheetPage> page, bool addAsTab) {
    m_pSecondPage = std::move(page);
    if (m_pSecondPage && addAsTab) AddPage(&m_pSecondPage->Page());
}

// Returns 1 once the request is posted, not once the sheet is visible: filling and showing happen
// when the message loop delivers it. First and later uses take the same path.
int CFAOCalc::ShowOptionsCalculator() {
    if (!g_Sheet) {
        CAppSession* session = GetAppSession();
        g_Sheet = new CFAOCalc("Options Calculator", session ? session->GetMainFrame() : nullptr, 0);
        if (!g_Sheet->m_hWnd) {
            // A sheet without a window can never be shown: nothing keeps it.
            delete g_Sheet;
            g_Sheet = nullptr;
            return 0;
        }
    }
    return ::PostMessage(g_Sheet->m_hWnd, WM_VIEW_REQUEST, 0, 0) ? 1 : 0;
}

BOOL CFAOCalc::OnInitDialog() {
    const BOOL result = CPropertySheet::OnInitDialog();
    HWND ok = ::GetDlgItem(m_hWnd, IDOK), cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
    HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW);
    // Cancel and Apply trade places, so both rectangles are read before either button moves. Apply
    // is also put right after OK in the z-order, which makes Tab follow the new visual order, and
    // is enabled because a property sheet starts with it disabled.
    if (ok && cancel && apply) {
        // From left to right: Calculate, Save As, Exit.
        RECT a{}, c{};
        ::GetWindowRect(apply, &a);
        ::GetWindowRect(cancel, &c);
        ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&a.left));
        ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&a.right));
        ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&c.left));
        ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&c.right));
        ::MoveWindow(apply, c.left, c.top, c.right - c.left, c.bottom - c.top, TRUE);
        ::MoveWindow(cancel, a.left, a.top, a.right - a.left, a.bottom - a.top, TRUE);
        ::SetWindowText(ok, "&Calculate");
        ::SetWindowText(apply, "&Save As");
        ::SetWindowText(cancel, "E&xit");
        ::SetWindowPos(apply, ok, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ::EnableWindow(apply, TRUE);
        for (HWND button : {ok, apply, cancel}) CUtility::SetWindowExStyle(m_hWnd, button, WS_EX_STATICEDGE);
    }
    return result;
}

// These clicks return before the base class sees them, so its own handling of the sheet buttons
// does not run for them.
BOOL CFAOCalc::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
            case kCalculate: OnCalculate(); return TRUE;
            case kSaveAs: OnSaveAs(); return TRUE;
            case kExit: OnExit(); return TRUE;
            default: break;
        }
    }
    return CPropertySheet::OnCommand(wParam, lParam);
}

// A property page gets its window only when it is first needed, so being the active page is not
// enough: the window is checked as well.
bool CFAOCalc::SecondPageActive() const {
    return m_pSecondPage && GetActivePage() == &m_pSecondPage->Page() && m_pSecondPage->Page().m_hWnd;
}

// Unlike SecondPageActive, this also holds while the other tab is in front.
bool CFAOCalc::SecondPageHasWindow() const { return m_pSecondPage && m_pSecondPage->Page().m_hWnd; }

void CFAOCalc::OnCalculate() {
    if (SecondPageActive()) m_pSecondPage->Calculate();
    else if (GetActivePage() == &m_OptionsPage) m_OptionsPage.Calculate();
}

void CFAOCalc::OnSaveAs() {
    if (SecondPageActive()) m_pSecondPage->SaveAs();
    else if (GetActivePage() == &m_OptionsPage) m_OptionsPage.SaveAs();
}

// The window stays alive, so the next ShowOptionsCalculator reuses this sheet.
void CFAOCalc::OnExit() { ShowWindow(SW_HIDE); }

LRESULT CFAOCalc::OnViewRequest(WPARAM, LPARAM) {
    CAppSession* session = GetAppSession();
    CONTRACT_SELECTION selection{};
    // With the flag at 1 only the option chain is asked; if it has no window, the selection stays
    // empty and the market watch is not tried.
    if (session && session->GetOptionChainFlag() == 1) {
        if (auto* chain = dynamic_cast<COptionChain*>(session->GetRegisteredWindow(kKindOptionChain, 0));
            chain && chain->m_hWnd)
            chain->GetSelectedContract(selection);
    } else if (CONTRACT_SELECTION row{}; CUtility::GetSelectedMarketWatchContract(row) > 0) {
        // The selected row of the market watch on view.
        selection = row;
    } else {
        CUtility::GetMarketWatchSelection(selection);
    }
    // Stays 0 when there is no database or the lookup fails, which sends the request down the
    // branch that resets the pages.
    int number = 0;
    ldb_instrument_info instrument{};
    if (session && session->m_pDatabase &&
        session->m_pDatabase->GetInstrumentInfo(localdb::FieldText(selection.instrument_name).c_str(), &instrument) == 0)
        number = instrument.instrument_id;
    const std::string book = localdb::FieldText(selection.book_type);
    // Contracts of these two books are not carried over. Only the selection is emptied, the number
    // is kept: 1001 from such a book still reaches the options branch, but with an empty contract.
    if (book == CUtility::GetBookTypeLetter(kSpotBook) || book == CUtility::GetBookTypeLetter(kTBook))
        selection = CONTRACT_SELECTION{};
    bool prefilled = false;
    if (number >= kFirstFuturesNumber && number <= kLastFuturesNumber) {
        if (SecondPageHasWindow()) m_pSecondPage->PrefillFromContract(selection);
        if (m_OptionsPage.m_hWnd) m_OptionsPage.ResetInputs();
    } else {
        // Activating the page first gives it its window, which the next check needs.
        SetActivePage(0);
        if (m_OptionsPage.m_hWnd) {
            if (number >= kFirstOptionsNumber) prefilled = m_OptionsPage.PrefillFromContract(selection) != 0;
            else m_OptionsPage.ResetInputs();
        }
        if (SecondPageHasWindow()) m_pSecondPage->ResetInputs();
    }
    CenterWindow();
    ShowWindow(SW_SHOW);
    SetFocus();
    // A filled contract leaves the premium as the next thing to type; otherwise the user starts at
    // the instrument. The name is tested too because an emptied selection has none.
    const UINT focus = prefilled && selection.instrument_name[0] ? static_cast<UINT>(COptionsCalc::kPremium)
                                                               : static_cast<UINT>(COptionsCalc::kInstrumentCombo);
    if (HWND h = ::GetDlgItem(m_OptionsPage.m_hWnd, static_cast<int>(focus))) ::SetFocus(h);
    return 0;
}

// Runs after the window is gone. The sheet deletes itself, so it must live on the heap, and
// nothing may touch its members after the delete.
void CFAOCalc::PostNcDestroy() {
    if (g_Sheet == this) g_Sheet = nullptr;
    CPropertySheet::PostNcDestroy();
    delete this;
}
