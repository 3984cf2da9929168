/*
 * Runs the logon view from the typed fields to a session marked as logged on. ConfirmLogon checks
 * the fields and sends the request. OnHostData feeds the replies to the helper, then accepts, asks
 * for a dealer id or shows the host's error, and OnLogonState completes the logon. Settings and
 * databases are reached largely through g_ViewServices, and the market's state sits in the helper
 * link's session. ResetView is the usual way back to an empty form, and a timer ends an attempt
 * that gets no answer.
 */
#include "host/CLogon.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CKORVEXApp.h"
#include "app/CSysConfiguration.h"
#include "app/ShellHooks.h"
#include "common/CMarketSession.h"
#include "common/CommandIds.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "host/CLogonHelperLink.h"
#include "host/CInteractive.h"
#include "host/CNetworkWindow.h"
#include "host/HostWire.h"
#include "host/LogonWire.h"
#include "host/PriceYieldFile.h"
#include "localdb/CKorvexDB.h"
#include "localdb/PasswordVerifier.h"
#include "localdb/upload/KorvexUploadTarget.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gfx/SysColors.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"

IMPLEMENT_DYNCREATE(CLogon, CMDIChildView)

BEGIN_MESSAGE_MAP(CLogon, CMDIChildView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_WM_DRAWITEM()
    ON_WM_TIMER()
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
    ON_MESSAGE(WM_COLOURS_CHANGED, OnColoursChanged)
    ON_MESSAGE(WM_LOGON_STATE, OnLogonState)
    ON_MESSAGE(WM_LOGON_STEP, OnLogonStep)
    ON_MESSAGE(WM_HOST_NOT_AVAILABLE, OnHostNotAvailable)
    ON_MESSAGE(WM_REPORT_STATUS, OnReportStatus)
    ON_MESSAGE(WM_REPORT_LOGON_REPLY, OnReportLogonReply)
    ON_COMMAND(ID_LOGON_CONFIRM, OnConfirmCommand)
    ON_COMMAND(ID_LOGON_CANCEL, OnCancelCommand)
    ON_COMMAND(ID_LOGON_EXIT, OnExitCommand)
    ON_COMMAND(ID_LOGON_UPLOAD, OnUploadCommand)
END_MESSAGE_MAP()

namespace {
// Read by the constructor alone, so SetHelperLink has to run before a view is made; a view without
// a link has no helper and sends no requests.
CLogonHelperLink* g_HelperLink = nullptr;

// The bytes of a pooled message (at most `length`), the buffer released.
std::vector<uint8_t> TakePooled(LPARAM pooled, size_t length) {
    std::vector<uint8_t> bytes;
    if (pooled == 0) return bytes;
    void* data = nullptr;
    // A failed lock gives an empty result, but the buffer is released all the same, so the caller
    // must not use the handle again.
    if (CUtility::LockMessage(pooled, &data, 1)) {
        const uint8_t* b = static_cast<const uint8_t*>(data);
        bytes.assign(b, b + length);
    }
    CUtility::FreeMessage(pooled, 1);
    return bytes;
}

// The program's answers: the settings, the System Configuration window and
// the session's database contexts.
class CAppViewServices : public CLogonViewServices {
public:
    std::string GetProfileName(int market) override { return CAppRegistry().GetProfileName(market); }
    int RunConfiguration(CWnd* owner, int market) override {
        CAppSession* s = GetAppSession();
        // Without a session the answer is 2, which CheckConfiguration takes as Cancel, so its loop
        // ends.
        if (s == nullptr) return 2;
        s->m_ConfigFromLogon = 1;
        CSysConfiguration::Run(owner, 0);
        s->m_ConfigFromLogon = 0;
        // The window tells no OK from Cancel: a profile entered counts as OK,
        // none as Cancel, so the dealer is not asked without end.
        return GetProfileName(market).empty() ? 2 : 1;
    }
    void ApplyAddresses(int market) override {
        CAppSession* s = GetAppSession();
        // The cast gives null for a missing window or one that is not a CNetworkWindow, and then
        // no address is changed.
        auto* window = s != nullptr ? dynamic_cast<CNetworkWindow*>(s->GetConnectionWindow(market)) : nullptr;
        if (window == nullptr) return;
        CAppRegistry registry;
        CONNECTION_SETTINGS record{};
        if (registry.ReadConnectionSettings(record, registry.GetProfileName(market)) == 0) return;
        window->SetAddresses(record.InteractiveAddress, record.LocalAddress, record.InteractiveCallData);
    }
    int OpenCommonDB(int market) override {
        CAppSession* s = GetAppSession();
        return s != nullptr && s->OpenCommonDB(market) != 0 ? 1 : 0;
    }
    void CloseCommonDatabases() override {
        if (CAppSession* s = GetAppSession()) s->CloseCommonDatabases();
    }
    // Answers 0 when the settings cannot be read or name no drive letter. UploadMasterFiles and
    // OnFirstAcceptedReply both test for that 0. The profile is that of the default market in the
    // registry.
    char LogDrive() override {
        CAppRegistry registry;
        std::string market;
        registry.GetDefaultMarket(market);
        CONNECTION_SETTINGS record{};
        if (registry.ReadConnectionSettings(record, registry.GetProfileName(market)) == 0) return 0;
        // Outside input: anything but a letter is no drive.
        return std::isalpha(static_cast<unsigned char>(record.LogDrive[0])) ? record.LogDrive[0] : 0;
    }
    MasterUploadTarget* UploadTarget() override {
        CAppSession* s = GetAppSession();
        if (s == nullptr || s->m_pDatabase == nullptr) return nullptr;
        // The target is bound to one database object, so it is made again when the session holds a
        // different one. m_TargetDb serves only for this comparison and is not followed. The
        // returned pointer stays owned here and is good until the next rebuild.
        if (m_Target == nullptr || m_TargetDb != s->m_pDatabase) {
            m_Target = std::make_unique<KorvexUploadTarget>(*s->m_pDatabase);
            m_TargetDb = s->m_pDatabase;
        }
        return m_Target.get();
    }

    void OpenReportConnection(int market) override {
        CAppSession* s = GetAppSession();
        if (s == nullptr) return;
        // The report windows of both markets, in slots 4 and 5, are closed before the new one is
        // made. The connection is closed first, while its window still exists, and the slot is
        // emptied last so that nothing finds the old window there.
        for (int m = 0; m < 2; ++m)
            if (CWnd* old = s->GetConnectionWindow(4 + m); old != nullptr && ::IsWindow(old->GetSafeHwnd())) {
                old->SendMessage(WM_CLOSE_CONNECTION, 0, 0);
                old->SendMessage(WM_CLOSE, 0, 0);
                s->SetConnectionWindow(4 + m, nullptr, 0);
            }
        CWnd* main = s->GetMainFrame();
        auto* report = new CInteractive(market, s, 1);
        const char* name = market == 0 ? "KORVEX CM Report Interactive" : "KORVEX FO Report Interactive";
        if (!report->CreateEx(0, AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW), name, WS_CHILD, 0, 0, 0, 0,
                              main != nullptr ? main->GetSafeHwnd() : nullptr, 0)) {
            delete report;
            return;
        }
        // The slot is filled only after the window was created, so a failed creation leaves it
        // empty. Market 1 goes to slot 5.
        s->SetConnectionWindow(4 + market, report, ::GetCurrentThreadId());
    }
    void UpdateTransactionCosts() override {
        CAppSession* s = GetAppSession();
        if (s != nullptr && s->m_pDatabase != nullptr) s->m_pDatabase->UpdateTransactionCostTableForNewInstruments(1);
    }
    void SetUserId(int market, const std::string& text) override { CAppRegistry().SetUserId(market, text); }
    void SetMemberId(int market, const std::string& text) override { CAppRegistry().SetMemberId(market, text); }
    void PurgeShortDescriptors(int market) override {
        CAppSession* s = GetAppSession();
        if (s == nullptr || s->m_pDatabase == nullptr) return;
        if (s->GetUserDbFlag(0, market) != 0 && s->GetCommonDbFlag(0) != 0)
            s->m_pDatabase->PurgeSecDes(static_cast<int16_t>(market));
    }
    void SetUserStatusFlag(int market, int16_t value) override {
        CAppSession* s = GetAppSession();
        if (s != nullptr && s->m_pDatabase != nullptr && s->GetUserDbFlag(0, market) != 0)
            s->m_pDatabase->SetLogonStatusFlag(value, static_cast<int16_t>(market));
    }
    // Takes over the record: once posted it belongs to the receiving window, and with no report
    // window or a failed post it is deleted here. The caller must not touch it afterwards in
    // either case.
    bool PostReportLogon(REPORT_LOGON_RECORD* record) override {
        CAppSession* s = GetAppSession();
        CWnd* newest = nullptr;
        // The last live window in registration order wins.
        for (int i = 0; s != nullptr && i < s->GetWindowCount(kKindReportWnd); ++i)
            if (CWnd* w = s->GetRegisteredWindow(kKindReportWnd, i); w != nullptr && ::IsWindow(w->GetSafeHwnd()))
                newest = w;
        if (newest == nullptr || !newest->PostMessage(WM_REPORT_START, 0, reinterpret_cast<LPARAM>(record))) {
            delete record;
            return false;
        }
        return true;
    }

private:
    std::unique_ptr<KorvexUploadTarget> m_Target;
    const CKorvexDB* m_TargetDb = nullptr;
};
CAppViewServices g_AppViewServices;
CLogonViewServices* g_ViewServices = &g_AppViewServices;

// The label number is the caption's place in the label table, and a limit of 0 leaves the text
// length open.
struct ControlRow {
    int control, label;
    const char* caption;
    uint32_t kind;
    DWORD style;
    int limit;
};
// Layout walks these six rows by index and stacks them in this order, so a change of order here
// moves the fields on the screen.
const ControlRow kRows[] = {
    {CLogon::kMarket, 4, "Market ID", CGEdit::kPickList, 0, 0},
    {CLogon::kUserId, 5, "User ID", CGEdit::kDigits, 0, 5},
    {CLogon::kMemberId, 6, "Member ID", CGEdit::kAlphaNumeric, ES_UPPERCASE, 5},
    {CLogon::kPassword, 7, "Password", CGEdit::kFree, ES_PASSWORD, 8},
    {CLogon::kNewPassword, 8, "New Password", CGEdit::kFree, ES_PASSWORD, 8},
    {CLogon::kDealerId, 9, "Dealer ID", CGEdit::kDigits, 0, 5},
};
struct ButtonRow {
    int control;
    const char* text;
    int left, right;  // in 800ths of the screen width
};
const ButtonRow kButtons[] = {{CLogon::kConfirm, "C&onfirm", 150, 250},
                              {CLogon::kCancel, "Ca&ncel", 285, 385},
                              {CLogon::kUpload, "&Upload", 420, 520},
                              {CLogon::kExit, "E&xit", 550, 650}};
}  // namespace

