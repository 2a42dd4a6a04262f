// A decoration slot from its offer icon to a placed, paid variant: the state machine, the variant
// window, the price checks before anything is sent, and what the room shows after the server's
// answer.
#include "RoomTestWorld.h"

#include "economy/storefront/StoreFrontServices.h"

#include "framework/popups/BackButtonHandler.h"
#include "framework/services/ObjectPool.h"
#include "meta/lobby/UIFSM.h"
#include "meta/room/UIDragDrop.h"
#include "meta/room/UIDropArea.h"
#include "meta/slots/UISlot_ItemSelectable.h"

namespace meta_test {
namespace {

using State = EnumEpisodeSlotState;

class DecorationSlotTest : public RoomWorld {
protected:
    // Loads three slots with the same four variants. The numbers in selected are one higher than
    // the variant index, and -1 marks an empty slot: {3, -1, -1} puts variant 2 in the first slot
    // and leaves the others empty.
    void LoadThree(std::vector<int32_t> selected = {}) {
        SlotSpec coin;
        // The tests choose variants by their index here: 0 costs 100 coins, 1 costs 300 coins, 2
        // costs 20 jewels and 3 costs a watched video.
        coin.variants = {{EnumSlotPayType::Coin, 100},
                         {EnumSlotPayType::Coin, 300},
                         {EnumSlotPayType::Jewel, 20},
                         {EnumSlotPayType::AD, 0}};
        Load(MakeEpisode(1, 1, {coin, coin, coin}), selected);
    }
};

TEST_F(DecorationSlotTest, AnOfferedSlotGoesFromItsIconToThePlacedVariant) {
    LoadThree();
    UIEpisodeSlotItem* slot = Item(0);
    EXPECT_EQ(slot->currentState(), State::IconActivated);
    EXPECT_TRUE(slot->goIconActivated->activeSelf());
    Install(0);
    EXPECT_EQ(slot->currentState(), State::ItemSelectable);
    EXPECT_EQ(SoundCount("zk_sfx_ui_deco_slot_drop_install"), 1u);
    ASSERT_TRUE(Window().IsSlotOpen());
    // An image is named by slot ID * 10 + variant index + 1. For a slot ID of 7, variant 0 shows
    // "71_img" and variant 1 shows "72_img".
    EXPECT_EQ(slot->decorationImage->sprite, std::to_string(Slot(0).slotID * 10 + 1) + "_img")
        << "an empty slot previews its first variant at once";
    Window().OnSelectObject(1);
    EXPECT_EQ(slot->decorationImage->sprite, std::to_string(Slot(0).slotID * 10 + 2) + "_img");
    Window().OnConfirmButton();
    EXPECT_EQ(slot->currentState(), State::ItemSelected);
    EXPECT_FALSE(Window().IsSlotOpen());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].variant, 1);
    EXPECT_EQ(sent[0].price, 300);
    // The cutscene starts on the confirm, before the server has answered.
    EXPECT_TRUE(Cutscene().IsPlaying()) << "the first placement plays the slot's cutscene";
    Answer(0, true);
    // Once accepted, the slot holds the variant index 1 while the player's record holds 2, the
    // same choice counted from 1.
    EXPECT_EQ(Slot(0).CurrnetSelectedItemIdx, 1);
    EXPECT_EQ(Record()->selectedSlotItems[0], 2);
    TapThroughCutscenes();
    EXPECT_EQ(slot->currentState(), State::ItemSelected);
    EXPECT_EQ(slot->decorationImage->sprite, std::to_string(Slot(0).slotID * 10 + 2) + "_img");
}

TEST_F(DecorationSlotTest, TheBackKeyTakesTheDragHandleBackToTheIcon) {
    LoadThree();
    Tap(0);
    EXPECT_EQ(Item(0)->currentState(), State::IconSelectConfirm);
    EXPECT_TRUE(Item(0)->goIconSelectable->activeSelf());
    Run(0.4f);
    // This frame is stepped by hand. Frame() would call BeginFrame again between the key events
    // and the step that is meant to see them.
    engine::Input::BeginFrame();
    engine::Input::PushKey(engine::KeyCode::Escape, true);
    engine::Input::PushKey(engine::KeyCode::Escape, false);
    world->StepFrame(kFrame);
    EXPECT_EQ(Item(0)->currentState(), State::IconActivated);
    EXPECT_FALSE(Item(0)->goIconSelectable->activeSelf());
    EXPECT_EQ(VexaFramework::Pooling::ObjectPool::Instance()->IdleCount(particles->FX_TutoFinger), 1u)
        << "the first episode's finger went back to its pool";
}

