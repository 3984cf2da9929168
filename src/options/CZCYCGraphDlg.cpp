/*
 * Shows the yield curve as a graph, with a row of controls below it that gives the rate for a
 * typed number of years. A host message goes through OnHostData into the curve file; painting
 * loads that file, scales both axes and stores the pixel position of each point. Mouse moves and
 * the calculation then use what the last paint left behind. One dialog is held in a single slot:
 * Exit and Escape only hide it, and DestroyGraphDialog ends it.
 */
#include "options/CZCYCGraphDlg.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CAppSession.h"
#include "app/CSysConfiguration.h"
#include "app/ShellHooks.h"
#include "common/ColourRecords.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gfx/GdiObjects.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"

namespace {

constexpr const char* kNoData = "Data Not Available";
constexpr const char* kEnterYears = "Enter valid number of years";
constexpr const char* kTooLong = "Rate not available for years more than 20";
constexpr const char* kHideCaption = "Hide &Caption";
constexpr const char* kShowCaption = "Show &Caption";
constexpr short kMaturityDivisions = 20, kRateDivisions = 10, kTickLength = 5;
constexpr int kAxisMargin = 55, kAxisFromBottom = 120, kCaptionFromBottom = 100, kTopMargin = 10;
// A flat curve or a single point has an empty range: it is widened this much
// each way so that the axis keeps a finite scale and the curve lies level.
constexpr float kEmptyRangeWidening = 0.0001f;

// Returned by reference, so that creation can fill the slot and the destructor can empty it.
CZCYCGraphDlg*& TheDialog() {
    static CZCYCGraphDlg* dialog = nullptr;
    return dialog;
}

std::string Four(const char* format, float value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// WS_CAPTION is made of two style bits, one of them WS_BORDER, so both are compared; a plain
// border alone does not count as a caption.
bool HasFullCaption(const CWnd& w) { return (w.GetStyle() & WS_CAPTION) == WS_CAPTION; }

// Without a main window the size is 0 by 0, and TickCount then gives an axis of any positive
// length its full divisions.
SIZE MainWindowSize() {
    CRect r(0, 0, 0, 0);
    if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) main->GetWindowRect(&r);
    return SIZE{r.Width(), r.Height()};
}

// A curve level at 5 gets the range 4.9999 to 5.0001 and so runs through the middle of the graph.
void Widen(float& minimum, float& maximum) {
    if (maximum > minimum) return;
    minimum -= kEmptyRangeWidening;
    maximum += kEmptyRangeWidening;
}

}  // namespace

BEGIN_MESSAGE_MAP(CZCYCGraphDlg, CDialog)
    ON_BN_CLICKED(CZCYCGraphDlg::kClear, OnClear)
    ON_EN_CHANGE(CZCYCGraphDlg::kYears, OnChangeYears)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(WM_COLOURS_CHANGED, OnColoursChanged)
    ON_BN_CLICKED(CZCYCGraphDlg::kExit, OnExit)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

void CZCYCGraphDlg::RegisterTemplate() {
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.caption = kCaption;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
    t.cx = 466;
    t.cy = 305;
    t.fontFace = "Tahoma";
    t.fontPoints = 8;
    const DWORD button = WS_VISIBLE | WS_TABSTOP;
    // These positions are dialog units and hold only until LayoutControls places the controls in
    // pixels. The heights given here stay in use, as do the widths of all controls but the group
    // box.
    t.items = {
        {kGroup, "Button", "", WS_VISIBLE | BS_GROUPBOX, 0, 6, 250, 454, 32},
        {kYearsLabel, "Static", "&Time Period:", WS_VISIBLE | SS_LEFT, 0, 14, 264, 40, 9},
        {kYears, "Edit", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 62, 262, 34, 12},
        {kRateLabel, "Static", "Spot Interest Rate:", WS_VISIBLE | SS_LEFT, 0, 106, 264, 58, 9},
        {kRate, "Edit", "", WS_VISIBLE | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL, 0, 174, 262, 34, 12},
        {kCalculate, "Button", "C&alculate", button | BS_DEFPUSHBUTTON, 0, 240, 261, 36, 14},
        {kClear, "Button", "&Clear", button, 0, 296, 261, 36, 14},
        {kExit, "Button", "E&xit", button, 0, 352, 261, 36, 14},
        {kStatus, "Static", "", WS_VISIBLE | SS_LEFT, 0, 6, 288, 300, 9},
    };
    platform::fw::RegisterDialogTemplate(t);
}