void CLogon::SetHelperLink(CLogonHelperLink* link) { g_HelperLink = link; }

// Null brings the built-in services back, so g_ViewServices can be used without a test.
void CLogon::SetViewServices(CLogonViewServices* services) {
    g_ViewServices = services != nullptr ? services : &g_AppViewServices;
}

// The old brush is deleted before the object takes a new one, and OnCtlColor hands out this same
// brush, so view and labels change together. The status label keeps its green text. The window may
// not exist yet, hence the test before Invalidate.
LRESULT CLogon::OnColoursChanged(WPARAM, LPARAM) {
    m_BackBrush.DeleteObject();
    m_BackBrush.CreateSolidBrush(m_Colours.background);
    for (size_t n = 0; n < m_Labels.size(); ++n) {
        CGStatic* label = m_Labels[n];
        if (!label) continue;
        label->SetBackColour(m_Colours.background);
        if (static_cast<int>(n) != kStatusLabel) label->SetTextColour(m_Colours.foreground);
    }
    if (GetSafeHwnd()) Invalidate(TRUE);
    return 0;
}

CLogon::CLogon() {
    m_BackBrush.CreateSolidBrush(m_Colours.background);
    m_nWindowKind = 1;
    m_Controls.assign(kControlCount, nullptr);
    m_Labels.assign(kLabelCount, nullptr);
    m_pLink = g_HelperLink;
    // A new view starts without a host-time offset and with no logon in progress, whatever an
    // earlier view left in the shared session.
    if (m_pLink != nullptr) {
        m_pHelper = std::make_unique<CLogonHelperFO>(*m_pLink);
        m_pLink->Session().m_HostTimeOffset = 0;
        m_pLink->Session().m_LogonInProgress.store(0);
    }
}

// Clears the typed passwords and destroys the upload window before its object goes with the
// unique_ptr.
CLogon::~CLogon() {
    WipeBuffers();
    if (m_pUpload && m_pUpload->GetSafeHwnd()) m_pUpload->DestroyWindow();
}

// With two logon windows registered this gives 1002, and without a session 1000.
int CLogon::GetWindowKind() {
    CAppSession* s = GetAppSession();
    return 1000 + (s != nullptr ? s->g_WindowList.Count(kKindLogon) : 0);
}

