// The shock wave on the camera.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "level/flow/WaveExplosionPostProcessing.h"

namespace levelplay {
namespace {

TEST(WaveExplosionTest, TheWaveGrowsFromBelowZeroToItsEndOnce) {
    engine::ManualClock clock;
    engine::World world(&clock);
    world.MakeCurrent();
    auto* wave = engine::GameObject::Create("Main Camera")->AddComponent<WaveExplosionPostProcessing>();
    auto rs = world.GetService<engine::RenderSystem>();
    wave->PlayWave({0, 0});
    world.StepFrame(0.5);
    wave->PlayWave({0, 0});  // a second press restarts the wave instead of adding a second one
    EXPECT_LT(wave->radius(), -0.1f);
    for (int i = 0; i < 10; ++i) world.StepFrame(0.1);
    const float before = wave->radius();
    for (int i = 0; i < 20; ++i) world.StepFrame(0.1);
    // Twenty frames of 0.1 s are 2 s, which at 0.1 per second adds 0.2. With the first wave's
    // routine still running beside the second, the sum would be 0.4.
    EXPECT_NEAR(wave->radius() - before, 0.1f * 2.0f, 0.01f) << "0.1 per second, by one routine";
    EXPECT_EQ(wave->mat.GetFloat("_CenterX"), 0.5f);
    rs->Render();
    EXPECT_NE(rs->lastDisplayList().FindSprite("FX_ShockWave"), nullptr);
    // Six more seconds are enough to pass the end at 0.6. A frame adds 0.01, so the wave stops on
    // the first frame at or over the end and stays below 0.62.
    for (int i = 0; i < 60; ++i) world.StepFrame(0.1);
    EXPECT_FALSE(wave->IsPlaying());
    EXPECT_GE(wave->radius(), 0.6f);
    EXPECT_LT(wave->radius(), 0.62f);
}

}  // namespace
}  // namespace levelplay
