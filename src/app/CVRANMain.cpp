/*
 * Creates the terminal's full-screen frame, draws its caption, watches for idle time and takes the
 * run down in order. OnCreate starts the UI threads before it asks for connections;
 * CloseApplication closes the connection windows, stops the threads and ends the database before
 * the frame itself closes. GetCaptionParts builds the caption, and PaintCaption either paints it
 * over the system's frame or puts it in the window text. The state shared with other windows sits
 * in the session from GetAppSession, which can be null and is tested before use. One WM_CLOSE need
 * not end the program, since CloseApplication has several early returns.
 */
#include "app/CVRANMain.h"

#include "app/CAppFactory.h"
#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CKORVEXApp.h"
#include "app/CPosition.h"
#include "app/ShellHooks.h"
#include "common/CommandIds.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "common/FieldText.h"
#include "app/ShellMenus.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/Menu.h"
#include "platform/display/Keys.h"
#include "platform/framework/MessageMap.h"
#include "platform/window/MessageBox.h"
#include "runtime/CKorvThread.h"
#include "runtime/CRegistry.h"
#include "runtime/CSysTime.h"
#include "runtime/FeatureLinks.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gfx/SysColors.h"

#include <algorithm>
#include <cstring>

namespace {
// The screen-size change the display reports to top-level windows.
constexpr UINT WM_DISPLAYCHANGE = 0x007E;
}  // namespace

