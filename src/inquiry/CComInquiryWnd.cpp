/*
 * Builds the criteria bar as numbered edits and labels, reaches them through small helpers that
 * take the number, and handles the view's window messages. OnCreate makes the controls from the
 * layout tables, and a show request then goes to the virtual ShowView, which subclasses may
 * replace. Enter arrives at OnDefaultAction and runs RunDefaultAction. The steps share m_nMode,
 * the m_Criteria and m_Submitted legs and m_Colours, which both OnPaint and OnCtlColor read. The
 * show, enable and focus helpers do nothing when GetCtrl or GetLabel gives null.
 */
#include "inquiry/CComInquiryWnd.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CKORVEXApp.h"
#include "app/CSysConfiguration.h"
#include "common/FieldText.h"
#include "common/OtInitInfo.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "inquiry/InquiryLayout.h"
#include "inquiry/InquirySelection.h"
#include "inquiry/TextIds.h"
#include "localdb/records/CommonRecords.h"
#include "orderentry/IClientDetails.h"
#include "platform/controls/ControlDefs.h"
#include "platform/display/Keys.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/WindowDCs.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "printing/CPrintView.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/CMDIChild.h"
#include "ui/ListFrameDefaults.h"
#include "ui/SettingsFields.h"
#include "ui/UiServices.h"
#include "ui/ViewCtrlText.h"

IMPLEMENT_DYNCREATE(CComInquiryWnd, CMDIChildView)

BEGIN_MESSAGE_MAP(CComInquiryWnd, CMDIChildView)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_WM_KEYDOWN()
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(WM_VIEW_REQUEST, OnShowRequest)
    ON_MESSAGE(WM_HOST_DATA, OnDataArrived)
    ON_MESSAGE(WM_SELECTION_CHANGED, OnCriteriaMessage)
    ON_MESSAGE(WM_COLOURS_CHANGED, OnColourChange)
    ON_MESSAGE(WM_CLIENT_PICKED, OnClientChosen)
END_MESSAGE_MAP()

using namespace inquiry;

// Fills both lists with nulls up to the base counts, so every number of the bar has a slot before
// OnCreate makes its window. The window kind set here also selects which open windows
// GetWindowKind counts, so a subclass needs its own.
CComInquiryWnd::CComInquiryWnd() {
    m_nWindowKind = kKindComInquiryWnd;
    m_Controls.assign(kCriteriaControls, nullptr);
    m_Labels.assign(kCriteriaLabels, nullptr);
}

CComInquiryWnd::~CComInquiryWnd() {
    m_nMode = -1;
    m_nLeg1Code = m_nLeg2Code = -1;
    m_fSpacing = 1.0f;
    std::memset(m_Criteria, 0, sizeof m_Criteria);
    std::memset(m_Submitted, 0, sizeof m_Submitted);
    // Ends the inquiry task here, while all members of the window still exist, and not later
    // during member destruction.
    DestroyTask();
    // The window owns the last brush OnCtlColor made through a raw pointer; it is null when none
    // was made, and deleting null does nothing.
    delete m_pBrush;
}

// ---- Creation ---------------------------------------------------------------------------------

