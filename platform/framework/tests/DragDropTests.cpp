// Drag and drop between two windows: a target that accepts a text kind with
// every bit of its mask inside its drop window, feedback while moving,
// refusal, cancelling with Esc, and dropping outside.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/Input.h"
#include "platform/framework/Framework.h"
#include "platform/framework/OleDragDrop.h"

namespace {

// Accepts dragged text whose number holds every bit of the mask, over the drop window only.
class CKindTarget : public COleDropTarget {
public:
    CWnd* dropWindow = nullptr;
    int mask = 0;
    std::vector<std::string> events;

    bool Acceptable(COleDataObject* data) const {
        HGLOBAL block = data->GetGlobalData(CF_TEXT);
        if (!block) return false;
        const char* text = static_cast<const char*>(::GlobalLock(block));
        const int value = text ? std::atoi(text) : 0;
        ::GlobalUnlock(block);
        ::GlobalFree(block);
        return (value & mask) == mask;
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint) override {
        if (!Acceptable(data) || !dropWindow) return DROPEFFECT_NONE;
        return DROPEFFECT_COPY;
    }
    void OnDragLeave(CWnd*) override { events.push_back("leave"); }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint) override {
        if (!Acceptable(data)) return FALSE;
        events.push_back("drop");
        return TRUE;
    }
};

class CFeedbackSource : public COleDropSource {
public:
    std::vector<DROPEFFECT> feedback;
    SCODE GiveFeedback(DROPEFFECT effect) override {
        feedback.push_back(effect);
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }
};

class DragDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), "top", WS_POPUP | WS_VISIBLE, 0, 0, 600, 300, nullptr,
                                 nullptr));
        ASSERT_TRUE(source.CreateEx(0, AfxRegisterWndClass(0), "source", WS_CHILD | WS_VISIBLE, 0, 0, 200, 300,
                                    top.m_hWnd, reinterpret_cast<HMENU>(1)));
        ASSERT_TRUE(dest.CreateEx(0, AfxRegisterWndClass(0), "dest", WS_CHILD | WS_VISIBLE, 300, 0, 300, 300,
                                  top.m_hWnd, reinterpret_cast<HMENU>(2)));
        target.dropWindow = &dest;
        target.mask = 7;
        ASSERT_TRUE(target.Register(&dest));
    }
    void TearDown() override { target.Revoke(); }

    // A point of a window's client area in the source's client coordinates (the capture's view).
    LPARAM At(CWnd& w, int x, int y) {
        POINT p{x, y};
        w.ClientToScreen(&p);
        source.ScreenToClient(&p);
        return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
    }
    DROPEFFECT Drag(const char* kind, const std::vector<MSG>& input, CFeedbackSource* fb = nullptr) {
        for (const MSG& m : input) ::PostMessage(m.hwnd, m.message, m.wParam, m.lParam);
        COleDataSource data;
        HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, std::strlen(kind) + 1);
        std::strcpy(static_cast<char*>(::GlobalLock(block)), kind);
        ::GlobalUnlock(block);
        data.CacheGlobalData(CF_TEXT, block);
        return data.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr, fb);
    }
    MSG Mouse(UINT msg, WPARAM keys, LPARAM at) { return MSG{source.m_hWnd, msg, keys, at, 0, {0, 0}}; }

    CWnd top, source, dest;
    CKindTarget target;
};

TEST_F(DragDropTest, AcceptedKindDropsWithCopyAndFeedbackFollowsThePointer) {
    CFeedbackSource fb;
    const DROPEFFECT e = Drag("39", {Mouse(WM_MOUSEMOVE, MK_LBUTTON, At(source, 50, 50)),
                                     Mouse(WM_MOUSEMOVE, MK_LBUTTON, At(dest, 20, 20)),
                                     Mouse(WM_LBUTTONUP, 0, At(dest, 20, 20))},
                             &fb);
    EXPECT_EQ(e, DROPEFFECT_COPY);
    EXPECT_EQ(target.events, std::vector<std::string>{"drop"});
    EXPECT_EQ(fb.feedback, (std::vector<DROPEFFECT>{DROPEFFECT_NONE, DROPEFFECT_COPY, DROPEFFECT_COPY}));
}

TEST_F(DragDropTest, RefusedCancelledAndOutsideDropsDoNothing) {
    struct Case {
        const char* kind;
        std::vector<MSG> input;
        std::vector<std::string> events;
        const char* what;
    };
    const std::vector<Case> cases = {
        {"6", {Mouse(WM_MOUSEMOVE, MK_LBUTTON, At(dest, 5, 5)), Mouse(WM_LBUTTONUP, 0, At(dest, 5, 5))}, {"leave"},
         "6 lacks a bit of 7"},
        {"39",
         {Mouse(WM_MOUSEMOVE, MK_LBUTTON, At(dest, 5, 5)), MSG{source.m_hWnd, WM_KEYDOWN, 0x1B, 0, 0, {0, 0}}},
         {"leave"},
         "Esc cancels"},
        {"39",
         {Mouse(WM_MOUSEMOVE, MK_LBUTTON, At(dest, 5, 5)), Mouse(WM_MOUSEMOVE, MK_LBUTTON, At(source, 5, 5)),
          Mouse(WM_LBUTTONUP, 0, At(source, 5, 5))},
         {"leave"},
         "released outside the target"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        target.events.clear();
        EXPECT_EQ(Drag(c.kind, c.input), DROPEFFECT_NONE);
        EXPECT_EQ(target.events, c.events);
    }
}

TEST_F(DragDropTest, OtherMessagesKeepBeingHandledDuringTheDrag) {
    struct CCounter : public CWnd {
        int seen = 0;
        LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
            if (m == WM_APP + 9) ++seen;
            return CWnd::WindowProc(m, w, l);
        }
    } counter;
    ASSERT_TRUE(counter.CreateEx(0, AfxRegisterWndClass(0), "c", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    ::PostMessage(counter.m_hWnd, WM_APP + 9, 0, 0);
    EXPECT_EQ(Drag("39", {Mouse(WM_LBUTTONUP, 0, At(dest, 5, 5))}), DROPEFFECT_COPY);
    EXPECT_EQ(counter.seen, 1);
    // A window's target goes when it is revoked: nothing is under the pointer any more.
    target.Revoke();
    EXPECT_EQ(COleDropTarget::FromWindow(dest.m_hWnd), nullptr);
}

}  // namespace