CZCYCGraphDlg::CZCYCGraphDlg(CWnd* parent)
    : CDialog(IDD, parent),
      m_pMaturityAxis(std::make_unique<CZCYCAxis>(CZCYCAxis::kHorizontal, 0, kMaturityDivisions, kTickLength)),
      m_pRateAxis(std::make_unique<CZCYCAxis>(CZCYCAxis::kVertical, 0, kRateDivisions, kTickLength)) {
    // The template has to be registered before Create looks it up by its id.
    RegisterTemplate();
}

CZCYCGraphDlg::~CZCYCGraphDlg() {
    if (CAppSession* s = GetAppSession()) s->UnregisterWindow(kKindZCYCGraphDlg, this);
    // A dialog whose Create failed was never put in the slot, so the slot is emptied only if it
    // holds this object.
    if (TheDialog() == this) TheDialog() = nullptr;
}

BOOL CZCYCGraphDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    if (!m_Tip.GetSafeHwnd()) {
        m_Tip.Create(this);
        m_Tip.AddTool(this, "ZCYC");
        // The tip starts switched off; OnMouseMove turns it on only while the pointer is near the
        // curve.
        m_Tip.Activate(FALSE);
    }
    if (!m_Menu.GetSafeHmenu()) {
        m_Menu.CreatePopupMenu();
        m_Menu.AppendMenu(MF_STRING, kCmdSystemConfig, "System Config&uration");
        m_Menu.AppendMenu(MF_SEPARATOR);
        // The item names what the command will do next, so it is the opposite of the present
        // state.
        m_Menu.AppendMenu(MF_STRING, kCmdCaption, HasFullCaption(*this) ? kHideCaption : kShowCaption);
    }
    for (CZCYCAxis* axis : {m_pMaturityAxis.get(), m_pRateAxis.get()}) axis->SetColours(m_Colours.axis, m_Colours.label);
    if (CWnd* years = GetDlgItem(kYears)) years->SetFocus();
    return TRUE;
}

BOOL CZCYCGraphDlg::PreTranslateMessage(MSG* msg) {
    // The tip control sees only what is relayed to it, and this is done before the base class can
    // consume the message.
    if (msg->message == WM_MOUSEMOVE && m_Tip.GetSafeHwnd()) m_Tip.RelayEvent(msg);
    return CDialog::PreTranslateMessage(msg);
}

std::string CZCYCGraphDlg::Text(UINT id) const {
    char text[256] = {};
    ::GetDlgItemText(m_hWnd, static_cast<int>(id), text, sizeof text);
    return text;
}

void CZCYCGraphDlg::SetStatus(const char* text) { SetDlgItemText(kStatus, text); }

// Every showing returns the window to its standard place and empties both boxes, while hiding
// changes nothing. The layout is called here because the window is not yet visible at this point,
// so OnSize, which MoveWindow may trigger, skips it.
void CZCYCGraphDlg::OnShowWindow(BOOL show, UINT status) {
    CDialog::OnShowWindow(show, status);
    if (!show) return;
    MoveWindow(kShownX, kShownY, kShownWidth, kShownHeight);
    LayoutControls();
    if (CWnd* years = GetDlgItem(kYears)) years->SetFocus();
    SetDlgItemText(kYears, "");
    SetDlgItemText(kRate, "");
    m_LastYears.clear();
}

void CZCYCGraphDlg::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    // A minimised window reports a size of 0 by 0, for which there is nothing to lay out or draw.
    if (cx < 1 && cy < 1) return;
    if (IsWindowVisible()) LayoutControls();
    Invalidate();
    UpdateWindow();
}

