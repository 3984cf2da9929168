// Property sheets and pages: layout from the largest page, page activation,
// the modified state and Apply, OK/Cancel over every shown page, wizard steps.
#include "platform/framework/PropertySheet.h"

#include <algorithm>

#include "platform/controls/ControlDefs.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/SysColors.h"
#include "platform/sys/StringTable.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

BEGIN_MESSAGE_MAP(CPropertyPage, CDialog)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CPropertySheet, CDialog)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

// --- Pages ---------------------------------------------------------------------

CPropertyPage::CPropertyPage() = default;

// Without a caption id the title comes from the page's template. If that is not found the caption
// stays empty, and ShowPage tries once more when it creates the page.
CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId) {
    if (captionId) {
        m_strCaption = platform::StringText(captionId);
    } else {
        platform::fw::DialogTemplate t;
        if (platform::fw::FindDialogTemplate(templateId, t)) m_strCaption = t.caption;
    }
}

BOOL CPropertyPage::OnSetActive() { return TRUE; }
// Moves the controls' values into the members. FALSE, when a value does not validate, keeps the
// page active: ShowPage does not switch and ApplyAll stops.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }
// OnOK is the page's place to store its values; clearing the modified mark afterwards also
// refreshes the sheet's Apply button.
BOOL CPropertyPage::OnApply() {
    OnOK();
    SetModified(FALSE);
    return TRUE;
}
void CPropertyPage::OnReset() { OnCancel(); }
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
// The answer steers the sheet's step: 0 goes to the neighbouring page, -1 stays, and another value
// is the template id of the page to go to.
LRESULT CPropertyPage::OnWizardBack() { return 0; }
LRESULT CPropertyPage::OnWizardNext() { return 0; }
BOOL CPropertyPage::OnWizardFinish() { return TRUE; }
// Empty on purpose of the design: a page is a child window, and closing is left to the sheet's
// Finish.
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

// Can be called before the page has joined a sheet; the mark is kept and counts once the sheet
// looks at its pages.
void CPropertyPage::SetModified(BOOL changed) {
    m_bModified = changed;
    if (m_pSheet) m_pSheet->UpdateApplyButton();
}

void CPropertyPage::CancelToClose() {
    if (!m_pSheet || !m_pSheet->m_hWnd) return;
    // Changes can no longer be undone: OK reads "Close" and Cancel goes.
    if (HWND ok = ::GetDlgItem(m_pSheet->m_hWnd, IDOK)) ::SetWindowText(ok, "Close");
    if (HWND cancel = ::GetDlgItem(m_pSheet->m_hWnd, IDCANCEL)) ::EnableWindow(cancel, FALSE);
}

LRESULT CPropertyPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The page has no OK or Cancel of its own: Enter, Esc and their commands are the sheet's.
    if (m_pSheet && m_pSheet->m_hWnd) {
        // The dialog asks for its default button when Enter is pressed, so the page answers with
        // the sheet's.
        if (message == DM_GETDEFID) return m_pSheet->SendMessage(DM_GETDEFID);
        if (message == WM_COMMAND) {
            const int id = LOWORD(wParam);
            // A page that does have a control with the id IDOK or IDCANCEL keeps its own handling.
            if ((id == IDOK || id == IDCANCEL) && !::GetDlgItem(m_hWnd, id)) {
                m_pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                                      reinterpret_cast<LPARAM>(::GetDlgItem(m_pSheet->m_hWnd, id)));
                // In a modeless sheet that command may have destroyed the sheet and this page's
                // window, so nothing more is done with them here.
                return 0;
            }
        }
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// --- Sheets --------------------------------------------------------------------

CPropertySheet::CPropertySheet() = default;

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage) {
    m_caption = platform::StringText(captionId);
    m_pParentWnd = parent;
    m_psh.nStartPage = selectPage;
}

