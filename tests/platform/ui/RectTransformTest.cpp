/*
 * Places a child rectangle in a parent of known size and checks its local rectangle, world corners
 * and anchored position against a table of layouts. The fixture builds the same pair for each
 * layout, and the tests then move the child or resize the parent. Positions are set both as local
 * and as anchored values, which must stay in step.
 */
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <vector>

namespace ds {
namespace {

RectTransform* makeRect(Scene& scene, const char* name, Transform* parent) {
    return static_cast<RectTransform*>(&scene.createObject(name, parent, std::make_unique<RectTransform>())->transform());
}

// One set of inputs with the results expected from it. sizeDelta is added to the span between the
// anchors, so (-20, -40) on a full stretch over 400 by 300 leaves 380 by 260.
struct Layout {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect rect;                // local, relative to the pivot
    Vec2 worldMin, worldMax;  // lower-left and upper-right corners
};

// The parent spans (0, 0)-(400, 300) in world space.
const std::vector<Layout> kLayouts = {
    {"point anchor at the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {-50, -25, 100, 50}, {150, 125}, {250, 175}},
    {"top-left anchor and pivot, offset", {0, 1}, {0, 1}, {0, 1}, {100, 50}, {10, -20}, {0, -50, 100, 50}, {10, 230}, {110, 280}},
    {"bottom-right anchor and pivot", {1, 0}, {1, 0}, {1, 0}, {80, 40}, {-5, 5}, {-80, 0, 80, 40}, {315, 5}, {395, 45}},
    {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -150, 400, 300}, {0, 0}, {400, 300}},
    {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {-190, -130, 380, 260}, {10, 20}, {390, 280}},
    {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 60}, {0, 0}, {-200, -60, 400, 60}, {0, 240}, {400, 300}},
    {"stretched upright, odd pivot", {0.5f, 0}, {0.5f, 1}, {0.25f, 0.75f}, {100, -100}, {20, 0}, {-25, -150, 100, 200}, {195, 75}, {295, 275}},
};

class RectLayout : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override {
        parent = makeRect(engine.scene(), "parent", nullptr);
        parent->setSizeDelta({400, 300});
        // The parent's pivot is at its centre, so a position of half its size puts the lower-left
        // corner at the origin: 200 - 400/2 = 0 and 150 - 300/2 = 0.
        parent->setLocalPosition({200, 150, 0});
        child = makeRect(engine.scene(), "child", parent);
        const Layout& l = GetParam();
        child->setAnchorMin(l.anchorMin);
        child->setAnchorMax(l.anchorMax);
        child->setPivot(l.pivot);
        child->setSizeDelta(l.sizeDelta);
        child->setAnchoredPosition(l.anchoredPosition);
    }
    Engine engine;
    RectTransform* parent = nullptr;
    RectTransform* child = nullptr;
};

TEST_P(RectLayout, LocalRectAndWorldCorners) {
    const Layout& l = GetParam();
    // For the odd pivot, the height is 300 - 100 = 200, and the rectangle starts at -0.25 * 100 =
    // -25 and -0.75 * 200 = -150.
    EXPECT_EQ(child->rect(), l.rect);
    const auto c = child->worldCorners();
    EXPECT_EQ(Vec2(c[0]), l.worldMin) << "lower-left";
    EXPECT_EQ(Vec2(c[1]), Vec2(l.worldMin.x, l.worldMax.y)) << "upper-left";
    EXPECT_EQ(Vec2(c[2]), l.worldMax) << "upper-right";
    EXPECT_EQ(Vec2(c[3]), Vec2(l.worldMax.x, l.worldMin.y)) << "lower-right";
}

TEST_P(RectLayout, LocalPositionAndAnchoredPositionAgree) {
    const Layout& l = GetParam();
    EXPECT_EQ(child->anchoredPosition(), l.anchoredPosition);
    // The anchors do not move, so a shift of the local position must appear unchanged in the
    // anchored position.
    child->setLocalPosition(child->localPosition() + Vec3(3, -4, 0));
    EXPECT_EQ(child->anchoredPosition(), l.anchoredPosition + Vec2(3, -4));
    // Goes the other way: setting the anchored position must bring the corner back to where it
    // began.
    child->setAnchoredPosition(l.anchoredPosition);
    EXPECT_EQ(Vec2(child->worldCorners()[0]), l.worldMin);
}

TEST_P(RectLayout, ParentResizeKeepsAnchoredPositionAndStretchesWithTheAnchors) {
    const Layout& l = GetParam();
    parent->setSizeDelta({600, 300});
    EXPECT_EQ(child->anchoredPosition(), l.anchoredPosition);
    // The parent gets 200 wider, and the child takes the share its anchors span: all 200 when
    // stretched from 0 to 1, none when both anchors are at the same x. The height stays, as the
    // parent's does.
    const float grown = (l.anchorMax.x - l.anchorMin.x) * 200;
    EXPECT_FLOAT_EQ(child->rect().width, l.rect.width + grown);
    EXPECT_FLOAT_EQ(child->rect().height, l.rect.height);
}

INSTANTIATE_TEST_SUITE_P(Layouts, RectLayout, ::testing::ValuesIn(kLayouts));

} // namespace
} // namespace ds