// Searches depth first, testing the starting object before its children, and returns the first
// match. A null start or a name that is not found gives null, so callers assert on the result.
engine::GameObject* FindNamed(engine::GameObject* under, const std::string& name) {
    if (!under)
        return nullptr;
    if (under->name() == name)
        return under;
    for (int i = 0; i < under->transform().childCount(); ++i)
        if (engine::GameObject* found = FindNamed(under->transform().GetChild(i)->gameObject(), name))
            return found;
    return nullptr;
}

TEST_F(DecorationSlotTest, TheTutorialFingerPullsFromTheHandleOntoTheSlotInEveryQuadrant) {
    // One slot in each quarter of the room; episode 10011 shows the finger.
    const engine::Vector3 places[] = {{-500, 250, 0}, {500, 250, 0}, {500, -250, 0}, {-500, -250, 0}};
    for (const engine::Vector3& place : places) {
        SCOPED_TRACE(testing::Message() << place.x << "," << place.y);
        auto data = MakeEpisode(1, 1, {SlotSpec{}});
        data->listDecorationSlots[0].iconPos = place;
        // Each pass loads a new episode, so the slot, its handle and the finger are looked up
        // again instead of being kept from the previous quadrant.
        Load(data);
        const int32_t n = 0;
        Tap(n);
        // Must hold before the cast below, which expects the drag handle's state to be the current
        // one.
        ASSERT_EQ(Item(n)->currentState(), State::IconSelectConfirm);
        auto* state = dynamic_cast<UISlot_IconSelectConfirm*>(Item(n)->Fsm().CurrentState());
        UIDragDrop* handle = state->uiDragDrop.Get();
        engine::GameObject* pointer = handle->drapAreaPointer.Get();
        ASSERT_TRUE(pointer && pointer->activeInHierarchy())
            << "the pointer hint shows while the handle waits";
        engine::GameObject* tip = FindNamed(Item(n)->goIconSelectable.Get(), "FingerTip");
        ASSERT_TRUE(tip && tip->activeInHierarchy());
        // Both ends are taken before any frame runs, so the finger is measured against the resting
        // handle and not against anything that moves later.
        const engine::Vector3 from = handle->transform()->position();
        const engine::Vector3 to = handle->targetDropArea->transform()->position();
        // The finger presses on the handle's face (the quadrant turns leave the handle a few
        // degrees off the finger's line), then has pulled it onto the drop area.
        Run(0.2f);
        EXPECT_LT(engine::Vector3::Distance(tip->transform().position(), from), 30.f);
        // Together with the 0.2 s above this is 1.6 s into the finger's motion, when it should
        // have reached the drop area.
        Run(1.4f);
        EXPECT_LT(engine::Vector3::Distance(tip->transform().position(), to), 5.f);
        // The chevrons of the hint lie between the handle and the area.
        engine::GameObject* chevron = FindNamed(pointer, "PointerChevron");
        ASSERT_NE(chevron, nullptr);
        // The two distances add up to the handle-to-area distance only for a point on the straight
        // line between them, and grow as it strays. With the ends 600 apart, a chevron 100 to the
        // side of the middle gives about 632 and passes the limit of 640; one 120 to the side
        // gives about 646 and fails.
        const float along = engine::Vector3::Distance(chevron->transform().position(), from) +
                            engine::Vector3::Distance(chevron->transform().position(), to);
        EXPECT_LT(along, engine::Vector3::Distance(from, to) + 40.f);
    }
}

TEST_F(DecorationSlotTest, TheWindowStartsOnThePlacedVariantAndAnUnchangedConfirmSendsNothing) {
    LoadThree({3, -1, -1});  // slot 0 holds variant 2
    UIEpisodeSlotItem* slot = Item(0);
    ASSERT_EQ(slot->currentState(), State::ItemSelected);
    // A placed slot opens the variant window directly, without the icon and drag handle that an
    // empty slot goes through first.
    room->SlotSelected(IndexOf(slot));
    ASSERT_TRUE(Window().IsSlotOpen());
    EXPECT_EQ(Window().CurrentSelectIndex(), 2);
    Window().OnConfirmButton();
    // The confirmed variant is the one already placed, so there is nothing to save and no price is
    // charged again.
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(Slot(0).CurrnetSelectedItemIdx, 2);
    EXPECT_FALSE(Cutscene().IsPlaying()) << "a change of variant plays no cutscene";
}

