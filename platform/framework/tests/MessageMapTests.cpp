// Message maps through CWnd: messages, commands, ranges, notifications,
// reflection, the base-class chain, default handling and object binding.
#include <gtest/gtest.h>

#include "platform/framework/Framework.h"
#include "platform/sys/StringTable.h"

namespace {

constexpr UINT kOne = WM_USER + 1;
constexpr UINT kTwo = WM_USER + 2;
constexpr UINT kRaw = WM_USER + 9;
// Notification codes are unsigned, so -2 wraps to 0xFFFFFFFE. The code one below it, used later as
// a code without an entry, is 0xFFFFFFFD.
constexpr UINT kNoteCode = static_cast<UINT>(-2);  // a click notification
// The map entry refers to this variable, not to its value, because the number is known only once
// RegisterWindowMessage has run.
UINT g_registered = 0;

// Each handler leaves a trace, a counter or the last id, so that a test can tell which entry was
// chosen and how often.
class CBaseWnd : public CWnd {
public:
    int created = 0;
    int commands = 0;
    UINT lastRangeId = 0;
    UINT lastNoteId = 0;
    int destroyed = 0;

protected:
    // The base result is passed on because -1 from WM_CREATE makes the creation of the window
    // fail.
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        ++created;
        return CWnd::OnCreate(cs);
    }
    afx_msg void OnDestroy() { ++destroyed; }
    // The reply depends on wParam, so 41 giving 42 shows both that this handler ran and that its
    // argument arrived.
    afx_msg LRESULT OnOne(WPARAM w, LPARAM) { return static_cast<LRESULT>(w) + 1; }
    afx_msg void OnOk() { ++commands; }
    // One entry serves the ids 200 to 209, both ends included, so the handler is given the id that
    // matched.
    afx_msg void OnPick(UINT id) { lastRangeId = id; }
    // The value written through result becomes the return value of the WM_NOTIFY message. The 77
    // differs from the 5 of the reflecting control, which tells the two answers apart.
    afx_msg void OnNote(NMHDR* nm, LRESULT* result) {
        lastNoteId = static_cast<UINT>(nm->idFrom);
        *result = 77;
    }
    afx_msg LRESULT OnRegistered(WPARAM, LPARAM) { return 555; }
    DECLARE_MESSAGE_MAP()
};

// The second argument names the map to search next when no entry here matches.
BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(kOne, OnOne)
    ON_COMMAND(100, OnOk)
    ON_COMMAND_RANGE(200, 209, OnPick)
    ON_NOTIFY(kNoteCode, 300, OnNote)
    ON_REGISTERED_MESSAGE(g_registered, OnRegistered)
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
protected:
    afx_msg LRESULT OnOneAgain(WPARAM, LPARAM) { return -1; }  // hides the base entry
    afx_msg LRESULT OnTwo(WPARAM, LPARAM l) { return l * 2; }
    DECLARE_MESSAGE_MAP()
};

// Chains to CBaseWnd, so entries such as WM_CREATE and command 100 are still found for a derived
// window, while kOne stops here.
BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
    ON_MESSAGE(kOne, CDerivedWnd::OnOneAgain)
    ON_MESSAGE(kTwo, OnTwo)
END_MESSAGE_MAP()

