// The effect players and their pool returns, the reward icons, the number count, the click
// sound, window punches with their effect routines, and the localised text.
#include "PopupTestWorld.h"

#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "framework/effects/NumberAutoCountEffect.h"
#include "framework/effects/UICoinCollectEffect.h"
#include "framework/effects/UIEffectCanvas.h"
#include "framework/effects/UIEffectPlayer.h"
#include "framework/effects/UIParticlePlayer.h"
#include "framework/services/ObjectPool.h"
#include "framework/ui/UIClickSound.h"
#include "framework/ui/UILocalization.h"
#include "framework/ui/UIObjectWithEffectBase.h"

using VexaFramework::Pooling::ObjectPool;
using VexaFramework::Pooling::ObjectPoolExtensions;

namespace popup_test {
namespace {

// Builds small templates in a test world, runs it forward with Run and Frame, and checks what the
// UI components leave behind: idle counts in the pool, sounds, label text, scale and callbacks. A
// pooled effect takes one path: a builder is registered as a template, CreatePool and Spawn use
// the same name, and the effect's own timer or stop call brings the object back. Most checks rest
// on elapsed time, so each Run is chosen to land just before or after a known moment. The
// localisation tests have a separate fixture, because their text source is static and must be set
// and cleared around each test.
void BuildEffect(engine::GameObject& root) {
    auto* system = root.AddComponent<engine::ParticleSystem>();
    system->lifetime = 1.5f;
    root.AddComponent<UIEffectPlayer>()->particle = system;
}

void BuildCoin(engine::GameObject& root) {
    engine::GameObject* icon = engine::GameObject::Create("Icon", &root);
    auto* effect = root.AddComponent<UICoinCollectEffect>();
    effect->iconCoin = icon;
    auto* animator = icon->AddComponent<engine::Animator>();
    // Starts switched off, so that the arrival test can tell that the effect itself turned it on.
    animator->set_enabled(false);
    effect->animator = animator;
}

// Registers templates only. A test that needs a pool creates it with as many objects as it has out
// at one time, so an idle count equal to that size means that everything has come back.
class UIEffectsTest : public PopupWorld {
protected:
    void SetUp() override {
        PopupWorld::SetUp();
        engine::World::RegisterTemplate("FX_Test", BuildEffect);
        engine::World::RegisterTemplate("FX_Coin", BuildCoin);
    }
    ObjectPool& pool() { return *ObjectPool::Instance(); }
};

TEST_F(UIEffectsTest, AutoReturnRecyclesAPooledEffectOnceAfterItsDuration) {
    ObjectPoolExtensions::CreatePool("FX_Test", 1);
    auto* fx = ObjectPoolExtensions::Spawn<UIEffectPlayer>("FX_Test", {}, nullptr);
    fx->PoolSetting(true, true);
    // The returned duration is the particle lifetime given in BuildEffect.
    EXPECT_FLOAT_EQ(fx->PlayEffect(true), 1.5f);
    EXPECT_TRUE(fx->particle->isPlaying());
    // 1.4 s stops short of the 1.5 s duration; the next 0.2 s makes 1.6 s and passes it.
    Run(1.4f);
    EXPECT_EQ(pool().IdleCount("FX_Test"), 0u);
    Run(0.2f);
    EXPECT_EQ(pool().IdleCount("FX_Test"), 1u);
    EXPECT_FALSE(fx->gameObject()->activeSelf());
    // Two more seconds give a repeated return the chance to show itself; the count has to stay at
    // one.
    Run(2);
    EXPECT_EQ(pool().IdleCount("FX_Test"), 1u);
}

TEST_F(UIEffectsTest, StopBeforeTheAutoReturnRecyclesAtOnceAndCancelsIt) {
    ObjectPoolExtensions::CreatePool("FX_Test", 1);
    auto* fx = ObjectPoolExtensions::Spawn<UIEffectPlayer>("FX_Test", {}, nullptr);
    fx->PoolSetting(true, true);
    fx->PlayEffect(true);
    // The automatic return is still 1.0 s away when the stop comes, so only the stop can have
    // filled the pool.
    Run(0.5f);
    fx->StopEffect(ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(pool().IdleCount("FX_Test"), 1u);
    EXPECT_FALSE(fx->particle->isPlaying());
    auto* again = ObjectPoolExtensions::Spawn<UIEffectPlayer>("FX_Test", {}, nullptr);
    ASSERT_EQ(again, fx);  // handed out again before the old return time
    // This second use asks for no automatic return. If the object is switched off during the next
    // two seconds, the timer left from the first use did it.
    again->PoolSetting(true, false);
    again->PlayEffect(false);
    Run(2);
    EXPECT_TRUE(again->gameObject()->activeSelf());  // the cancelled return never came
}

TEST_F(UIEffectsTest, StopOfAnEffectNotFromAPoolDestroysIt) {
    auto* fx = engine::Instantiate("FX_Test")->GetComponent<UIEffectPlayer>();
    // A weak reference, because fx itself must not be touched once the object is gone.
    engine::WeakRef<engine::GameObject> object(fx->gameObject());
    fx->PlayEffect(false);
    fx->StopEffect(ParticleStopBehavior::StopEmittingAndClear);
    // The object may live on until the next frame has run, so the check waits for it.
    Frame();
    EXPECT_FALSE(object);
}

TEST_F(UIEffectsTest, EffectWithoutParticlesGivesZeroAndDoesNothing) {
    auto* fx = engine::GameObject::Create("bare")->AddComponent<UIEffectPlayer>();
    // Switched off beforehand, so that a PlayEffect which activates the object before it finds no
    // particles would be caught.
    fx->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(fx->PlayEffect(true), 0);
    EXPECT_FALSE(fx->gameObject()->activeSelf());
}

TEST_F(UIEffectsTest, ParticlePlayerRecyclesItselfWhenItsParticlesHaveDied) {
    engine::World::RegisterTemplate("FX_Particle", [](engine::GameObject& root) {
        auto* system = root.AddComponent<engine::ParticleSystem>();
        system->lifetime = 0.5f;
        auto* player = root.AddComponent<UIParticlePlayer>();
        player->MainParticle = system;
        // The template marks the player as pooled, so the test never calls a pool setting after
        // the spawn.
        player->CreatedFromPool = true;
    });
    ObjectPoolExtensions::CreatePool("FX_Particle", 1);
    auto* player = ObjectPoolExtensions::Spawn<UIParticlePlayer>("FX_Particle", {}, nullptr);
    player->Play();
    // 0.3 s is inside the 0.5 s lifetime. The second run ends at 0.8 s, which leaves the player
    // some frames to notice that the particles have died.
    Run(0.3f);
    EXPECT_EQ(pool().IdleCount("FX_Particle"), 0u);
    Run(0.5f);
    EXPECT_EQ(pool().IdleCount("FX_Particle"), 1u);
    EXPECT_FALSE(player->Acting);
}

TEST_F(UIEffectsTest, RewardIconsArriveAtTheirOwnTimesAndAreRecycledAtThreeSeconds) {
    // A fixed seed makes the random flight times the same in every run.
    engine::Random::InitState(7);
    ObjectPoolExtensions::CreatePool("FX_Coin", 2);
    auto* canvas = engine::GameObject::Create("EffectCanvas")->AddComponent<UIEffectCanvas>();
    // No frame has run yet: the canvas must be reachable through Instance as soon as it is added.
    ASSERT_EQ(UIEffectCanvas::Instance(), canvas);
    UICoinCollectEffect* icons[2];
    // A reference to the array slot, so that the spawned pointers are kept for the checks after
    // the run.
    for (auto*& icon : icons) {
        icon = ObjectPoolExtensions::Spawn<UICoinCollectEffect>("FX_Coin", {}, canvas->transform());
        icon->Init();
        icon->MoveEffect({100, 200, 0});
        EXPECT_GE(icon->lastFlightTime, 0.7f);
        EXPECT_LE(icon->lastFlightTime, 1.2f);
    }
    // Just past the longest allowed flight of 1.2 s, so both icons have landed whatever times they
    // drew, each with its own sound.
    Run(1.25f);
    EXPECT_EQ(SoundCount(UIRewardCollectEffect::ArrivalSound), 2u);
    for (auto* icon : icons) {
        EXPECT_TRUE(icon->animator->enabled());
        EXPECT_EQ(icon->iconCoin->transform().position(), engine::Vector3(100, 200, 0));
    }
    // Arrival alone does not recycle an icon; it stays out until the three-second mark.
    EXPECT_EQ(pool().IdleCount("FX_Coin"), 0u);
    // 1.25 s and 1.85 s add up to 3.1 s.
    Run(1.85f);
    EXPECT_EQ(pool().IdleCount("FX_Coin"), 2u);
}

class CountTest : public UIEffectsTest {
protected:
    void SetUp() override {
        UIEffectsTest::SetUp();
        engine::GameObject* go = engine::GameObject::Create("Count");
        text = go->AddComponent<engine::Text>();
        count = go->AddComponent<NumberAutoCountEffect>();
        count->targetText = text;
    }
    engine::Text* text = nullptr;
    NumberAutoCountEffect* count = nullptr;
};

TEST_F(CountTest, CountsDownToTheEndBeforeTheCallback) {
    std::string atCallback;
    std::vector<int> shown;
    // The callback copies the label at the moment it is called, so a callback that came before the
    // last number was written would record something other than 50.
    count->Play(100, 50, 1, [&] { atCallback = text->text(); });
    // The loop must outlast the one-second count, or atCallback would still be empty.
    for (int i = 0; i < 70; ++i) {
        Frame();
        shown.push_back(std::stoi(text->text()));
    }
    EXPECT_EQ(atCallback, "50");
    // Read backwards the values must not fall, which means that the count never rose; repeated
    // numbers are allowed.
    EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend()));
    // The first frame must not jump straight to the end.
    EXPECT_GT(shown.front(), 50);
}

TEST_F(CountTest, SkipShowsTheEndAndCompletesOnceAndANewPlayReplacesTheOld) {
    int first = 0, second = 0;
    count->Play(0, 2500, 2.5f, [&] { ++first; });
    Run(0.5f);
    count->endNum = 2500;
    count->Skip();
    EXPECT_EQ(text->text(), "2500");
    EXPECT_EQ(first, 1);
    // Longer than the whole 2.5 s count, so an old count still running would reach its end here.
    Run(3);
    EXPECT_EQ(first, 1);  // the killed count does not complete again

    count->Play(0, 10, 1, [&] { ++first; });
    Run(0.3f);
    // Replaces the count 0.3 s into its one second. Had it survived, it would finish within the
    // next two seconds and raise first to 2.
    count->Play(10, 20, 0.5f, [&] { ++second; });
    Run(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(text->text(), "20");
}

TEST_F(UIEffectsTest, ClickSoundPlaysOnClicksUntilItIsDestroyed) {
    engine::GameObject* go = engine::GameObject::Create("Btn");
    auto* button = go->AddComponent<engine::Button>();
    auto* sound = go->AddComponent<UIClickSound>();
    Frame();  // hooked up on its first frame
    button->onClick.Invoke();
    EXPECT_EQ(SoundCount("zk_sfx_ui_common_click"), 1u);
    // Only the sound component goes; the button stays, so the next click still reaches whatever
    // listeners are left.
    engine::Destroy(sound);
    Frame();
    button->onClick.Invoke();
    EXPECT_EQ(SoundCount("zk_sfx_ui_common_click"), 1u);
    EXPECT_EQ(button->onClick.listenerCount(), 0u);

    // Without a button on the object the first frame must pass and leave the target empty.
    auto* alone = engine::GameObject::Create("NoButton")->AddComponent<UIClickSound>();
    Frame();
    EXPECT_EQ(alone->_targetButton.Get(), nullptr);
}

// Adds nothing, so the tests see the behaviour of the base class itself.
class Window : public UIObjectWithEffectBase {};

TEST_F(UIEffectsTest, WindowPunchRestartsFromScaleOneAndEndsAtOne) {
    auto* window = engine::GameObject::Create("Window")->AddComponent<Window>();
    int opened = 0;
    window->eventOpenAnimationEnd = [&] { ++opened; };
    window->UIOpen();
    EXPECT_EQ(opened, 1);  // at once, not after the punch
    Run(0.1f);
    EXPECT_NE(window->transform()->localScale().x, 1.f);
    // Opened again in mid-punch. The scale is checked before any frame runs: a punch that started
    // from the distorted scale could settle at a wrong size.
    window->UIOpen();
    EXPECT_FLOAT_EQ(window->transform()->localScale().x, 1.f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(window->transform()->localScale().x, 1.f);
    EXPECT_EQ(opened, 2);
}

TEST_F(UIEffectsTest, CloseEffectCutsTheOpenEffectsWaitShort) {
    auto* window = engine::GameObject::Create("Window")->AddComponent<Window>();
    auto* openFx = engine::Instantiate("FX_Test")->GetComponent<UIEffectPlayer>();
    auto* closeFx = engine::Instantiate("FX_Test")->GetComponent<UIEffectPlayer>();
    std::vector<std::string> ends;
    window->PlayEffect(openFx, false, [&] { ends.push_back("open"); });
    // The open effect would end at 1.5 s and the close effect, started at 0.5 s, at 2.0 s. The
    // next run ends at 2.1 s, past both, so a missing "open" was dropped and is not merely late.
    Run(0.5f);
    window->PlayEffect(closeFx, false, [&] { ends.push_back("close"); });
    Run(1.6f);
    EXPECT_EQ(ends, std::vector<std::string>{"close"});
    // With no effect there is nothing to wait for: the callback comes inside the call.
    window->PlayEffect(nullptr, false, [&] { ends.push_back("none"); });
    EXPECT_EQ(ends.back(), "none");
}

class LocalizationTest : public PopupWorld {
protected:
    void SetUp() override {
        PopupWorld::SetUp();
        UILocalization::SetTextSource([](const std::string& key) -> std::string {
            if (key == "LEVEL_TITLE")
                return "Level {0}";
            if (key == "EXTRA LEVEL")
                return "Extra level";
            if (key == "TWO_ARGS")
                return "{0} of {1}";
            // An empty string stands for a missing translation.
            return {};
        });
        engine::GameObject* go = engine::GameObject::Create("Title");
        text = go->AddComponent<engine::Text>();
        // A marker that shows whether a call has touched the label.
        text->set_text("before");
        loc = go->AddComponent<UILocalization>();
        loc->key = "LEVEL_TITLE";
    }
    void TearDown() override {
        // The source is static and would otherwise stay in place for later tests.
        UILocalization::SetTextSource(nullptr);
        PopupWorld::TearDown();
    }
    engine::Text* text = nullptr;
    UILocalization* loc = nullptr;
};

TEST_F(LocalizationTest, FormatsTheTranslationAndTurnsOnBestFit) {
    loc->SetText({25});
    EXPECT_EQ(text->text(), "Level 25");
    EXPECT_TRUE(text->resizeTextForBestFit);
}

TEST_F(LocalizationTest, MissingTranslationLeavesTheTextOrEmptiesItForANewKey) {
    loc->key = "NO_SUCH_KEY";
    // Neither form of SetText may touch the label when the key has no translation, while
    // SetNewText below empties it.
    loc->SetText();
    loc->SetText({1});
    EXPECT_EQ(text->text(), "before");
    EXPECT_FALSE(text->resizeTextForBestFit);
    loc->SetNewText("NO_SUCH_KEY");
    EXPECT_EQ(text->text(), "");
    EXPECT_FALSE(text->resizeTextForBestFit);
}

TEST_F(LocalizationTest, NewTextDoesNotChangeTheKey) {
    loc->SetNewText("EXTRA LEVEL");
    EXPECT_EQ(text->text(), "Extra level");
    EXPECT_EQ(loc->Key(), "LEVEL_TITLE");
    // Formats the component's own key again, which shows that SetNewText did not store the one it
    // was given.
    loc->SetText({7});
    EXPECT_EQ(text->text(), "Level 7");
}

TEST_F(LocalizationTest, FormatAskingForMoreValuesThanGivenThrows) {
    loc->key = "TWO_ARGS";
    // The format needs {0} and {1} but gets one value. The exception has to come before the label
    // is written, so "before" is still there.
    EXPECT_THROW(loc->SetText({1}), std::invalid_argument);
    EXPECT_EQ(text->text(), "before");
}

TEST_F(LocalizationTest, ComponentWithoutATextFailsWhenItWakes) {
    std::vector<std::string> reported;
    // The world hands over the exception as a pointer; rethrowing it is the way to read its
    // message.
    world->onException = [&](std::exception_ptr e, const std::string&) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            reported.push_back(ex.what());
        }
    };
    engine::GameObject::Create("NoText")->AddComponent<UILocalization>();
    // No frame is run, so the failure must be reported during AddComponent. ASSERT, because the
    // next line reads the first entry.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("You must insert Text component"), std::string::npos);
}

}  // namespace
}  // namespace popup_test
