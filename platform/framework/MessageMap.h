// Message maps: per-class tables that bind window messages, thread messages,
// command ids and ranges, control and WM_NOTIFY notification codes to member
// functions, chained to the base class's table. CCmdTarget walks them.
//
// Handlers are named bare or class-qualified, without '&':
//     BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//         ON_WM_CREATE()
//         ON_MESSAGE(WM_USER + 5, OnFive)            // LRESULT OnFive(WPARAM, LPARAM)
//         ON_COMMAND(ID_FILE_OPEN, OnFileOpen)       // void OnFileOpen()
//         ON_COMMAND_RANGE(100, 199, OnPick)         // void OnPick(UINT id)
//         ON_NOTIFY(NM_CLICK, IDC_GRID, OnGridClick) // void OnGridClick(NMHDR*, LRESULT*)
//     END_MESSAGE_MAP()
// Other subsystems may write further ON_... macros over AFX_MSGMAP_ENTRY.
#pragma once

#include <type_traits>

#include "platform/framework/AfxObject.h"
#include "platform/window/Window.h"

class CCmdTarget;
class CCmdUI;

enum AfxEntryKind : int {
    AfxSig_end = 0,
    AfxSig_msg,          // nMessage; handler(wParam, lParam)
    AfxSig_msgRange,     // messages nID..nLastID; *result holds the message number on entry
    AfxSig_registered,   // *pnMessage; handler(wParam, lParam)
    AfxSig_cmd,          // WM_COMMAND with code nCode and id in nID..nLastID
    AfxSig_updateUI,     // command-UI update for ids nID..nLastID (lParam = CCmdUI*)
    AfxSig_notify,       // WM_NOTIFY with code nCode from a control id in nID..nLastID
    AfxSig_reflectCmd,   // WM_COMMAND code nCode reflected back to the control
    AfxSig_reflectNotify,// WM_NOTIFY code nCode reflected back to the control
    AfxSig_reflectMsg,   // nMessage reflected back to the control
    AfxSig_thread,       // thread message nMessage (CWinThread maps)
};

// wParam/lParam are the message's; for commands wParam is the id, for notifies
// wParam is the id and lParam the NMHDR*. `result` receives notify results.
using AFX_PMSG = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam, LRESULT* result);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    int nSig;  // AfxEntryKind
    AFX_PMSG pfn;
    const UINT* pnMessage;  // AfxSig_registered
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

namespace platform::fw {
// Turns a handler's return into an LRESULT (void handlers give 0).
template <class F>
LRESULT AsResult(F&& f) {
    if constexpr (std::is_void_v<decltype(f())>) {
        f();
        return 0;
    } else {
        return static_cast<LRESULT>(f());
    }
}
}  // namespace platform::fw

// Command-UI update for one command id (menus and toolbars derive from it).
class CCmdUI {
public:
    virtual ~CCmdUI() = default;
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bEnabled = TRUE;
    int m_nCheck = 0;
    virtual void Enable(BOOL on = TRUE) {
        m_bEnabled = on;
        m_bEnableChanged = TRUE;
    }
    virtual void SetCheck(int check = 1) { m_nCheck = check; }
    virtual void SetRadio(BOOL on = TRUE) { m_nCheck = on ? 1 : 0; }
    virtual void SetText(LPCSTR) {}
    // Routes the update through the target; disables the item if nobody handles it.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);
};

constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // Routes a command (code CN_COMMAND or a control code, or CN_UPDATE_COMMAND_UI
    // with extra = CCmdUI*) through this object's map; TRUE when handled.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo);

    // The first entry of the map chain for a message of this kind, or nullptr.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id,
                                                    int kind);

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

#define DECLARE_MESSAGE_MAP()                       \
protected:                                          \
    static const AFX_MSGMAP* GetThisMessageMap();   \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                            \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }     \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                     \
        using ThisClass [[maybe_unused]] = theClass;                                      \
        using TheBaseClass = baseClass;                                                   \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                 \
    {0, 0, 0, 0, AfxSig_end, nullptr, nullptr}};                                          \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                                   \
    }