CPropertySheet::CPropertySheet(LPCSTR caption, CWnd* parent, UINT selectPage) {
    m_caption = caption ? caption : "";
    m_pParentWnd = parent;
    m_psh.nStartPage = selectPage;
}

// Clearing m_pSheet matters because SetModified and WindowProc follow it. Each page must therefore
// outlive the sheet or be taken out with RemovePage first, as its object is written to here.
CPropertySheet::~CPropertySheet() {
    // The pages are the owner's objects; their windows go with the sheet's.
    for (CPropertyPage* p : m_pages) p->m_pSheet = nullptr;
}

// No window is made yet; ShowPage does that on first use. BuildTemplate measures the pages it
// finds, so a page added later gets the area already fixed.
void CPropertySheet::AddPage(CPropertyPage* page) {
    if (!page) return;
    page->m_pSheet = this;
    m_pages.push_back(page);
}

// A page not in this sheet gives index -1, which the other overload ignores.
void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

void CPropertySheet::RemovePage(int index) {
    if (index < 0 || index >= GetPageCount()) return;
    CPropertyPage* page = m_pages[static_cast<size_t>(index)];
    if (page->m_hWnd) page->DestroyWindow();
    page->m_pSheet = nullptr;
    page->m_shown = false;
    m_pages.erase(m_pages.begin() + index);
    // Keeps m_active on the same page after the list has shifted: with page 2 active, removing
    // page 0 makes it 1. When the active page itself goes, its successor is shown, or the new last
    // page if there is none. m_active is set to -1 first, so that ShowPage does not call
    // OnKillActive on a page that merely moved into the old index.
    if (m_active == index) {
        m_active = -1;
        if (m_hWnd && !m_pages.empty()) ShowPage(std::min(index, GetPageCount() - 1));
    } else if (m_active > index) {
        --m_active;
    }
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

// Before a page has been shown, the start page stands in for the active one; an index out of range
// gives null.
CPropertyPage* CPropertySheet::GetActivePage() const {
    if (m_active >= 0) return GetPage(m_active);
    return GetPage(static_cast<int>(m_psh.nStartPage));
}

int CPropertySheet::GetActiveIndex() const { return m_active >= 0 ? m_active : static_cast<int>(m_psh.nStartPage); }

// Without a window this just records where to start. With one, the switch can still be refused by
// the page being left or the page being entered, and FALSE comes back.
BOOL CPropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= GetPageCount()) return FALSE;
    if (!m_hWnd) {
        m_psh.nStartPage = static_cast<UINT>(index);
        return TRUE;
    }
    return ShowPage(index) ? TRUE : FALSE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

void CPropertySheet::SetTitle(LPCSTR title, UINT) {
    m_caption = title ? title : "";
    if (m_hWnd) SetWindowText(m_caption.c_str());
}

void CPropertySheet::SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }

// Has no effect until the window exists, so buttons cannot be set in advance. A flag left out
// turns its button off: each call gives the full state, not a change to it.
void CPropertySheet::SetWizardButtons(DWORD flags) {
    if (!m_hWnd || !IsWizard()) return;
    auto set = [&](UINT id, bool enable) {
        if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::EnableWindow(h, enable);
    };
    set(ID_WIZBACK, flags & PSWIZB_BACK);
    set(ID_WIZNEXT, flags & PSWIZB_NEXT);
    // Finish takes Next's place when offered.
    const bool finish = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    if (HWND next = ::GetDlgItem(m_hWnd, ID_WIZNEXT)) ::ShowWindow(next, finish ? SW_HIDE : SW_SHOW);
    if (HWND fin = ::GetDlgItem(m_hWnd, ID_WIZFINISH)) {
        ::ShowWindow(fin, finish ? SW_SHOW : SW_HIDE);
        ::EnableWindow(fin, (flags & PSWIZB_FINISH) != 0);
    }
    // Enter must press the button that is visible, so the default follows the exchange of Next and
    // Finish.
    SetDefID(finish ? ID_WIZFINISH : ID_WIZNEXT);
}

