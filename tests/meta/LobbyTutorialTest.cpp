// The lobby tutorial: its start and end (blocker, back key, the server told, the record updated,
// the end callback once), a tutorial already done, signals of another code or with nothing
// running, latched signals that arrive early or together, and the blocker of steps 1 and 5, which
// frames its target wherever that stands or slides to.
#include "LobbyWorld.h"
#include "engine/render/PlaceholderArt.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "meta/lobby/UILobbyMain.h"
#include "meta/tutorial/TutorialManager.h"
#include "meta/tutorial/Tutorial_FirstSlot.h"

namespace lobby_test {
namespace {

// Enters the lobby with the first tutorial still to do and builds it around a target of the test's
// own. The end callback is counted, not flagged, so that a second call would show.
class LobbyTutorialTest : public LobbyWorld {
protected:
    void SetUp() override {
        LobbyWorld::SetUp();
        // This must follow the base set-up, which replaces the whole player record. The list holds
        // the tutorials still to be done; an empty one means all are done.
        DataManager::UserInfo().tutorialProgressList = {Enum_TutorialCode::FirstSlot};
        ASSERT_NE(EnterLobby(), nullptr);
        tutorial = TutorialManager::Instance();
        ASSERT_NE(tutorial, nullptr);
        // The room's tagged slot stands in for the first step's target.
        target = engine::GameObject::Create("TaggedSlot", LobbyScene::Find()->gameObject());
        engine::RectTransform::Ensure(target)->set_anchoredPosition({300, 200});
        tutorial->CreateTutorial(Enum_TutorialCode::FirstSlot, {target});
        // The network layer sends one request at a time, so those of the lobby's entry are
        // answered now and do not hold up the tutorial's own reports.
        AnswerPending();
    }
    bool Start() {
        return tutorial->TutorialStart(Enum_TutorialCode::FirstSlot, [this] { ++ended; });
    }
    // Counts from 0, so the fifth step reads as 4. The name hides the base class's frame stepping,
    // which is why the tests spell out LobbyWorld::Step.
    int Step() const { return tutorial->first_step->currentStep(); }
    // All n signals are sent within one frame, and their results are dropped; tests that care
    // about the result call the manager directly.
    void Signal(int n = 1) {
        for (int i = 0; i < n; ++i) tutorial->MoveNextStep(Enum_TutorialCode::FirstSlot);
    }

    // World positions are compared, so the circle and its target may hang under different parents.
    static void ExpectOn(engine::GameObject* circle, engine::GameObject* on, const char* what) {
        const engine::Vector3 at = on->transform().position();
        EXPECT_NEAR(circle->transform().position().x, at.x, 1e-3) << what;
        EXPECT_NEAR(circle->transform().position().y, at.y, 1e-3) << what;
    }

