/*
 * Checks the particle pool: how it fills through Emit or a rate, how particles age and die, and
 * how their speed, size and colour change on the way. Each case builds one emitter from scene
 * text, steps frames of 1/60 s and reads the pool. Lifetimes and speeds are given as equal pairs,
 * which takes the randomness out and lets exact numbers be expected.
 */
#include <gtest/gtest.h>

#include "engine/content/Template.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderTypes.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ParticleEmitterTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterRenderTypes();
    }
    // The fields are pasted right after the type, so a non-empty string has to begin with a comma.
    ParticleEmitter* Make(const std::string& fields) {
        SceneDocument doc;
        std::string error;
        EXPECT_TRUE(PrepareSceneText(R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleEmitter")" + fields + "}]}]}", "scenes/Fx.json", doc, error))
            << error;
        return InstantiateScene(doc).front()->GetComponent<ParticleEmitter>();
    }
};

TEST_F(ParticleEmitterTest, BurstsFillThePoolAndNoMore) {
    ParticleEmitter* e = Make(R"(, "maxParticles": 10, "playOnWake": false, "lifetime": [1, 1])");
    EXPECT_EQ(e->Emit(4), 4);
    EXPECT_EQ(e->Emit(20), 6);  // the pool is full: the rest are dropped
    EXPECT_EQ(e->AliveCount(), 10u);
    EXPECT_EQ(e->Capacity(), 10u);
    // One frame more than the lifetime of a second, so rounding in the summed frame times cannot
    // keep a particle alive.
    Frames(61);
    EXPECT_EQ(e->AliveCount(), 0u);  // all lived their second
    EXPECT_EQ(e->Capacity(), 10u);   // the pool stays, nothing is freed or made
}

TEST_F(ParticleEmitterTest, TheRateEmitsWhilePlayingAndStopsWithStop) {
    ParticleEmitter* e = Make(R"(, "maxParticles": 100, "rate": 30, "lifetime": [10, 10])");
    Frames(61);  // the first frame starts it, then one second
    EXPECT_NEAR(static_cast<int>(e->AliveCount()), 30, 1);
    e->Stop();
    Frames(30);
    // Still 30: with the emitter running, another half second would have brought it to 45. The
    // ten-second lifetime rules out deaths hiding new particles.
    EXPECT_NEAR(static_cast<int>(e->AliveCount()), 30, 1);
}

TEST_F(ParticleEmitterTest, ParticlesFlyAlongForwardWithinTheSpreadAndFall) {
    ParticleEmitter* e = Make(R"(, "playOnWake": false, "maxParticles": 50, "spread": 10, "speed": [5, 5], "gravity": -10, "lifetime": [2, 2],
        "startSize": 1, "endSize": 0, "startColor": [1, 1, 1, 1], "endColor": [1, 0, 0, 0])");
    e->Object().GetTransform().SetEulerAngles({0, 90, 0});  // forward is now +x
    e->Emit(50);
    // The pointer is used again after the frames below, which works because the pool stays in
    // place.
    const ParticleEmitter::Particle* p = e->Particles();
    for (size_t i = 0; i < e->AliveCount(); ++i) {
        const Vector3 dir = p[i].velocity.Normalized();
        // The spread is measured from the forward axis; half a degree is added for rounding.
        EXPECT_GT(dir.x, std::cos(10.5f * 3.14159265f / 180.0f)) << i;
    }
    Frames(60);  // one second of two
    for (size_t i = 0; i < e->AliveCount(); ++i) {
        // The steepest upward start is 5 * sin(10°), about 0.87. One second of gravity takes that
        // to about -9.13, still below the limit.
        EXPECT_LT(p[i].velocity.y, -9.0f);
        EXPECT_NEAR(e->SizeOf(p[i]), 0.5f, 0.02f);
        EXPECT_NEAR(e->ColorOf(p[i]).g, 0.5f, 0.02f);
    }
}

}  // namespace
