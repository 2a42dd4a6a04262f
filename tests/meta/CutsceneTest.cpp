// The cutscene player: the letterbox slide, one line per tap once it has popped in, the close,
// and the continuations it runs (one per close, never one of a screen that is gone).
#include "DecorationTestWorld.h"

#include "engine/ui/Text.h"
#include "meta/lobby/UICharacterSpeaking.h"
#include "meta/lobby/UICutscene.h"

namespace meta_test {
namespace {

// Builds n lines whose speakers are numbered from 0, so a test can tell from the speaker's name
// which line is showing. The positions cycle through 0, 1 and 2: four lines get 0, 1, 2, 0. With n
// at 0 the container stays empty.
CutsceneDataContainer Lines(int n) {
    CutsceneDataContainer c;
    for (int i = 0; i < n; ++i) {
        CutsceneScript line;
        line.textKey = "line" + std::to_string(i);
        line.characterName = "Speaker" + std::to_string(i);
        line.characterType = "f_default";
        line.pos = static_cast<uint8_t>(i % 3);
        c.cutsceneScripts.push_back(line);
    }
    return c;
}

class CutsceneTest : public DecorationWorld {
protected:
    void SetUp() override {
        // The base has to run first, because it creates the canvas that the cutscene is built on.
        DecorationWorld::SetUp();
        cutscene = UICutscene::Build(*canvas);
    }
    // Sets the lines before opening and steps no frames, so the slide-in has only just begun when
    // this returns. The caller decides with Run how far it gets.
    void Open(int lines) {
        cutscene->SetCutSceneInfo(Lines(lines));
        cutscene->UIOpen();
    }
    std::string Speaker() { return cutscene->uiCharacterSpeaking->speakerName->text(); }