TEST_F(DecorationSlotTest, AVariantBoughtBeforeIsFreeEvenWithoutTheCoins) {
    LoadThree({2, -1, -1});
    // Bought variants are recorded by the same number as their images, slot ID * 10 + index + 1.
    // These two entries make variants 0 and 1 owned, and variant 1 is the one placed.
    Record()->boughtSlotItems = {Slot(0).slotID * 10 + 1, Slot(0).slotID * 10 + 2};
    DataManager::MyInfo().coin = 0;
    room->SlotSelected(IndexOf(Item(0)));
    Window().OnSelectObject(0);
    Window().OnConfirmButton();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].variant, 0);
    // Variant 0 lists at 100 coins. Ownership brings the price sent down to 0, which is why an
    // empty purse does not stop it.
    EXPECT_EQ(sent[0].price, 0);
}

TEST_F(DecorationSlotTest, AChoiceThePlayerCannotPayIsNotSent) {
    struct Case {
        const char* name;
        int variant;
        int32_t coins, jewels;
        bool storeOpens;
    };
    // Each case is one unit short of its own price, 299 of 300 coins and 19 of 20 jewels, with
    // plenty of the other currency. A check against the wrong purse would let the choice through.
    const Case cases[] = {{"coins", 1, 299, 100, false}, {"jewels", 2, 1000, 19, true}};
    StoreFrontServices::RegisterTemplates();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Popups and sent requests outlive a pass of the loop. Without clearing them the second
        // case would also see what the first one left.
        VexaFramework::Popup::PopupManager::Instance()->ClearAll();
        sent.clear();
        LoadThree();
        DataManager::MyInfo().coin = c.coins;
        DataManager::MyInfo().cash = c.jewels;
        Install(0);
        Window().OnSelectObject(c.variant);
        Window().OnConfirmButton();
        EXPECT_TRUE(sent.empty());
        EXPECT_FALSE(Window().IsSlotOpen()) << "the window is cancelled";
        EXPECT_EQ(Item(0)->currentState(), State::IconActivated) << "the slot is empty as before";
        EXPECT_FALSE(Cutscene().IsPlaying());
        // The shortage's popup, and the store after it for jewels.
        auto* popups = VexaFramework::Popup::PopupManager::Instance();
        ASSERT_NE(popups->currentPopup(), nullptr);
        // The same popup class reports both shortages. Only the store waiting behind it tells a
        // lack of jewels from a lack of coins.
        EXPECT_EQ(popups->currentPopup()->PopupClassName(), "PopUpNotEnoughCoin");
        std::vector<std::string> waiting;
        for (auto* p : popups->StackedPopups()) waiting.push_back(p->PopupClassName());
        EXPECT_EQ(waiting,
                  c.storeOpens ? std::vector<std::string>{"PopUpProductStore"} : std::vector<std::string>{});
    }
}

TEST_F(DecorationSlotTest, AVideoPriceIsPaidByAWatchedVideo) {
    LoadThree();
    ads->SetDefaultShow(platform::AdKind::Rewarded, platform::ShowOutcome::NotRewarded);
    ads->SetLoaded(platform::AdKind::Rewarded, true);
    Install(0);
    Window().OnSelectObject(3);
    Window().OnConfirmButton();
    Run(1.f);
    EXPECT_TRUE(sent.empty()) << "a video closed early pays nothing";
    EXPECT_TRUE(Window().IsSlotOpen());
    ads->SetDefaultShow(platform::AdKind::Rewarded, platform::ShowOutcome::Rewarded);
    ads->SetLoaded(platform::AdKind::Rewarded, true);
    // The early close left the window open on the same variant, so confirming again is enough to
    // ask for a second video.
    Window().OnConfirmButton();
    Run(1.f);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].variant, 3);
    EXPECT_EQ(sent[0].payType, EnumSlotPayType::AD);
    // Both videos were requested, the one closed early and the one watched, yet only the second
    // led to a request to the server.
    EXPECT_EQ(ads->showRequests(platform::AdKind::Rewarded), 2);
}

