// Cutting segments down to a box: the pieces inside, the edges counted in,
// and nothing changed for a segment that misses the box.
#include "platform/ClipSegment.h"

#include <gtest/gtest.h>

TEST(ClipSegment, KeepsThePartInsideTheBox) {
    const QRectF box(QPointF(0, 0), QPointF(100, 50));
    struct TCase {
        const char* Name;
        QPointF A, B;
        bool Inside;
        QPointF ClippedA, ClippedB; // when inside
    };
    const TCase cases[] = {
        {"wholly inside", {10, 10}, {90, 40}, true, {10, 10}, {90, 40}},
        {"across from left to right", {-50, 25}, {150, 25}, true, {0, 25}, {100, 25}},
        {"into the box from above", {50, -50}, {50, 25}, true, {50, 0}, {50, 25}},
        {"diagonal through a corner region", {-10, -10}, {110, 110}, true, {0, 0}, {50, 50}},
        {"along the bottom edge", {-10, 50}, {10, 50}, true, {0, 50}, {10, 50}},
        {"a point inside", {20, 20}, {20, 20}, true, {20, 20}, {20, 20}},
        {"wholly left", {-20, 10}, {-10, 40}, false, {}, {}},
        {"parallel above", {0, -1}, {100, -1}, false, {}, {}},
        {"passing the corner", {90, -20}, {120, 20}, false, {}, {}},
        {"a point outside", {200, 20}, {200, 20}, false, {}, {}},
    };
    for (const TCase& c : cases) {
        QPointF a = c.A, b = c.B;
        EXPECT_EQ(ClipSegment(a, b, box), c.Inside) << c.Name;
        if (c.Inside) {
            EXPECT_EQ(a, c.ClippedA) << c.Name;
            EXPECT_EQ(b, c.ClippedB) << c.Name;
        } else {
            EXPECT_EQ(a, c.A) << c.Name;
            EXPECT_EQ(b, c.B) << c.Name;
        }
    }
}