int CLogon::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    CUploadUI::RegisterTemplate();
    m_pUpload = std::make_unique<CUploadUI>();
    // If the upload window cannot be made its object is dropped, and UploadMasterFiles then
    // returns at once.
    if (!m_pUpload->Create(CUploadUI::IDD, nullptr)) m_pUpload.reset();
    // A placeholder size for all controls; Layout gives them their places at the end of this
    // method.
    const RECT none{0, 0, 10, 10};
    for (const ControlRow& r : kRows) {
        // The dealer id and its caption start hidden. PromptDealerId shows them and ResetView
        // hides them again.
        const DWORD shown = r.control == kDealerId ? 0 : WS_VISIBLE;
        CreateLabelCtrl(r.caption, WS_CHILD | shown | SS_RIGHT, none, this, 0, m_Colours.foreground, m_Colours.background, r.label);
        CreateEditCtrl("", WS_CHILD | WS_BORDER | WS_TABSTOP | shown | r.style, none, this, r.control, r.kind);
        if (r.limit > 0) LimitCtrlText(r.control, r.limit);
    }
    // Owner-drawn, so OnDrawItem paints their shape and text.
    for (const ButtonRow& b : kButtons)
        CreateButtonCtrl(b.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, none, this, b.control);
    // Created hidden and disabled, and with no row in kButtons, so Layout does not place it.
    CreateButtonCtrl("&Report", WS_CHILD | BS_OWNERDRAW | WS_DISABLED, none, this, kReport);
    CreateLabelCtrl("Welcome to the currency derivatives trading terminal", WS_CHILD | WS_VISIBLE, none, this, 0,
                    m_Colours.foreground, m_Colours.background, 0);
    CreateLabelCtrl("VRAN - FXD", WS_CHILD | WS_VISIBLE | SS_CENTER, none, this, 0, m_Colours.foreground, m_Colours.background, 1);
    CreateLabelCtrl("", WS_CHILD | WS_VISIBLE, none, this, 0, m_Colours.foreground, m_Colours.background, 2);
    CreateLabelCtrl("", WS_CHILD | WS_VISIBLE, none, this, 0, RGB(0, 255, 0), m_Colours.background, kStatusLabel);
    CAppSession* s = GetAppSession();
    const std::string version =
        "- Version " + (s != nullptr ? s->GetVersionText() : std::string()) + " - for members' dealers only";
    CreateLabelCtrl(version.c_str(), WS_CHILD | WS_VISIBLE | SS_CENTER, none, this, 0, m_Colours.foreground, m_Colours.background,
                    kVersionLabel);
    AddCtrlListItem(kMarket, "CD", 1);
    SetFieldText(kMarket, "CD");
    if (CWnd* market = GetCtrl(kMarket)) market->EnableWindow(FALSE);
    Layout();
    return 0;
}

void CLogon::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (type == SIZE_RESTORED) Layout();
}

// Positions are written for a screen of 800 by 600 and scaled by the real screen size, not by that
// of the window. Field heights and the gaps below the fields stay in plain pixels.
void CLogon::Layout() {
    const int screenW = ::GetSystemMetrics(SM_CXSCREEN), screenH = ::GetSystemMetrics(SM_CYSCREEN);
    const double xs = screenW / 800.0, ys = screenH / 600.0;
    CRect client;
    GetClientRect(&client);
    auto place = [](CWnd* w, int l, int t, int r, int b) {
        if (w != nullptr) w->MoveWindow(l, t, r - l, b - t, TRUE);
    };
    place(GetLabel(0), client.left + 20, int(30 * ys), client.right + 20, int(50 * ys));
    place(GetLabel(1), client.Width() / 2 - 80, int(70 * ys), client.Width() / 2 + 125, int(120 * ys));
    place(GetLabel(2), client.left, int(95 * ys), client.right, int(115 * ys));
    int top = 0;
    for (int i = 0; i < 6; ++i) {
        // On an 800 by 600 screen the rows start at 133 and the last one at 333. That puts the
        // buttons at 378, the status line at 478 and the version at 528.
        top = int((screenH / 4.5 + 40 * i) * ys);
        // The longer "New Password" caption gets 15 more pixels on its left.
        const int captionLeft = int(260 * xs) - (kRows[i].control == kNewPassword ? 15 : 0);
        place(GetLabel(kRows[i].label), captionLeft, top, int(360 * xs), top + 15);
        place(GetCtrl(kRows[i].control), int(420 * xs), top, int(520 * xs), top + 15);
    }
    // Uses the top left over from the last pass of the loop, that of the dealer id row, even while
    // that row is hidden.
    const int buttons = top + 15 + 30;
    // On a screen 1600 pixels wide, Confirm reaches from 300 to 500.
    for (const ButtonRow& b : kButtons) place(GetCtrl(b.control), int(b.left * xs), buttons, int(b.right * xs), buttons + 25);
    place(GetLabel(kStatusLabel), int(80 * xs), buttons + 100, int(700 * xs) + 100, buttons + 120);
    place(GetLabel(kVersionLabel), int(30 * xs), buttons + 150, int(800 * xs), buttons + 165);
}

void CLogon::OnPaint() {
    // Made before the early return below, since it is what marks the window as painted; without it
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    // Skips one paint only. CheckConfiguration sets the flag just before it opens its message box.
    if (m_SkipNextPaint) {
        m_SkipNextPaint = false;
        return;
    }
    // Refilled on each full paint, so an Invalidate also brings the offered markets and the Upload
    // button up to date.
    FillMarketList();
    CRect r;
    GetClientRect(&r);
    CBrush back;
    back.CreateSolidBrush(m_Colours.background);
    dc.FillRect(&r, &back);
    // Rounded frames around the fields in use: the dealer id only while it applies.
    const CMarketSession* s = m_pLink != nullptr ? &m_pLink->Session() : nullptr;
    // User types 1 and 2 are the ones for which the reply handlers ask for a dealer id.
    const bool dealer = s != nullptr && (s->m_UserType == 1 || s->m_UserType == 2 || s->m_DealerUserType == 1 ||
                                         s->m_DealerUserType == 2);
    CBrush grey, white;
    grey.CreateSolidBrush(RGB(192, 192, 192));
    white.CreateSolidBrush(RGB(255, 255, 255));
    CPen* oldPen = static_cast<CPen*>(dc.SelectStockObject(NULL_PEN));
    for (int n = kMarket; n <= (dealer ? kDealerId : kNewPassword); ++n) {
        CWnd* c = GetCtrl(n);
        if (c == nullptr) continue;
        CRect cr;
        c->GetWindowRect(&cr);
        ScreenToClient(&cr);
        // The grey shape reaches 5 pixels beyond the field and the white one 3, which leaves a
        // grey rim 2 pixels wide.
        cr.InflateRect(5, 5);
        CBrush* old = dc.SelectObject(&grey);
        dc.RoundRect(&cr, CPoint(13, 13));
        cr.DeflateRect(2, 2);
        dc.SelectObject(&white);
        dc.RoundRect(&cr, CPoint(15, 15));
        // The earlier brush goes back in before grey and white are destroyed, because GDI cannot
        // delete a brush that is still selected.
        dc.SelectObject(old);
    }
    dc.SelectObject(oldPen);
    if (CWnd* market = GetCtrl(kMarket)) market->EnableWindow(FALSE);
}

void CLogon::FillMarketList() {
    // Read before the list is cleared, so the choice can be put back afterwards.
    const std::string remembered = FieldText(kMarket);
    ClearCtrlList(kMarket);
    CAppSession* app = GetAppSession();
    const bool anyLoggedOn = app != nullptr && app->GetLoggedOnMarketCount() > 0;
    // Master files can be uploaded only while no market is logged on; OnControlEnter checks the
    // same again before it starts.
    if (CWnd* upload = GetCtrl(kUpload)) upload->EnableWindow(anyLoggedOn ? FALSE : TRUE);
    if (!anyLoggedOn) {
        AddCtrlListItem(kMarket, "CD", 1);
        SetFieldText(kMarket, remembered.empty() ? "CD" : remembered.c_str());
        return;
    }
    // Only the markets still to be logged on are offered.
    static const struct { int market; const char* name; UINT number; } kMarkets[] = {{0, "CM", 1}, {1, "CD", 2}};
    for (const auto& m : kMarkets) {
        if (app->GetMarketSession(m.market).m_LoggedOn.load() != 0) continue;
        if (FindCtrlListItem(kMarket, m.name, 0) < 0) AddCtrlListItem(kMarket, m.name, m.number);
        SetFieldText(kMarket, m.name);
        LimitCtrlText(kUserId, 5);
    }
}