int CComInquiryWnd::OnCreate(LPCREATESTRUCT) {
    const float x = ScreenFactorX();
    for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
        const LabelSpec& l = kFieldLabels[n];
        // Labels 8 to 10 are created without WS_VISIBLE and stay hidden until something shows
        // them, as do the two leg labels below.
        const DWORD shown = n <= 7 ? WS_VISIBLE : 0;
        CreateLabelCtrl(l.text, WS_CHILD | shown | SS_CENTER, LabelRect(n, x), this, 0, m_Colours.colour[1],
                        m_Colours.colour[0], n);
    }
    for (int n : {kLabelLeg1, kLabelLeg2})
        CreateLabelCtrl(n == kLabelLeg1 ? "Leg 1" : "Leg 2", WS_CHILD | SS_CENTER, LegLabelRect(n, x), this, 0,
                        m_Colours.colour[1], m_Colours.colour[0], n);
    // The 800 by 130 rectangle counts only when there is no parent; otherwise the parent's client
    // width sets the status line's width and the title's position.
    CRect client(0, 0, 800, 130);
    if (CWnd* parent = GetParent()) parent->GetClientRect(&client);
    CreateLabelCtrl("", WS_CHILD | WS_VISIBLE | SS_CENTER, CRect(0, 108, client.Width(), 121), this, 0,
                    m_Colours.colour[3], m_Colours.colour[2], kLabelStatus);
    // Centres a title 300 wide: for a width of 800, left is 250 and the title runs from 250 to
    // 550. A parent narrower than 300 gives a negative left.
    const int left = (client.Width() - 300) / 2;
    CreateLabelCtrl("", WS_CHILD | WS_VISIBLE | SS_CENTER, CRect(left, 5, left + 300, 21), this, 0, m_Colours.colour[1],
                    m_Colours.colour[0], kLabelTitle);

    for (int n = 0; n < kCriteriaControls; ++n) {
        const ControlSpec& c = kControls[n];
        const DWORD style = WS_CHILD | WS_BORDER | WS_TABSTOP | (c.visible ? WS_VISIBLE : 0) |
                            (c.enabled ? 0 : WS_DISABLED) | (c.upperCase ? ES_UPPERCASE : 0);
        // Type-ahead is passed here only for fields that are not pick lists. A pick list gets
        // FALSE and has its own list type-ahead switched on below, once the edit exists.
        CreateEditCtrl(c.initial, style, ControlRect(n, x), this, n, static_cast<uint32_t>(c.kind), 1,
                       c.typeAhead && c.kind != CGEdit::kPickList ? TRUE : FALSE, c.subKind);
        CGEdit* e = dynamic_cast<CGEdit*>(GetCtrl(n));
        if (!e) continue;
        if (c.limit > 0) LimitCtrlText(n, c.limit);
        if (c.kind == CGEdit::kPickList && c.typeAhead) e->SetListTypeAhead(TRUE);
        if (c.wraps) SetCtrlListWrap(n, TRUE);
        if (c.decimals) e->EnableDecimalRules(TRUE);
    }
    for (const char* letter : {"O", "D", "A"}) AddCtrlListItem(kMkt, letter, 1);
    if (auto* strike = dynamic_cast<CGEdit*>(GetCtrl(kStrike))) strike->SetPrecision(3, 7);
    if (auto* strike = dynamic_cast<CGEdit*>(GetCtrl(kLeg2Strike))) strike->SetPrecision(3, 7);
    if (auto* e = dynamic_cast<CGEdit*>(GetCtrl(kInt))) e->SetPrecision(2, 2);
    if (auto* e = dynamic_cast<CGEdit*>(GetCtrl(kDiv))) e->SetPrecision(7, 2);
    for (int n : {kSymbol, kLeg2Symbol})
        if (auto* e = dynamic_cast<CGEdit*>(GetCtrl(n))) e->SetKillFocusNotify(0);
    // Fonts go on last because they are sent to windows that must already exist. A null font is
    // skipped and leaves the default in place. Controls and labels a subclass adds after this call
    // are not covered, so it sets their fonts itself.
    CFont* font = ui::Services().GetAppFont(4);
    CFont* labelFont = ui::Services().GetAppFont(0);
    for (int n = 0; n < kCriteriaControls; ++n)
        if (CWnd* c = GetCtrl(n); c && font)
            c->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
    for (int n = 0; n < kCriteriaLabels; ++n)
        if (CWnd* l = GetLabel(n); l && labelFont)
            l->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(labelFont->GetSafeHandle()), TRUE);
    return 0;
}

// ---- Field helpers ----------------------------------------------------------------------------

std::string CComInquiryWnd::GetCtrlText(int n) const { return ui::CtrlText(*this, n); }

void CComInquiryWnd::SetCtrlText(int n, const std::string& text) { ui::SetCtrlText(*this, n, text); }

