// A recorded run survives the trip through the bit stream and the file: every sample back within
// its quantisation step, the inputs bit for bit; and it stays small enough to keep minutes of it.
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "game/ghost/run_file.h"
#include "game/ghost/run_record.h"

namespace {

// A car's drive: away along a curve, climbing and falling, steering both ways, a hop and a boost.
game::RunRecord syntheticRun(int steps, bool analogueInput) {
    // The path comes from these formulas alone; the recorded inputs do not steer it, so both input
    // modes give the same positions and differ only in what the input fields hold.
    game::RunRecord run;
    run.level = 2;
    run.car = 1;
    run.layout = 0x1234abcd5678ef00ull;
    float heading = 0.0f, speed = 0.0f, spin = 0.0f;
    eng::vec3 p{0.0f, 1.2f, 0.0f};
    for (int i = 0; i < steps; ++i) {
        const float t = float(i) * 0.02f;
        // Speed gains 0.2 a step and reaches 38 after about 190 steps; from there the car covers
        // 38 * 0.02 = 0.76 a step.
        speed = std::min(38.0f, speed + 0.2f);
        const float steer = 0.6f * std::sin(t * 0.7f);
        heading += steer * speed * 0.02f / 25.0f;
        p += eng::vec3(std::sin(heading), 0.0f, std::cos(heading)) * speed * 0.02f;
        // Height is set outright, not accumulated. The hop fills the first 40 of every 500 steps
        // and peaks at 0.5 on the 20th.
        p.y = 1.2f + 4.0f * std::sin(t * 0.1f) + ((i % 500) < 40 ? 0.5f * std::sin(float(i % 500) / 40.0f * 3.14159f) : 0.0f);
        spin += speed * 0.02f / 0.36f;
        game::RunSample s;
        s.position = p;
        s.rotation = glm::angleAxis(heading, eng::vec3(0, 1, 0)) * glm::angleAxis(0.05f * std::sin(t), eng::vec3(0, 0, 1));
        s.steerDeg = steer * 30.0f;
        s.spin = {spin, spin * 1.01f, spin * 0.99f, spin};
        // Boost is on for 300 steps out of every 1200: steps 300 to 599, then 1500 to 1799.
        s.boost = (i / 300) % 4 == 1;
        if (analogueInput) {
            // Analogue values change at nearly every step, whereas the keys below hold theirs for
            // 60 or 150 steps; the size test relies on this contrast.
            s.input.throttle = 0.8f + 0.2f * std::sin(t * 3.0f);
            s.input.steer = steer;
        } else {
            s.input.throttle = (i / 150) % 9 == 0 ? 0.0f : 1.0f;
            s.input.steerKeys = float(((i / 60) % 3) - 1);
            s.input.boost = s.boost;
        }
        run.add(s);
    }
    run.finishStep = steps;
    run.splitSteps = {steps / 3, 2 * steps / 3};
    return run;
}

// Rounding to the nearest step is off by at most half a step; 0.51 leaves a little room for float
// error. The function returns void because the ASSERT macros need it.
void expectWithinQuantisation(const game::RunSample& a, const game::RunSample& b, size_t i) {
    for (int k = 0; k < 3; ++k) ASSERT_NEAR(a.position[k], b.position[k], game::kPositionStep * 0.51f) << "step " << i;
    // A quaternion and its negative are the same rotation, hence the absolute value. The limit
    // allows a turn of about 0.003 radians.
    ASSERT_GT(std::abs(glm::dot(a.rotation, b.rotation)), 1.0f - 1e-6f) << "step " << i;
    ASSERT_NEAR(a.steerDeg, b.steerDeg, game::kSteerStep * 0.51f) << "step " << i;
    // Spin keeps growing, past 3200 in the test below, where neighbouring floats lie about 0.00024
    // apart; the extra 1e-3 covers that.
    for (size_t w = 0; w < 4; ++w) ASSERT_NEAR(a.spin[w], b.spin[w], game::kSpinStep * 0.51f + 1e-3f) << "step " << i;
    ASSERT_EQ(a.boost, b.boost);
    ASSERT_EQ(a.input.throttle, b.input.throttle) << "inputs come back exactly, step " << i;
    ASSERT_EQ(a.input.steer, b.input.steer);
    ASSERT_EQ(a.input.steerKeys, b.input.steerKeys);
    ASSERT_EQ(a.input.boost, b.input.boost);
}

TEST(RunRecord, RoundTripsThroughTheFileWithinTheQuantisation) {
    for (bool analogue : {false, true}) {
        SCOPED_TRACE(analogue ? "analogue input" : "key input");
        // The source samples, before quantisation: rebuilt by the same generator.
        const game::RunRecord run = syntheticRun(3000, analogue);
        // Level 2 and car 1 are what syntheticRun records; other values here would make the parse
        // refuse the run.
        const auto parsed = game::parseRun(game::serialiseRun(run), 2, 1, run.layout);
        ASSERT_TRUE(parsed.run) << parsed.problem;
        EXPECT_EQ(parsed.run->samples, run.samples) << "the stream is lossless over the quantised samples";
        EXPECT_EQ(parsed.run->finishStep, run.finishStep);
        EXPECT_EQ(parsed.run->splitSteps, run.splitSteps);
    }
}

TEST(RunRecord, QuantisedSamplesStayWithinOneStepOfTheCar) {
    game::RunRecord run;
    game::RunSample s;
    for (int i = 0; i < 2000; ++i) {
        const float t = float(i) * 0.02f;
        s.position = {30.0f * std::sin(t * 0.3f), 2.0f + t, 25.0f * t};
        s.rotation = glm::normalize(glm::angleAxis(t * 1.3f, glm::normalize(eng::vec3(0.2f, 1.0f, 0.1f))));
        s.steerDeg = 31.0f * std::sin(t);
        s.spin = {t * 80.0f, t * 81.0f, t * 79.5f, t * 80.2f};
        s.input.throttle = std::sin(t);
        s.input.steer = std::cos(t * 2.0f);
        run.add(s);
        // At steps 399, 799 and so on to 1999 the whole run so far is serialised and its newest
        // sample checked. The empty options leave level, car and layout unchecked.
        if (i % 400 != 399) continue;  // the file path every few hundred steps; the sample path every step below
        const auto back = game::parseRun(game::serialiseRun(run), std::nullopt, std::nullopt, std::nullopt);
        ASSERT_TRUE(back.run);
        expectWithinQuantisation(back.run->sample(size_t(i)), s, size_t(i));
    }
    // Every seventh sample is compared with values computed afresh, so these formulas must stay
    // identical to those in the loop above.
    for (size_t i = 0; i < run.samples.size(); i += 7) {
        const float t = float(i) * 0.02f;
        game::RunSample want;
        want.position = {30.0f * std::sin(t * 0.3f), 2.0f + t, 25.0f * t};
        want.rotation = glm::normalize(glm::angleAxis(t * 1.3f, glm::normalize(eng::vec3(0.2f, 1.0f, 0.1f))));
        want.steerDeg = 31.0f * std::sin(t);
        want.spin = {t * 80.0f, t * 81.0f, t * 79.5f, t * 80.2f};
        want.input.throttle = std::sin(t);
        want.input.steer = std::cos(t * 2.0f);
        expectWithinQuantisation(run.sample(i), want, i);
    }
}

TEST(RunRecord, AMinuteOfDrivingTakesAFewKilobytes) {
    // 60 * 50 steps of 0.02 s make the minute. The limits come to about 5.5 bytes a step on keys
    // and 16.4 on analogue input.
    const size_t keys = game::serialiseRun(syntheticRun(60 * 50, false)).size();
    const size_t analogue = game::serialiseRun(syntheticRun(60 * 50, true)).size();
    std::printf("a minute on keys: %zu bytes; on analogue input: %zu bytes\n", keys, analogue);
    EXPECT_LT(keys, 16u * 1024u) << "driven on keys";
    EXPECT_LT(analogue, 48u * 1024u) << "driven by an analogue source, every input kept exactly";
}

}  // namespace