// Compares window handles rather than pointers, since the framework may pass a different object
// for the same window. Answers -1 for anything that is not one of the view's labels.
int CLogon::LabelNumber(const CWnd* wnd) const {
    if (wnd == nullptr) return -1;
    for (int n = 0; n < kLabelCount; ++n)
        if (const CGStatic* l = GetLabel(n); l != nullptr && l->GetSafeHwnd() == wnd->GetSafeHwnd()) return n;
    return -1;
}

HBRUSH CLogon::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    if (ctlColor == CTLCOLOR_BTN) return static_cast<HBRUSH>(m_BackBrush);
    // The market field is greyed out as the dealer cannot change it; on the
    // view's own dark background its grey text stays readable.
    if (CWnd* market = GetCtrl(kMarket); wnd != nullptr && market != nullptr && wnd->GetSafeHwnd() == market->GetSafeHwnd()) {
        dc->SetBkColor(m_Colours.background);
        return static_cast<HBRUSH>(m_BackBrush);
    }
    // A disabled edit field also asks with CTLCOLOR_STATIC, so the market field has to be dealt
    // with before this point. Static controls that are not the view's labels go to the base class.
    const int label = ctlColor == CTLCOLOR_STATIC ? LabelNumber(wnd) : -1;
    if (label < 0) return CMDIChildView::OnCtlColor(dc, wnd, ctlColor);
    dc->SetBkMode(TRANSPARENT);
    if (!wnd->IsWindowEnabled())
        dc->SetTextColor(RGB(0xC0, 0xC0, 0xC0));
    else
        dc->SetTextColor(label == kStatusLabel ? RGB(0, 255, 0) : m_Colours.foreground);
    // The view's background is one colour, so its brush draws what a
    // transparent label would show, and a changed text leaves nothing behind.
    return static_cast<HBRUSH>(m_BackBrush);
}

void CLogon::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
    // The test relies on the ids from kConfirm to kExit being in one run; other controls are left
    // to the base class.
    if (item == nullptr || item->CtlType != ODT_BUTTON || id < kConfirm || id > kExit) {
        CMDIChildView::OnDrawItem(id, item);
        return;
    }
    CDC* dc = CDC::FromHandle(item->hDC);
    const bool enabled = (item->itemState & ODS_DISABLED) == 0;
    CRect r(item->rcItem);
    // Fills the whole rectangle first, so the corners outside the rounded shape show the view's
    // background.
    dc->FillRect(&r, &m_BackBrush);
    CPen* oldPen = static_cast<CPen*>(dc->SelectStockObject(NULL_PEN));
    CBrush ring, face;
    // A focus change paints a white ring; otherwise the ring shows whether the button is enabled.
    ring.CreateSolidBrush(item->itemAction == ODA_FOCUS ? RGB(255, 255, 255)
                          : enabled                      ? ::GetSysColor(COLOR_ACTIVECAPTION)
                                                         : RGB(0x7F, 0x7F, 0x7F));
    face.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    CRect outer = r;
    outer.DeflateRect(1, 1);
    CBrush* oldBrush = dc->SelectObject(&ring);
    dc->RoundRect(&outer, CPoint(19, 19));
    CPen edge(PS_SOLID, 1, RGB(0xC0, 0xC0, 0xC0));
    dc->SelectObject(&edge);
    dc->SelectObject(&face);
    CRect inner = r;
    inner.DeflateRect(2, 2);
    dc->RoundRect(&inner, CPoint(17, 17));
    // The old brush and pen go back before ring, face and edge are destroyed at the end of the
    // method, as GDI needs them free by then.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    std::string text;
    if (CWnd* button = GetCtrl(id)) button->GetWindowText(text);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(enabled ? RGB(0, 0, 0) : RGB(0x7F, 0x7F, 0x7F));
    dc->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// A missing control reads as an empty field.
std::string CLogon::FieldText(int n) const {
    CWnd* c = GetCtrl(n);
    if (c == nullptr) return {};
    std::string text;
    c->GetWindowText(text);
    return text;
}

void CLogon::SetFieldText(int n, const char* text) {
    if (CWnd* c = GetCtrl(n)) c->SetWindowText(text);
}

// The market field stays disabled whichever way this is called.
void CLogon::EnableFields(bool enable) {
    for (int n = kMarket; n <= kDealerId; ++n)
        if (CWnd* c = GetCtrl(n)) c->EnableWindow(enable && n != kMarket ? TRUE : FALSE);
}

void CLogon::FocusField(int n) {
    if (CWnd* c = GetCtrl(n)) c->SetFocus();
}

void CLogon::ShowStatus(const char* text) {
    if (CGStatic* l = GetLabel(kStatusLabel)) {
        l->SetWindowText(text != nullptr ? text : "");
        l->Invalidate();
    }
}

std::string CLogon::GetStatusText() const {
    CGStatic* l = GetLabel(kStatusLabel);
    if (l == nullptr) return {};
    std::string text;
    l->GetWindowText(text);
    return text;
}

// Can be called when no timer runs, so each path that ends an attempt may call it without asking
// first.
void CLogon::StopTimer() {
    if (m_TimerRunning) KillTimer(kLogonTimer);
    m_TimerRunning = false;
}

// Overwrites just the two password members; ResetView is what empties the edit fields.
void CLogon::WipeBuffers() {
    logon_wire::WipeBytes(m_Password, sizeof m_Password);
    logon_wire::WipeBytes(m_NewPassword, sizeof m_NewPassword);
}

// Reads the market session's flag, which this view lowers but does not raise. It is separate from
// the program-wide mark below, and the end of an attempt has to clear both.
bool CLogon::LogonInProgress() const {
    return m_pLink != nullptr && m_pLink->Session().m_LogonInProgress.load() != 0;
}

// The session-wide mark that a logon request is out: the configuration pages
// refuse to save while it is set, so every end of an attempt clears it.
void CLogon::SetSessionLogonInProgress(bool set) {
    if (CAppSession* app = GetAppSession()) app->m_LogonInProgress = set ? 1 : 0;
}