void CComInquiryWnd::ShowCtrl(int n, bool show) {
    if (CWnd* c = GetCtrl(n)) c->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CComInquiryWnd::ShowLabel(int n, bool show) {
    if (CWnd* l = GetLabel(n)) l->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CComInquiryWnd::EnableCtrl(int n, bool enable) {
    if (CWnd* c = GetCtrl(n)) c->EnableWindow(enable ? TRUE : FALSE);
}

// A control that does not exist counts as disabled.
bool CComInquiryWnd::IsCtrlEnabled(int n) const {
    CWnd* c = GetCtrl(n);
    return c && c->IsWindowEnabled();
}

void CComInquiryWnd::FocusCtrl(int n) {
    if (CWnd* c = GetCtrl(n)) c->SetFocus();
}

bool CComInquiryWnd::SelectListText(int n, const std::string& text) {
    auto* e = dynamic_cast<CGEdit*>(GetCtrl(n));
    // Empty text is refused first, since the search would otherwise be for a lone newline. With
    // "A" the search is for "A\n", so an entry "AB\n7" does not match.
    if (!e || text.empty()) return false;
    // Entries are kept as "display\n<number>": the prefix with its newline is the exact entry.
    std::string display;
    if (!e->FindListItemByPrefix((text + "\n").c_str(), &display)) return false;
    e->SetWindowText(display.c_str());
    return true;
}

// The label is set from the stored copy and not from the argument, so GetStatusText and the screen
// agree even when the 129-byte buffer shortens the text.
void CComInquiryWnd::SetStatusLine(const std::string& text) {
    localdb::SetText(m_szStatus, sizeof m_szStatus, text.c_str());
    if (CGStatic* l = GetLabel(kLabelStatus)) l->SetWindowText(m_szStatus);
}

int CComInquiryWnd::ShowStatusText(UINT id) {
    SetStatusLine(id == 0 ? std::string() : std::string(platform::StringText(id)));
    return 1;
}

// Works as a pair: 0 records and disables, 1 restores and forgets the record. Each 0 records
// afresh from the present state, so a second 0 before the 1 would remember only what is still
// enabled then.
void CComInquiryWnd::EnableCriteriaBar(int enable) {
    if (enable == 0) {
        CWnd* focus = CWnd::GetFocus();
        for (int n = 0; n < kCriteriaControls; ++n) {
            CWnd* c = GetCtrl(n);
            m_Remembered[n] = c && c->IsWindowVisible() && c->IsWindowEnabled();
            // The focused control stays enabled because a disabled window gets no keyboard input.
            // It is still remembered, so the restore treats it like the others.
            if (m_Remembered[n] && c != focus) c->EnableWindow(FALSE);
        }
        m_bRemembering = true;
        return;
    }
    // Without an earlier 0 there is no record, and the call leaves controls and focus alone.
    if (!m_bRemembering) return;
    for (int n = 0; n < kCriteriaControls; ++n)
        if (m_Remembered[n]) EnableCtrl(n, true);
    // Focus moves only when the window is on screen, so a hidden inquiry does not take the
    // keyboard from another window.
    if (m_hWnd && IsWindowVisible()) FocusCtrl(kMkt);
    std::memset(m_Remembered, 0, sizeof m_Remembered);
    m_bRemembering = false;
}

// A raw byte copy: INQ_CRITERIA_LEG has to stay plain data, here and for the memset in the
// destructor. A std::string member would break both.
void CComInquiryWnd::CopyLegCriteria() { std::memcpy(&m_Submitted[0], &m_Criteria[0], sizeof m_Submitted[0]); }

void CComInquiryWnd::CopyLeg2Criteria() { std::memcpy(&m_Submitted[1], &m_Criteria[1], sizeof m_Submitted[1]); }

std::string CComInquiryWnd::GetReplyErrorText(const uint8_t* record, size_t length, int market) {
    if (market != 0 && market != 1) return {};
    const size_t at = market == 0 ? 52 : 54;
    // This test must come before the subtraction below, which is unsigned and would wrap to a huge
    // count for a short reply. For market 1 and length 100, n is 100 - 54 = 46; from length 182 on
    // it is 128.
    if (!record || length <= at) return {};
    const size_t n = length - at < 128 ? length - at : 128;
    const char* from = reinterpret_cast<const char*>(record + at);
    // Stops at the first zero byte or after n bytes, so the field need not be terminated. Text
    // without a dot is kept whole.
    std::string text(from, strnlen(from, n));
    const size_t dot = text.rfind('.');
    if (dot != std::string::npos) text.erase(dot + 1);
    return text;
}

int64_t CComInquiryWnd::HostTimeNow() {
    const int64_t host = GetSysTime().GetHostTime();
    return host != 0 ? host : GetSysTime().ComputeHostTime();
}

// The format must give at most 31 characters: strftime leaves the buffer's contents undefined when
// the result does not fit. The default takes 8.
std::string CComInquiryWnd::HostTimeText(int64_t host, const char* format) {
    const time_t at = static_cast<time_t>(host);
    std::tm local{};
    localtime_r(&at, &local);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// ---- View hooks -------------------------------------------------------------------------------

int CComInquiryWnd::GetSelection(OT_INIT_INFO* info) {
    // The source is set only when the record was filled, so a caller's record keeps its own source
    // when there is no selection.
    if (info && InquirySelection().FillOrderRecord(info)) info->source = 8;
    return 1;
}

void CComInquiryWnd::InitFrameDefaults() {
    CMDIChild* f = GetFrame();
    if (!f) return;
    FRAME_STATE& st = f->GetState();
    // The position scales with the screen but the height does not: at a factor of 1.5, top is 255
    // and bottom 385.
    const int top = static_cast<int>(170 * ScreenFactorY());
    st.rect = RECT{0, top, ::GetSystemMetrics(SM_CXSCREEN), top + 130};
    st.min_width = 300;
    st.max_width = 700;
    st.min_height = 120;
    st.max_height = 158;
    // Called before the assignments below, so the values set there stand whatever this call puts
    // in the same fields.
    ui::ListFrameDefaults(st);
    st.zorder_level = 30;
    st.flag48 = 0;
    st.flag49 = 1;
    st.title_limit = 25;
    f->SetTitle("");
}

void CComInquiryWnd::InitListFrame(const LIST_FRAME& frame) {
    // The class name is spelled out to bypass virtual dispatch. A subclass whose InitFrameDefaults
    // calls InitListFrame would otherwise call itself without end.
    CComInquiryWnd::InitFrameDefaults();
    CMDIChild* f = GetFrame();
    if (!f) return;
    FRAME_STATE& st = f->GetState();
    const int top = static_cast<int>(frame.top * ScreenFactorY());
    st.rect = RECT{0, top, ::GetSystemMetrics(SM_CXSCREEN), top + frame.height};
    st.min_width = frame.minWidth;
    st.max_width = frame.maxWidth;
    st.min_height = frame.minHeight;
    st.max_height = frame.maxHeight;
    st.flag49 = frame.flag49;
    st.title_limit = frame.titleLimit;
    f->SetTitle(frame.title);
    ui::Services().UpdateZOrder(f, 30);
}

std::string CComInquiryWnd::SettingsText() const {
    CMDIChild* f = GetFrame();
    if (!f) return {};
    ui::SettingsLine line;
    AddFrameSettings(line, f->HasCaption() ? 1 : 0);
    return line.Text();
}

int CComInquiryWnd::StoreSettings(int number) {
    // No frame means nothing to store and counts as success; 0 comes back only when the registry
    // write fails, after the user has been told.
    if (!GetFrame()) return 1;
    char name[32];
    std::snprintf(name, sizeof name, "COMINQ-%d", number);
    CAppRegistry registry;
    if (!registry.SetUserValue(name, SettingsText())) {
        AfxMessageBox("Couldn't store column settings!", MB_OK);
        return 0;
    }
    return 1;
}

int CComInquiryWnd::GetWindowKind() {
    CAppSession* s = GetAppSession();
    // With two windows of this kind open and the base number 9000, the answer is 9002; without a
    // session it is the bare base.
    return m_nNumberBase + (s ? s->GetWindowCount(m_nWindowKind) : 0);
}

void CComInquiryWnd::OnControlKey(int, int key, LPARAM) {
    // Any other key clears the last message, while Enter, the submitting key, leaves the status
    // line alone.
    if (key != VK_RETURN) ShowStatusText(0);
}

void CComInquiryWnd::OnDefaultAction() { RunDefaultAction(); }

BOOL CComInquiryWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (ForwardMenuCommand(wParam, lParam)) return TRUE;  // the window's own menu comes first
    const UINT id = LOWORD(wParam);
    // A menu choice has zero in both HIWORD and lParam. A control's notification carries its
    // window handle in lParam, so a child numbered 51 or 52 is not taken for one of these
    // commands.
    if (HIWORD(wParam) == 0 && lParam == 0 && (id == kCmdSysConfig || id == kCmdToggleCaption)) {
        OnSysConfigCommand(id);
        return TRUE;
    }
    return CMDIChildView::OnCommand(wParam, lParam);
}

// ---- Messages ---------------------------------------------------------------------------------

void CComInquiryWnd::OnSetFocus(CWnd* oldWnd) {
    CWnd::OnSetFocus(oldWnd);
    // The window passes the focus on so that typing lands in a field: the instrument for the
    // spread modes 3, 5 and 8, the symbol otherwise.
    FocusCtrl(IsSpreadMode(m_nMode) ? kInstrument : kSymbol);
    ShowStatusText(0);
}

void CComInquiryWnd::OnPaint() {
    // CPaintDC has to be constructed here: it validates the update region, and without that
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    CBrush brush(m_Colours.colour[0]);
    dc.FillRect(&r, &brush);
}

HBRUSH CComInquiryWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    // Other control kinds reuse the current brush, whatever its colour, and reach the base class
    // only before a first one exists.
    if (ctlColor != CTLCOLOR_STATIC && ctlColor != CTLCOLOR_EDIT)
        return m_pBrush ? static_cast<HBRUSH>(*m_pBrush) : CMDIChildView::OnCtlColor(dc, wnd, ctlColor);
    // Windows paints with the returned handle after this method has ended, so the brush cannot be
    // a local. It lives in m_pBrush until the next static or edit request replaces it.
    delete m_pBrush;
    m_pBrush = nullptr;
    if (ctlColor == CTLCOLOR_EDIT) {
        dc->SetBkColor(RGB(255, 255, 255));
        m_pBrush = new CBrush(RGB(255, 255, 255));
        return static_cast<HBRUSH>(*m_pBrush);
    }
    dc->SetBkMode(TRANSPARENT);
    COLORREF back = m_Colours.colour[0];
    // Disabled edits also ask for colours as CTLCOLOR_STATIC, so this branch greys them along with
    // disabled labels. The text colour is left unset here.
    if (wnd && !wnd->IsWindowEnabled()) {
        back = RGB(200, 200, 200);
    } else if (wnd && wnd == GetLabel(kLabelStatus)) {
        dc->SetTextColor(m_Colours.colour[3]);
        // A status line with nothing to say is no band of its own colour.
        std::string text;
        wnd->GetWindowText(text);
        if (text.find_first_not_of(' ') != std::string::npos) back = m_Colours.colour[2];
    } else {
        dc->SetTextColor(m_Colours.colour[1]);
    }
    dc->SetBkColor(back);
    m_pBrush = new CBrush(back);
    return static_cast<HBRUSH>(*m_pBrush);
}

// Swallows keys that reach the window itself; neither the base class nor the default handling sees
// them.
void CComInquiryWnd::OnKeyDown(UINT, UINT, UINT) {}

// Mode 9 drops the configuration entry and its separator, and caption modes 2 and 3 drop the
// caption entry. With both, the list is empty and a right click opens no menu.
std::vector<CComInquiryWnd::MenuItem> CComInquiryWnd::BuildCaptionMenu() const {
    std::vector<MenuItem> items;
    if (m_nMode != 9) items.push_back({kCmdSysConfig, "System Config&uration"});
    CMDIChild* f = GetFrame();
    const int captionMode = f ? f->GetState().caption_mode : 0;
    if (captionMode != 2 && captionMode != 3) {
        if (m_nMode != 9) items.push_back({0, ""});
        items.push_back({kCmdToggleCaption, IsCaptionShown() ? "&Hide Caption" : "&Show Caption"});
    }
    return items;
}

ui::LIST_MENU_STATE CComInquiryWnd::ListMenuState() const {
    const CPrintView* print = GetPrintView();
    CMDIChild* f = GetFrame();
    ui::LIST_MENU_STATE state;
    state.printing = print && print->IsPrinting();
    state.caption = f && f->HasCaption();
    return state;
}

void CComInquiryWnd::OnRButtonDown(UINT, CPoint pt) {
    const std::vector<MenuItem> items = BuildCaptionMenu();
    CMenu menu;
    if (!items.empty() && menu.CreatePopupMenu()) {
        for (const MenuItem& i : items)
            menu.AppendMenu(i.command == 0 ? MF_SEPARATOR : MF_STRING, i.command, i.command ? i.text.c_str() : nullptr);
        // The click is in client coordinates, but TrackPopupMenu wants screen ones. The chosen
        // entry comes back to this window as WM_COMMAND and is handled in OnCommand.
        CPoint at = pt;
        ClientToScreen(&at);
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
    }
    Default();
}

void CComInquiryWnd::OnSysConfigCommand(UINT id) {
    CAppSession* s = GetAppSession();
    if (id == kCmdSysConfig) {
        // The colour target, this window's kind and its index among windows of that kind, has to
        // be set before Run opens the configuration.
        g_ColourTargetKind = m_nWindowKind;
        g_ColourTargetInstance = CUtility::FindWindowIndex(m_nWindowKind, this);
        if (s) s->m_ConfigActivePage = 2;
        CSysConfiguration::Run(s ? s->GetMainFrame() : nullptr, 2);
        return;
    }
    m_nCaptionShown = m_nCaptionShown ? 0 : 1;
    RelayoutCaption(0);
}

void CComInquiryWnd::ToggleListCaption() {
    // Passes the value the flag is about to take: with the flag at 1 it passes 0, and then the
    // flag becomes 0. Flipping first would turn the argument round.
    RelayoutCaption(m_nCaptionShown ? 0 : 1);
    m_nCaptionShown = m_nCaptionShown ? 0 : 1;
}

void CComInquiryWnd::PrintListing(bool preview, bool landscape) {
    CPrintView* view = GetPrintView();
    // A job already running blocks a second one before PrepareReport can touch the listing that is
    // being printed.
    if (!view || view->IsPrinting()) return;
    PrepareReport();
    if (CKORVEXApp* app = landscape ? GetKorvexApp() : nullptr) app->SetPrinterLandscape();
    // SendMessage returns only after the command was handled, so the report has to be filled and
    // the paper turned before this line.
    view->SendMessage(WM_COMMAND, preview ? ID_FILE_PRINT_PREVIEW : ID_FILE_PRINT, 0);
}

LRESULT CComInquiryWnd::OnShowRequest(WPARAM wParam, LPARAM lParam) {
    return ShowView(static_cast<int>(wParam), static_cast<int>(lParam));
}

LRESULT CComInquiryWnd::OnColourChange(WPARAM, LPARAM) {
    ApplyColours();
    return 1;
}

void CComInquiryWnd::ApplyColours() {
    if (m_hWnd) {
        CClientDC dc(this);
        dc.SetBkMode(TRANSPARENT);
    }
    Invalidate();
    // Paints at once instead of waiting for the queue, so the new background is up when the method
    // returns.
    UpdateWindow();
}

// Does nothing when no maker is installed or it returns no dialog. Filter and notify kind are set
// before DoModal, which blocks until the dialog closes; the choice arrives as WM_CLIENT_PICKED in
// OnClientChosen, not as a result here.
void CComInquiryWnd::OpenClientPicker(int market) {
    auto& make = ClientDetailsMaker();
    if (!make) return;
    if (std::unique_ptr<IClientDetails> dialog = make()) {
        dialog->SetFilter(market);
        dialog->SetNotifyKind(m_nWindowKind);
        dialog->DoModal();
    }
}

LRESULT CComInquiryWnd::OnClientChosen(WPARAM wParam, LPARAM lParam) {
    // Taken before anything else so that a buffer is given back on every
    // path, the cancelled pick's too.
    const CPooledMessage message(lParam);
    // A window without a client field ignores the pick, though the buffer has been taken over by
    // then.
    if (m_nClientControl < 0) return 1;
    if (wParam != 1 && message) {
        const auto* picked = message.data<const ldb_client_info>();
        const std::string account = localdb::FieldText(picked->account_number);
        if (!account.empty()) {
            SetCtrlText(m_nClientControl, account);
            // Selects the whole account, so the next key typed replaces it.
            if (auto* e = dynamic_cast<CGEdit*>(GetCtrl(m_nClientControl))) e->SetSel(0, -1);
        }
    }
    FocusCtrl(m_nClientControl);
    return 1;
}
