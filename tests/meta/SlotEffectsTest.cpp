// The decoration screens' pooled effects: a slot sparkle sized to its slot and back in its pool
// after 1.3 s, and an effect taken without auto-play that waits for its caller.
#include "DecorationTestWorld.h"

#include "engine/render/ParticleSystem.h"
#include "framework/effects/UIEffectPlayer.h"
#include "framework/services/ObjectPool.h"
#include "meta/room/FX_SlotSelect.h"

namespace meta_test {
namespace {

using VexaFramework::Pooling::ObjectPool;
using VexaFramework::Pooling::ObjectPoolExtensions;

// Adds nothing to DecorationWorld; the canvas, the particles object and the Run clock used below
// come from there.
class SlotEffectsTest : public DecorationWorld {};

// The same name keys the template, the pool and the idle count, so all of them must be changed
// together.
TEST_F(SlotEffectsTest, ASlotSparkleFollowsTheSlotSizeAndGoesBackToItsPool) {
    engine::World::RegisterTemplate("FX_SlotSelect_Test", [](engine::GameObject& g) {
        auto* fx = g.AddComponent<FX_SlotSelect>();
        fx->particle = g.AddComponent<engine::ParticleSystem>();
    });
    // With a pool of one, the idle count tells directly whether the sparkle is out (0) or back
    // (1).
    ObjectPoolExtensions::CreatePool("FX_SlotSelect_Test", 1);
    auto* fx = ObjectPoolExtensions::Spawn<FX_SlotSelect>("FX_SlotSelect_Test", {}, &canvas->transform());
    ASSERT_NE(fx, nullptr);
    // The expected shape scale is the size divided by 100: 200 gives 2 and 300 gives 3, while z
    // stays 1.
    fx->SetParticle(200, 300);
    EXPECT_FLOAT_EQ(fx->emitterRateOverTime, 300.f);
    EXPECT_FLOAT_EQ(fx->shapeScale.x, 2.f);
    EXPECT_FLOAT_EQ(fx->shapeScale.y, 3.f);
    EXPECT_FLOAT_EQ(fx->shapeScale.z, 1.f);
    // The two runs bracket the return: still out after 1.25 s, back after 1.35 s in total.
    Run(1.25f);
    EXPECT_EQ(ObjectPool::Instance()->IdleCount("FX_SlotSelect_Test"), 0u);
    Run(0.1f);
    EXPECT_EQ(ObjectPool::Instance()->IdleCount("FX_SlotSelect_Test"), 1u);
}

// Contrasts both values of the last argument: false activates the object but leaves its particle
// stopped, true also starts it.
TEST_F(SlotEffectsTest, AnEffectWithoutAutoPlayIsOnlySwitchedOn) {
    UIEffectPlayer* waiting =
        particles->PlayParticle(particles->Particle_Install, &canvas->transform(), false);
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(waiting->gameObject()->activeSelf());
    EXPECT_FALSE(waiting->particle->isPlaying());
    UIEffectPlayer* played =
        particles->PlayParticle(particles->Particle_Selected, &canvas->transform(), true);
    ASSERT_NE(played, nullptr);
    EXPECT_TRUE(played->particle->isPlaying());
    // An unknown effect name yields null, so a caller has to check the result before using it.
    EXPECT_EQ(particles->PlayParticle("no_such_effect", &canvas->transform(), true), nullptr);
}

}  // namespace
}  // namespace meta_test