// Ends an attempt and empties the form, with the timer stopped, the flags lowered and the dealer
// id hidden. The status line is left alone, so a message may be set before or after. Callers that
// still need the typed ids must copy them first, because m_UserId and m_MemberId are cleared here.
void CLogon::ResetView() {
    StopTimer();
    EnableFields(true);
    for (int n = kUserId; n <= kDealerId; ++n) SetFieldText(n, "");
    m_Checks.Reset();
    // Overwritten before the clear, because clear only sets the length to 0 and leaves the
    // characters in memory.
    logon_wire::WipeBytes(m_PendingVerifier.data(), m_PendingVerifier.size());
    m_PendingVerifier.clear();
    m_ReportPath = m_ReportStep = m_LogonAccepted = false;
    // A market that is logged on keeps its user type. OnLogonState relies on this and sets
    // m_LoggedOn before it calls ResetView.
    if (m_pLink != nullptr && m_pLink->Session().m_LoggedOn.load() == 0) {
        m_pLink->Session().m_LogonInProgress.store(0);
        m_pLink->Session().m_UserType = -1;
    }
    SetSessionLogonInProgress(false);
    m_UserId.clear();
    m_MemberId.clear();
    if (IsWindowVisible()) FocusField(kUserId);
    g_ViewServices->SetUserStatusFlag(m_Market, 0);
    if (CWnd* d = GetCtrl(kDealerId)) {
        d->ShowWindow(SW_HIDE);
        d->EnableWindow(FALSE);
    }
    // Label 9 is the "Dealer ID" caption from kRows.
    if (CGStatic* l = GetLabel(9)) {
        l->ShowWindow(SW_HIDE);
        l->EnableWindow(FALSE);
    }
    Invalidate();
}

// Shows a failed check and answers false, which ends the chain of checks in the caller at the
// first failure. A passed check changes nothing.
bool CLogon::Apply(const LogonCheckResult& r) {
    if (r.passed) return true;
    if (r.messageBox)
        ::MessageBox(GetSafeHwnd(), r.text.c_str(), "", MB_OK | MB_ICONERROR);
    else
        ShowStatus(r.text.c_str());
    // The reset comes before the single field and the focus, since ResetView empties all fields
    // and may move the focus to the user id.
    if (r.resetView) ResetView();
    if (r.clear != kFieldNone) SetFieldText(r.clear, "");
    if (r.clear == kUserId) m_UserId.clear();
    if (r.focus != kFieldNone) FocusField(r.focus);
    WipeBuffers();
    return false;
}

void CLogon::OnDefaultAction() { ConfirmLogon(); }

// Asks until the market has a profile name. Result 1 applies the new addresses and goes on, 2
// gives the attempt up with an empty form, and other values ask again. When a profile exists
// already, nothing is shown.
bool CLogon::CheckConfiguration() {
    CAppSession* app = GetAppSession();
    CWnd* owner = app != nullptr ? app->GetMainFrame() : nullptr;
    while (g_ViewServices->GetProfileName(m_Market).empty()) {
        // The flag is for the paint that may come while the message box is open.
        m_SkipNextPaint = true;
        ::MessageBox(GetSafeHwnd(), logon_text::kNoConfiguration, "", MB_OK | MB_ICONINFORMATION);
        const int result = g_ViewServices->RunConfiguration(owner, m_Market);
        if (result == 1) {
            g_ViewServices->ApplyAddresses(m_Market);
            return true;
        }
        if (result == 2) {
            ResetView();
            ShowStatus(nullptr);
            WipeBuffers();
            return false;
        }
    }
    return true;
}

// Starts a logon for reports, over a connection of its own. The first step checks the fields,
// opens that connection and passes a record to the report window. When the host has asked for a
// dealer id, the second step sends only that id through the helper.
void CLogon::ConfirmLogonReport() {
    if (m_pHelper == nullptr || LogonInProgress()) return;
    if (CAppSession::GetMarketId(FieldText(kMarket)) < 0) return;
    CMarketSession& s = m_pLink->Session();
    const std::string initial = m_pLink->GetSetting("DefaultInitialPassword");
    m_UserId = FieldText(kUserId);
    m_MemberId = FieldText(kMemberId);
    m_DealerId = FieldText(kDealerId);
    if (!CheckConfiguration()) return;
    std::snprintf(m_Password, sizeof m_Password, "%s", FieldText(kPassword).c_str());
    std::snprintf(m_NewPassword, sizeof m_NewPassword, "%s", FieldText(kNewPassword).c_str());
    // In the dealer step the earlier fields have been checked and PromptDealerId has disabled
    // them, so the checks are not repeated.
    const bool dealerStep = s.m_UserType == 1 || s.m_UserType == 2;
    if (!dealerStep) {
        if (!Apply(m_Checks.CheckUserId(m_UserId)) || !Apply(m_Checks.CheckMemberId(m_MemberId, {})) ||
            !Apply(m_Checks.CheckPassword(m_Password, m_NewPassword, initial)) ||
            !Apply(m_Checks.CheckNewPassword(m_Password, m_NewPassword, initial)))
            return;
    }
    // Filled before WipeBuffers empties m_Password.
    auto* record = new REPORT_LOGON_RECORD{m_UserId, m_MemberId, m_Password, m_Market};
    WipeBuffers();
    ShowStatus(logon_text::kSending);
    SetTimer(kLogonTimer, kLogonTimeoutMs);
    m_TimerRunning = true;
    m_ReportPath = true;
    EnableFields(false);
    // The view takes the focus because the fields are now disabled and a disabled window receives
    // no keys.
    SetFocus();
    if (dealerStep) {
        // The dealer step sends no record, so it is deleted here instead of being handed on.
        delete record;
        // The first argument is 1 when the dealer id was asked for by OnReportLogonReply, which
        // sets m_ReportStep, and 0 otherwise.
        if (m_pHelper->SendReportLogonRequest(m_ReportStep ? 1 : 0, m_DealerId) == 0) {
            ShowStatus(logon_text::kFatalError);
            StopTimer();
        }
        return;
    }
    // The connection is opened before the record is posted, so it is there when the report window
    // starts its logon. From the post on, the record is no longer this method's to delete.
    g_ViewServices->OpenReportConnection(m_Market);
    g_ViewServices->PostReportLogon(record);
}

void CLogon::UploadMasterFiles() {
    if (m_pUpload == nullptr) return;
    // 300 by 315 pixels, or the size its layout takes where the font in use
    // is wider than the one those pixels were measured with.
    CRect own;
    m_pUpload->GetWindowRect(&own);
    m_pUpload->MoveWindow(40, 100, std::max(300, own.Width()), std::max(315, own.Height()), TRUE);
    m_pUpload->ShowWindow(SW_SHOW);
    m_pUpload->RedrawWindow();
    ShowStatus(nullptr);
    CAppSession* app = GetAppSession();
    // New master files: the price/yield table is read again at the next logon.
    if (app != nullptr) app->ClearPriceYieldTable();
    MasterUploadTarget* target = g_ViewServices->UploadTarget();
    const char drive = g_ViewServices->LogDrive();
    // Without a session the upload works for market 1.
    const int market = app != nullptr ? app->GetDefaultMarket() : 1;
    if (target == nullptr || drive == 0) {  // nothing to open: the database step fails
        // With a range of 0 to 4, position 4 below shows a full bar, and OK is enabled so the user
        // can close the window.
        m_pUpload->SetProgressRange(0, 4);
        m_pUpload->SetStatusText("Error! Could't Open Common Database");
        m_pUpload->EnableOk();
        m_pUpload->SetProgress(4);
        return;
    }
    // The steps give the upload its way to the databases and to the status line. The market is
    // captured by value, but the last step holds this view, which must therefore outlive the
    // upload.
    const MasterUploadSteps steps{[market] { return g_ViewServices->OpenCommonDB(market) != 0; },
                                  [] { g_ViewServices->CloseCommonDatabases(); },
                                  [this](const char* text) { ShowStatus(text); }};
    RunMasterUpload(*target, drive, *m_pUpload, steps);
}

