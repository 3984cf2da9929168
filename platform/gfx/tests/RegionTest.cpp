#include <gtest/gtest.h>

#include "platform/gfx/GdiObjects.h"

using platform::gfx::Region;

TEST(Region, CombineOperations) {
    Region a = Region::FromRect(0, 0, 10, 10);
    Region b = Region::FromRect(5, 5, 15, 15);
    struct Case {
        Region::Op op;
        int inside[2];
        int outside[2];
        int kind;
    };
    const Case cases[] = {
        {Region::Op::And, {7, 7}, {2, 2}, SIMPLEREGION},
        {Region::Op::Or, {12, 12}, {12, 2}, COMPLEXREGION},
        {Region::Op::Xor, {2, 2}, {7, 7}, COMPLEXREGION},
        {Region::Op::Diff, {2, 2}, {12, 12}, COMPLEXREGION},
    };
    for (const auto& c : cases) {
        Region r = Region::Combine(a, b, c.op);
        EXPECT_TRUE(r.Contains(c.inside[0], c.inside[1])) << static_cast<int>(c.op);
        EXPECT_FALSE(r.Contains(c.outside[0], c.outside[1])) << static_cast<int>(c.op);
        EXPECT_EQ(r.Kind(), c.kind) << static_cast<int>(c.op);
    }
    Region u = Region::Combine(a, b, Region::Op::Or);
    RECT box = u.Box();
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.bottom, 15);
    // Union of a region with itself coalesces back to one rectangle.
    EXPECT_EQ(Region::Combine(a, a, Region::Op::Or).Kind(), SIMPLEREGION);
    EXPECT_TRUE(Region::Combine(a, a, Region::Op::Diff).Empty());
}

TEST(Region, RoundRectCutsCornersOnly) {
    Region r = Region::RoundRect(0, 0, 40, 30, 16, 16);
    EXPECT_FALSE(r.Contains(0, 0));
    EXPECT_FALSE(r.Contains(39, 29));
    EXPECT_TRUE(r.Contains(20, 0));
    EXPECT_TRUE(r.Contains(0, 15));
    EXPECT_TRUE(r.Contains(39, 15));
    EXPECT_TRUE(r.Contains(20, 29));
    EXPECT_FALSE(r.Contains(40, 15));  // right edge is outside
    EXPECT_EQ(r.Box().right, 40);
    EXPECT_EQ(r.Box().bottom, 30);
}

TEST(Region, PolygonAndBorder) {
    const POINT tri[] = {{0, 0}, {20, 0}, {0, 20}};
    Region t = Region::Polygon(tri, 3, false);
    EXPECT_TRUE(t.Contains(2, 2));
    EXPECT_FALSE(t.Contains(18, 18));
    Region sq = Region::FromRect(0, 0, 10, 10);
    Region frame = sq.Border(2, 1);
    EXPECT_TRUE(frame.Contains(1, 5));
    EXPECT_FALSE(frame.Contains(2, 5));
    EXPECT_TRUE(frame.Contains(5, 0));
    EXPECT_FALSE(frame.Contains(5, 1));
    EXPECT_TRUE(frame.Contains(9, 9));
}

TEST(RegionHandles, CombineOffsetAndDelete) {
    size_t before = platform::gfx::LiveObjectCount();
    {
        CRgn a, b, c;
        a.CreateRectRgn(0, 0, 10, 10);
        b.CreateRoundRectRgn(5, 5, 25, 25, 6, 6);
        c.CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(c.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
        EXPECT_TRUE(c.PtInRegion(20, 20));
        c.OffsetRgn(100, 0);
        EXPECT_FALSE(c.PtInRegion(20, 20));
        EXPECT_TRUE(c.PtInRegion(120, 20));
        RECT box;
        EXPECT_EQ(c.GetRgnBox(&box), COMPLEXREGION);
        EXPECT_EQ(box.left, 100);
        EXPECT_EQ(box.right, 125);
        EXPECT_EQ(c.CopyRgn(&a), SIMPLEREGION);
        EXPECT_TRUE(c.EqualRgn(&a));
    }
    EXPECT_EQ(platform::gfx::LiveObjectCount(), before);
    // A deleted handle is refused, never followed.
    HRGN h = CreateRectRgn(0, 0, 1, 1);
    EXPECT_TRUE(DeleteObject(h));
    EXPECT_FALSE(DeleteObject(h));
    EXPECT_EQ(OffsetRgn(h, 1, 1), RGN_ERROR);
}

TEST(Region, ShapesFarBeyondAnyScreenAreMadeNearIt) {
    // Points computed from data can lie far outside; the part near the screen is what counts.
    const POINT tri[3] = {{0, 0}, {100000, 0}, {0, 100000}};
    Region poly = Region::Polygon(tri, 3, false);
    EXPECT_TRUE(poly.Contains(10, 10));
    EXPECT_TRUE(poly.Contains(5000, 3000));
    EXPECT_FALSE(poly.Contains(-1, 10));
    Region ellipse = Region::Ellipse(-50000, -50000, 50000, 50000);
    EXPECT_TRUE(ellipse.Contains(0, 0));
    EXPECT_TRUE(ellipse.Contains(1023, 767));
    EXPECT_FALSE(ellipse.Empty());
}

TEST(RegionHandles, AHandleDeletedAgainLeavesLaterObjectsAlone) {
    // A region handed over (as to a window shape) is deleted by its new owner;
    // the wrapper that made it deletes it once more. Later objects must not
    // answer to the old handle.
    for (int i = 0; i < 20; ++i) {
        HRGN handedOver = CreateRectRgn(0, 0, 10, 10);
        ASSERT_TRUE(DeleteObject(handedOver));
        HRGN later = CreateRectRgn(0, 0, 20, 20);
        EXPECT_NE(later, handedOver);
        EXPECT_FALSE(DeleteObject(handedOver));
        RECT box{};
        EXPECT_EQ(GetRgnBox(later, &box), SIMPLEREGION);
        EXPECT_EQ(box.right, 20);
        DeleteObject(later);
    }
}