// The controls hang from the bottom edge, in the band DrawGraph leaves free. In a client area 400
// high the axis lies at 280, its captions at 300, the group box at 315, the input row at 335 and
// the status line at 370. A change to one of these distances has to be matched in the axis
// constants.
void CZCYCGraphDlg::LayoutControls() {
    CRect c;
    GetClientRect(&c);
    auto size = [this](UINT id) {
        // GetWindowRect gives screen coordinates, so only the size is taken from it.
        CRect r(0, 0, 0, 0);
        if (CWnd* w = GetDlgItem(id)) w->GetWindowRect(&r);
        return r.Size();
    };
    auto place = [this](UINT id, int x, int y, CSize s) {
        if (CWnd* w = GetDlgItem(id)) w->MoveWindow(x, y, s.cx, s.cy);
    };
    const CSize group = size(kGroup);
    place(kGroup, c.left + 10, c.bottom - 85, CSize(c.right - 20, group.cy));
    const int x0 = c.left + 20, y0 = c.bottom - 65;
    place(kYearsLabel, x0, y0 + 2, size(kYearsLabel));
    const int yearsX = x0 + size(kYearsLabel).cx + 20;
    place(kYears, yearsX, y0, size(kYears));
    const int rateLabelX = yearsX + size(kRateLabel).cx + 20;
    place(kRateLabel, rateLabelX, y0 + 2, size(kRateLabel));
    int x = rateLabelX + size(kRateLabel).cx + 20;
    place(kRate, x, y0, size(kRate));
    UINT previous = kRate;
    for (UINT id : {static_cast<UINT>(kCalculate), static_cast<UINT>(kClear), static_cast<UINT>(kExit)}) {
        // Each button starts 20 pixels after the right edge of the control before it: a rate box
        // at 300 that is 60 wide puts Calculate at 380.
        x += size(previous).cx + 20;
        place(id, x, y0, size(id));
        previous = id;
    }
    place(kStatus, c.left + 10, c.bottom - 30, size(kStatus));
}

void CZCYCGraphDlg::OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    CBrush fill(m_Colours.background);
    CBrush* old = dc.SelectObject(&fill);
    // The rectangle covers the whole client area, so the old curve and numbers are gone before the
    // new graph is drawn.
    dc.Rectangle(&r);
    dc.SelectObject(old);
    DrawGraph(dc, r);
}

void CZCYCGraphDlg::DrawGraph(CDC& dc, const CRect& r) {
    // The file is read again at each paint, which is how newly saved parameters reach the graph.
    // HasCurve and RateAt in OnCalculate depend on this load too.
    m_nPoints = m_Curve.LoadCurve();
    float minRate = 0, maxRate = 0, minMaturity = 0, maxMaturity = 0;
    m_Curve.GetRanges(minRate, maxRate, minMaturity, maxMaturity, m_nPoints);
    // With no points the range is left empty, which makes DrawScale set the pixels per unit to 0.
    if (m_nPoints > 0) {
        Widen(minRate, maxRate);
        Widen(minMaturity, maxMaturity);
    }
    const SIZE main = MainWindowSize();
    const int axisY = r.bottom - kAxisFromBottom;
    m_pMaturityAxis->DrawAxis(dc, POINT{r.left + kAxisMargin, axisY}, POINT{r.right - kAxisMargin, axisY}, minMaturity,
                              maxMaturity);
    m_pMaturityAxis->DrawScale(dc, main);
    m_pMaturityAxis->DrawLabel(dc, POINT{(r.left + r.right) / 2, r.bottom - kCaptionFromBottom}, "Years");
    m_pRateAxis->DrawAxis(dc, POINT{r.left + kAxisMargin, r.top + kTopMargin}, POINT{r.left + kAxisMargin, axisY},
                          minRate, maxRate);
    m_pRateAxis->DrawScale(dc, main);
    // Both axes are given the same colours, so it makes no difference which of them draws this
    // caption.
    m_pMaturityAxis->DrawLabel(dc, POINT{r.left + 15, r.bottom - kCaptionFromBottom}, "Yield");
    if (!m_Curve.HasCurve()) {
        // Dropping the points keeps HitText from matching positions stored by an earlier paint.
        m_nPoints = 0;
        SetStatus(kNoData);
        return;
    }
    SetStatus("");
    DrawCurve(dc);
}