// Checks the fields and sends the logon request, or the dealer id when the host has asked for one.
// Nothing is sent while another attempt runs, without a profile, or when the common database
// cannot be opened.
void CLogon::ConfirmLogon() {
    if (m_pHelper == nullptr || LogonInProgress()) return;
    // A market this edition has no index for (the "CM" the list offers while
    // CD is logged on) has nothing to log on to.
    if (CAppSession::GetMarketId(FieldText(kMarket)) < 0) {
        WipeBuffers();
        return;
    }
    CMarketSession& s = m_pLink->Session();
    const std::string initial = m_pLink->GetSetting("DefaultInitialPassword");
    m_UserId = FieldText(kUserId);
    m_MemberId = FieldText(kMemberId);
    m_DealerId = FieldText(kDealerId);
    std::snprintf(m_Password, sizeof m_Password, "%s", FieldText(kPassword).c_str());
    if (!CheckConfiguration()) return;
    if (g_ViewServices->OpenCommonDB(m_Market) == 0) {
        ::MessageBox(GetSafeHwnd(), logon_text::kCommonDbOpenFailed, "", MB_OK | MB_ICONERROR);
        WipeBuffers();
        return;
    }
    std::snprintf(m_Password, sizeof m_Password, "%s", FieldText(kPassword).c_str());
    std::snprintf(m_NewPassword, sizeof m_NewPassword, "%s", FieldText(kNewPassword).c_str());
    const bool dealerStep = s.m_UserType == 1 || s.m_UserType == 2;
    if (!dealerStep) {
        CAppSession* app = GetAppSession();
        // Stays empty unless market 0 is logged on; then the member id check also gets the id in
        // use there.
        std::string other;
        if (app != nullptr && app->GetMarketSession(0).m_LoggedOn.load() != 0) other = app->GetMarketSession(0).m_MemberId;
        if (!Apply(m_Checks.CheckUserId(m_UserId)) || !Apply(m_Checks.CheckMemberId(m_MemberId, other)) ||
            !Apply(m_Checks.CheckPassword(m_Password, m_NewPassword, initial)) ||
            !Apply(m_Checks.CheckNewPassword(m_Password, m_NewPassword, initial)))
            return;
        // The screen lock checks the password against this verifier (the
        // request below consumes the typed buffers); the password that holds
        // after this logon is the new one when one was given. The session
        // gets it at the end of logon, so a refused attempt leaves nothing.
        m_PendingVerifier = localdb::MakePasswordVerifier(m_NewPassword[0] ? m_NewPassword : m_Password);
    }
    ShowStatus(logon_text::kSending);
    // With user type 1 or 2 from an earlier reply only the dealer id goes out, as the passwords
    // were sent in the first step.
    const int sent = dealerStep ? m_pHelper->SendReportLogonRequest(m_ReportStep ? 1 : 0, m_DealerId)
                                : m_pHelper->SendLogonRequest(m_UserId.c_str(), m_MemberId.c_str(), m_Password,
                                                              m_NewPassword);
    // Done before the result is looked at, so the passwords are cleared after a failed send too.
    WipeBuffers();
    if (sent == 0) {
        ShowStatus(logon_text::kFatalError);
        StopTimer();
        return;
    }
    // The mark, the timer and the disabled fields follow only after a send that worked; after a
    // failed one the fields stay as they were and the user can try again.
    SetSessionLogonInProgress(true);
    SetTimer(kLogonTimer, kLogonTimeoutMs);
    m_TimerRunning = true;
    EnableFields(false);
    SetFocus();
}

// The high word of wParam is the length of the text and its lowest byte the state.
LRESULT CLogon::OnReportStatus(WPARAM wParam, LPARAM lParam) {
    const std::vector<uint8_t> bytes = TakePooled(lParam, HIWORD(wParam));
    if (LOBYTE(LOWORD(wParam)) == 1) {  // the report download finished
        EnableFields(true);
        // Comes before the text is shown, as it also clears the flags of the report path.
        ResetView();
    }
    // The text ends at its length or at a zero, whichever comes first.
    const std::string text(bytes.begin(), std::find(bytes.begin(), bytes.end(), uint8_t(0)));
    ShowStatus(text.c_str());
    StopTimer();
    return 1;
}

LRESULT CLogon::OnReportLogonReply(WPARAM wParam, LPARAM lParam) {
    std::vector<uint8_t> reply = TakePooled(lParam, HIWORD(wParam));
    // A buffer that could not be locked arrives as 0 bytes and ends here too.
    if (m_pHelper == nullptr || reply.size() < 40) return 1;
    CMarketSession& s = m_pLink->Session();
    const int accepted = m_pHelper->OnReportLogonReply(reply.data(), static_cast<int>(reply.size()));
    logon_wire::WipeBytes(reply.data(), reply.size());
    if (accepted != 0) return 1;
    if (s.m_UserType == 1 || s.m_UserType == 2) {
        // Remembered for the next confirmation, which then passes 1 to SendReportLogonRequest.
        m_ReportStep = true;
        PromptDealerId();
        Invalidate();
        StopTimer();
        return 0;
    }
    const auto& text = m_pHelper->GetErrorText();
    if (text) ShowHostError(*text, m_pHelper->GetErrorCode());
    // Follows the display, because ShowHostError gets the helper's text by reference.
    m_pHelper->ClearError();
    return 1;
}

// The next message of the view's queue when it is a local-database update,
// taken from the queue; none otherwise.
std::optional<std::vector<uint8_t>> CLogon::TakeWaitingUpdate() {
    MSG next{};
    // Looks without removing, so a message that is not an update stays in the queue and reaches
    // OnHostData in its turn.
    if (!::PeekMessage(&next, GetSafeHwnd(), WM_HOST_DATA, WM_HOST_DATA, PM_NOREMOVE)) return std::nullopt;
    void* data = nullptr;
    const size_t length = HIWORD(next.wParam);
    // The order of the tests matters: the header code is read only after the length covers a whole
    // header and the lock has given an address.
    if (length < host::kHeaderLength || !CUtility::LockMessage(next.lParam, &data, 1) ||
        host::HeaderCode(static_cast<const uint8_t*>(data)) != TC_LDB_UPDATE_WRAPPER)
        return std::nullopt;
    ::PeekMessage(&next, GetSafeHwnd(), WM_HOST_DATA, WM_HOST_DATA, PM_REMOVE);
    // The message has left the queue by now, so releasing its buffer leaves no queued message that
    // points to it.
    return TakePooled(next.lParam, length);
}

