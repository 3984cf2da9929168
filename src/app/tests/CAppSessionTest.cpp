#include <gtest/gtest.h>

#include "app/CAppSession.h"
#include "platform/window/Window.h"
#include "runtime/CKXMemoryMgr.h"

namespace {

CWnd* FakeWindow(int n) {
    static char storage[64];
    return reinterpret_cast<CWnd*>(&storage[n]);
}

struct ScaleCase {
    int width, height;
    float scaleX, scaleY;
    RECT rect;
};
const ScaleCase kScales[] = {
    {1024, 768, 1.28f, 1.28f, {1, 40, 1026, 721}},
    {800, 600, 1.0f, 1.0f, {1, 40, 802, 564}},
};

TEST(CAppSession, ScreenScaleAndDefaultRectangle) {
    for (const auto& c : kScales) {
        CAppSession s;
        s.ComputeScreenScale(c.width, c.height);
        EXPECT_FLOAT_EQ(s.m_ScreenScaleX, c.scaleX);
        EXPECT_FLOAT_EQ(s.m_ScreenScaleY, c.scaleY);
        EXPECT_EQ(s.m_DefaultWindowRect.left, c.rect.left);
        EXPECT_EQ(s.m_DefaultWindowRect.top, c.rect.top);
        EXPECT_EQ(s.m_DefaultWindowRect.right, c.rect.right) << c.width;
        EXPECT_EQ(s.m_DefaultWindowRect.bottom, c.rect.bottom) << c.height;
    }
}

TEST(CAppSession, MarketNamesAndSuffixes) {
    EXPECT_EQ(CAppSession::GetMarketId("CD"), 1);
    EXPECT_EQ(CAppSession::GetMarketId("cd"), -1);
    EXPECT_EQ(CAppSession::GetMarketId(""), -1);
    EXPECT_EQ(CAppSession::GetMarketSuffix(1), "CD");
    EXPECT_EQ(CAppSession::GetMarketSuffix(0), "");
    EXPECT_EQ(CAppSession::GetMarketSuffix(7), "");
}

TEST(CAppSession, ConstructionInstallsItselfAndTheMemoryManager) {
    {
        CAppSession s;
        EXPECT_EQ(GetAppSession(), &s);
        EXPECT_EQ(GetSessionLink(), &s);
        EXPECT_NE(PeekMemoryManager(), nullptr);
        EXPECT_EQ(s.GetSharedFocusFlag(), 1);
        EXPECT_EQ(s.SetSharedFocusFlag(0), 1);
        EXPECT_EQ(s.GetSharedFocusFlag(), 0);
        EXPECT_EQ(s.m_MarketKeys[0], 4);
        EXPECT_EQ(s.m_MarketKeys[1], 6);
    }
    EXPECT_EQ(GetAppSession(), nullptr);
    EXPECT_EQ(GetSessionLink(), nullptr);
    EXPECT_EQ(PeekMemoryManager(), nullptr);
}

TEST(CAppSession, ThreadIndexComesFromTheRecordedIds) {
    CAppSession s;
    s.SetThread(0, reinterpret_cast<CWinThread*>(FakeWindow(1)));
    s.SetThreadId(0, 100);
    s.SetThread(4, reinterpret_cast<CWinThread*>(FakeWindow(2)));
    s.SetThreadId(4, 104);
    EXPECT_EQ(s.GetThreadIndex(100), 0);
    EXPECT_EQ(s.GetThreadIndex(104), 4);
    EXPECT_EQ(s.GetThreadIndex(105), -1);
    EXPECT_EQ(s.GetThreadIndex(0), -1);
    s.SetThread(4, nullptr);  // the slot is cleared when its thread ends
    EXPECT_EQ(s.GetThreadIndex(104), -1);
}

TEST(CAppSession, DatabaseFlagsPerThreadAndMarket) {
    CAppSession s;
    s.SetUserDbFlag(3, 1, 1);
    EXPECT_EQ(s.GetUserDbFlag(3, 1), 1);
    EXPECT_EQ(s.GetUserDbFlag(3, 0), 0);
    EXPECT_EQ(s.GetUserDbFlag(4, 1), 0);
    s.SetCommonDbFlag(6, 1);
    EXPECT_EQ(s.GetCommonDbFlag(6), 1);
    EXPECT_EQ(s.GetCommonDbFlag(7), 0);
    s.SetUserDbFlag(3, 2, 1);  // no such market
    EXPECT_EQ(s.GetUserDbFlag(3, 2), 0);
}

// Frames of levels 30, 30 and 10 in that order; then 5; then the first again at 40.
TEST(CAppSession, ZOrderKeepsHigherLevelsFirstAndNewestFirstAmongEquals) {
    CAppSession s;
    CWnd* a = FakeWindow(1);
    CWnd* b = FakeWindow(2);
    CWnd* c = FakeWindow(3);
    CWnd* d = FakeWindow(4);
    s.UpdateZOrder(a, 30);
    s.UpdateZOrder(b, 30);
    s.UpdateZOrder(c, 10);
    auto frames = [&s] {
        std::vector<CWnd*> out;
        for (const auto& e : s.GetZOrderList()) out.push_back(e.frame);
        return out;
    };
    EXPECT_EQ(frames(), (std::vector<CWnd*>{b, a, c}));
    s.UpdateZOrder(d, 5);
    EXPECT_EQ(frames(), (std::vector<CWnd*>{b, a, c, d}));
    s.UpdateZOrder(a, 40);
    EXPECT_EQ(frames(), (std::vector<CWnd*>{a, b, c, d}));
    s.UpdateZOrder(c, 0);  // ignored
    EXPECT_EQ(frames(), (std::vector<CWnd*>{a, b, c, d}));
    EXPECT_EQ(s.GetZOrderList()[0].level, 40);
}

}  // namespace

namespace {

TEST(CAppSession, BookTypeNamesAndIndexes) {
    const char* names[] = {"ALL", "NORMAL", "ODDLOT", "RETDEBT", "AUCTION"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(CAppSession::GetBookTypeName(i), names[i]);
        EXPECT_EQ(CAppSession::GetBookTypeIndex(names[i]), i);
    }
    EXPECT_EQ(CAppSession::GetBookTypeName(5), "");
    EXPECT_EQ(CAppSession::GetBookTypeName(-1), "");
    EXPECT_EQ(CAppSession::GetBookTypeIndex("Auction"), -1);
    EXPECT_EQ(CAppSession::GetBookTypeIndex(""), -1);
}

}  // namespace

namespace {

TEST(CAppSession, ScreenScaleOfTheCurrentScreen) {
    platform::SetScreenSize(1024, 768);
    CAppSession s;
    s.ComputeScreenScale();
    EXPECT_FLOAT_EQ(s.m_ScreenScaleX, 1.28f);
    EXPECT_EQ(s.m_DefaultWindowRect.bottom, 721);
    EXPECT_EQ(s.m_UsableScreenHeight, 768 - GetSystemMetrics(SM_CYCAPTION) - 2);
}

}  // namespace