TEST_F(DecorationSlotTest, ARefusedChoiceReturnsTheSlotToWhatItShowedBefore) {
    LoadThree({2, -1, -1});
    room->SlotSelected(IndexOf(Item(0)));
    Window().OnSelectObject(0);
    Window().OnConfirmButton();
    ASSERT_EQ(sent.size(), 1u);
    // The new variant is shown while the request is still pending. The refusal then has to bring
    // back the old image as well as leave the selected index at 1.
    EXPECT_EQ(Item(0)->decorationImage->sprite, std::to_string(Slot(0).slotID * 10 + 1) + "_img");
    Answer(0, false);
    EXPECT_EQ(Slot(0).CurrnetSelectedItemIdx, 1);
    EXPECT_EQ(Item(0)->currentState(), State::ItemSelected);
    EXPECT_EQ(Item(0)->decorationImage->sprite, std::to_string(Slot(0).slotID * 10 + 2) + "_img");

    // An empty slot whose first choice is refused is offered again.
    Install(1);
    // Nothing is picked in the window first, so this confirms variant 0, which an empty slot
    // previews by default.
    Window().OnConfirmButton();
    Answer(1, false);
    // The first placement's cutscene began on the confirm and plays even though the choice was
    // refused. It has to be tapped away before the slot's state is checked.
    TapThroughCutscenes();
    EXPECT_EQ(Item(1)->currentState(), State::IconActivated);
    EXPECT_EQ(Record()->selectedSlotItems[1], -1);
}

TEST_F(DecorationSlotTest, ADemolitionSlotIsCleanedAtTheDropAndThenShowsNothing) {
    SlotSpec cleaning;
    cleaning.slotCategory = 1;
    cleaning.hasDefaultImage = true;
    SlotSpec plain;
    plain.priority_1 = 2;
    Load(MakeEpisode(1, 2, {cleaning, plain}));
    EXPECT_EQ(room->SlotPriority(), std::vector<int32_t>{Slot(0).slotID})
        << "a demolition slot is offered alone";
    // The drop alone sends variant 0. No window opens, so there is no choice or confirm step for
    // this kind of slot.
    Install(0);
    EXPECT_FALSE(Window().IsSlotOpen());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].variant, 0);
    Answer(0, true);
    TapThroughCutscenes();
    EXPECT_EQ(Item(0)->currentState(), State::NotActivated);
    EXPECT_FALSE(Item(0)->decorationImage->gameObject()->activeSelf());
    // The plain slot is offered only now, after the cleaning was accepted and its cutscene tapped
    // through.
    EXPECT_EQ(Item(1)->currentState(), State::IconActivated);
}

TEST_F(DecorationSlotTest, ASlotWithoutLinesPlacesWithoutACutsceneAndStillLeadsOn) {
    SlotSpec root, child;
    child.priority_2 = 1;  // waits for its root
    auto data = MakeEpisode(1, 1, {root, child});
    // Cleared after the episode is made, and only for the slots. The epilogue keeps its lines,
    // which the end of the test relies on.
    for (DecorationItemSlot& slot : data->listDecorationSlots) slot.cutscene.cutsceneScripts.clear();
    Load(data);
    ASSERT_EQ(Item(1)->currentState(), State::NotActivated);
    Install(0);
    Window().OnConfirmButton();
    EXPECT_FALSE(Cutscene().IsPlaying()) << "no letterbox without a line to show";
    EXPECT_EQ(Item(1)->currentState(), State::NotActivated) << "the offer waits for the save";
    // With no cutscene in the way, the server's answer alone is what offers the child slot.
    Answer(0, true);
    EXPECT_EQ(Item(1)->currentState(), State::IconActivated) << "the next slot is offered";
    Install(1);
    Window().OnConfirmButton();
    Answer(1, true);
    EXPECT_TRUE(Cutscene().IsPlaying()) << "the full room goes on to its epilogue";
    TapThroughCutscenes();
    EXPECT_EQ(ErrorCount("Error"), 0u) << "no cutscene ran out of lines";
}