    TutorialManager* tutorial = nullptr;
    engine::GameObject* target = nullptr;
    int ended = 0;
};

TEST_F(LobbyTutorialTest, ARunBlocksTheBackKeyAndItsEndRecordsAndReportsIt) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(tutorial->IsTutorialInProgress());
    EXPECT_TRUE(BackButtonHandler::Instance()->bBlockButton);
    EXPECT_EQ(Step(), 0);
    // Five steps take one signal each, with three frames between them for the step to change.
    for (int i = 0; i < 5; ++i) {
        Signal();
        LobbyWorld::Step(3);
    }
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(tutorial->IsTutorialInProgress());
    EXPECT_FALSE(BackButtonHandler::Instance()->bBlockButton);
    EXPECT_FALSE(tutorial->blocker->activeSelf());
    EXPECT_FALSE(DataManager::UserInfo().TutorialAvailibilityCheck(Enum_TutorialCode::FirstSlot));
    AnswerPending();
    LobbyWorld::Step(3);
    // The second round catches a report that went out only during the frames after the first.
    AnswerPending();
    EXPECT_EQ(Count("/logs/set_tutorial"), 2u) << "the start and the end are reported";
    EXPECT_FALSE(tutorial->MoveNextStep(Enum_TutorialCode::FirstSlot)) << "nothing runs any more";
}

TEST_F(LobbyTutorialTest, ATutorialAlreadyDoneDoesNotStart) {
    DataManager::UserInfo().tutorialProgressList.clear();
    EXPECT_FALSE(Start());
    LobbyWorld::Step(3);
    EXPECT_FALSE(tutorial->IsTutorialInProgress());
    EXPECT_FALSE(BackButtonHandler::Instance()->bBlockButton);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(Count("/logs/set_tutorial"), 0u);
}

// A refused signal must leave no trace. Had the one sent before the start been latched, the five
// frames below would carry the tutorial to step 1.
TEST_F(LobbyTutorialTest, SignalsOfAnotherCodeOrWithNothingRunningAreIgnored) {
    EXPECT_FALSE(tutorial->MoveNextStep(Enum_TutorialCode::FirstSlot)) << "before the start";
    ASSERT_TRUE(Start());
    EXPECT_FALSE(tutorial->MoveNextStep(Enum_TutorialCode::None));
    LobbyWorld::Step(5);
    EXPECT_EQ(Step(), 0) << "the signal before the start is not kept";
}

TEST_F(LobbyTutorialTest, SignalsThatComeTogetherOrEarlyAreKeptForTheNextSteps) {
    ASSERT_TRUE(Start());
    // The first signal ends step 0 and the second is latched until step 1 begins, which it ends at
    // once. The second wait below shows that step 2 then holds.
    Signal(2);  // the confirm and the room's recomputation in one frame
    LobbyWorld::Step(5);
    EXPECT_EQ(Step(), 2) << "the second signal ended the next step, and no more than that";
    LobbyWorld::Step(5);
    EXPECT_EQ(Step(), 2);
    // Three signals end steps 2, 3 and 4, so the tutorial finishes without another one.
    Signal(3);
    LobbyWorld::Step(10);
    EXPECT_EQ(ended, 1) << "the tutorial never waits for a signal that has come";
    EXPECT_FALSE(BackButtonHandler::Instance()->bBlockButton);
}

TEST_F(LobbyTutorialTest, TheFirstCircleLetsTouchesThroughAndTheLastRaisesTheStartButton) {
    ASSERT_TRUE(Start());
    engine::GameObject* circle = tutorial->blocker.Get();
    ASSERT_TRUE(circle->activeSelf());
    EXPECT_FALSE(circle->GetComponent<engine::Image>()->raycastTarget);
    Signal();
    LobbyWorld::Step(3);
    EXPECT_FALSE(circle->activeSelf()) << "steps 2 to 4 have no blocker";
    // One signal has already led to step 1; three more reach step 4, the last.
    Signal(3);
    LobbyWorld::Step(8);
    ASSERT_EQ(Step(), 4);
    EXPECT_TRUE(circle->activeSelf());
    EXPECT_TRUE(circle->GetComponent<engine::Image>()->raycastTarget);
    LobbyScene* lobby = LobbyScene::Find();
    auto* canvas = lobby->startButton->GetComponent<engine::Canvas>();
    // The checks below read through this pointer, so a missing canvas must end the test here.
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->sortingOrder, 31);
    ExpectOn(circle, lobby->startButton.Get(), "the start button");
}

TEST_F(LobbyTutorialTest, TheCircleFramesItsTargetAndFollowsItWhenItSlides) {
    ASSERT_TRUE(Start());
    engine::GameObject* circle = tutorial->blocker.Get();
    ASSERT_TRUE(circle->activeSelf());
    ExpectOn(circle, target, "the tagged slot, not a fixed point of the screen");
    // Before art exists the dim is drawn as a spotlight: see-through where the circle stands.
    const engine::PlaceholderLook look =
        engine::PlaceholderArt::Describe(circle->GetComponent<engine::Image>()->sprite);
    EXPECT_EQ(look.shape, engine::PlaceholderShape::Hole);
    EXPECT_GT(look.holeRadius, 0.f);
    EXPECT_TRUE(look.label.empty()) << "no sprite name on the dim";
    // The target moves with no signal sent, so a circle placed only once, when its step began,
    // would be left behind.
    engine::RectTransform::Ensure(target)->set_anchoredPosition({-200, -100});
    LobbyWorld::Step(2);
    ExpectOn(circle, target, "the slot moved (the room slid)");

    Signal(4);
    LobbyWorld::Step(10);
    ASSERT_EQ(Step(), 4);
    engine::GameObject* start = LobbyScene::Find()->startButton.Get();
    // The start button comes back with the bottom bar after the step began.
    engine::RectTransform* bar = UILobbyMain::Instance()->bottomObjects.Get();
    // The bar is moved, not the button, so the circle has to go by where the button ends up on
    // screen and not by its position within the bar.
    bar->set_anchoredPosition({bar->anchoredPosition().x, -240});
    LobbyWorld::Step(2);
    ExpectOn(circle, start, "the start button sliding in");
    bar->set_anchoredPosition({bar->anchoredPosition().x, 0});
    LobbyWorld::Step(2);
    ExpectOn(circle, start, "the start button in place");
}

}  // namespace
}  // namespace lobby_test