// The handler call on the target, as ThisClass.
#define AFX_THIS_ static_cast<ThisClass*>(afxTarget_)
#define AFX_ENTRY_(msg, code, id, lastId, sig, body)                                                 \
    {static_cast<UINT>(msg), static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(lastId), sig, \
     [](CCmdTarget* afxTarget_, [[maybe_unused]] WPARAM wParam, [[maybe_unused]] LPARAM lParam,     \
        [[maybe_unused]] LRESULT* pResult) -> LRESULT { body }, nullptr},

// --- Generic entries -----------------------------------------------------------
#define ON_MESSAGE(message, memberFxn)                                                        \
    AFX_ENTRY_(message, 0, 0, 0, AfxSig_msg,                                                  \
               return ::platform::fw::AsResult([&] { return (AFX_THIS_->*(&ThisClass::memberFxn))(wParam, lParam); });)
#define ON_THREAD_MESSAGE(message, memberFxn) \
    AFX_ENTRY_(message, 0, 0, 0, AfxSig_thread, (AFX_THIS_->*(&ThisClass::memberFxn))(wParam, lParam); return 0;)
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                                     \
    {0, 0, 0, 0, AfxSig_registered,                                                                            \
     [](CCmdTarget* afxTarget_, WPARAM wParam, LPARAM lParam, LRESULT*) -> LRESULT {                            \
         return ::platform::fw::AsResult([&] { return (AFX_THIS_->*(&ThisClass::memberFxn))(wParam, lParam); }); \
     },                                                                                                        \
     &(nMessageVariable)},
#define ON_COMMAND(id, memberFxn) \
    AFX_ENTRY_(WM_COMMAND, CN_COMMAND, id, id, AfxSig_cmd, (AFX_THIS_->*(&ThisClass::memberFxn))(); return 0;)
#define ON_COMMAND_RANGE(id, idLast, memberFxn)       \
    AFX_ENTRY_(WM_COMMAND, CN_COMMAND, id, idLast, AfxSig_cmd, \
               (AFX_THIS_->*(&ThisClass::memberFxn))(static_cast<UINT>(wParam)); return 0;)
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                       \
    AFX_ENTRY_(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, AfxSig_updateUI, \
               (AFX_THIS_->*(&ThisClass::memberFxn))(reinterpret_cast<CCmdUI*>(lParam)); return 0;)
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)             \
    AFX_ENTRY_(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, AfxSig_updateUI, \
               (AFX_THIS_->*(&ThisClass::memberFxn))(reinterpret_cast<CCmdUI*>(lParam)); return 0;)
#define ON_CONTROL(code, id, memberFxn) \
    AFX_ENTRY_(WM_COMMAND, code, id, id, AfxSig_cmd, (AFX_THIS_->*(&ThisClass::memberFxn))(); return 0;)
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn) \
    AFX_ENTRY_(WM_COMMAND, code, id, idLast, AfxSig_cmd,  \
               (AFX_THIS_->*(&ThisClass::memberFxn))(static_cast<UINT>(wParam)); return 0;)
#define ON_NOTIFY(code, id, memberFxn)                     \
    AFX_ENTRY_(WM_NOTIFY, code, id, id, AfxSig_notify,     \
               (AFX_THIS_->*(&ThisClass::memberFxn))(reinterpret_cast<NMHDR*>(lParam), pResult); return 0;)
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                                                  \
    AFX_ENTRY_(WM_NOTIFY, code, id, idLast, AfxSig_notify,                                           \
               (AFX_THIS_->*(&ThisClass::memberFxn))(static_cast<UINT>(wParam), reinterpret_cast<NMHDR*>(lParam), \
                                                     pResult);                                       \
               return 0;)