// The logon's local-database updates come by the thousand, each one record:
// those already waiting behind the first are stored in one commit, as the
// master upload stores its lines (a synced commit per record took minutes for
// a market of 50,000 contracts). The dispatcher answers 1 for every update.
int CLogon::StoreUpdates(std::vector<uint8_t> reply) {
    m_pLink->BeginUpdateBatch();
    int accepted = 0;
    // Both ways out of the loop are the break below, so EndUpdateBatch always follows
    // BeginUpdateBatch.
    for (int n = 1;; ++n) {
        accepted = m_pHelper->OnLogonReply(reply.data(), static_cast<int>(reply.size()));
        logon_wire::WipeBytes(reply.data(), reply.size());
        std::optional<std::vector<uint8_t>> next;
        // The limit is tested first, so at the limit no further update is taken from the queue.
        // The next one waits there and starts a batch of its own; taken before the test, it would
        // be lost.
        if (n == kUpdatesPerCommit || !(next = TakeWaitingUpdate())) break;
        reply = std::move(*next);
    }
    m_pLink->EndUpdateBatch();
    return accepted;
}

// Handles the market's replies, first by passing them to the helper and then by the result and the
// user type it left in the session. An accepted reply stops the timer, type 1 or 2 asks for a
// dealer id, and an error text ends the attempt. A refusal without a text changes nothing in the
// view.
LRESULT CLogon::OnHostData(WPARAM wParam, LPARAM lParam) {
    std::vector<uint8_t> reply = TakePooled(lParam, HIWORD(wParam));
    if (m_pHelper == nullptr || reply.size() < 40) return 0;
    CMarketSession& s = m_pLink->Session();
    int accepted = 0;
    if (host::HeaderCode(reply.data()) == TC_LDB_UPDATE_WRAPPER) {
        // The bytes move into StoreUpdates, which also wipes them, so reply must not be read after
        // this.
        accepted = StoreUpdates(std::move(reply));
    } else {
        accepted = m_pHelper->OnLogonReply(reply.data(), static_cast<int>(reply.size()));
        logon_wire::WipeBytes(reply.data(), reply.size());
    }
    // Tested before the general acceptance: the host has accepted this user type, but the view
    // ends the attempt and closes market 1's connection.
    if (accepted != 0 && s.m_UserType == 6) {
        UpdateWindow();
        StopTimer();
        ShowHostError(logon_text::kAdminNotSupported, -1);
        if (CAppSession* app = GetAppSession())
            if (CWnd* w = app->GetConnectionWindow(1)) w->SendMessage(WM_CLOSE_CONNECTION, 0, 0);
        return 0;
    }
    if (accepted != 0) {
        m_PasswordExpired = false;
        const auto& text = m_pHelper->GetErrorText();
        if (text && !text->empty()) ShowStatus(text->c_str());
        // The lists are loaded for the first accepted reply of an attempt, and only while no
        // market is logged on.
        if (CAppSession* app = GetAppSession(); app && !m_LogonAccepted && app->GetLoggedOnMarketCount() == 0)
            OnFirstAcceptedReply();
        // From here OnTimer no longer ends the attempt; OnLogonState is what completes it.
        m_LogonAccepted = true;
        StopTimer();
        return 0;
    }
    if (s.m_UserType == 1 || s.m_UserType == 2) {
        PromptDealerId();
        Invalidate();
        StopTimer();
        return 0;
    }
    const auto& text = m_pHelper->GetErrorText();
    if (text) ShowHostError(*text, m_pHelper->GetErrorCode());
    // Cleared last, as the reference in text belongs to the helper.
    m_pHelper->ClearError();
    return 0;
}

// The shared contract lists, the transaction costs and the price/yield table,
// once per logon. The accepted flag is raised first, whatever the lists give:
// the lists' "No Security in LDB" box is modal, and every further reply that
// arrived while it showed would otherwise open another.
void CLogon::OnFirstAcceptedReply() {
    // Not tested for null, because the caller has done so.
    CAppSession* app = GetAppSession();
    m_LogonAccepted = true;
    app->RebuildLookupLists();
    g_ViewServices->UpdateTransactionCosts();
    // The file is read only when the table is empty, which it is again after UploadMasterFiles has
    // cleared it. Without a log drive the table stays empty.
    if (app->IsPriceYieldTableEmpty())
        if (const char drive = g_ViewServices->LogDrive(); drive != 0)
            app->SetPriceYieldTable(priceyield::ReadFile(priceyield::FilePath(drive)));
}

// Ends the attempt with the host's text on the status line, which ResetView leaves in place. A
// text that cannot be formatted clears the line.
void CLogon::ShowHostError(const std::string& text, int16_t code) {
    StopTimer();
    const std::optional<std::string> sentence = m_pHelper->FormatHostText(text.c_str());
    ShowStatus(sentence ? sentence->c_str() : "");
    if (code == 16053) {
        m_PasswordExpired = true;
        // Copied because ResetView clears both members and their fields. With this code the ids
        // are put back and the focus goes to the new password, so the user types only the
        // passwords again.
        const std::string user = m_UserId, member = m_MemberId;
        ResetView();
        SetFieldText(kUserId, user.c_str());
        SetFieldText(kMemberId, member.c_str());
        m_UserId = user;
        m_MemberId = member;
        EnableFields(true);
        FocusField(kNewPassword);
    } else {
        ResetView();
    }
    // ResetView lowers this flag only for a market that is not logged on; here it goes down in any
    // case.
    if (m_pLink != nullptr) m_pLink->Session().m_LogonInProgress.store(0);
}

// Switches the form to the dealer step. With an error pending it shows the host's sentence and
// empties the dealer id for another try; otherwise it asks for the id.
void CLogon::PromptDealerId() {
    if (m_pHelper->HasError() != 0) {
        const auto& text = m_pHelper->GetErrorText();
        const std::optional<std::string> sentence = m_pHelper->FormatHostText(text ? text->c_str() : "");
        ShowStatus(sentence ? sentence->c_str() : "");
        m_pHelper->ClearError();
        SetFieldText(kDealerId, "");
    } else {
        ShowStatus(logon_text::kEnterDealerId);
    }
    // Only the dealer id stays open for typing, so the fields that were already sent cannot change
    // between the steps.
    for (int n = kUserId; n <= kNewPassword; ++n)
        if (CWnd* c = GetCtrl(n)) c->EnableWindow(FALSE);
    if (CWnd* d = GetCtrl(kDealerId)) {
        d->ShowWindow(SW_SHOW);
        // Must come before SetFocus, since sending the request had disabled the field and a
        // disabled window cannot take the focus.
        d->EnableWindow(TRUE);
        d->SetFocus();
    }
    if (CGStatic* l = GetLabel(9)) {
        l->ShowWindow(SW_SHOW);
        l->EnableWindow(TRUE);
    }
    // No request is out until the dealer id is confirmed.
    m_pLink->Session().m_LogonInProgress.store(0);
    SetSessionLogonInProgress(false);
}

void CLogon::OnTimer(UINT_PTR id) {
    if (id != kLogonTimer) return;
    // The timer is used once per attempt, while a window timer repeats until it is stopped.
    KillTimer(kLogonTimer);
    m_TimerRunning = false;
    if (m_LogonAccepted) return;
    // Chosen before ResetView, which lowers m_ReportPath and would turn a report timeout into the
    // ordinary one.
    const std::string text = m_ReportPath ? logon_text::kReportTimedOut : logon_text::kTimedOut;
    EnableFields(true);
    if (m_pLink != nullptr) {
        m_pLink->Session().m_LogonInProgress.store(0);
        m_pLink->Session().Reset();
    }
    EnableWindow(TRUE);
    ResetView();
    ShowStatus(text.c_str());
}