    UICutscene* cutscene = nullptr;
};

TEST_F(CutsceneTest, ThreeLinesTakeTwoTapsAndATapToClose) {
    Open(3);
    EXPECT_TRUE(cutscene->IsPlaying());
    EXPECT_EQ(SoundCount("zk_sfx_ui_common_tutorial_in"), 1u);
    Run(0.5f);
    cutscene->OnClick();  // during the slide-in: nothing
    EXPECT_EQ(cutscene->nCurrentCutsceneIdx, 0);
    Run(0.55f);
    EXPECT_EQ(cutscene->nCurrentCutsceneIdx, 1) << "the first line shows when the bars are in";
    EXPECT_EQ(Speaker(), "Speaker0");
    cutscene->OnClick();  // during the line's 0.4 s pop-in: nothing
    EXPECT_EQ(cutscene->nCurrentCutsceneIdx, 1);
    // 27 frames carry the line past its 0.4 s pop-in, after which a tap counts again.
    Run(0.45f);
    cutscene->OnClick();
    EXPECT_EQ(Speaker(), "Speaker1");
    Run(0.45f);
    cutscene->OnClick();
    EXPECT_EQ(Speaker(), "Speaker2");
    Run(0.45f);
    // Having shown the last line does not end the cutscene. It keeps playing until one more tap
    // starts the close.
    EXPECT_TRUE(cutscene->IsPlaying());
    cutscene->OnClick();
    EXPECT_TRUE(cutscene->isClosing);
    EXPECT_EQ(SoundCount("zk_sfx_ui_common_tutorial_out"), 1u);
    cutscene->OnClick();  // a tap while closing closes nothing twice
    EXPECT_EQ(SoundCount("zk_sfx_ui_common_tutorial_out"), 1u);
    Run(1.05f);
    EXPECT_FALSE(cutscene->IsPlaying());
    EXPECT_FALSE(cutscene->gameObject()->activeSelf());
}

TEST_F(CutsceneTest, ACutsceneWithoutLinesLogsAndClosesOnTheFirstTap) {
    Open(0);
    Run(1.05f);
    EXPECT_EQ(ErrorCount("Error"), 1u);
    cutscene->OnClick();
    Run(1.05f);
    EXPECT_FALSE(cutscene->IsPlaying());
}

TEST_F(CutsceneTest, ARightSpeakerHasAnUnmirroredBalloon) {
    CutsceneDataContainer c = Lines(2);
    // Position 2 puts the speaker at x 700 with the balloon unturned. Position 1 puts the speaker
    // at x -700 and turns the balloon 180 degrees about y.
    c.cutsceneScripts[0].pos = 2;
    c.cutsceneScripts[1].pos = 1;
    cutscene->SetCutSceneInfo(c);
    cutscene->UIOpen();
    Run(1.05f);
    // The same speaking object serves both lines, so this pointer is still good after the tap and
    // shows the second line's layout.
    UICharacterSpeaking* line = cutscene->uiCharacterSpeaking.Get();
    EXPECT_FLOAT_EQ(line->messageBG->transform()->localEulerAngles().y, 0.f);
    EXPECT_FLOAT_EQ(line->characterImage->transform()->localPosition().x, 700.f);
    Run(0.45f);
    cutscene->OnClick();
    EXPECT_FLOAT_EQ(line->messageBG->transform()->localEulerAngles().y, 180.f);
    EXPECT_FLOAT_EQ(line->characterImage->transform()->localPosition().x, -700.f);
}

class CutsceneQueueTest : public CutsceneTest {
protected:
    // Plays a one-line cutscene from opening to closed. The 1.5 s cover the slide-in and the
    // pop-in, so the single tap closes it, and the last 1.05 s let the close finish and its
    // continuation run.
    void PlayOne() {
        Open(1);
        Run(1.5f);
        cutscene->OnClick();
        Run(1.05f);
    }
};

TEST_F(CutsceneQueueTest, WithNothingPlayingTheActionRunsAtOnce) {
    int ran = 0;
    // The result tells the two cases apart: true when the action ran inside the call, false when
    // it was queued behind a playing cutscene.
    EXPECT_TRUE(cutscene->AddNextOrPlay({"now", [&] { ++ran; }}));
    EXPECT_EQ(ran, 1);
}

TEST_F(CutsceneQueueTest, OneContinuationRunsPerClose) {
    std::vector<std::string> ran;
    Open(1);
    EXPECT_FALSE(cutscene->AddNextOrPlay({"first", [&] { ran.push_back("first"); }}));
    EXPECT_FALSE(cutscene->AddNextOrPlay({"second", [&] { ran.push_back("second"); }}));
    Run(1.5f);
    cutscene->OnClick();
    Run(1.05f);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    // The second action stayed queued through the first close. It takes another whole cutscene to
    // release it.
    PlayOne();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(CutsceneQueueTest, AContinuationMayOpenTheNextCutscene) {
    int epilogueEnds = 0;
    Open(1);
    cutscene->AddNextOrPlay({"epilogue", [&] {
                                 cutscene->SetCutSceneInfo(Lines(1));
                                 cutscene->UIOpen();
                                 // Queued while the second cutscene is already open, so it waits
                                 // for that one's close. Before UIOpen nothing might be playing
                                 // and it could run at once.
                                 cutscene->AddNextOrPlay({"end", [&] { ++epilogueEnds; }});
                             }});
    Run(1.5f);
    cutscene->OnClick();
    Run(1.05f);
    EXPECT_TRUE(cutscene->IsPlaying()) << "the second cutscene follows the first";
    EXPECT_EQ(epilogueEnds, 0);
    Run(1.5f);
    cutscene->OnClick();
    Run(1.05f);
    EXPECT_EQ(epilogueEnds, 1);
}

TEST_F(CutsceneQueueTest, AContinuationDiesWithTheScreenThatQueuedIt) {
    engine::GameObject* screen = engine::GameObject::Create("Screen", canvas);
    engine::GameObject* owner = screen;
    std::vector<std::string> ran;
    Open(1);
    cutscene->AddNextOrPlay({owner, "OnEnd", [&] { ran.push_back("gone screen"); }});
    cutscene->AddNextOrPlay({"live", [&] { ran.push_back("live"); }});
    // The owner goes while its step is still queued. That step is skipped without using up the
    // close, so the ownerless step behind it runs at this same close and the queue ends empty.
    world->Destroy(screen);
    Run(1.5f);
    cutscene->OnClick();
    Run(1.05f);
    EXPECT_EQ(ran, std::vector<std::string>{"live"})
        << "the gone screen's step is dropped, the next one runs";
    EXPECT_EQ(cutscene->QueuedCount(), 0u);
}

}  // namespace
}  // namespace meta_test