void CPropertySheet::SetFinishText(LPCSTR text) {
    if (!m_hWnd) return;
    if (HWND fin = ::GetDlgItem(m_hWnd, ID_WIZFINISH)) {
        ::SetWindowText(fin, text ? text : "");
        // Passing PSWIZB_FINISH alone also disables Back and hides Next, which leaves the finished
        // text with no way back.
        SetWizardButtons(PSWIZB_FINISH);
    }
}

void CPropertySheet::PressButton(int button) {
    // The order must match the PSBTN_ values, as the button number is the index into this table.
    static const UINT ids[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, ID_APPLY_NOW, IDCANCEL};
    if (button < 0 || button > PSBTN_CANCEL || !m_hWnd) return;
    // Posted, so a page can press a button from inside its own handler and the command runs after
    // that handler returns.
    PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(ids[button]), BN_CLICKED), 0);
}

void CPropertySheet::BuildTemplate(bool modeless, DWORD style) {
    m_modeless = modeless;
    platform::fw::DialogTemplate& t = m_sheetTemplate;
    // Starts from an empty template because a sheet can be opened more than once; otherwise the
    // buttons would be added again each time.
    t = platform::fw::DialogTemplate{};
    t.caption = m_caption;
    t.style = style == static_cast<DWORD>(-1) ? (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME) : style;
    int cx = 100, cy = 60;
    bool haveFont = false;
    std::vector<platform::fw::DialogTemplate> pages;
    for (CPropertyPage* p : m_pages) {
        platform::fw::DialogTemplate pt;
        // A page without a template takes no part in the layout, and ShowPage will refuse to show
        // it.
        if (!platform::fw::FindDialogTemplate(p->m_nIDTemplate, pt)) continue;
        // The sheet takes the font of the first page whose template is found.
        if (!haveFont) {
            t.fontFace = pt.fontFace;
            t.fontPoints = pt.fontPoints;
            haveFont = true;
        }
        pages.push_back(pt);
    }
    // A page is laid out in its own font: one in another font than the
    // sheet's is measured in pixels and given the room of that many of the
    // sheet's units, so that the page area holds it whole.
    const RECT unit = platform::fw::MapDialogUnits(t, RECT{0, 0, 400, 800});
    for (const platform::fw::DialogTemplate& pt : pages) {
        int w = pt.cx, h = pt.cy;
        if ((pt.fontFace != t.fontFace || pt.fontPoints != t.fontPoints) && unit.right > 0 && unit.bottom > 0) {
            const RECT px = platform::fw::MapDialogUnits(pt, RECT{0, 0, pt.cx, pt.cy});
            // Pixels back to the sheet's units, rounded up so that nothing is cut off. If 400
            // units are 600 pixels, a page 301 pixels wide needs (301 * 400 + 599) / 600, that is
            // 201 units.
            w = static_cast<int>((static_cast<long>(px.right) * 400 + unit.right - 1) / unit.right);
            h = static_cast<int>((static_cast<long>(px.bottom) * 800 + unit.bottom - 1) / unit.bottom);
        }
        cx = std::max(cx, w);
        cy = std::max(cy, h);
    }
    const int margin = 7;
    // A wizard has no tab strip, so its pages start directly below the margin.
    const int tabs = IsWizard() ? 0 : 14;
    // With tabs and pages of 200 by 100 units, the buttons are at 7 + 14 + 100 + 7 = 128, and the
    // sheet is 214 wide and 149 high.
    const int buttonsY = margin + tabs + cy + margin;
    t.cx = cx + 2 * margin;
    t.cy = buttonsY + 14 + margin;
    // Kept in pixels: ShowPage places each page in it, and the tab strip is drawn and hit-tested
    // from its top edge.
    m_pageRect = platform::fw::MapDialogUnits(t, RECT{margin, margin + tabs, margin + cx, margin + tabs + cy});

    std::vector<std::pair<UINT, const char*>> buttons;
    if (IsWizard()) {
        buttons = {{ID_WIZBACK, "< &Back"}, {ID_WIZNEXT, "&Next >"}, {IDCANCEL, "Cancel"}};
    } else {
        buttons = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        if (!(m_psh.dwFlags & PSH_NOAPPLYNOW)) buttons.push_back({ID_APPLY_NOW, "&Apply"});
    }
    if (m_psh.dwFlags & PSH_HASHELP) buttons.push_back({IDHELP, "Help"});
    // Each button takes 50 units and a gap of 6, with no gap after the last. In a sheet 214 wide,
    // three buttons start at 214 - 7 - 168 + 6 = 45, and the last ends at 207, one margin from the
    // edge.
    int x = t.cx - margin - static_cast<int>(buttons.size()) * 56 + 6;
    for (const auto& [id, label] : buttons) {
        DWORD bs = WS_VISIBLE | WS_TABSTOP | (id == IDOK || id == ID_WIZNEXT ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        t.items.push_back({id, WC_BUTTON, label, bs, 0, x, buttonsY, 50, 14});
        // Finish is laid exactly over Next and starts hidden; SetWizardButtons shows one or the
        // other.
        if (id == ID_WIZNEXT) t.items.push_back({ID_WIZFINISH, WC_BUTTON, "Finish", WS_TABSTOP, 0, x, buttonsY, 50, 14});
        x += 56;
    }
    // CDialog reads the template through this pointer, so it points at the member, which lives as
    // long as the sheet.
    m_lpDialogTemplate = &m_sheetTemplate;
}

INT_PTR CPropertySheet::DoModal() {
    if (m_pages.empty()) return -1;
    BuildTemplate(false, static_cast<DWORD>(-1));
    const INT_PTR r = CDialog::DoModal();
    // The page windows have gone with the sheet's. Forgetting the active and shown pages lets the
    // same sheet be opened again from a fresh state.
    m_active = -1;
    for (CPropertyPage* p : m_pages) p->m_shown = false;
    return r;
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD exStyle) {
    if (m_pages.empty()) return FALSE;
    if (parent) m_pParentWnd = parent;
    // Resolved here rather than in BuildTemplate, whose own default has no WS_VISIBLE; a modeless
    // sheet has to ask for it.
    if (style == static_cast<DWORD>(-1)) style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    BuildTemplate(true, style);
    // Must follow BuildTemplate, which resets the whole template.
    m_sheetTemplate.exStyle = exStyle;
    return CreateIndirect(m_sheetTemplate, m_pParentWnd);
}

BOOL CPropertySheet::OnInitDialog() {
    // A start page beyond the end becomes the last one. The clamp needs at least one page, which
    // DoModal and Create make sure of by refusing an empty sheet.
    const int start = std::clamp(static_cast<int>(m_psh.nStartPage), 0, GetPageCount() - 1);
    m_active = -1;
    ShowPage(start);
    UpdateApplyButton();
    if (IsWizard()) SetWizardButtons(PSWIZB_NEXT | (start > 0 ? PSWIZB_BACK : 0));
    return TRUE;
}

// The order lets either page refuse: the old one through OnKillActive, then the new one through
// OnSetActive. Until both agree m_active is unchanged and the old page stays visible, so a false
// result leaves the sheet where it was.
bool CPropertySheet::ShowPage(int index) {
    CPropertyPage* next = GetPage(index);
    if (!next) return false;
    if (m_active == index && next->m_hWnd) return true;
    CPropertyPage* current = m_active >= 0 ? GetPage(m_active) : nullptr;
    if (current && current->m_hWnd && !current->OnKillActive()) return false;
    // A page's window is made the first time it is wanted and then kept, hidden, so its controls
    // hold their contents between switches.
    if (!next->m_hWnd) {
        platform::fw::DialogTemplate t;
        if (!platform::fw::FindDialogTemplate(next->m_nIDTemplate, t)) return false;
        if (next->m_strCaption.empty()) next->m_strCaption = t.caption;
        // A template written for a stand-alone dialog is turned into a child without frame or
        // caption. WS_VISIBLE goes too, so the page does not appear before OnSetActive has agreed.
        t.style = (t.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | WS_VISIBLE)) |
                  WS_CHILD | DS_CONTROL;
        t.x = t.y = 0;
        next->m_pSheet = this;
        next->m_pParentWnd = this;
        if (!next->CreateIndirect(t, this)) return false;
        next->MoveWindow(m_pageRect.left, m_pageRect.top, m_pageRect.right - m_pageRect.left,
                         m_pageRect.bottom - m_pageRect.top, FALSE);
    }
    if (!next->OnSetActive()) return false;
    if (current && current != next && current->m_hWnd) current->ShowWindow(SW_HIDE);
    // Marks the page for OnApply and OnReset; pages never visited are left out of both.
    next->m_shown = true;
    next->ShowWindow(SW_SHOW);
    m_active = index;
    // Repaints the tab strip, where the active tab looks different.
    Invalidate();
    return true;
}