// A control that handles its own notifications first.
class CReflectingCtrl : public CWnd {
public:
    int reflected = 0;

protected:
    // Setting a result here also settles the notification: the parent's own entry for the same id
    // and code is not run.
    afx_msg void OnClickReflect(NMHDR*, LRESULT* result) {
        ++reflected;
        *result = 5;
    }
    afx_msg void OnChangeReflect() { ++reflected; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingCtrl, CWnd)
    ON_NOTIFY_REFLECT(kNoteCode, OnClickReflect)
    ON_CONTROL_REFLECT(0x0300, OnChangeReflect)
END_MESSAGE_MAP()

TEST(MessageMap, MessagesCommandsRangesAndNotifiesReachTheirHandlers) {
    // Has to run before the message is sent, since the entry matches nothing useful while the
    // variable is still 0.
    g_registered = RegisterWindowMessage("framework-test-registered");
    CBaseWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "base", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    EXPECT_EQ(wnd.created, 1);
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    EXPECT_EQ(wnd.SendMessage(kOne, 41), 42);
    EXPECT_EQ(wnd.SendMessage(g_registered), 555);
    // The low word of wParam carries the command id and the high word the notification code. A
    // null lParam means that no control sent it.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(100, 0), 0);
    EXPECT_EQ(wnd.commands, 1);
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(205, 0), 0);
    EXPECT_EQ(wnd.lastRangeId, 205u);
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(210, 0), 0);  // outside the range
    EXPECT_EQ(wnd.lastRangeId, 205u);
    // With a null hwndFrom there is no control to reflect to, so the notification goes straight to
    // this window's map.
    NMHDR nm{nullptr, 300, kNoteCode};
    EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, 300, reinterpret_cast<LPARAM>(&nm)), 77);
    EXPECT_EQ(wnd.lastNoteId, 300u);
    nm.code = kNoteCode - 1;  // another code: not handled
    EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, 300, reinterpret_cast<LPARAM>(&nm)), 0);
    // Unmapped messages get the default handling.
    wnd.SetWindowText("Thread Window");
    std::string text;
    wnd.GetWindowText(text);
    EXPECT_EQ(text, "Thread Window");
    // The destroy handler has run and the object has let go of its handle by the time this
    // returns.
    wnd.DestroyWindow();
    EXPECT_EQ(wnd.destroyed, 1);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
}

TEST(MessageMap, DerivedEntriesComeFirstAndTheBaseChainFollows) {
    CDerivedWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_EQ(wnd.created, 1);  // base ON_WM_CREATE
    // The base entry would have answered 42, so -1 shows that the search ended at the derived map.
    EXPECT_EQ(wnd.SendMessage(kOne, 41), -1);
    EXPECT_EQ(wnd.SendMessage(kTwo, 0, 21), 42);
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(100, 0), 0);
    EXPECT_EQ(wnd.commands, 1);
    wnd.DestroyWindow();
}

// A registered message whose number is set only after windows of the class
// have been asked for it.
UINT g_late = 0;
class CLateWnd : public CWnd {
protected:
    afx_msg LRESULT OnLate(WPARAM, LPARAM) { return 9; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLateWnd, CWnd)
    ON_REGISTERED_MESSAGE(g_late, OnLate)
END_MESSAGE_MAP()

TEST(MessageMap, RepeatedLookupsKeepEachClassAndIdApartAndFindLateRegisteredMessages) {
    CBaseWnd base;
    CDerivedWnd derived;
    CLateWnd late;
    ASSERT_TRUE(base.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    ASSERT_TRUE(derived.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    ASSERT_TRUE(late.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // The rounds repeat the same lookups so that a remembered result would show if it were shared
    // wrongly. One kept by message number alone would give the base window the derived answer of
    // -1.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(derived.SendMessage(kOne, 41), -1);
        EXPECT_EQ(base.SendMessage(kOne, 41), 42);
        EXPECT_EQ(base.SendMessage(kTwo, 0, 21), 0) << "the derived class's entry only";
        EXPECT_EQ(derived.SendMessage(kTwo, 0, 21), 42);
        base.SendMessage(WM_COMMAND, MAKEWPARAM(205, 0), 0);
        // Follows a command that did match: the result for 205 must not be reused for 210 just
        // because both arrive as WM_COMMAND.
        base.SendMessage(WM_COMMAND, MAKEWPARAM(210, 0), 0);
        EXPECT_EQ(base.lastRangeId, 205u);
        // Cleared so that the next round has to set it again and cannot pass on an old value.
        base.lastRangeId = 0;
    }
    const UINT number = RegisterWindowMessage("framework-test-late");
    // At this point g_late is still 0, so the lookup misses. That miss must not be remembered, as
    // the same number has to be found once the variable is set.
    EXPECT_EQ(late.SendMessage(number), 0);
    g_late = number;
    EXPECT_EQ(late.SendMessage(number), 9);
    late.DestroyWindow();
    derived.DestroyWindow();
    base.DestroyWindow();
}

TEST(MessageMap, ControlsHandleReflectedNotificationsBeforeTheirParent) {
    CBaseWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    CReflectingCtrl ctrl;
    // The child gets id 300, which the parent's map also handles, so both could answer and the
    // order decides.
    ASSERT_TRUE(ctrl.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &parent, 300));
    NMHDR nm{ctrl.m_hWnd, 300, kNoteCode};
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 300, reinterpret_cast<LPARAM>(&nm)), 5);
    EXPECT_EQ(ctrl.reflected, 1);
    EXPECT_EQ(parent.lastNoteId, 0u);  // the parent did not see it
    // A control's handle in lParam makes this a control notification, which is what allows it to
    // be reflected. Its code, 0x0300, is in the high word.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(300, 0x0300), reinterpret_cast<LPARAM>(ctrl.m_hWnd));
    EXPECT_EQ(ctrl.reflected, 2);
    // Destroying the parent destroys the child window too, and the child's object must then drop
    // its handle.
    parent.DestroyWindow();
    EXPECT_EQ(ctrl.m_hWnd, nullptr);
}