// The corner where the axes meet: x comes from the rate axis and y from the maturity axis. Drawing
// and hit testing both measure from it, so their mappings stay each other's inverse.
POINT CZCYCGraphDlg::Origin() const { return POINT{m_pRateAxis->Start().x, m_pMaturityAxis->End().y}; }

// Needs both axes scaled first. With the origin at y 280, a minimum rate of 4 and 100 pixels per
// unit, a rate of 4.5 is drawn at y 230. No minimum is taken off the maturity because LoadCurve
// starts its table at day 0.
void CZCYCGraphDlg::DrawCurve(CDC& dc) {
    const POINT o = Origin();
    const float minRate = m_pRateAxis->Minimum();
    for (int i = 0; i < m_nPoints; ++i) {
        m_CurvePositions[i].x =
            static_cast<LONG>(static_cast<float>(o.x) + m_Curve.Maturity(i) * m_pMaturityAxis->PixelsPerUnit());
        m_CurvePositions[i].y =
            static_cast<LONG>(static_cast<float>(o.y) - (m_Curve.Rate(i) - minRate) * m_pRateAxis->PixelsPerUnit());
    }
    CPen pen(PS_SOLID, 1, m_Colours.curve);
    CPen* old = dc.SelectObject(&pen);
    dc.Polyline(m_CurvePositions, m_nPoints);
    dc.SelectObject(old);
}

// The stored points only decide whether the pointer is near the curve; the numbers shown are those
// of the pointer's own position. On a maturity axis 400 pixels long for 0 to 20 years, a pointer
// 100 pixels right of the origin reads 5.0000. An empty result means no tip.
std::string CZCYCGraphDlg::HitText(CPoint pt) const {
    const CZCYCAxis& mx = *m_pMaturityAxis;
    const CZCYCAxis& ry = *m_pRateAxis;
    if (pt.x < mx.Start().x || pt.x > mx.End().x || pt.y < ry.Start().y || pt.y > ry.End().y) return {};
    bool hit = false;
    for (int i = 0; i < m_nPoints && !hit; ++i)
        hit = std::abs(pt.x - m_CurvePositions[i].x) < kHitPixels && std::abs(pt.y - m_CurvePositions[i].y) < kHitPixels;
    if (!hit || mx.Length() <= 0 || ry.Length() <= 0) return {};
    const POINT o = Origin();
    const float maturity =
        static_cast<float>(pt.x - o.x) * ((mx.Maximum() - mx.Minimum()) / static_cast<float>(mx.Length())) + mx.Minimum();
    const float rate =
        static_cast<float>(o.y - pt.y) * ((ry.Maximum() - ry.Minimum()) / static_cast<float>(ry.Length())) + ry.Minimum();
    return Four("%0.4f", maturity) + ", " + Four("%0.4f", rate);
}

void CZCYCGraphDlg::OnMouseMove(UINT flags, CPoint pt) {
    CDialog::OnMouseMove(flags, pt);
    const std::string text = HitText(pt);
    m_bTipActive = !text.empty();
    if (!m_Tip.GetSafeHwnd()) return;
    if (m_bTipActive) {
        m_TipText = text;
        m_Tip.Activate(TRUE);
        m_Tip.UpdateTipText(m_TipText.c_str(), this);
    } else {
        m_Tip.Activate(FALSE);
    }
}

// The base class is not called, since its OnOK would end the dialog; Enter should only calculate.
void CZCYCGraphDlg::OnOK() { OnCalculate(); }

// Escape hides the dialog as Exit does: it lives until the program ends.
void CZCYCGraphDlg::OnCancel() { OnExit(); }