void CPropertySheet::UpdateApplyButton() {
    if (!m_hWnd) return;
    HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW);
    // Wizards and sheets with PSH_NOAPPLYNOW have no Apply button.
    if (!apply) return;
    const bool any = std::any_of(m_pages.begin(), m_pages.end(), [](CPropertyPage* p) { return p->m_bModified; });
    ::EnableWindow(apply, any);
}

// Asks the other pages in order and stops at the first answer that is not 0. Pages whose window
// has not been created are not asked, so a page cannot count on all its siblings hearing the
// question.
LRESULT CPropertySheet::QuerySiblings(WPARAM wParam, LPARAM lParam, const CPropertyPage* asking) {
    for (CPropertyPage* p : m_pages) {
        if (p == asking || !p->m_hWnd) continue;
        if (const LRESULT answer = ::SendMessage(p->m_hWnd, PSM_QUERYSIBLINGS, wParam, lParam)) return answer;
    }
    return 0;
}

bool CPropertySheet::ApplyAll() {
    CPropertyPage* current = GetPage(m_active);
    // Pages left earlier passed OnKillActive when they were left; the current one has not been
    // checked yet, so that is done before anything is applied.
    if (current && current->m_hWnd && !current->OnKillActive()) return false;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* p = m_pages[static_cast<size_t>(i)];
        if (!p->m_shown || !p->m_hWnd) continue;  // a page never shown has nothing to apply
        if (!p->OnApply()) {
            // Brings the refusing page to the front. Pages before it in the list have already been
            // applied and stay so.
            ShowPage(i);
            return false;
        }
    }
    UpdateApplyButton();
    return true;
}