// Answers 99 to one message, a value default handling would not give, so a test can tell whether
// this procedure was reached.
LRESULT RawProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == kRaw) return 99;
    return DefWindowProc(h, msg, w, l);
}

TEST(MessageMap, UnhandledMessagesReachTheClassProcedureOfASubclassedWindow) {
    WNDCLASS wc{};
    wc.lpfnWndProc = &RawProc;
    wc.lpszClassName = "FrameworkRawClass";
    ASSERT_TRUE(AfxRegisterClass(&wc));
    EXPECT_TRUE(AfxRegisterClass(&wc));  // already there is fine
    CBaseWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "FrameworkRawClass", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_EQ(wnd.SendMessage(kRaw), 99);   // through Default to the class procedure
    EXPECT_EQ(wnd.SendMessage(kOne, 1), 2);  // still our map first
    EXPECT_EQ(wnd.created, 1);
    wnd.DestroyWindow();

    // Subclassing a window made without the framework.
    HWND raw = CreateWindowEx(0, "FrameworkRawClass", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    CBaseWnd sub;
    // Binds the object to a window that already exists. The map comes first from now on, and what
    // it does not handle goes to the window's former procedure.
    ASSERT_TRUE(sub.SubclassWindow(raw));
    EXPECT_EQ(sub.SendMessage(kOne, 9), 10);
    EXPECT_EQ(sub.SendMessage(kRaw), 99);
    EXPECT_EQ(sub.UnsubclassWindow(), raw);
    // With the object detached, kOne reaches only RawProc and then DefWindowProc, which answers 0
    // where the map would have given 10.
    EXPECT_EQ(SendMessage(raw, kOne, 9, 0), 0);
    // The window outlives the detached object, so it has to be destroyed by its handle.
    DestroyWindow(raw);
}

// Instances must be made with new, because the object deletes itself when its window is gone.
class CSelfDeleting : public CWnd {
public:
    // The flag belongs to the caller and must outlive the object, whose destructor writes to it.
    explicit CSelfDeleting(bool* deleted) : deleted_(deleted) {}
    ~CSelfDeleting() override { *deleted_ = true; }

protected:
    // This is the last call made on the object for its window. Nothing may touch a member after
    // the delete.
    void PostNcDestroy() override { delete this; }

private:
    bool* deleted_;
};

TEST(MessageMap, PostNcDestroyRunsAfterTheLastMessage) {
    bool deleted = false;
    auto* w = new CSelfDeleting(&deleted);
    ASSERT_TRUE(w->CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // Copied first, as the object no longer exists once the window has been destroyed.
    HWND h = w->m_hWnd;
    DestroyWindow(h);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

TEST(MessageMap, TemporaryObjectsStandInForUnboundHandles) {
    HWND raw = CreateWindowEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr,
                              nullptr);
    ASSERT_TRUE(raw);
    // Equal arguments give the same class name, so repeated calls do not need a new class each
    // time.
    EXPECT_EQ(AfxRegisterWndClass(0), AfxRegisterWndClass(0));
    CWnd* temp = CWnd::FromHandle(raw);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->m_hWnd, raw);
    EXPECT_EQ(CWnd::FromHandle(raw), temp);
    EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
    // Frees the temporary objects, so temp must not be used from here on.
    CWnd::DeleteTempMap();
    EXPECT_TRUE(IsWindow(raw));  // temporaries never own their window
    DestroyWindow(raw);
}

class CView1 : public CWnd {
    DECLARE_DYNCREATE(CView1)
};
IMPLEMENT_DYNCREATE(CView1, CWnd)

TEST(MessageMap, RuntimeClassCreatesObjectsByClassRecord) {
    const CRuntimeClass* cls = RUNTIME_CLASS(CView1);
    EXPECT_STREQ(cls->m_lpszClassName, "CView1");
    // The object comes back as a CObject that the caller owns, hence the delete further down.
    CObject* obj = cls->CreateObject();
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_FALSE(obj->IsKindOf(RUNTIME_CLASS(CWinThread)));
    EXPECT_NE(DYNAMIC_DOWNCAST(CView1, obj), nullptr);
    delete obj;
    // This class record has no way to create an object, so the result is null.
    EXPECT_EQ(RUNTIME_CLASS(CWinThread)->CreateObject(), nullptr);
}

// A command target without a window: commands and their updates are routed through maps alone.
class CCmdOwner : public CCmdTarget {
protected:
    void OnSave() {}
    void OnUpdateSave(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnPrint() {}
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCmdOwner, CCmdTarget)
    ON_COMMAND(1, OnSave)
    ON_UPDATE_COMMAND_UI(1, OnUpdateSave)
    ON_COMMAND(2, OnPrint)
END_MESSAGE_MAP()

struct UpdateCase {
    UINT id;
    BOOL handled;
    BOOL enabled;
};
const UpdateCase kUpdates[] = {
    {1, TRUE, FALSE},   // its update handler disables it
    {2, FALSE, TRUE},   // no update handler, but a command handler
    {3, FALSE, FALSE},  // nobody handles it
};

TEST(MessageMap, CommandUiUpdatesEnableByHandler) {
    CCmdOwner owner;
    for (const auto& c : kUpdates) {
        CCmdUI ui;
        ui.m_nID = c.id;
        // TRUE asks for a command without any handler to be disabled. Id 2 has a command handler
        // and stays enabled although no update handler ran, so the call returns FALSE; id 3 has
        // neither and is disabled.
        EXPECT_EQ(ui.DoUpdate(&owner, TRUE), c.handled) << c.id;
        EXPECT_EQ(ui.m_bEnabled, c.enabled) << c.id;
    }
}

TEST(AfxTypes, RectArithmetic) {
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(r.Width(), 100);
    EXPECT_EQ(r.Height(), 50);
    // The left and top edges belong to the rectangle, the right and bottom edges do not.
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(110, 20)));
    CRect i;
    EXPECT_TRUE(i.IntersectRect(&r, CRect(100, 60, 200, 200)));
    // Takes the larger left and top and the smaller right and bottom: max(10, 100), max(20, 60),
    // min(110, 200) and min(70, 200).
    EXPECT_EQ(i, CRect(100, 60, 110, 70));
    EXPECT_FALSE(i.IntersectRect(&r, CRect(200, 200, 300, 300)));
    // When nothing overlaps, the destination is emptied and does not keep its former value.
    EXPECT_TRUE(i.IsRectEmpty());
    CRect u;
    u.UnionRect(&r, CRect(0, 0, 5, 5));
    EXPECT_EQ(u, CRect(0, 0, 110, 70));
    r.DeflateRect(5, 5);
    EXPECT_EQ(r, CRect(15, 25, 105, 65));
    // The low word holds 0xFFFD and must be read back as a signed 16-bit number, or x would be
    // 65533.
    EXPECT_EQ(CPoint(MAKELPARAM(static_cast<WORD>(-3), 4)), CPoint(-3, 4));
}

}  // namespace

namespace {

TEST(AfxStringBox, ShowsTheStringTableText) {
    platform::AddTestString(61001, "Can not open more windows of this type");
    auto& svc = platform::MessageBoxService::Instance();
    svc.Clear();
    // Queued before the call, so the box is answered from the service and no one has to press a
    // button.
    svc.PushAnswer(IDCANCEL);
    // The unsigned argument picks the overload that takes a string id, and the log below shows
    // that the id also serves as the help id.
    EXPECT_EQ(AfxMessageBox(61001u, MB_OKCANCEL), IDCANCEL);
    const auto log = svc.Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, "Can not open more windows of this type");
    EXPECT_EQ(log[0].helpId, 61001u);
    // The service and the test strings are shared by the whole process, so both are emptied for
    // the tests that follow.
    svc.Clear();
    platform::ClearTestStrings();
}

}  // namespace
