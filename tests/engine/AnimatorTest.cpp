// Clips started by triggers: their lengths, their tracks over time, and what happens at the end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// Each call builds a new controller, so the last test can set defaultClip on its own copy without
// changing the one SetUp installed. Pop's two scale tracks meet at 0.15 s, Fly starts to fade only
// half way through, and Idle is the one clip that loops.
std::shared_ptr<AnimatorController> MakeController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "animator-test";
    auto& pop = c->AddClip("Pop", 0.3f);
    pop.tracks.push_back(AnimationTrack::Scale({1, 1, 1}, {1.2f, 1.2f, 1}, 0, 0.15f));
    pop.tracks.push_back(AnimationTrack::Scale({1.2f, 1.2f, 1}, {1, 1, 1}, 0.15f, 0.3f));
    auto& fly = c->AddClip("Fly", 0.5f);
    fly.tracks.push_back(AnimationTrack::Move({0, 0, 0}, {0, 2, 0}, 0, 0.5f));
    fly.tracks.push_back(AnimationTrack::Fade(1, 0, 0.25f, 0.5f));
    c->AddClip("Idle", 1.f, true).tracks.push_back(AnimationTrack::Tint({1, 1, 1, 1}, {1, 0, 0, 1}, 0, 1));
    c->triggers["Block_RAction1_b3"] = "Fly";
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        go = GameObject::Create("fx");
        // A start off the origin shows that Move adds to the starting position: Fly's 0 to 2 in y
        // is expected to end at 3, not at 2.
        go->transform().set_localPosition({1, 1, 0});
        sprite = go->AddComponent<SpriteRenderer>("fx");
        child = GameObject::Create("glow", go)->AddComponent<SpriteRenderer>("glow");
        animator = go->AddComponent<Animator>();
        animator->SetController(MakeController());
        // Storing the frame number with the clip name lets one comparison check which clip ended,
        // when, and how often.
        animator->onClipFinished = [this](const std::string& clip) {
            finished.push_back(clip + "@" + std::to_string(frames));
        };
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the step, so a callback inside the first step already reads 1.
            ++frames;
            world.StepFrame(0.05);
        }
    }
    World world;
    GameObject* go = nullptr;
    SpriteRenderer* sprite = nullptr;
    SpriteRenderer* child = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> finished;
    int frames = 0;
};

TEST_F(AnimatorTest, TriggerPlaysItsClipForTheClipLengthAndHoldsTheEnd) {
    EXPECT_FLOAT_EQ(animator->GetClipLength("Block_RAction1_b3"), 0.5f);
    EXPECT_FLOAT_EQ(animator->GetClipLength("Pop"), 0.3f);  // a clip is its own trigger
    EXPECT_FLOAT_EQ(animator->GetClipLength("Nothing"), 0);
    animator->SetTrigger("Block_RAction1_b3");
    EXPECT_EQ(animator->currentClipName(), "Fly");
    Frames(5);  // 0.25 s: half way up, not yet fading
    // Half of Fly's 2 units on top of the starting y of 1.
    EXPECT_NEAR(go->transform().localPosition().y, 2.f, 1e-4f);
    EXPECT_FLOAT_EQ(sprite->color.a, 1.f);
    Frames(3);  // 0.40 s
    // The fade runs from 0.25 to 0.5 s, so at 0.40 s it is 0.15 / 0.25 = 60% done and alpha is
    // 0.4.
    EXPECT_NEAR(sprite->color.a, 0.4f, 1e-4f);
    EXPECT_NEAR(child->color.a, 0.4f, 1e-4f);  // children fade with it
    EXPECT_TRUE(finished.empty());
    Frames(2);  // 0.50 s: ends in this frame, ten frames of 0.05 s
    EXPECT_EQ(finished, (std::vector<std::string>{"Fly@10"}));
    EXPECT_FALSE(animator->isPlaying());
    EXPECT_NEAR(go->transform().localPosition().y, 3.f, 1e-4f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0);
    Frames(3);
    EXPECT_EQ(finished.size(), 1u);
    EXPECT_NEAR(go->transform().localPosition().y, 3.f, 1e-4f);
}

TEST_F(AnimatorTest, RetriggerRestartsWithoutDriftAndSequencedTracksFollowEachOther) {
    animator->SetTrigger("Fly");
    Frames(4);  // 0.2 s: 0.8 units up
    EXPECT_NEAR(go->transform().localPosition().y, 1.8f, 1e-4f);
    animator->SetTrigger("Fly");  // starts over from where the first clip started
    // Checked before any frame runs: SetTrigger itself puts the pose back. Restarting from 1.8
    // would lift the object further with every retrigger.
    EXPECT_NEAR(go->transform().localPosition().y, 1.f, 1e-4f);
    animator->Play("Pop");
    Frames(2);  // 0.1 s: two thirds of the way up
    EXPECT_NEAR(go->transform().localScale().x, 1.f + 0.2f * 2 / 3, 1e-4f);
    Frames(3);  // 0.25 s: on the way down
    EXPECT_NEAR(go->transform().localScale().x, 1.2f - 0.2f * 2 / 3, 1e-4f);
    Frames(1);
    // Only Pop reports an end, in frame 4 + 2 + 3 + 1 = 10; Fly, replaced half way, reports
    // nothing.
    EXPECT_EQ(finished, (std::vector<std::string>{"Pop@10"}));
    EXPECT_NEAR(go->transform().localScale().x, 1.f, 1e-4f);
    animator->Rebind();
    EXPECT_EQ(sprite->color, Color::white());
}

TEST_F(AnimatorTest, TriggerWhileInactiveWaitsAndDefaultClipFollowsTheEnd) {
    auto c = MakeController();
    c->defaultClip = "Idle";
    go->SetActive(false);
    animator->SetController(c);
    animator->SetTrigger("Pop");
    EXPECT_EQ(animator->currentClip(), nullptr);
    // Activation starts the waiting clip inside this call, so Pop's 0.3 s are exactly the next six
    // frames.
    go->SetActive(true);
    EXPECT_EQ(animator->currentClipName(), "Pop");
    Frames(6);
    EXPECT_EQ(finished, (std::vector<std::string>{"Pop@6"}));
    EXPECT_EQ(animator->currentClipName(), "Idle");
    Frames(30);  // loops: 1.5 s is half way through its second round
    EXPECT_TRUE(animator->isPlaying());
    EXPECT_NEAR(sprite->color.g, 0.5f, 1e-3f);
    // A looping clip passes its end without reporting it, so Pop's entry stays the only one.
    EXPECT_EQ(finished.size(), 1u);
}

}  // namespace