// BuildTemplate recorded which way the sheet was opened. The result reaches the caller of DoModal;
// a modeless sheet simply loses its window.
void CPropertySheet::Finish(int result) {
    if (m_modeless) {
        DestroyWindow();
    } else {
        EndDialog(result);
    }
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // Other notifications and ids not handled below go on to CDialog.
    if (code == BN_CLICKED) {
        CPropertyPage* page = GetPage(m_active);
        // Moves the wizard by a page's answer. From page 1, Next with 0 goes to page 2; a template
        // id goes to the page made from it. An id that matches no page, or a step past either end,
        // moves nowhere.
        auto step = [&](LRESULT to, int delta) {
            if (to == -1) return;
            int target = m_active + delta;
            if (to != 0) {
                target = -1;
                for (int i = 0; i < GetPageCount(); ++i)
                    if (m_pages[static_cast<size_t>(i)]->m_nIDTemplate == static_cast<UINT>(to)) target = i;
            }
            if (target >= 0 && target < GetPageCount()) ShowPage(target);
        };
        switch (id) {
            case IDOK:
                if (ApplyAll()) Finish(IDOK);
                return TRUE;
            case ID_APPLY_NOW:
                ApplyAll();
                return TRUE;
            case IDCANCEL:
                // Only the active page can veto the cancel; after that, each page that was shown
                // is told to reset.
                if (page && page->m_hWnd && !page->OnQueryCancel()) return TRUE;
                for (CPropertyPage* p : m_pages)
                    if (p->m_shown && p->m_hWnd) p->OnReset();
                Finish(IDCANCEL);
                return TRUE;
            case ID_WIZBACK:
                if (page) step(page->OnWizardBack(), -1);
                return TRUE;
            case ID_WIZNEXT:
                if (page) step(page->OnWizardNext(), +1);
                return TRUE;
            case ID_WIZFINISH:
                // FALSE from the page keeps the wizard open.
                if (page && !page->OnWizardFinish()) return TRUE;
                Finish(ID_WIZFINISH);
                return TRUE;
            default:
                break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// --- The tab strip ---------------------------------------------------------------

std::vector<RECT> CPropertySheet::TabRects() const {
    std::vector<RECT> tabs;
    // An empty list for wizards means that OnPaint draws no strip and OnLButtonDown finds nothing
    // to hit.
    if (IsWizard() || !m_hWnd) return tabs;
    const SIZE u = platform::fw::DialogBaseUnits(m_sheetTemplate.fontFace, m_sheetTemplate.fontPoints);
    // The tabs fill the space between the 7-unit top margin and the page. A dialog unit is an
    // eighth of the base height: with u.cy 16 the margin is 14 pixels, so a page top at 42 gives
    // tabs 28 high.
    const int height = m_pageRect.top - (7 * u.cy) / 8;
    int x = m_pageRect.left;
    for (const CPropertyPage* p : m_pages) {
        // An estimate from the average character width, with one character of room on each side: a
        // title of 7 letters at 8 pixels gives 56 + 16 = 72.
        const int w = static_cast<int>(p->Title().size()) * u.cx + 2 * u.cx;
        tabs.push_back(RECT{x, m_pageRect.top - height, x + w, m_pageRect.top});
        x += w;
    }
    return tabs;
}

void CPropertySheet::OnPaint() {
    PAINTSTRUCT ps{};
    // BeginPaint and EndPaint run even when there are no tabs, since they mark the window as
    // painted; without them WM_PAINT would keep coming.
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    const std::vector<RECT> tabs = TabRects();
    if (dc && !tabs.empty()) {
        ::SetBkMode(dc, 1);  // transparent
        RECT frame{m_pageRect.left - 2, m_pageRect.top, m_pageRect.right + 2, m_pageRect.bottom + 2};
        ::DrawEdge(dc, &frame, 0x0005 /* raised */, 0x000F);
        for (size_t i = 0; i < tabs.size(); ++i) {
            RECT r = tabs[i];
            const bool active = static_cast<int>(i) == m_active;
            // Tabs behind the active one start 2 pixels lower, so the active one stands out.
            if (!active) r.top += 2;
            ::DrawEdge(dc, &r, 0x0005, 0x0001 | 0x0002 | 0x0004);  // left, top, right
            if (active) {
                // Paints over the frame's top edge below the active tab, so that tab and page look
                // like one surface.
                RECT join{r.left + 1, r.bottom - 1, r.right - 1, r.bottom + 1};
                ::FillRect(dc, &join, reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1)));
            }
            ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
            const std::string& title = m_pages[i]->Title();
            ::DrawText(dc, title.c_str(), static_cast<int>(title.size()), &r, 0x0001 | 0x0004 | 0x0020);
        }
    }
    ::EndPaint(m_hWnd, &ps);
}

void CPropertySheet::OnLButtonDown(UINT, CPoint pt) {
    // Uses the same rectangles as OnPaint, in page order, so a tab's index is its page's index.
    // The page being left can still refuse the switch.
    const std::vector<RECT> tabs = TabRects();
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (CRect(tabs[i]).PtInRect(pt)) {
            SetActivePage(static_cast<int>(i));
            return;
        }
    }
}