void CZCYCGraphDlg::OnCalculate() {
    SetStatus("");
    const std::string years = Text(kYears);
    if (!m_Curve.HasCurve()) {
        // OnClear empties the status line as well, so the message has to be set after it, here and
        // in the branches below.
        OnClear();
        SetStatus(kNoData);
    } else if (years.empty()) {
        OnClear();
        SetStatus(kEnterYears);
    } else {
        // A lone "." passes the key filter and converts to 0, which gives the rate at maturity 0.
        const float m = static_cast<float>(std::atof(years.c_str()));
        if (m > zcyc::kLongestYears) {
            OnClear();
            SetStatus(kTooLong);
        } else {
            SetDlgItemText(kRate, Four("%.4f", m_Curve.RateAt(m)).c_str());
        }
    }
}

// Filters the years box after the change has happened, by comparing it with the last accepted
// text. If "12" becomes "123", the 3 is tested as part of "123" and refused, the box is set back
// to "12" and the caret goes to 2.
void CZCYCGraphDlg::OnChangeYears() {
    // SetWindowText below raises this same notification again; the guard swallows that one call.
    if (m_nChangeGuard) {
        m_nChangeGuard = 0;
        return;
    }
    CWnd* edit = GetDlgItem(kYears);
    if (!edit) return;
    const std::string typed = Text(kYears);
    DWORD selStart = 0, selEnd = 0;
    edit->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
    const int p = static_cast<int>(selStart);
    // With the caret at the start there is no character before it to check, so the text is taken
    // as it stands.
    if (p <= 0 || p > static_cast<int>(typed.size())) {
        m_LastYears = typed;
        return;
    }
    // What came in before the caret: one key, or a pasted run, taken as if
    // typed one character after the other.
    const int added = static_cast<int>(typed.size()) - static_cast<int>(m_LastYears.size());
    // If "1" becomes "12.5" with the caret at 4, three characters were added and the check starts
    // at index 1. After a deletion the count is negative, and just the character before the caret
    // is checked again.
    const int first = added > 1 && added <= p ? p - added : p - 1;
    std::string text = typed.substr(0, static_cast<size_t>(first));
    const std::string after = typed.substr(static_cast<size_t>(p));
    int caret = first;
    for (int i = first; i < p; ++i) {
        const char c = typed[static_cast<size_t>(i)];
        // The text behind the caret is part of the test, so a 3 typed in front of "12" is judged
        // as "312" and refused.
        if (CZCYC::IsValidYearsKey(c, text + c + after)) {
            text += c;
            ++caret;
        }
    }
    text += after;
    // Stored before the box is rewritten, because the guarded call returns without updating it.
    m_LastYears = text;
    if (text == typed) return;
    m_nChangeGuard = 1;
    edit->SetWindowText(text.c_str());
    edit->SendMessage(EM_SETSEL, static_cast<WPARAM>(caret), caret);
}

void CZCYCGraphDlg::OnClear() {
    SetStatus("");
    m_LastYears.clear();
    SetDlgItemText(kYears, "");
    SetDlgItemText(kRate, "");
    if (CWnd* years = GetDlgItem(kYears)) years->SetFocus();
}

// Window, curve and menu all survive; OnShowWindow resets the boxes at the next showing.
void CZCYCGraphDlg::OnExit() { ShowWindow(SW_HIDE); }

LRESULT CZCYCGraphDlg::OnHostData(WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) return 0;
    const CPooledMessage message(wParam, lParam);
    if (!message) return 1;
    const uint8_t* m = message.data();
    const size_t length = message.length();
    int16_t code = 0, error = 0;
    // The code and the error number end at byte 14. A shorter message leaves both at 0, so it is
    // neither reported as an error nor stored.
    if (length >= 14) {
        std::memcpy(&code, m + 10, 2);
        std::memcpy(&error, m + 12, 2);
    }
    if (error != 0) {
        const std::string text = CUtility::GetReplyErrorText(m, length, static_cast<int16_t>(wParam & 0xFF), 1);
        ::MessageBox(m_hWnd, text.c_str(), "VRAN-FXD", MB_OK | MB_ICONWARNING);
        return 0;
    }
    if (code == TC_ZCYC_PARAMETERS) {
        SetStatus("");
        m_Curve.SaveParameters(m, length);
    }
    return 1;
}

