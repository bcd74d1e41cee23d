/*
 * Plays clips loaded from JSON on a small popup and reads the results back from the transform,
 * UiRect and Image they drive. Fixture tests step the engine in fixed 0.1 s frames, so the value
 * expected at a given time can be worked out from the keys. Two further tests need no frames: one
 * samples a track directly, the other feeds malformed tracks to the scene loader and checks where
 * each error points.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "engine/ui/clip_animation.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "ui_test_support.h"

namespace {

// PopIn and Wobble name no layer and so share one, while Countdown and Broken each have their own.
// A track without a path drives Popup itself; a path names a child. Both tracks of Broken parse,
// but neither finds its target: there is no child Nowhere, and Popup has no Image to fill.
constexpr const char* kClips = R"({"objects": [{"name": "Popup",
  "components": [{"type": "UiRect"}, {"type": "Animation", "playOnStart": "PopIn", "clips": [
    {"name": "PopIn", "tracks": [
      {"property": "scale", "keys": [[0, 0.5], [0.4, 1]]},
      {"path": "Title", "property": "alpha", "keys": [[0, 0], [0.2, 1]]},
      {"path": "Title", "property": "offset", "ease": "step", "keys": [[0, [0, 40]], [0.2, [0, 0]]]}]},
    {"name": "Wobble", "loop": true, "tracks": [{"property": "rotation", "keys": [[0, [0, 0, -10]], [0.5, [0, 0, 10]], [1, [0, 0, -10]]]}]},
    {"name": "Countdown", "layer": 1, "tracks": [{"path": "Ring", "property": "fillAmount", "keys": [[0, 1], [2, 0]]}]},
    {"name": "Broken", "layer": 2, "tracks": [{"path": "Nowhere", "property": "position", "keys": [[0, [1, 2, 3]]]},
                                              {"property": "fillAmount", "keys": [[0, 0.5], [1, 1]]}]}]}],
  "children": [
    {"name": "Title", "components": [{"type": "UiRect"}]},
    {"name": "Ring", "components": [{"type": "UiRect"}, {"type": "Image", "sprite": "ring", "fillMethod": "radial"}]}]}]})";

// The raw pointers refer to objects in the engine's scene, so they are good only while that scene
// keeps Popup and its children.
struct Clips : ::testing::Test {
    std::unique_ptr<eng::Engine> engine = uitest::makeEngine();
    eng::GameObject* popup = nullptr;
    eng::Animation* anim = nullptr;
    eng::UiRect* title = nullptr;
    eng::Image* ring = nullptr;

    void SetUp() override {
        engine->scene().adopt(eng::SceneLoader(*engine).buildScene(eng::json::parse(kClips)), nullptr);
        popup = &engine->scene().require("Popup");
        anim = popup->getComponent<eng::Animation>();
        title = popup->findChild("Title")->getComponent<eng::UiRect>();
        ring = popup->findChild("Ring")->getComponent<eng::Image>();
    }
    // Each call advances n * dt seconds of frame time: frames(5) is half a second at the default
    // step.
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine->runFrame(dt);
    }
    float scale() const { return popup->transform().localScale().x; }
};

TEST_F(Clips, AClipPlaysItsKeysOverTimeThenHoldsTheLastAndStops) {
    frames(1);  // Start plays PopIn at once, then the frame's Update advances it 0.1 s
    // The scale runs from 0.5 to 1 in 0.4 s, so 0.1 s gives 0.5 + 0.5 * 0.25 = 0.625. Alpha is
    // half way through its 0.2 s, and the stepped offset still holds its first key.
    EXPECT_NEAR(scale(), 0.625f, 1e-4f);
    EXPECT_NEAR(title->alpha, 0.5f, 1e-4f);
    EXPECT_EQ(title->position, eng::vec2(0, 40));
    frames(2);
    // At 0.3 s the scale is 0.5 + 0.5 * 0.75 = 0.875. The Title tracks ended at 0.2 s and hold
    // their last keys, but the clip plays on until its longest track is done.
    EXPECT_NEAR(scale(), 0.875f, 1e-4f);
    EXPECT_FLOAT_EQ(title->alpha, 1.0f);
    EXPECT_EQ(title->position, eng::vec2(0, 0));
    EXPECT_TRUE(anim->isPlaying("PopIn"));
    // This reaches 0.5 s, well past the last key at 0.4 s, so rounding in the summed steps cannot
    // decide whether the clip has ended.
    frames(2);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(Clips, PlayingOnALayerStopsItsClipWhileOtherLayersGoOn) {
    frames(1);
    anim->play("Countdown");
    // Wobble takes over the layer of PopIn and stops it; Countdown on layer 1 is left alone.
    anim->play("Wobble");
    EXPECT_FALSE(anim->isPlaying("PopIn"));
    EXPECT_TRUE(anim->isPlaying("Countdown"));
    frames(10);  // 1 s: countdown half way, wobble back at its start
    EXPECT_NEAR(ring->fillAmount(), 0.5f, 1e-4f);
    // Compares where the two rotations send the x axis rather than their quaternions, since q and
    // -q are the same turn. Wobble has equal first and last keys, so landing just before or just
    // after the loop point makes no difference.
    EXPECT_NEAR(glm::length(popup->transform().localRotation() * eng::vec3(1, 0, 0) - eng::eulerDegrees({0, 0, -10}) * eng::vec3(1, 0, 0)), 0.0f, 1e-3f);
    // 2.5 s in all, beyond the 2 s of Countdown.
    frames(15);
    EXPECT_FLOAT_EQ(ring->fillAmount(), 0.0f);
    EXPECT_FALSE(anim->isPlaying("Countdown"));
    EXPECT_TRUE(anim->isPlaying("Wobble"));  // looping clips go on
    // Stop is called by name, as scene data would call it, and ends the looping clip too.
    engine->invokeByName(*popup, "Animation", "Stop", {});
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(Clips, GameTimeClipsFreezeWhenPausedUnlessTheyRunOnRealTime) {
    frames(1);
    anim->play("Countdown");
    engine->time().timeScale = 0.0f;
    frames(5);
    EXPECT_FLOAT_EQ(ring->fillAmount(), 1.0f);
    anim->unscaledTime = true;
    frames(5);
    // Only the 5 frames after the switch count: 0.5 s of 2 s leaves 1 - 0.25 = 0.75. The paused
    // frames are not caught up.
    EXPECT_NEAR(ring->fillAmount(), 0.75f, 1e-4f);
}

TEST_F(Clips, FaultsAtPlayTimeAreReportedOnce) {
    anim->play("Missing");
    EXPECT_EQ(engine->log().count(eng::LogLevel::Error, "Popup Animation: no clip named 'Missing'"), 1);
    anim->play("Broken");
    // Several frames run so that a fault reported on every update would push the counts below
    // above 1.
    frames(5);
    EXPECT_EQ(engine->log().count(eng::LogLevel::Error, "track 0: no child 'Nowhere'"), 1);
    EXPECT_EQ(engine->log().count(eng::LogLevel::Error, "track 1: 'Popup' has no Image"), 1);
}

TEST(ClipTracks, SampleLinearSmoothAndStepBetweenKeys) {
    eng::ClipTrack t;
    t.property = eng::ClipProperty::Alpha;
    // Two keys share the time 3, which makes a jump: the value nears 1 before it and is 5 from it
    // on.
    t.keys = {{1.0f, eng::vec4(0)}, {3.0f, eng::vec4(1)}, {3.0f, eng::vec4(5)}};
    // Times outside the keys take the nearest end, so 0 gives 0 and 9 gives 5. At 1.5 s a quarter
    // of the first span has passed: linear gives 0.25, smooth gives 3 * 0.0625 - 2 * 0.015625 =
    // 0.15625. Step keeps the earlier key right up to the next one.
    const struct {
        eng::ClipEase ease;
        float at, want;
    } cases[] = {{eng::ClipEase::Linear, 0.0f, 0.0f},   {eng::ClipEase::Linear, 1.5f, 0.25f}, {eng::ClipEase::Smooth, 1.5f, 0.15625f},
                 {eng::ClipEase::Smooth, 2.0f, 0.5f},   {eng::ClipEase::Step, 2.9f, 0.0f},    {eng::ClipEase::Linear, 3.0f, 5.0f},
                 {eng::ClipEase::Linear, 9.0f, 5.0f}};
    for (const auto& c : cases) {
        t.ease = c.ease;
        EXPECT_NEAR(eng::sampleTrack(t, c.at).x, c.want, 1e-5f) << static_cast<int>(c.ease) << " at " << c.at;
    }
}

TEST(ClipData, FaultsAreLoadErrorsAtTheirLocation) {
    auto engine = uitest::makeEngine();
    // Wraps one track in the smallest scene that holds it, so every location starts with the same
    // prefix.
    const auto scene = [](const std::string& track) {
        return R"({"objects": [{"name": "A", "components": [{"type": "Animation", "clips": [{"name": "c", "tracks": [)" + track + "]}]}]}]}";
    };
    const std::string at = "/objects/0/components/0/clips/0/tracks/0";
    // Locations are as narrow as the fault allows: /keys/0/1 is the value inside the first key,
    // while a missing property has no entry of its own and is reported at the track.
    const struct {
        const char* track;
        std::string location;
        const char* problem;
    } cases[] = {
        {R"({"property": "alpha", "keys": [[1, 0], [0.5, 1]]})", at + "/keys/1", "in time order"},
        {R"({"property": "position", "keys": [[0, [1, 2]]]})", at + "/keys/0/1", "an array of 3 numbers"},
        {R"({"property": "alpha", "keys": [[0, [1]]]})", at + "/keys/0/1", "expected a number"},
        {R"({"property": "colour", "keys": [[0, 1]]})", at + "/property", "unknown name 'colour'"},
        {R"({"property": "alpha", "ease": "bounce", "keys": [[0, 1]]})", at + "/ease", "unknown name 'bounce'"},
        {R"({"property": "alpha", "keys": []})", at + "/keys", "at least one key"},
        {R"({"property": "alpha", "keys": [[0, 1]], "loop": true})", at + "/loop", "unknown key 'loop'"},
        {R"({"keys": [[0, 1]]})", at, "needs a \"property\""},
        {R"({"property": "alpha", "keys": [0.5]})", at + "/keys/0", "a key [seconds, value]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.track);
        try {
            eng::SceneLoader(*engine).buildScene(eng::json::parse(scene(c.track)));
            // Reached only when a faulty track loads without throwing.
            ADD_FAILURE() << "loaded";
        } catch (const eng::DataError& e) {
            EXPECT_EQ(e.location(), c.location);
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

}  // namespace