#define ON_CONTROL_REFLECT(code, memberFxn) \
    AFX_ENTRY_(WM_COMMAND, code, 0, 0, AfxSig_reflectCmd, (AFX_THIS_->*(&ThisClass::memberFxn))(); return 0;)
#define ON_NOTIFY_REFLECT(code, memberFxn)                    \
    AFX_ENTRY_(WM_NOTIFY, code, 0, 0, AfxSig_reflectNotify,   \
               (AFX_THIS_->*(&ThisClass::memberFxn))(reinterpret_cast<NMHDR*>(lParam), pResult); return 0;)
// Reflected messages whose lParam is the control (WM_CTLCOLOR*, WM_HSCROLL, WM_VSCROLL).
#define ON_MESSAGE_REFLECT(message, memberFxn)                                                  \
    AFX_ENTRY_(message, 0, 0, 0, AfxSig_reflectMsg,                                              \
               return ::platform::fw::AsResult([&] { return (AFX_THIS_->*(&ThisClass::memberFxn))(wParam, lParam); });)

// Control notification shorthands (the codes are the controls' conventional values).
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(0, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(5, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(6, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(7, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(0x0100, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(0x0200, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(0x0300, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(0x0400, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(0x0501, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(1, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(2, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(4, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(5, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(1, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(2, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(3, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(4, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(5, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(6, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(7, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(8, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(9, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(10, id, memberFxn)

// --- Window message entries (handler names and signatures as the framework's) ---
#define AFX_WM_(msg, body) AFX_ENTRY_(msg, 0, 0, 0, AfxSig_msg, body)
#define AFX_PT_ CPoint(lParam)
#define ON_WM_CREATE() \
    AFX_WM_(WM_CREATE, return AFX_THIS_->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));)
#define ON_WM_DESTROY() AFX_WM_(WM_DESTROY, AFX_THIS_->OnDestroy(); return 0;)
#define ON_WM_NCDESTROY() AFX_WM_(WM_NCDESTROY, AFX_THIS_->OnNcDestroy(); return 0;)
#define ON_WM_CLOSE() AFX_WM_(WM_CLOSE, AFX_THIS_->OnClose(); return 0;)
#define ON_WM_TIMER() AFX_WM_(WM_TIMER, AFX_THIS_->OnTimer(static_cast<UINT_PTR>(wParam)); return 0;)
#define ON_WM_SIZE()                                                                                   \
    AFX_WM_(WM_SIZE, AFX_THIS_->OnSize(static_cast<UINT>(wParam), static_cast<int>(LOWORD(lParam)),    \
                                       static_cast<int>(HIWORD(lParam)));                              \
            return 0;)
#define ON_WM_MOVE() \
    AFX_WM_(WM_MOVE, AFX_THIS_->OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;)
#define ON_WM_PAINT() AFX_WM_(WM_PAINT, AFX_THIS_->OnPaint(); return 0;)
#define ON_WM_NCPAINT() AFX_WM_(WM_NCPAINT, AFX_THIS_->OnNcPaint(); return 0;)
#define ON_WM_ERASEBKGND() \
    AFX_WM_(WM_ERASEBKGND, return AFX_THIS_->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));)
#define ON_WM_SHOWWINDOW() \
    AFX_WM_(WM_SHOWWINDOW, AFX_THIS_->OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); return 0;)
#define ON_WM_SETFOCUS() \
    AFX_WM_(WM_SETFOCUS, AFX_THIS_->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return 0;)
#define ON_WM_KILLFOCUS() \
    AFX_WM_(WM_KILLFOCUS, AFX_THIS_->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return 0;)
#define ON_WM_ENABLE() AFX_WM_(WM_ENABLE, AFX_THIS_->OnEnable(static_cast<BOOL>(wParam)); return 0;)
#define ON_WM_ACTIVATE()                                                                              \
    AFX_WM_(WM_ACTIVATE, AFX_THIS_->OnActivate(LOWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), \
                                               static_cast<BOOL>(HIWORD(wParam)));                    \
            return 0;)
#define ON_WM_GETMINMAXINFO() \
    AFX_WM_(WM_GETMINMAXINFO, AFX_THIS_->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); return 0;)
#define ON_WM_WINDOWPOSCHANGING() \
    AFX_WM_(WM_WINDOWPOSCHANGING, AFX_THIS_->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam)); return 0;)
#define ON_WM_WINDOWPOSCHANGED() \
    AFX_WM_(WM_WINDOWPOSCHANGED, AFX_THIS_->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam)); return 0;)
#define ON_WM_KEYDOWN()                                                                               \
    AFX_WM_(WM_KEYDOWN, AFX_THIS_->OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;)
#define ON_WM_KEYUP() \
    AFX_WM_(WM_KEYUP, AFX_THIS_->OnKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;)
#define ON_WM_CHAR() \
    AFX_WM_(WM_CHAR, AFX_THIS_->OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;)
#define ON_WM_SYSKEYDOWN()                                                                               \
    AFX_WM_(WM_SYSKEYDOWN, AFX_THIS_->OnSysKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); \
            return 0;)
#define ON_WM_SYSCHAR() \
    AFX_WM_(WM_SYSCHAR, AFX_THIS_->OnSysChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;)
#define ON_WM_MOUSEMOVE() \
    AFX_WM_(WM_MOUSEMOVE, AFX_THIS_->OnMouseMove(static_cast<UINT>(wParam), AFX_PT_); return 0;)
#define ON_WM_LBUTTONDOWN() \
    AFX_WM_(WM_LBUTTONDOWN, AFX_THIS_->OnLButtonDown(static_cast<UINT>(wParam), AFX_PT_); return 0;)
#define ON_WM_LBUTTONUP() \
    AFX_WM_(WM_LBUTTONUP, AFX_THIS_->OnLButtonUp(static_cast<UINT>(wParam), AFX_PT_); return 0;)
#define ON_WM_LBUTTONDBLCLK() \
    AFX_WM_(WM_LBUTTONDBLCLK, AFX_THIS_->OnLButtonDblClk(static_cast<UINT>(wParam), AFX_PT_); return 0;)
#define ON_WM_RBUTTONDOWN() \
    AFX_WM_(WM_RBUTTONDOWN, AFX_THIS_->OnRButtonDown(static_cast<UINT>(wParam), AFX_PT_); return 0;)
#define ON_WM_RBUTTONUP() \
    AFX_WM_(WM_RBUTTONUP, AFX_THIS_->OnRButtonUp(static_cast<UINT>(wParam), AFX_PT_); return 0;)
#define ON_WM_RBUTTONDBLCLK() \
    AFX_WM_(WM_RBUTTONDBLCLK, AFX_THIS_->OnRButtonDblClk(static_cast<UINT>(wParam), AFX_PT_); return 0;)
#define ON_WM_MOUSEWHEEL()                                                                                        \
    AFX_WM_(WM_MOUSEWHEEL, return AFX_THIS_->OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), AFX_PT_);)
#define ON_WM_CONTEXTMENU()                                                                                \
    AFX_WM_(WM_CONTEXTMENU, AFX_THIS_->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), AFX_PT_); \
            return 0;)
#define ON_WM_SETCURSOR()                                                                                      \
    AFX_WM_(WM_SETCURSOR, return AFX_THIS_->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)),      \
                                                        LOWORD(lParam), HIWORD(lParam));)
#define ON_WM_GETDLGCODE() AFX_WM_(WM_GETDLGCODE, return AFX_THIS_->OnGetDlgCode();)
#define ON_WM_HSCROLL()                                                                                       \
    AFX_WM_(WM_HSCROLL, AFX_THIS_->OnHScroll(LOWORD(wParam), HIWORD(wParam),                                  \
                                             reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)))); \
            return 0;)
