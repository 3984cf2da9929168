// The grid tests' fixture: a view window that answers the grid's
// notifications (yes unless told otherwise) and keeps each one, and a grid
// made on it the way the windows make theirs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/window/MessageBox.h"
#include "ui/CGridCtrl.h"

namespace gridtest {

// The parent window of a grid under test. OnNotify keeps the grid's notifications in order of
// arrival and answers them through the answer function or with 1; Codes and Count let a test check
// what was sent.
class CGridView : public CWnd {
public:
    struct Seen {
        UINT code;
        int row, col;
        intptr_t value, extra;
    };
    std::vector<Seen> seen;
    std::function<LRESULT(const CTRL_NOTIFY&)> answer;  // unset: 1

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
        // Codes this high are negative as signed 32-bit numbers, the range of the common controls
        // (NM_CLICK is -2, 0xFFFFFFFE). They go to the base class and are not kept.
        if (n->hdr.code >= 0xFFFF0000u) return CWnd::OnNotify(wParam, lParam, result);
        // The structure's value and flag are kept as row and col, and its x and y as value and
        // extra. The entry is stored before answer runs, so the callback already finds it in seen.
        seen.push_back(Seen{n->hdr.code, n->value, n->flag, n->x, n->y});
        *result = answer ? answer(*n) : 1;
        return TRUE;
    }
    std::vector<UINT> Codes() const {
        std::vector<UINT> c;
        for (const auto& s : seen) c.push_back(s.code);
        return c;
    }
    int Count(UINT code) const {
        int n = 0;
        for (const auto& s : seen) n += s.code == code;
        return n;
    }
};

constexpr uint32_t kMarketStyle = CGridCtrl::kRedraw | CGridCtrl::kHeaderVisible | CGridCtrl::kHeaderEnabled |
                                  CGridCtrl::kHeaderDragDrop | CGridCtrl::kSelFrame | CGridCtrl::kHorzLines |
                                  CGridCtrl::kVertLines | CGridCtrl::kShowRange | CGridCtrl::kScrolling |
                                  CGridCtrl::kNotifyHeaderClick | CGridCtrl::kNotifySelection;

struct GridTest : uitest::UiTest {
    // Make hands the addresses of view and font to the grid, so a grid must be gone before the
    // fixture is.
    CGridView view;
    CFont font;
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(view.CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)),
                                  "Grid View", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 420), nullptr, 0));
        // The size is in tenths of a point: 80 is 8 pt.
        font.CreatePointFont(80, "Tahoma");
        // The service is one shared instance, so it is emptied before and after a test to keep one
        // test's boxes out of the next.
        platform::MessageBoxService::Instance().Clear();
    }
    void TearDown() override {
        // A test may have destroyed the view already.
        if (view.m_hWnd) view.DestroyWindow();
        platform::MessageBoxService::Instance().Clear();
        UiTest::TearDown();
    }
    // The caller owns the grid. It is a child of view with control id 100, so its notifications
    // arrive in CGridView::OnNotify.
    std::unique_ptr<CGridCtrl> Make(int rows, int cols, uint32_t style = kMarketStyle, CRect rect = CRect(0, 0, 600, 400)) {
        return std::make_unique<CGridCtrl>(rect, &view, 100, WS_CHILD | WS_VISIBLE | WS_TABSTOP, rows, cols, &font,
                                           RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 160), "",
                                           style);
    }
    // Fills cell (r, c) with "r<r>c<c>" and titles "Col<c>".
    static void Fill(CGridCtrl& g) {
        for (int c = 0; c < g.GetColumnCount(); ++c) g.SetColumnTitle(c, ("Col" + std::to_string(c)).c_str());
        for (int r = 0; r < g.GetRowCount(); ++r)
            for (int c = 0; c < g.GetColumnCount(); ++c)
                g.SetCellText(r, c, ("r" + std::to_string(r) + "c" + std::to_string(c)).c_str(), 0);
    }
};

}  // namespace gridtest