IMPLEMENT_DYNAMIC(CVRANMain, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CVRANMain, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_MOVING()
    ON_WM_SIZE()
    ON_MESSAGE(WM_DISPLAYCHANGE, OnDisplayChange)
    ON_WM_NCPAINT()
    ON_WM_CLOSE()
    ON_COMMAND(ID_LOGOUT, OnLogout)
    ON_COMMAND(ID_OTHER_MARKET_LOGON, OnOtherMarketLogon)
    ON_COMMAND(ID_COLOUR_CONFIGURATION, OnColourConfiguration)
    ON_COMMAND(57607, OnPrint)
    ON_COMMAND(ID_FRAME_IGNORED_KEY, OnIgnore)
    ON_COMMAND(ID_REPORT_REPRINT, OnReportReprint)
    ON_COMMAND(ID_ABOUT, OnAbout)
    ON_COMMAND(ID_TOOLBAR_LOOK, OnToolbarLook)
    ON_COMMAND(ID_CUSTOMIZE_TOOLBAR, OnCustomizeToolbar)
    ON_NOTIFY(NM_RCLICK, AFX_IDW_TOOLBAR, OnToolbarRightClick)
    ON_NOTIFY(NM_RDBLCLK, AFX_IDW_TOOLBAR, OnToolbarRightDoubleClick)
    ON_NOTIFY(TBN_QUERYDELETE, AFX_IDW_TOOLBAR, OnToolbarQueryDelete)
    ON_NOTIFY(TBN_QUERYINSERT, AFX_IDW_TOOLBAR, OnToolbarQueryInsert)
    ON_NOTIFY(TBN_TOOLBARCHANGE, AFX_IDW_TOOLBAR, OnToolbarChange)
    ON_MESSAGE(WM_BCAST_STARTED, OnBroadcastStarted)
    ON_MESSAGE(WM_LOGON_STATE, OnLogonComplete)
    ON_MESSAGE(WM_LOGON_DONE, OnLogonDone)
    ON_MESSAGE(WM_LOGON_PROGRESS_DONE, OnLogonProgressDone)
    ON_MESSAGE(WM_CLOSE_CONNECTION, OnConnectionClosed)
    ON_MESSAGE(WM_HOST_NOT_AVAILABLE, OnHostNotAvailable)
    ON_MESSAGE(WM_THREAD_CLOSE_INDIVIDUAL_DB, OnCloseThreadDB)
    ON_MESSAGE(WM_MAIN_THREAD_TASK, OnMainThreadTask)
    ON_MESSAGE(WM_HOST_DATA, OnExchangePortfolios)
END_MESSAGE_MAP()

BOOL CVRANMain::PreCreateWindow(CREATESTRUCT& cs) {
    // The base fills the structure first, so the style and full-screen size set below have the
    // last word. Without a sizing border or maximise box the user cannot resize the frame.
    if (!CMDIFrameWnd::PreCreateWindow(cs)) return FALSE;
    cs.style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    cs.x = 0;
    cs.y = 0;
    cs.cx = ::GetSystemMetrics(SM_CXSCREEN);
    cs.cy = ::GetSystemMetrics(SM_CYSCREEN);
    return TRUE;
}

// Returning -1 makes window creation fail, so a missing session or UI thread stops the program
// from starting with half a frame.
int CVRANMain::OnCreate(LPCREATESTRUCT cs) {
    if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
    CAppSession* s = GetAppSession();
    if (!s) return -1;
    shell::RegisterShellResources();
    if (!s->m_hMainMenu) s->m_hMainMenu = ::LoadMenu(nullptr, shell::kMainMenu);
    s->m_MenuShown = 0;  // the frame starts without a menu bar
    ::DrawMenuBar(m_hWnd);
    // The threads must have their windows before PostConnectionRequests below.
    if (!StartUIThreads()) {
        ::MessageBox(m_hWnd, "Sorry. Application shutting down due to system failure.", AfxGetAppName(), MB_OK);
        return -1;
    }
    s->g_WindowList.Register(kKindVRANMain, this, ::GetCurrentThreadId());
    GetSysTime().SetMainFrame(m_hWnd);
    CKorvThread::PostConnectionRequests();
    // The hook may be unset; the session's tooltip pointer is then left as it was.
    if (auto& make = shell::GetHooks().createToolTip) s->m_pToolTip = make(this);
    // Font A draws "VRAN-", the version and the clock, the italic B draws "FXD", and the smaller C
    // draws the user part.
    m_CaptionFontA.CreateFont(16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              DEFAULT_QUALITY, FF_SWISS, "Arial");
    m_CaptionFontB.CreateFont(16, 0, 0, 0, FW_BOLD, 1, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              DEFAULT_QUALITY, FF_MODERN, "Arial");
    m_CaptionFontC.CreateFont(14, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              DEFAULT_QUALITY, FF_MODERN, "Arial");
    // The starting width is what OnDisplayChange compares against.
    s->m_RememberedScreenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    return 0;
}

// Each pointer is cleared only while it still names this frame, so a successor's registration
// survives. The base call comes last because the object may be gone after it.
void CVRANMain::PostNcDestroy() {
    if (CAppSession* s = GetAppSession()) {
        if (s->GetMainFrame() == this) s->SetMainFrame(nullptr);
        if (s->GetRegisteredWindow(kKindVRANMain, 0) == this) s->ReleaseRegistryEntry(kKindVRANMain, 0);
    }
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
    CMDIFrameWnd::PostNcDestroy();
}

// The message window keeps to the bottom band of the client area through
// every change of the frame's layout (the toolbar shown or hidden, a resize).
void CVRANMain::RecalcLayout(BOOL notify) {
    CPosition().Arrange(kKindMessageWindow);
    CMDIFrameWnd::RecalcLayout(notify);
}

// The chart dialog lives on its own thread: it is reached by the handle its
// list entry keeps. Minimised, the frame hides it; restored, shows it again.
void CVRANMain::OnSize(UINT type, int cx, int cy) {
    CMDIFrameWnd::OnSize(type, cx, cy);
    CAppSession* s = GetAppSession();
    if (!s) return;
    TASK_INFO entry{};
    const HWND chart = s->g_WindowList.GetHandle(kKindSecGraph, 0);
    // A chart is touched only when it has a handle, a list entry and a free_flag of 0.
    if (!chart || !s->g_WindowList.GetEntry(kKindSecGraph, 0, entry) || entry.free_flag != 0) return;
    if (type == SIZE_MINIMIZED) {
        if (::IsWindowVisible(chart)) ::ShowWindow(chart, SW_HIDE);
    } else if (type == SIZE_RESTORED || type == SIZE_MAXIMIZED) {
        ::ShowWindow(chart, SW_SHOW);
    }
}

// Windows takes the drag position from this rectangle, so overwriting it on each move pins the
// frame to the whole screen.
void CVRANMain::OnMoving(UINT, LPRECT rect) {
    rect->left = 0;
    rect->top = 0;
    rect->right = ::GetSystemMetrics(SM_CXSCREEN);
    rect->bottom = ::GetSystemMetrics(SM_CYSCREEN);
}

LRESULT CVRANMain::OnDisplayChange(WPARAM, LPARAM) {
    CAppSession* s = GetAppSession();
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    // Only the width is compared: going from 1024 to 1280 shows the message and remembers 1280,
    // while a change of height alone passes without one.
    if (s && width != s->m_RememberedScreenWidth) {
        ::MessageBox(m_hWnd,
                     "VRAN-CD has detected a resolution change! Settings will take effect on reinvoking the "
                     "application.",
                     AfxGetAppName(), MB_OK);
        s->m_RememberedScreenWidth = width;
    }
    return 1;
}

const char* CVRANMain::UserTypeCaptionName(int userType, int highest) {
    static const char* const kNames[] = {"DEALER", "CONTROL0", "CONTROL1", "INQUIRY", "CORP MGR", "BR MGR", "ADMIN"};
    // Out-of-range types fall back to the first name: with highest 5, type 5 gives "BR MGR", but 6
    // and -1 both give "DEALER".
    return userType >= 0 && userType <= highest && userType <= 6 ? kNames[userType] : kNames[0];
}

namespace {

std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

// userPart stays empty while no market is logged on, and callers rely on that to show versionPart
// instead.
CVRANMain::CaptionParts CVRANMain::GetCaptionParts(bool secondVariant) {
    CaptionParts parts;
    CAppSession* s = GetAppSession();
    parts.clock = GetSysTime().GetTimeText();
    if (!s || s->GetLoggedOnMarketCount() == 0) {
        parts.versionPart = " - Version " + (s ? s->GetVersionText() : std::string("3.5.3"));
        return parts;
    }
    const int last = s->GetLastLogonMarket() == 1 ? 1 : 0;
    const CMarketSession& l = s->GetMarketSession(last);
    std::string text = secondVariant ? " - " : " ";
    if (l.m_LoggedOn.load() != 0) {
        // Name "ABC", id "M01", user 12 of type 1 on CD give " ABC [M01] CD-12CONTROL0" in the
        // first variant. Trimmed drops trailing spaces only, so the blank before the bracket
        // stays.
        text += Trimmed(localdb::TrimmedField(l.m_MemberNameText, sizeof l.m_MemberNameText) + " ");
        text += Trimmed(" [" + localdb::TrimmedField(l.m_MemberId, sizeof l.m_MemberId) + "] ");
        text += (last == 1 ? " CD-" : " CM-") + std::to_string(l.m_UserId) + UserTypeCaptionName(l.m_UserType);
    }
    // With both markets on, the current one follows a slash. Its member name is added only when
    // the member ids differ, so user 7 of type 3 on CM under the same member adds "/ CM-7INQUIRY".
    if (s->GetLoggedOnMarketCount() == 2) {
        const int current = s->GetCurrentMarket() == 1 ? 1 : 0;
        const CMarketSession& c = s->GetMarketSession(current);
        text += "/";
        if (std::strncmp(c.m_MemberId, l.m_MemberId, sizeof c.m_MemberId) != 0)
            text += localdb::TrimmedField(c.m_MemberNameText, sizeof c.m_MemberNameText);
        text += (current == 1 ? " CD-" : " CM-") + std::to_string(c.m_UserId) + UserTypeCaptionName(c.m_UserType, 5);
    }
    parts.userPart = text;
    return parts;
}

std::string CVRANMain::GetCaptionText() {
    const CaptionParts p = GetCaptionParts(true);
    return "VRAN-FXD" + (p.userPart.empty() ? p.versionPart : p.userPart) + "   " + p.clock;
}

void CVRANMain::PaintCaption() {
    CAppSession* s = GetAppSession();
    const bool second = s && s->GetWindows6Flag() != 0;
    const CaptionParts parts = GetCaptionParts(second);
    if (!second) {
        PaintOwnCaption(parts);
        return;
    }
    // The system draws the caption: the window text carries it all.
    const std::string text = GetCaptionText();
    char current[256] = {};
    ::GetWindowText(m_hWnd, current, sizeof current);
    // Setting the text makes the system redraw the caption, and this code runs from OnNcPaint, so
    // equal text is left alone to avoid needless repainting.
    if (text != current) SetWindowText(text.c_str());
}

void CVRANMain::PaintOwnCaption(const CaptionParts& parts) {
    // The window text stays the program name, which the platform's frame draws
    // before this paints over it.
    char current[64] = {};
    ::GetWindowText(m_hWnd, current, sizeof current);
    if (std::strcmp(current, "VRAN-FXD") != 0) SetWindowText("VRAN-FXD");
    // A paint can arrive before OnCreate has made the fonts, or after CloseApplication has deleted
    // them.
    if (!m_CaptionFontA.GetSafeHandle()) return;
    CWindowDC dc(this);
    const bool active = ::GetActiveWindow() == m_hWnd;
    const SIZE name = dc.GetTextExtent("VRAN-FXD");
    const int captionHeight = ::GetSystemMetrics(SM_CYCAPTION);
    // Centres the text and lowers it by 2: a caption of 22 and a text height of 16 give (22 - 16)
    // / 2 + 2 = 5.
    const int y = (captionHeight - name.cy) / 2 + 2;
    const int x0 = ::GetSystemMetrics(SM_CXSMICON) + 4;
    // Keeps the clock clear of the caption buttons by four button widths and 8 pixels: a screen of
    // 1920 with buttons of 18 ends the clock at 1840.
    const int clockEnd = ::GetSystemMetrics(SM_CXSCREEN) - (4 * ::GetSystemMetrics(SM_CXSMSIZE) + 8);
    // The band under the whole text: the platform's frame draws its own text
    // from the caption's left edge in another font, which the program name's
    // width alone does not cover.
    const int frameEdge = ::GetSystemMetrics(SM_CYFIXEDFRAME);
    // The caption's own rows: its height less the line under it.
    RECT band{frameEdge, frameEdge, std::max(x0 + static_cast<int>(name.cx), clockEnd),
              frameEdge + captionHeight - 1};
    // The fill also wipes the previous clock, which the transparent text drawn next would not
    // cover.
    dc.FillSolidRect(&band, ::GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    m_hPreviousFont = dc.SelectObject(m_CaptionFontA.GetSafeHandle());
    dc.SetTextColor(::GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    dc.SetBkMode(TRANSPARENT);
    int x = x0 + 4;
    dc.TextOut(x, y, "VRAN-");
    x += dc.GetTextExtent("VRAN-").cx + 1;
    dc.SelectObject(m_CaptionFontB.GetSafeHandle());
    dc.TextOut(x, y, "FXD");
    x += dc.GetTextExtent("FXD").cx;
    if (!parts.userPart.empty()) {
        dc.SelectObject(m_CaptionFontC.GetSafeHandle());
        // Font C is 2 pixels shorter than the others, so it starts 2 lower to bring the bottoms
        // level.
        dc.TextOut(x, y + 2, parts.userPart);
    } else {
        dc.SelectObject(m_CaptionFontA.GetSafeHandle());
        dc.TextOut(x, y, parts.versionPart);
    }
    // Font A must be selected before the clock is measured, or its right edge would miss clockEnd.
    dc.SelectObject(m_CaptionFontA.GetSafeHandle());
    dc.TextOut(clockEnd - static_cast<int>(dc.GetTextExtent(parts.clock).cx), y, parts.clock);
    // The old font goes back before the device context is released, so no caption font stays
    // selected when it is later deleted.
    dc.SelectObject(m_hPreviousFont);
}

void CVRANMain::OnNcPaint() {
    // The system's frame is drawn first; painting the caption before it would be overdrawn.
    Default();
    PaintCaption();
}

// The base handler is not called here: CloseApplication calls it as its last step, and until then
// the frame stays open.
void CVRANMain::OnClose() { CloseApplication(); }

// Posting lets the command finish first, then takes the same road as the close button.
void CVRANMain::OnLogout() { PostMessage(WM_CLOSE, 0, 0); }

void CVRANMain::OnOtherMarketLogon() {
    if (CAppSession* s = GetAppSession()) s->ShowLogonForOtherMarket();
}

void CVRANMain::OnColourConfiguration() {
    if (auto& show = shell::GetHooks().showSystemConfiguration) show(this, 2);
}

// The preview's Print comes here too: the lines it kept print with the
// title, footer and heading it took.
void CVRANMain::OnPrint() {
    CAppSession* s = GetAppSession();
    if (!s || !s->m_pPrintView || !::IsWindow(s->m_pPrintView->GetSafeHwnd())) return;
    // Must come before the print command, because SendMessage returns only after the view has
    // handled it.
    if (CPrintViewLink* view = GetRuntimeFeatures().printView) view->SetUseHeadings(0);
    s->m_pPrintView->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
}

void CVRANMain::OnReportReprint() {
    if (auto& show = shell::GetHooks().showCommandDialog) show(this, ID_REPORT_REPRINT);
}

// Returns 0 if any of slots 1 to 6 has no window, which makes OnCreate give up. Slot 0 is not
// checked.
int CVRANMain::StartUIThreads() {
    CKorvThread::StartThreads(AfxGetApp());
    for (int slot = 1; slot <= 6; ++slot)
        if (!CKorvThread::GetThreadWindow(slot)) return 0;
    return 1;
}

void CVRANMain::StopUIThreads() { CKorvThread::StopThreads(); }

// The period is in seconds and comes from the market last logged on: 300 gives a span of 300000
// ms. Zero turns the lock off, through the armed test.
void CVRANMain::CheckIdleLock(const MSG* msg) {
    CAppSession* s = GetAppSession();
    if (!s || !msg) return;
    const int period = s->GetMarketSession(s->GetLastLogonMarket()).m_SystemValues70[8];
    const ULONGLONG now = ::GetTickCount64();
    const ULONGLONG span = static_cast<ULONGLONG>(period > 0 ? period : 0) * 1000;
    if (!m_LockStarted) {
        m_LockStarted = true;
        m_LockDeadline = now + span;
    }
    CWnd* logon = s->GetRegisteredWindow(kKindLogon, 0);
    const bool armed = logon && !CAppSession::IsWindowShown(logon) && s->GetLoggedOnMarketCount() > 0 &&
                       !s->m_SignOffShowing && period != 0;
    const UINT m = msg->message;
    // The mouse range starts at WM_LBUTTONDOWN, just above WM_MOUSEMOVE, so clicks and the wheel
    // count as input but mere movement does not.
    const bool input = m == WM_KEYDOWN || m == WM_KEYUP || m == WM_CHAR || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP ||
                       (m >= WM_LBUTTONDOWN && m <= WM_MOUSEWHEEL);
    // While the lock is not armed the deadline keeps moving ahead, so a full period runs from the
    // moment it becomes armed.
    if (!armed || input) {
        m_LockDeadline = now + span;
        return;
    }
    if (now >= m_LockDeadline) {
        if (!s->m_SignOffShowing) ShowSignOff(1);
        // The sign-off window is modal and may have stayed open for long, so the clock is read
        // again; the earlier reading could already be past the new deadline.
        m_LockDeadline = ::GetTickCount64() + span;
    }
}

// Works through the close in stages, and each return leaves the frame running: a message download,
// an open preview, the sign-off window, or a logon window over a live session. Only a close that
// passes them all reaches the shut-down below.
void CVRANMain::CloseApplication() {
    CAppSession* s = GetAppSession();
    if (!s) return;
    const bool noneLoggedOn = s->GetLoggedOnMarketCount() == 0;
    if (noneLoggedOn) {
        if (s->GetObjectEntry(27).object) {
            // Sent, not posted, to the object's thread, so the deletion is over before the next
            // step.
            if (HWND w = CKorvThread::GetThreadWindow(6)) ::SendMessage(w, WM_THREAD_DELETE_OBJECT, 27, 0);
            if (s->GetCommonDbFlag(6))
                if (HWND w = CKorvThread::GetThreadWindow(6)) ::SendMessage(w, WM_THREAD_CLOSE_COMMON_DB, 27, 0);
        }
        if (s->GetObjectEntry(31).object)
            if (HWND w = CKorvThread::GetThreadWindow(0)) ::SendMessage(w, WM_THREAD_DELETE_OBJECT, 31, 0);
    }
    if (IsIconic()) ShowWindow(SW_SHOWMAXIMIZED);
    if (s->m_MessageDownloadInProgress) return;
    CWnd* logon = s->GetRegisteredWindow(kKindLogon, 0);
    const bool logonShown = logon && CAppSession::IsWindowShown(logon);
    if (logonShown && noneLoggedOn) s->CloseCommonDB();
    // The first close only ends a print preview.
    if (const CPrintViewLink* view = GetRuntimeFeatures().printView; view && view->IsPreviewing() && !noneLoggedOn) {
        SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
        return;
    }
    // With the logon window hidden, a close opens the sign-off window without the lock and goes no
    // further.
    if (logon && !logonShown) {
        ShowSignOff(0);
        return;
    }
    if (logon && logonShown) {
        // The logon window is open while a market is still on, so closing only hides it and loads
        // the main frame's accelerators again.
        if (!noneLoggedOn) {
            s->m_LogonViewOpened = 0;
            if (CWnd* f = logon->GetParent()) f->ShowWindow(SW_HIDE);
            s->LoadMainFrameAccelerators(128);
            return;
        }
        for (int entry : {0, 1, 2, 3, 4, 5}) {
            CWnd* w = s->GetConnectionWindow(entry);
            if (w && CAppSession::IsValidWindow(w)) {
                // The connection is told to close before its window is, and both calls wait for
                // the answer.
                w->SendMessage(WM_CLOSE_CONNECTION, 0, 0);
                w->SendMessage(WM_CLOSE, 0, 0);
            }
        }
    }
    // Shut-down: every CD user, the template too, starts the next run with
    // online printing on.
    {
        CRegistry parent;
        // Any result but 1 skips this step, so a key that cannot be opened does not hold up the
        // shut-down.
        if (parent.Open(HKEY_CURRENT_USER, std::string(CAppRegistry::kRootPath) + "\\User Settings",
                        "\\" + CAppSession::GetMarketSuffix(1), 0) == 1) {
            std::vector<std::string> users;
            for (std::string name; parent.EnumKey(name);) users.push_back(name);
            parent.Close();
            for (const std::string& user : users) {
                CRegistry key;
                if (key.Open(HKEY_CURRENT_USER,
                             std::string(CAppRegistry::kRootPath) + "\\User Settings\\CD", user, 0) == 1)
                    key.WriteString("Online Print", "1|1");
            }
        }
    }
    StopUIThreads();
    if (s->m_pDatabase) s->m_pDatabase->TerminateTFS();
    m_CaptionFontA.DeleteObject();
    m_CaptionFontC.DeleteObject();
    m_CaptionFontB.DeleteObject();
    // The time object must forget the handle before the base call destroys the window.
    GetSysTime().SetMainFrame(nullptr);
    CMDIFrameWnd::OnClose();
}

bool CVRANMain::IsTypingIntoEdit(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || !msg.hwnd) return false;
    // A negative key state means the key is down, so Ctrl and Alt combinations stay shortcuts.
    if (::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0) return false;
    const UINT vk = static_cast<UINT>(msg.wParam);
    // The main block's characters only: the keypad's keys have codes of their own.
    const bool printable = vk == VK_SPACE || (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') ||
                           (vk >= VK_OEM_1 && vk <= VK_OEM_3) || (vk >= VK_OEM_4 && vk <= VK_OEM_7);
    if (!printable) return false;
    char name[32] = {};
    // The class name must match exactly, so a control registered under a class of its own does not
    // count as an edit.
    return ::GetClassName(msg.hwnd, name, sizeof name) > 0 && std::strcmp(name, WC_EDIT) == 0;
}

BOOL CVRANMain::PreTranslateMessage(MSG* msg) {
    // Going straight to CWnd skips the frame's accelerator handling, so a letter that is also a
    // shortcut still reaches the edit as text.
    if (IsTypingIntoEdit(*msg)) return CWnd::PreTranslateMessage(msg);
    return CMDIFrameWnd::PreTranslateMessage(msg);
}
