/*
 * Checks where UI boxes land on screen, from single formulas up to whole trees. The first two
 * tests feed tables of numbers to the free functions for canvas scaling, box placement and scaling
 * about a pivot. The UiHierarchy tests build one small tree and check the same rules along its
 * parent chain, asking for a box directly by screen size or reading it from a UiSystem after its
 * layout. Coordinates are pixels, with y growing downwards.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "ui_test_support.h"

using eng::UiBox;
using eng::vec2;

namespace {

// Failures are reported at the lines in here, not at the caller's, so tests that loop over a table
// set SCOPED_TRACE to name the case. The tolerance is absolute and applies to each edge.
void expectBox(const UiBox& got, const UiBox& want, float tol = 1e-3f) {
    EXPECT_NEAR(got.min.x, want.min.x, tol);
    EXPECT_NEAR(got.min.y, want.min.y, tol);
    EXPECT_NEAR(got.max.x, want.max.x, tol);
    EXPECT_NEAR(got.max.y, want.max.y, tol);
}

TEST(CanvasScale, FollowsWidthHeightOrTheirGeometricBlend) {
    struct Case {
        vec2 screen;
        float match;
        float factor;
    };
    const vec2 ref(1280, 720);
    // At 1920x720 the width ratio is 1.5 and the height ratio 1: match 0 takes 1.5, match 1 takes
    // 1, and 0.5 gives 1.5^0.5 * 1^0.5 = 1.2247. A match outside 0 to 1 is clamped, so 7 acts as 1
    // and -3 as 0. A screen side of 0 or less gives 1.
    const Case cases[] = {
        {{1280, 720}, 0.5f, 1.0f},       {{2560, 1440}, 0.5f, 2.0f},     {{640, 360}, 0.0f, 0.5f},
        {{1920, 720}, 0.0f, 1.5f},       {{1920, 720}, 1.0f, 1.0f},      {{1920, 720}, 0.5f, 1.2247449f},
        {{1280, 1440}, 1.0f, 2.0f},      {{1920, 720}, 7.0f, 1.0f},      {{1920, 720}, -3.0f, 1.5f},
        {{0, 720}, 0.5f, 1.0f},          {{1280, -5}, 0.5f, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(eng::canvasScaleFactor(c.screen, ref, c.match), c.factor, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    EXPECT_FLOAT_EQ(eng::canvasScaleFactor({1920, 1080}, {0, 0}, 0.5f), 1.0f);
}

TEST(UiPlacementRules, AnchorsPivotPositionAndSizePlaceTheChild) {
    struct Case {
        const char* what;
        UiBox parent;
        eng::UiPlacement p;
        vec2 scale;
        UiBox want;
    };
    const UiBox p{{0, 0}, {1000, 500}};
    // The values of a placement are the two anchors, pivot, position and size. Size is added to
    // the span between the anchors, so -40 on a span of 1000 gives 960, leaving 20 on either side.
    // Position and size are multiplied by the scale, but the anchor span is not: at scale 2 the
    // same margin gives 920, from 40 to 960.
    const Case cases[] = {
        {"centred", p, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}}, {1, 1}, {{450, 225}, {550, 275}}},
        {"top left corner", p, {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {1, 1}, {{10, 20}, {110, 70}}},
        {"bottom right corner", p, {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}}, {1, 1}, {{890, 440}, {990, 490}}},
        {"stretched with a margin", p, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}}, {1, 1}, {{20, 20}, {980, 480}}},
        {"top bar", p, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-20, 60}}, {1, 1}, {{10, 10}, {990, 70}}},
        {"right column", p, {{1, 0}, {1, 1}, {1, 0.5f}, {-5, 0}, {200, 0}}, {1, 1}, {{795, 0}, {995, 500}}},
        {"centred at scale 2", p, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}}, {2, 2}, {{400, 200}, {600, 300}}},
        {"margin at scale 2", p, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}}, {2, 2}, {{40, 40}, {960, 460}}},
        {"offset parent", {{100, 100}, {300, 200}}, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50}}, {1, 1}, {{175, 125}, {225, 175}}},
        {"off-centre pivot moves", p, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}}, {1, 1}, {{500, 200}, {600, 250}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectBox(eng::placeBox(c.parent, c.p, c.scale), c.want);
    }
    // The pivot is a fraction of the box and stays fixed. In the second call (0, 1) is the bottom
    // left corner (100, 140), so doubling 100x40 grows the box right and up to (300, 60).
    expectBox(eng::scaleAbout({{100, 100}, {200, 140}}, {0.5f, 0.5f}, {0.5f, 0.5f}), {{125, 110}, {175, 130}});
    expectBox(eng::scaleAbout({{100, 100}, {200, 140}}, {0, 1}, {2, 2}), {{100, 60}, {300, 140}});
}

struct UiHierarchy : ::testing::Test {
    // Members are initialised in declaration order, so the engine must come first and each parent
    // before its child.
    std::unique_ptr<eng::Engine> engine = uitest::makeEngine();
    eng::GameObject& canvasObj = engine->scene().createObject("Canvas");
    eng::GameObject& panel = engine->scene().createObject("Panel", &canvasObj);
    eng::GameObject& button = engine->scene().createObject("Ok", &panel);
    eng::GameObject& fill = engine->scene().createObject("Fill", &button);

    void SetUp() override {
        canvasObj.addComponent<eng::Canvas>();
        panel.addComponent<eng::UiRect>().setPlacement({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {640, 480}});
        button.addComponent<eng::UiRect>().setPlacement({{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 80}});
        button.addComponent<eng::Button>();
    }
};

// The same tree on windows of several sizes: the design scales as a whole, never reflows.
TEST_F(UiHierarchy, ScreenRectsFollowTheParentChainAtEveryWindowSize) {
    struct Case {
        vec2 screen;
        UiBox panel;
        UiBox button;
    };
    // The last row has a factor of 1.2247: the panel is 640 * 1.2247 = 783.84 wide about x = 960,
    // so it starts at 568.08. The button's right edge lies 20 * 1.2247 = 24.49 inside the panel's,
    // at 1327.42.
    const Case cases[] = {
        {{1280, 720}, {{320, 120}, {960, 600}}, {{740, 500}, {940, 580}}},
        {{2560, 1440}, {{640, 240}, {1920, 1200}}, {{1480, 1000}, {1880, 1160}}},
        {{640, 360}, {{160, 60}, {480, 300}}, {{370, 250}, {470, 290}}},
        {{1920, 720}, {{568.0816f, 66.0612f}, {1351.9184f, 653.9388f}}, {{1082.4745f, 531.4643f}, {1327.4235f, 629.4439f}}},
    };
    auto& ui = engine->provide(std::make_unique<eng::UiSystem>(*engine, eng::UiSystemDef{{1280, 720}, "", {}, true}));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
        expectBox(*panel.getComponent<eng::UiRect>()->screenRect(c.screen), c.panel, 2e-3f);
        expectBox(*button.getComponent<eng::UiRect>()->screenRect(c.screen), c.button, 2e-3f);
        // An object without a UiRect fills its parent.
        expectBox(eng::screenPlacement(fill, c.screen)->box, c.button, 2e-3f);
        // The boxes stored by the system must agree with those computed on demand above. The new
        // size is set before layout so that boxOf answers for this window.
        ui.setScreenSize(c.screen);
        ui.layout();
        expectBox(*ui.boxOf(button), c.button, 2e-3f);
    }
}

TEST_F(UiHierarchy, TransformScaleShrinksTheSubtreeAboutThePivot) {
    panel.transform().setLocalScale({0.5f, 0.5f, 1});
    const auto placed = eng::screenPlacement(button, {1280, 720});
    ASSERT_TRUE(placed);
    // Panel: 320x240 about its centre (640, 360); the button keeps its corner, at half the offsets.
    expectBox(placed->box, {{690, 430}, {790, 470}});
    // The canvas factor is 1 at this size, so only the panel's own scale of 0.5 remains.
    EXPECT_FLOAT_EQ(placed->fontScale(), 0.5f);
}

TEST_F(UiHierarchy, ObjectsOutsideACanvasHaveNoScreenRect) {
    auto& loose = engine->scene().createObject("Loose");
    auto& child = engine->scene().createObject("Child", &loose);
    child.addComponent<eng::UiRect>();
    EXPECT_FALSE(child.getComponent<eng::UiRect>()->screenRect({1280, 720}));
    // A canvas inside a canvas is laid out as a child of the outer one.
    panel.addComponent<eng::Canvas>();
    expectBox(*button.getComponent<eng::UiRect>()->screenRect({1280, 720}), {{740, 500}, {940, 580}});
}

TEST_F(UiHierarchy, LayoutVisitsShownCanvasesInSortOrderThenHierarchyOrder) {
    auto& front = engine->scene().createObject("Front");
    front.addComponent<eng::Canvas>().sortOrder = 5;
    engine->scene().createObject("Badge", &front);
    auto& back = engine->scene().createObject("Back");
    back.addComponent<eng::Canvas>().sortOrder = -1;
    auto& hiddenCanvas = engine->scene().createObject("Hidden");
    hiddenCanvas.addComponent<eng::Canvas>();
    hiddenCanvas.setActive(false);
    auto& hiddenChild = engine->scene().createObject("Gone", &panel);
    hiddenChild.setActive(false);
    // Under is active itself, but its inactive parent must keep it out of the nodes.
    engine->scene().createObject("Under", &hiddenChild);

    auto& ui = engine->provide(std::make_unique<eng::UiSystem>(*engine, eng::UiSystemDef{{1280, 720}, "", {}, true}));
    ui.layout();
    std::vector<std::string> order;
    for (const auto& n : ui.nodes()) order.push_back(n.object->path());
    // Canvas keeps its default sort order, which has to fall between -1 and 5 for this result.
    // Within a canvas a parent comes before its children, and Badge gets a node although it has no
    // UiRect.
    EXPECT_EQ(order, (std::vector<std::string>{"Back", "Canvas", "Canvas/Panel", "Canvas/Panel/Ok", "Canvas/Panel/Ok/Fill", "Front", "Front/Badge"}));
}

TEST_F(UiHierarchy, SubtreeAlphaMultipliesDownTheTree) {
    panel.getComponent<eng::UiRect>()->alpha = 0.5f;
    button.getComponent<eng::UiRect>()->alpha = 0.5f;
    auto& ui = engine->provide(std::make_unique<eng::UiSystem>(*engine, eng::UiSystemDef{{1280, 720}, "", {}, true}));
    ui.layout();
    // Fill has no alpha of its own and takes on the product of its ancestors', 0.5 * 0.5 = 0.25.
    for (const auto& n : ui.nodes()) {
        if (n.object == &fill) {
            EXPECT_FLOAT_EQ(n.alpha, 0.25f);
        }
    }
}

}  // namespace