#define ON_WM_VSCROLL()                                                                                       \
    AFX_WM_(WM_VSCROLL, AFX_THIS_->OnVScroll(LOWORD(wParam), HIWORD(wParam),                                  \
                                             reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)))); \
            return 0;)
#define ON_WM_SYSCOMMAND() AFX_WM_(WM_SYSCOMMAND, AFX_THIS_->OnSysCommand(static_cast<UINT>(wParam), lParam); return 0;)
#define ON_WM_CTLCOLOR()                                                                                        \
    AFX_ENTRY_(WM_CTLCOLORMSGBOX, 0, WM_CTLCOLORMSGBOX, WM_CTLCOLORSTATIC, AfxSig_msgRange,                    \
               return reinterpret_cast<LRESULT>(AFX_THIS_->OnCtlColor(                                          \
                   CDC::FromHandle(reinterpret_cast<HDC>(wParam)), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), \
                   static_cast<UINT>(*pResult) - WM_CTLCOLORMSGBOX));)
#define ON_WM_NCCALCSIZE()                                                                             \
    AFX_WM_(WM_NCCALCSIZE, AFX_THIS_->OnNcCalcSize(static_cast<BOOL>(wParam),                         \
                                                  reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));      \
            return 0;)
#define ON_WM_STYLECHANGED() \
    AFX_WM_(WM_STYLECHANGED, AFX_THIS_->OnStyleChanged(static_cast<int>(wParam), reinterpret_cast<LPSTYLESTRUCT>(lParam)); return 0;)