LRESULT CZCYCGraphDlg::OnColoursChanged(WPARAM, LPARAM) {
    // The axes hold their own copies of the colours and must be told; the background and curve
    // colours are read from m_Colours at each paint.
    for (CZCYCAxis* axis : {m_pMaturityAxis.get(), m_pRateAxis.get()}) axis->SetColours(m_Colours.axis, m_Colours.label);
    Invalidate();
    UpdateWindow();
    return 1;
}

void CZCYCGraphDlg::OnRButtonDown(UINT flags, CPoint pt) {
    CDialog::OnRButtonDown(flags, pt);
    POINT at = pt;
    // The click comes in client coordinates, but a popup menu is placed in screen coordinates.
    ClientToScreen(&at);
    m_Menu.TrackPopupMenu(TPM_LEFTBUTTON, at.x, at.y, this);
}

BOOL CZCYCGraphDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // The two menu commands have no entry in the message map, so they are caught here before the
    // base class sees them.
    if (id == kCmdSystemConfig || id == kCmdCaption) {
        OnMenuCommand(id);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CZCYCGraphDlg::OnMenuCommand(UINT id) {
    if (id == kCmdSystemConfig) {
        Invalidate();
        UpdateWindow();
        // The target is set before the hook is called, so that the configuration window can find
        // it. The hook may be empty, in which case nothing opens.
        g_ColourTargetKind = kKindZCYCGraphDlg;
        g_ColourTargetInstance = 0;
        CAppSession* s = GetAppSession();
        if (auto& show = shell::GetHooks().showSystemConfiguration) show(s ? s->GetMainFrame() : nullptr, 2);
        SetFocus();
        return;
    }
    if (id != kCmdCaption) return;
    // Read before the style is changed, since both the new menu text and the direction of the
    // change depend on it.
    const bool had = HasFullCaption(*this);
    m_Menu.DeleteMenu(kCmdCaption, MF_BYCOMMAND);
    // The caption item is the last one in the menu, so deleting and appending it keeps its place.
    m_Menu.AppendMenu(MF_STRING, kCmdCaption, had ? kShowCaption : kHideCaption);
    if (had) ModifyStyle(WS_CAPTION, 0);
    else ModifyStyle(0, WS_CAPTION);
    // Moving the window by a pixel and back makes the frame be worked out anew.
    CRect r;
    GetWindowRect(&r);
    r.DeflateRect(1, 1);
    MoveWindow(&r);
    r.InflateRect(1, 1);
    MoveWindow(&r);
}

namespace zcyc {

CZCYCGraphDlg* GraphDialog() { return TheDialog(); }

// The window goes first, then the object, whose destructor empties the slot; a second call
// therefore finds nothing to do.
void DestroyGraphDialog() {
    if (CZCYCGraphDlg* dialog = TheDialog()) {
        if (dialog->GetSafeHwnd()) dialog->DestroyWindow();
        delete dialog;
    }
}

// With the flag false this only looks up the dialog and may return null. With it true an existing
// dialog is returned as it is, hidden or not, and a failed Create gives null.
CZCYCGraphDlg* CreateGraphDialog(bool flag) {
    if (flag && !TheDialog()) {
        auto* dialog = new CZCYCGraphDlg(nullptr);
        if (!dialog->Create(CZCYCGraphDlg::IDD, nullptr)) {
            delete dialog;
            return nullptr;
        }
        // The slot is filled only after Create has succeeded, so GraphDialog still returns null
        // while OnInitDialog runs.
        TheDialog() = dialog;
        if (CAppSession* s = GetAppSession()) s->RegisterWindow(kKindZCYCGraphDlg, dialog, ::GetCurrentThreadId(), 0);
    }
    return TheDialog();
}

void RegisterColours() {
    RegisterColourRecord({kKindZCYCGraphDlg, sizeof(COLOR_ZCYC),
                          WindowColourRecord<CZCYCGraphDlg, COLOR_ZCYC, &CZCYCGraphDlg::Colours>});
}

}  // namespace zcyc
