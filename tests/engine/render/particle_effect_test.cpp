/*
 * Checks the particle simulation and the building of its quads, without a renderer. Tests start
 * from a definition or a preset, emit by playing or in a burst, advance time in small fixed steps
 * and inspect the live particles. The last test passes those particles to a batch and checks the
 * vertices it writes.
 */
#include "engine/render/particle_batch.h"
#include "engine/render/particle_effect.h"

#include <gtest/gtest.h>

namespace {

using eng::ParticleEffect;
using eng::ParticleEffectDef;

// Ten-second lives outlast the runs that keep them, so there the count changes only by emission or
// clearing. Tests about ageing set shorter lives.
ParticleEffectDef longLived() {
    ParticleEffectDef d;
    d.rate = 50.0f;
    d.lifetimeMin = d.lifetimeMax = 10.0f;
    d.gravity = glm::vec3(0.0f);
    return d;
}

void run(ParticleEffect& e, float seconds, float step = 1.0f / 60.0f) {
    // The small margin absorbs rounding in the summed time. Without it, 60 steps of 1/60 could add
    // up to just under 1 and let in a 61st step.
    for (float t = 0.0f; t < seconds - 1e-4f; t += step) e.simulate(step);
}

TEST(ParticleEffect, EmitsAtItsRateWhilePlayingAndCarriesFractions) {
    ParticleEffect e(longLived());
    run(e, 1.0f);
    EXPECT_EQ(e.particles().size(), 0u) << "nothing before play";
    e.play();
    // At 50 a second, a step of 1/60 s is worth 0.83 of a particle. Dropping the fraction at each
    // step would emit none at all, so the remainder has to carry over.
    run(e, 1.0f);
    EXPECT_NEAR(double(e.particles().size()), 50.0, 1.0);
    e.stop();
    run(e, 1.0f);
    EXPECT_NEAR(double(e.particles().size()), 50.0, 1.0) << "stopping keeps the living";
    EXPECT_TRUE(e.alive());
    // Passing true also removes the living particles, whereas the plain stop above only ends
    // emission.
    e.stop(true);
    EXPECT_TRUE(e.particles().empty());
    EXPECT_FALSE(e.alive());
}

TEST(ParticleEffect, ParticlesDieAtTheEndOfTheirLives) {
    ParticleEffectDef d = longLived();
    d.lifetimeMin = 0.5f;
    d.lifetimeMax = 1.0f;
    ParticleEffect e(d);
    // A burst needs no play and happens at once, so all 100 particles have the same age from here
    // on.
    e.emit(100);
    EXPECT_EQ(e.particles().size(), 100u);
    // 0.45 s is short of the shortest life, 0.5 s. The next run brings the age to 1.05 s, past the
    // longest life of 1 s.
    run(e, 0.45f);
    EXPECT_EQ(e.particles().size(), 100u);
    run(e, 0.6f);
    EXPECT_TRUE(e.particles().empty());
}

TEST(ParticleEffect, BurstsStopAtTheParticleCap) {
    ParticleEffectDef d = longLived();
    d.maxParticles = 30;
    ParticleEffect e(d);
    e.emit(100);
    EXPECT_EQ(e.particles().size(), 30u);
}

TEST(ParticleEffect, ANarrowConeEmitsAlongItsDirectionFromTheEmitter) {
    ParticleEffectDef d = longLived();
    d.direction = {1, 0, 0};
    d.spreadDegrees = 0.0f;
    d.emitRadius = 0.0f;
    ParticleEffect e(d);
    e.setPosition({3, 4, 5});
    e.emit(20);
    // No step is simulated, so with a zero emit radius the positions equal the emitter's exactly.
    // Velocities are normalised first, as the speed is not under test.
    for (const eng::Particle& p : e.particles()) {
        EXPECT_EQ(p.position, glm::vec3(3, 4, 5));
        EXPECT_NEAR(glm::normalize(p.velocity).x, 1.0f, 1e-5f);
    }
}

TEST(ParticleEffect, EqualSeedsGiveEqualEffects) {
    ParticleEffect a(eng::particlePreset(eng::ParticlePreset::Confetti));
    ParticleEffect b(eng::particlePreset(eng::ParticlePreset::Confetti));
    a.play();
    b.play();
    run(a, 0.5f);
    run(b, 0.5f);
    ASSERT_EQ(a.particles().size(), b.particles().size());
    // Exact equality is meant: the same preset, the same seed and the same steps must repeat the
    // same arithmetic.
    for (size_t i = 0; i < a.particles().size(); ++i) EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
}

TEST(ParticleEffect, PresetsBehaveAsTheirNamesSay) {
    struct Case {
        eng::ParticlePreset preset;
        eng::ParticleBlend blend;
        float drift;  // sign of the mean vertical movement after a while
    };
    const Case cases[] = {
        {eng::ParticlePreset::Sparkle, eng::ParticleBlend::Additive, 0.0f},
        {eng::ParticlePreset::Confetti, eng::ParticleBlend::Alpha, -1.0f},  // thrown up, then flutters down
        {eng::ParticlePreset::Flames, eng::ParticleBlend::Additive, 1.0f},
    };
    for (const Case& c : cases) {
        ParticleEffect e(eng::particlePreset(c.preset));
        EXPECT_EQ(e.def().blend, c.blend);
        e.emit(50);
        // Confetti is thrown upwards first, so it gets 2 s to turn over. Flames need only 0.3 s to
        // show their rise.
        run(e, c.preset == eng::ParticlePreset::Confetti ? 2.0f : 0.3f);
        ASSERT_FALSE(e.particles().empty());
        float meanY = 0.0f;
        for (const eng::Particle& p : e.particles()) meanY += p.position.y;
        meanY /= float(e.particles().size());
        if (c.drift > 0) {
            EXPECT_GT(meanY, 0.1f) << int(c.preset);
        } else if (c.drift < 0) {
            // The mean height may still be above the emitter while confetti falls, so a particle's
            // downward velocity is tested instead. A drift of 0, as for Sparkle, has no movement
            // check.
            EXPECT_LT(e.particles()[0].velocity.y, 0.0f) << int(c.preset);
        }
    }
}

TEST(ParticleEffect, ColourFadesToTheEndTint) {
    ParticleEffectDef d = longLived();
    d.lifetimeMin = d.lifetimeMax = 1.0f;
    d.palette = {{1, 1, 1, 1}};
    d.endTint = {1, 0, 0, 0};
    ParticleEffect e(d);
    e.emit(1);
    // Half of a 1 s life: green and alpha go from 1 towards 0 and should be near 0.5, while red is
    // 1 at both ends and must not move. The tolerance allows for rounding of the age.
    run(e, 0.5f, 0.05f);
    const eng::Particle& p = e.particles()[0];
    EXPECT_NEAR(p.color.g, 0.5f, 0.03f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.03f);
    EXPECT_NEAR(p.color.r, 1.0f, 1e-5f);
}

TEST(ParticleEffect, BadDefinitionsAreClampedAndNonPositiveStepsChangeNothing) {
    // A negative rate must emit nothing, and the negative lifetimes, empty palette and zero
    // direction must still leave a burst with usable particles.
    ParticleEffectDef d;
    d.rate = -5.0f;
    d.lifetimeMin = -1.0f;
    d.lifetimeMax = -2.0f;
    d.palette.clear();
    d.direction = glm::vec3(0.0f);
    ParticleEffect e(d);
    e.play();
    run(e, 1.0f);
    EXPECT_TRUE(e.particles().empty());
    e.emit(3);
    const glm::vec3 before = e.particles()[0].position;
    e.simulate(0.0f);
    e.simulate(-1.0f);
    EXPECT_EQ(e.particles()[0].position, before);
}

TEST(ParticleBatch, QuadsFaceTheCameraAndStopAtCapacity) {
    ParticleEffectDef d = longLived();
    d.sizeStart = 2.0f;
    ParticleEffect e(d);
    e.emit(10);
    // Room for 6 quads against 10 particles: the first append returns the 6 that fit and the
    // second returns 0, leaving 6 x 4 = 24 vertices.
    eng::ParticleBatch batch(6);
    const glm::vec3 right = glm::normalize(glm::vec3(1, 0, 1)), up(0, 1, 0);
    // Perpendicular to both camera axes, so a corner offset built from right and up alone has no
    // part along it.
    const glm::vec3 lineOfSight = glm::cross(right, up);
    EXPECT_EQ(batch.append(e.particles(), eng::ParticleShape::SoftDot, right, up), 6u);
    EXPECT_EQ(batch.append(e.particles(), eng::ParticleShape::SoftDot, right, up), 0u);
    ASSERT_EQ(batch.vertices().size(), 24u);
    for (size_t q = 0; q < 6; ++q) {
        const eng::Particle& p = e.particles()[q];
        for (size_t k = 0; k < 4; ++k) {
            const glm::vec3 offset = batch.vertices()[q * 4 + k].position - p.position;
            EXPECT_NEAR(glm::dot(offset, lineOfSight), 0.0f, 1e-4f);
            // Half the size is 1 m along both axes, so a corner is sqrt(1 + 1) from the centre. No
            // time has passed, so the size is still sizeStart.
            EXPECT_NEAR(glm::length(offset), std::sqrt(2.0f), 1e-4f) << "corners of a 2 m square";
        }
    }
}

}  // namespace