#define ON_WM_DRAWITEM()                                                                                  \
    AFX_WM_(WM_DRAWITEM, AFX_THIS_->OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); \
            return TRUE;)
#define ON_WM_MEASUREITEM()                                                                             \
    AFX_WM_(WM_MEASUREITEM,                                                                             \
            AFX_THIS_->OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); \
            return TRUE;)
#define ON_WM_NCHITTEST() AFX_WM_(WM_NCHITTEST, return AFX_THIS_->OnNcHitTest(AFX_PT_);)
#define ON_WM_NCACTIVATE() AFX_WM_(WM_NCACTIVATE, return AFX_THIS_->OnNcActivate(static_cast<BOOL>(wParam));)
#define ON_WM_NCLBUTTONDOWN() \
    AFX_WM_(WM_NCLBUTTONDOWN, AFX_THIS_->OnNcLButtonDown(static_cast<UINT>(wParam), AFX_PT_); return 0;)
#define ON_WM_NCLBUTTONDBLCLK() \
    AFX_WM_(WM_NCLBUTTONDBLCLK, AFX_THIS_->OnNcLButtonDblClk(static_cast<UINT>(wParam), AFX_PT_); return 0;)
#define ON_WM_NCMOUSEMOVE() \
    AFX_WM_(WM_NCMOUSEMOVE, AFX_THIS_->OnNcMouseMove(static_cast<UINT>(wParam), AFX_PT_); return 0;)
#define ON_WM_SIZING() \
    AFX_WM_(WM_SIZING, AFX_THIS_->OnSizing(static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam)); return TRUE;)
#define ON_WM_MOVING() \
    AFX_WM_(WM_MOVING, AFX_THIS_->OnMoving(static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam)); return TRUE;)
#define ON_WM_MOUSEACTIVATE()                                                                                     \
    AFX_WM_(WM_MOUSEACTIVATE, return AFX_THIS_->OnMouseActivate(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), \
                                                                LOWORD(lParam), HIWORD(lParam));)
#define ON_WM_ACTIVATEAPP() \
    AFX_WM_(WM_ACTIVATEAPP, AFX_THIS_->OnActivateApp(static_cast<BOOL>(wParam), static_cast<DWORD>(lParam)); return 0;)
#define ON_WM_CAPTURECHANGED() \
    AFX_WM_(WM_CAPTURECHANGED, AFX_THIS_->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(lParam))); return 0;)
