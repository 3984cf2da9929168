// The display side of the formatter: the joined lines go to the pane the
// online filter chooses, and the panes are refilled from the stored lines.
#include "FormatterFixture.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "messages/COnLineFilter.h"
#include "messages/MessageLineRing.h"
#include "platform/framework/CWnd.h"
#include "platform/window/Window.h"

using namespace fmttest;

namespace {

// A message window pane that keeps what it was sent.
class PaneWnd : public CWnd, public CMessagePane {
public:
    // A real window, never shown, so that messages sent to its handle arrive in WindowProc.
    PaneWnd() { CreateEx(0, AfxRegisterWndClass(0), "pane", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr); }
    ~PaneWnd() override { DestroyWindow(); }
    std::vector<std::pair<WPARAM, std::string>> texts;
    MessageLineRing ring;
    MessageLineRing& GetLineRing() override { return ring; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MSG_AREA_TEXT) {
            // lParam points at the sender's text, so it is copied while the message is being
            // handled.
            texts.push_back({wParam, reinterpret_cast<const char*>(lParam)});
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class AcceptAll : public COnLineFilter {
public:
    // Answering 1 sends every line the filter is asked about to the second pane.
    int Accepts(const MSG_AREA_RECORD&, int) override { return 1; }
};

class LinesDb : public RecordingDb {
public:
    std::vector<std::string> first, second;
    int GetLatestMsgLines(std::vector<std::string>& a, std::vector<std::string>& b, int limit, int16_t) override {
        // Kept so that a test can check how many lines the formatter asks for.
        limitAsked = limit;
        a = first;
        b = second;
        return 0;
    }
    int limitAsked = 0;
};

class DisplayPathTest : public FormatterTest {
protected:
    void SetUp() override {
        FormatterTest::SetUp();
        COnLineFilter* filters[2] = {&filter, &filter};
        fmt_ = std::make_unique<CFOMessage>(session_, lines, filters);
        // The order of registration decides the pane: pane0 becomes the first, pane1 the second.
        session_.g_WindowList.Register(kKindMessageWindow, &pane0, GetCurrentThreadId());
        session_.g_WindowList.Register(kKindMessageWindow, &pane1, GetCurrentThreadId());
    }
    void TearDown() override {
        // The panes are members and die after TearDown, so the list must let go of them here.
        session_.g_WindowList.Unregister(kKindMessageWindow, &pane1);
        session_.g_WindowList.Unregister(kKindMessageWindow, &pane0);
        FormatterTest::TearDown();
    }
    void Send(const MSG_AREA_RECORD& r) {
        // The join buffer is cleared for the line count before the lines are appended; only then
        // is the joined text sent.
        fmt_->ClearJoinBuffer(r.line_count);
        for (int i = 0; i < r.line_count; ++i) fmt_->AppendLine(r.lines[i]);
        fmt_->SendLinesToWindows(&r, 1);
    }
    AcceptAll filter;
    LinesDb lines;
    PaneWnd pane0, pane1;
};

TEST_F(DisplayPathTest, SystemLinesStayInTheFirstPaneAndOthersFollowTheFilter) {
    MSG_AREA_RECORD r{};
    // Four bytes take the NUL along with the three letters.
    std::memcpy(r.category, "SYS", 4);
    r.line_count = 1;
    std::strcpy(r.lines[0], "system line");
    Send(r);
    ASSERT_EQ(pane0.texts.size(), 1u);
    EXPECT_EQ(pane0.texts[0].second, "system line\n");
    // The low word carries the line count: 1 here, 4 in the second send below.
    EXPECT_EQ(pane0.texts[0].first, (WPARAM(1) << 16) | 1);

    std::memcpy(r.category, "ORD", 4);
    r.line_count = 4;
    // Only 150 characters are written, so the zeroed record still supplies each line's NUL.
    for (auto& line : r.lines) std::memset(line, 'x', kMsgLineChars);
    Send(r);
    ASSERT_EQ(pane1.texts.size(), 1u);
    // Each line gains a "\n", so four full lines make 4 * 151 = 604 characters and nothing is cut.
    EXPECT_EQ(pane1.texts[0].second.size(), 4 * (kMsgLineChars + 1));
    EXPECT_EQ(pane1.texts[0].first & 0xFFFF, 4u);

    // A pane that is gone drops the line.
    session_.g_WindowList.Unregister(kKindMessageWindow, &pane1);
    session_.g_WindowList.Unregister(kKindMessageWindow, &pane0);
    EXPECT_EQ(fmt_->SendLinesToWindows(&r, 1), 0);
    // Both panes go back into the list because TearDown unregisters them.
    session_.g_WindowList.Register(kKindMessageWindow, &pane0, GetCurrentThreadId());
    session_.g_WindowList.Register(kKindMessageWindow, &pane1, GetCurrentThreadId());
}

TEST_F(DisplayPathTest, ThePanesAreRefilledWithTheNewestTwelveLines) {
    // Newest first, as the ring takes them: "first 15" leads and "first 1" comes last.
    for (int i = 15; i >= 1; --i) lines.first.push_back("first " + std::to_string(i));
    lines.second = {"second 2", "second 1"};
    fmt_->ReloadMessageWindows();
    EXPECT_EQ(lines.limitAsked, 12);
    EXPECT_EQ(pane0.ring.count, 12);
    EXPECT_EQ(pane0.ring.next, 0);
    // Of fifteen lines the newest twelve stay, 15 down to 4, so the oldest one kept sits in slot
    // 0.
    EXPECT_STREQ(pane0.ring.lines[0], "first 4");
    EXPECT_EQ(pane1.ring.count, 2);
    // The input is turned round: slot 0 holds "second 1" and slot 1 the newer line.
    EXPECT_STREQ(pane1.ring.lines[1], "second 2");
    // Slots past the count keep the tag -1 that Load gives them.
    EXPECT_EQ(pane1.ring.tags[2], -1);
}

}  // namespace