TEST_F(DecorationSlotTest, ATapOnAnotherSlotDuringASelectionOnlyEndsThatSelection) {
    LoadThree();
    Install(0);
    ASSERT_TRUE(Window().IsSlotOpen());
    // This tap is spent on cancelling the open selection. Slot 0 goes back to its icon because it
    // had nothing placed, and slot 1 needs a second tap to show its drag handle.
    Tap(1);
    EXPECT_FALSE(Window().IsSlotOpen());
    EXPECT_EQ(Item(0)->currentState(), State::IconActivated);
    EXPECT_EQ(Item(1)->currentState(), State::IconActivated) << "the tap did nothing more";
    Tap(1);
    EXPECT_EQ(Item(1)->currentState(), State::IconSelectConfirm);
}

TEST_F(DecorationSlotTest, TheDriversEntryPlacesAVariantAsAPlayerWould) {
    LoadThree();
    // Returns true when the placement was accepted for sending or for a video, and false when the
    // player could not have made it now: a cutscene in the way, too little money or an unknown
    // slot.
    EXPECT_TRUE(room->PlaceSlotItemAsPlayer(Slot(0).slotID, 1));
    EXPECT_FALSE(room->PlaceSlotItemAsPlayer(Slot(1).slotID, 0))
        << "the first placement's cutscene covers the room";
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].variant, 1);
    Answer(0, true);
    TapThroughCutscenes();
    // Enough for variant 2, which costs 20 jewels. The request goes out although the slot already
    // holds variant 1.
    DataManager::MyInfo().cash = 100;
    EXPECT_TRUE(room->PlaceSlotItemAsPlayer(Slot(0).slotID, 2)) << "a placed slot changes its variant";
    EXPECT_EQ(sent.size(), 2u);
    DataManager::MyInfo().coin = 0;
    EXPECT_FALSE(room->PlaceSlotItemAsPlayer(Slot(1).slotID, 1)) << "not enough coins";
    EXPECT_FALSE(room->PlaceSlotItemAsPlayer(Slot(0).slotID + 50, 0)) << "no such slot";
}

TEST_F(DecorationSlotTest, TheDriversEntryTakesAVideoPriceAndPlacesItOnceWatched) {
    LoadThree();
    ads->SetDefaultShow(platform::AdKind::Rewarded, platform::ShowOutcome::Rewarded);
    ads->SetLoaded(platform::AdKind::Rewarded, true);
    // Here true means only that the video was requested. The placement is sent in the frames that
    // follow, once the video reports its reward, so a caller cannot take the result as a finished
    // placement.
    EXPECT_TRUE(room->PlaceSlotItemAsPlayer(Slot(0).slotID, 3)) << "the video is asked for";
    EXPECT_TRUE(sent.empty()) << "nothing is sent before the video is watched";
    Run(1.f);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].variant, 3);
    EXPECT_EQ(sent[0].payType, EnumSlotPayType::AD);
}

TEST(UIFSMTest, AnUnknownStateIsLoggedAndAReenteredStateExitsFirst) {
    // Writes each enter and exit into a shared log, so the test can check their order across
    // states as well as their number.
    struct Probe : StateMachine::UIState {
        Probe(int id, std::vector<std::string>& log) : UIState(id), events(log) {}
        void OnEnter() override { events.push_back("enter " + std::to_string(id)); }
        void OnExit(Enum_TransitionState) override { events.push_back("exit " + std::to_string(id)); }
        std::vector<std::string>& events;
    };
    // Declared before the state machine because the probes keep a reference to it. Locals are
    // destroyed in reverse order, so the log outlives the states.
    std::vector<std::string> events;
    StateMachine::UIFSM fsm;
    fsm.AddState(std::make_unique<Probe>(0, events));
    fsm.AddState(std::make_unique<Probe>(1, events));
    fsm.ChangeState(0);
    // There is no state 7, so the call leaves state 0 current and adds no event. The next call
    // enters state 0 again and logs "exit 0" and then "enter 0".
    fsm.ChangeState(7);
    fsm.ChangeState(0);
    fsm.ChangeState(1);
    EXPECT_EQ(events, (std::vector<std::string>{"enter 0", "exit 0", "enter 0", "exit 0", "enter 1"}));
    EXPECT_EQ(fsm.CurrentState()->prevState, fsm.GetState(0));
}

}  // namespace
}  // namespace meta_test