LRESULT CLogon::OnHostNotAvailable(WPARAM, LPARAM) {
    // After the host accepted, only the end of logon stops the attempt: a link
    // lost before it would leave the fields disabled with no timer to free
    // them, so the attempt ends here too unless the market has logged on.
    if (m_LogonAccepted && (m_pLink == nullptr || m_pLink->Session().m_LoggedOn.load() != 0)) return 1;
    // Lowered so that the next attempt has a working timeout and loads its lists again.
    m_LogonAccepted = false;
    SetSessionLogonInProgress(false);
    EnableFields(true);
    if (m_pLink != nullptr) {
        m_pLink->Session().m_LogonInProgress.store(0);
        m_pLink->Session().Reset();
    }
    StopTimer();
    EnableWindow(TRUE);
    // ResetView is not called here, so the ids the user typed stay in the fields for the next try.
    if (IsWindowVisible()) FocusField(kUserId);
    ShowStatus(logon_text::kInteractiveNotAvailable);
    return 1;
}

// Completes the logon once the host's data is in: the session gets the verifier and its logged-on
// flag, and the ids are saved. The warning about the feed, the focus and the message window below
// are handled on repeated announcements as well.
LRESULT CLogon::OnLogonState(WPARAM, LPARAM) {
    if (m_pHelper == nullptr) return 0;
    CMarketSession& s = m_pLink->Session();
    CAppSession* app = GetAppSession();
    if (app != nullptr)
        if (auto& load = shell::GetHooks().loadSchemeFile) load(app->m_ColorSchemeName, -1, -1);
    // Only a logon the view was waiting for ends here (the frame raises the
    // flag when it shows the view); a repeated announcement changes nothing.
    if (app == nullptr || app->m_LogonViewOpened != 0) {
        ShowStatus(nullptr);
        m_pHelper->SendRequest5133();
        // The sign-off check's verifier: kept in memory only, never the password.
        if (!m_PendingVerifier.empty()) {
            // The field is zeroed first, so nothing of a longer earlier verifier remains behind
            // the new one.
            std::memset(s.m_PasswordVerifier, 0, sizeof s.m_PasswordVerifier);
            std::snprintf(s.m_PasswordVerifier, sizeof s.m_PasswordVerifier, "%s", m_PendingVerifier.c_str());
            logon_wire::WipeBytes(m_PendingVerifier.data(), m_PendingVerifier.size());
            m_PendingVerifier.clear();
        }
        WipeBuffers();
        // Set before ResetView below, which would otherwise take the market as not logged on and
        // set its user type to -1.
        s.m_LoggedOn.store(1);
        s.m_LogonInProgress.store(0);
        SetSessionLogonInProgress(false);
        // Lowered here, so a repeated announcement skips this block.
        if (app != nullptr) app->m_LogonViewOpened = 0;
        EnableFields(true);
        // Both ids are saved before ResetView empties the members that hold them.
        g_ViewServices->SetUserId(m_Market, m_UserId);
        g_ViewServices->SetMemberId(m_Market, m_MemberId);
        ResetView();
        ShowStatus(nullptr);
        g_ViewServices->PurgeShortDescriptors(m_Market);
    }
    if (app != nullptr) {
        const int mask = app->GetBroadcastUnavailableMask();
        // Values 2 and 3 are those with the second bit set; a mask of 1 shows no box. The mask is
        // cleared afterwards in either case, so one failure is not reported twice.
        if (mask == 2 || mask == 3) {
            const std::string text = std::string("CD - ") + logon_text::kBroadcastUnavailable;
            ::MessageBox(GetSafeHwnd(), text.c_str(), "", MB_OK | MB_ICONEXCLAMATION);
        }
        app->ClearBroadcastUnavailableMask();
    }
    FocusMarketWatch();
    // The full message window comes back when it was shown before the
    // windows were rebuilt.
    if (CKORVEXApp* korvex = GetKorvexApp()) korvex->RestoreFullMessageWindow();
    return 0;
}

// The market watch takes the focus; the short-descriptor list is refilled for
// the markets now logged on, and the index maps count as consistent again.
void CLogon::FocusMarketWatch() {
    CAppSession* app = GetAppSession();
    CWnd* watch = app != nullptr ? app->GetMarketWatch() : nullptr;
    CWnd* frame = watch != nullptr ? watch->GetParent() : nullptr;
    // Without a live market watch frame the method stops here, and neither the list is refilled
    // nor the index flag cleared.
    if (frame == nullptr || !::IsWindow(frame->GetSafeHwnd())) return;
    frame->SetFocus();
    app->FillShortDescriptorList();
    m_pLink->ClearIndexInconsistent();
}

LRESULT CLogon::OnLogonStep(WPARAM, LPARAM) { return 0; }

// Carries out the buttons of the view. While a logon is in progress none of the five does
// anything; Escape is the key that breaks an attempt off.
void CLogon::OnControlEnter(int id, LPARAM value) {
    // Paints what is pending first, since some of the actions below keep the thread busy.
    UpdateWindow();
    switch (id) {
    case kConfirm:
        if (!LogonInProgress()) OnDefaultAction();
        break;
    case kCancel:
        if (!LogonInProgress()) {
            ResetView();
            ShowStatus(nullptr);
        }
        break;
    case kExit:
        if (!LogonInProgress() && IsWindowVisible()) {
            if (CAppSession* app = GetAppSession())
                if (CWnd* main = app->GetMainFrame()) main->PostMessage(WM_CLOSE, 0, 0);
            ResetView();
            ShowStatus(nullptr);
        }
        break;
    case kUpload:
        if (!LogonInProgress()) {
            CAppSession* app = GetAppSession();
            if (app == nullptr || app->GetLoggedOnMarketCount() == 0) UploadMasterFiles();
        }
        break;
    case kReport:
        if (!LogonInProgress()) ConfirmLogonReport();
        break;
    default: CMDIChildView::OnControlEnter(id, value); break;
    }
}

void CLogon::OnControlKey(int id, int key, LPARAM value) {
    // Key 13 is Enter, which keeps the status text; another key clears it, so an old message does
    // not stand beside new input.
    if (key != 13) ShowStatus(nullptr);
    CMDIChildView::OnControlKey(id, key, value);
}

// Breaks off a running attempt, or just empties the form when there is none.
void CLogon::OnEscape() {
    if (LogonInProgress()) {
        // SendMessage returns only after the frame has handled the close, so the session is reset
        // after that and not during it.
        if (CAppSession* app = GetAppSession())
            if (CWnd* main = app->GetMainFrame()) main->SendMessage(WM_CLOSE_CONNECTION, m_Market, 0);
        // No null test is needed, as LogonInProgress answers true only when there is a link.
        m_pLink->Session().Reset();
    }
    ResetView();
    ShowStatus(nullptr);
    m_PasswordExpired = false;
}
