// The room of an episode: which slots are offered, the drawing order, the entry, the all-slot view
// with its progress slots, the room's slide on wide screens, and a bundle that does not come.
#include "RoomTestWorld.h"

#include <set>

#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "framework/services/TLog.h"
#include "meta/lobby/UILobbyAllSlotButton.h"
#include "meta/popups/PopUpEpisodeEnterEffect.h"
#include "meta/room/UIEpisodeProgressSlot.h"
#include "meta/room/UIEpisodeProgressSlotWindow.h"
#include "meta/room/UIEpisodeView.h"

namespace meta_test {
namespace {

using State = EnumEpisodeSlotState;

// Slot i gets placed[i]; slots past the end of `placed` keep their default index and count as
// empty. `placed` must not be longer than `specs`, as the index is not checked.
std::vector<DecorationItemSlot> Slots(const std::vector<SlotSpec>& specs,
                                      const std::vector<int32_t>& placed = {}) {
    auto data = MakeEpisode(1, 1, specs);
    for (size_t i = 0; i < placed.size(); ++i)
        data->listDecorationSlots[i].CurrnetSelectedItemIdx = placed[i];
    return data->listDecorationSlots;
}

// Slots with the same `p1` form a group. The lowest `p2` in it is the root, which need not be 0: a
// lone slot with (3, 5) is offered as a root too.
SlotSpec Group(int32_t p1, int32_t p2, uint8_t category = 0) {
    SlotSpec s;
    s.priority_1 = p1;
    s.priority_2 = p2;
    s.slotCategory = category;
    return s;
}

// Matches the ids MakeEpisode gives to episode 1, part 1, counted from zero: Id(0) is 1001101 and
// Id(2) is 1001103.
int32_t Id(int32_t n) {
    return 10011 * 100 + n + 1;
}

TEST(SlotOfferTest, RootsComeFirstAndChildrenFollowTheirFilledRoot) {
    struct Case {
        const char* name;
        std::vector<SlotSpec> slots;
        std::vector<int32_t> placed;
        std::vector<int32_t> offered;
    };
    // In the first case the second slot waits, because the root of its group is empty; filling
    // that root offers it in the root's place. Children come by `p2`, not by list position, so (1,
    // 1) precedes (1, 2). A slot of category 1 holds back the others until it is filled.
    const std::vector<Case> cases = {
        {"P Q R S empty", {Group(1, 0), Group(1, 1), Group(2, 0), Group(3, 5)}, {}, {Id(0), Id(2), Id(3)}},
        {"P filled", {Group(1, 0), Group(1, 1), Group(2, 0), Group(3, 5)}, {0}, {Id(1), Id(2), Id(3)}},
        {"children sorted", {Group(1, 0), Group(1, 2), Group(1, 1)}, {0}, {Id(2), Id(1)}},
        {"two empty roots", {Group(1, 0), Group(1, 0), Group(1, 1)}, {}, {Id(0), Id(1)}},
        {"at most three", {Group(1, 0), Group(2, 0), Group(3, 0), Group(4, 0)}, {}, {Id(0), Id(1), Id(2)}},
        {"demolition first", {Group(1, 0, 1), Group(2, 0), Group(3, 0)}, {}, {Id(0)}},
        {"all filled", {Group(1, 0), Group(2, 0)}, {0, 1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UIEpisodeDataContainer::ComputeSlotPriority(Slots(c.slots, c.placed)), c.offered);
    }
}

TEST(SlotOfferTest, SlotsDrawByLayerPriorityWithTiesInListOrder) {
    std::vector<SlotSpec> specs(4);
    specs[0].layerPriority = 3;
    specs[1].layerPriority = 1;
    specs[2].layerPriority = 3;
    specs[3].layerPriority = 0;
    // The result holds list positions, not slot ids. Layers 3, 1, 3, 0 give 3, 1, 0, 2: the lowest
    // layer is drawn first, and the two slots on layer 3 keep their list order.
    EXPECT_EQ(UIEpisodeDataContainer::DrawingOrder(Slots(specs)), (std::vector<int32_t>{3, 1, 0, 2}));
}

class RoomTest : public RoomWorld {};

TEST_F(RoomTest, TheRoomShowsItsOfferAndAFullRoomOffersNothing) {
    // Slots 0 and 2 are empty roots and show their icons; slot 1 belongs to slot 0's group and
    // stays inactive until that is filled.
    Load(MakeEpisode(1, 1, {Group(1, 0), Group(1, 1), Group(2, 0)}));
    EXPECT_EQ(Item(0)->currentState(), State::IconActivated);
    EXPECT_EQ(Item(1)->currentState(), State::NotActivated);
    EXPECT_EQ(Item(2)->currentState(), State::IconActivated);
    EXPECT_EQ(room->mainBG->sprite, "room_test_background");

    // The second load replaces the first in the same room. Item now looks up ids of episode 10012,
    // since Load changes the episode it reads.
    auto data = MakeEpisode(1, 2, {Group(1, 0), Group(1, 1)});
    Load(data, {1, 1});
    Run(0.1f);
    EXPECT_TRUE(room->SlotPriority().empty());
    EXPECT_EQ(Item(0)->currentState(), State::ItemSelected);
    EXPECT_EQ(Item(1)->currentState(), State::ItemSelected);
}

TEST_F(RoomTest, AMissingBundleKeepsTheRoomAndClosesTheBlocker) {
    Load(MakeEpisode(1, 1, {Group(1, 0), Group(2, 0)}));
    // The blocker is put up by hand, so that the failed load has something to close.
    UILoadingBlocker::Instance()->ShowLoadingBlocker(false);
    bool done = false;
    // This call asks for an episode by number, and no bundle for 9/1 exists here. The callback
    // must not run, because callers would take it for a finished load.
    room->LoadEpisodeData(
        9, 1, room->slotSelectWindow.Get(), [&] { done = true; }, true);
    Run(0.5f);
    EXPECT_FALSE(done);
    EXPECT_FALSE(UILoadingBlocker::Instance()->IsShowing());
    ASSERT_NE(room->EpisodeRecord(), nullptr);
    EXPECT_EQ(room->EpisodeRecord()->EpisodeCode(), 10011) << "the room shown before stays";
    EXPECT_EQ(room->SlotList().size(), 2u);
}

TEST_F(RoomTest, AnOddEpisodeWithTheMapOptionPlaysTheMapThenTheProloguePlays) {
    GameOptionInfo::Episode_enter_map_on() = 1;
    PopUpEpisodeEnterEffect::RegisterTemplate(true);
    // The parts give codes 10012 and 10011, so the even code runs first and shows the direct way
    // into the prologue without a map.
    for (int32_t sub : {2, 1}) {
        SCOPED_TRACE(sub);
        auto data = MakeEpisode(1, sub, {Group(1, 0)});
        // The record is built here and not by Load, which marks the prologue as played and would
        // leave nothing to follow the map.
        EpisodeProgressInfo record;
        record.episodeCode = data->EpisodeCode();
        record.selectedSlotItems = {-1};
        DataManager::EpisodeProgress().episodeProgressInfo = {record};
        DataManager::EpisodeProgress().currentEpisodeCode = record.episodeCode;
        room->LoadEpsodeData(data, room->slotSelectWindow.Get(), nullptr, false);
        Frame();
        const bool map = CurrentPopupName() ==
                         std::string(VexaFramework::Popup::PopupLibrary::Instance()->PopUpEpisodeEnterEffect);
        EXPECT_EQ(map, sub == 1) << "only an odd code shows the map";
        EXPECT_EQ(Cutscene().IsPlaying(), sub == 2);
        // By now the map has closed without a tap. For the even code there was none, and its
        // prologue simply stays open, as nobody taps it.
        Run(3.6f);
        EXPECT_EQ(CurrentPopupName(), "-") << "the map closes by itself";
        Run(1.2f);
        EXPECT_TRUE(Cutscene().IsPlaying()) << "the prologue follows";
        // The cutscene must be closed before the next round, or its first check would see the old
        // one still playing.
        TapThroughCutscenes();
    }
}

TEST_F(RoomTest, TheMapAnimationsAreTheTwentySixPlaces) {
    std::set<std::string> seen;
    PopUpEpisodeEnterEffect::RegisterTemplate();
    // A fixed seed makes the draws repeatable. With 400 draws over 26 places, missing one is very
    // unlikely, so the size of the set shows the whole range is used.
    engine::Random::InitState(7);
    for (int i = 0; i < 400; ++i) {
        const int32_t place = PopUpEpisodeEnterEffect::GetPlaceIndex();
        ASSERT_GE(place, 1);
        ASSERT_LE(place, 26);
        seen.insert(VexaFramework::FormatComposite("EpisodeMap_{0:D3}", place));
    }
    EXPECT_EQ(seen.size(), 26u);
    // Padding to three digits makes text order equal number order, so the ends of the set are the
    // lowest and the highest place.
    EXPECT_EQ(*seen.begin(), "EpisodeMap_001");
    EXPECT_EQ(*seen.rbegin(), "EpisodeMap_026");
}

TEST(RoomSlideTest, WideScreensSlideTheRoomForSlotsNearTheEdges) {
    EXPECT_FLOAT_EQ(UIEpisodeView::SlideTargetY(-400, 1024, 768), 0.f) << "4:3 never slides";
    // The first argument is the slot's height in the room. The limit of 270 is exclusive: at -270
    // nothing moves, while at -271 the room slides 288 up, and at 271 the same distance down.
    EXPECT_FLOAT_EQ(UIEpisodeView::SlideTargetY(-271, 2400, 1080), 288.f);
    EXPECT_FLOAT_EQ(UIEpisodeView::SlideTargetY(271, 2400, 1080), -288.f);
    EXPECT_FLOAT_EQ(UIEpisodeView::SlideTargetY(-270, 2400, 1080), 0.f);
}

TEST_F(RoomTest, OnWideScreensTheRoomsItemsKeepClearOfTheLobbysBars) {
    // A slot high in the room and one low, as the first room's wall lamp and doormat stand.
    const engine::Vector2 sizes[] = {{1280, 720}, {1024, 768}, {1600, 720}, {2400, 1080}};
    for (const engine::Vector2 size : sizes) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        // The size is set before Load, so that the room is laid out for it.
        engine::Input::SetScreenSize(size);
        auto data = MakeEpisode(1, 1, {SlotSpec{}, SlotSpec{}});
        data->listDecorationSlots[0].iconPos = {200, 250, 0};
        data->listDecorationSlots[1].iconPos = {-200, -10, 0};
        // Both slots are loaded as filled, because the check measures the placed pictures and not
        // the icons.
        Load(data, {1, 1});
        Frame();
        // Canvas units are screen pixels over the width's scale; the bars keep their units.
        const float unit = size.x / 1920.f;
        // At 2400x1080 the scale is 1.25, so the top bar begins at 1080 - 187.5 = 892.5 and the
        // bottom bar ends at 275. Heights count from the bottom edge, and half a pixel is allowed
        // for rounding.
        const float barTop = size.y - 150.f * unit, barBottom = 220.f * unit;
        for (int32_t n = 0; n < 2; ++n) {
            engine::RectTransform* picture =
                engine::RectTransform::Get(Item(n)->decorationImage->gameObject());
            const engine::Rect r = picture->GetScreenRect();
            EXPECT_LE(r.y + r.height, barTop + 0.5f) << "slot " << n << " reaches under the top bar";
            EXPECT_GE(r.y, barBottom - 0.5f) << "slot " << n << " reaches under the bottom bar";
        }
    }
}

TEST_F(RoomTest, TheAllSlotViewReusesItsProgressSlotsAndHidesTheOffer) {
    Load(MakeEpisode(1, 1, {Group(1, 0), Group(2, 0), Group(3, 0)}), {1, -1, -1});
    // This is item 10011011, the first variant of slot 0, now bought as well as placed.
    Record()->boughtSlotItems = {Id(0) * 10 + 1};
    UIEpisodeView* view = room->View.Get();
    UIEpisodeProgressSlotWindow* layer = view->uiEpisodeProgressSlotWindow.Get();
    view->OnShowAllProgressSlots();
    Frame();
    EXPECT_TRUE(UIEpisodeView::IsAllSlotModeOn());
    EXPECT_FALSE(Item(1)->goIconActivated->activeSelf());
    ASSERT_EQ(layer->CurrentUsedSlots().size(), 3u);
    std::vector<UIEpisodeProgressSlot*> first;
    for (auto& s : layer->CurrentUsedSlots()) first.push_back(s.Get());
    UIEpisodeProgressSlot* placed = nullptr;
    // The slot is found by its id, so the test does not depend on the order in which the layer
    // hands out its slots.
    for (UIEpisodeProgressSlot* s : first)
        if (s->SlotID() == Id(0))
            placed = s;
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->txtProgress->text(), "1/3");
    EXPECT_TRUE(placed->CanClick);
    view->OnCloseAllProgressSlots();
    EXPECT_TRUE(Item(1)->goIconActivated->activeSelf());
    view->OnShowAllProgressSlots();
    std::vector<UIEpisodeProgressSlot*> second;
    for (auto& s : layer->CurrentUsedSlots()) second.push_back(s.Get());
    // Reuse may hand the same objects out in another order, so both lists are sorted by address
    // before comparing. CreatedCount then shows that no fourth slot was made.
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    EXPECT_EQ(first, second);
    EXPECT_EQ(layer->CreatedCount(), 3u);

    // Confirming in a progress slot without a pick saves nothing: the window starts on the
    // placed variant.
    placed->OnClick();
    ASSERT_TRUE(Window().IsSlotOpen());
    // The record's choice 1 opens the window at index 0. Confirming that same variant must not
    // reach the sender, so `sent` stays empty.
    EXPECT_EQ(Window().CurrentSelectIndex(), 0);
    Window().OnConfirmButton();
    EXPECT_TRUE(sent.empty());
    view->OnCloseAllProgressSlots();
    EXPECT_FALSE(UIEpisodeView::IsAllSlotModeOn());
}

TEST_F(RoomTest, TheArrowHintShowsForFiveSecondsAfterASwitchBelowThreeStars) {
    auto data = MakeEpisode(1, 1, {Group(1, 0)});
    Load(data, {}, true);
    UILobbyAllSlotButton* all = room->uiLobbyAllSlotButton.Get();
    EXPECT_TRUE(all->IsArrowShown());
    // The two runs stand on either side of the five seconds: 4.9 s still shows the arrow, 5.1 s no
    // longer does.
    Run(4.9f);
    EXPECT_TRUE(all->IsArrowShown());
    Run(0.2f);
    EXPECT_FALSE(all->IsArrowShown());
    // The arrow has timed out by now, so it is shown again to test the click.
    all->ShowArrow();
    all->OnClick();
    EXPECT_FALSE(all->IsArrowShown()) << "a click hides it at once";
    all->gameObject()->GetComponent<UILobbyAllSlotButton>()->view->OnCloseAllProgressSlots();

    // Load cannot set stars, so the record is written here. The switch flag is true as before,
    // which leaves the three stars as the reason for the missing hint.
    EpisodeProgressInfo record;
    record.episodeCode = data->EpisodeCode();
    record.selectedSlotItems = {-1};
    record.isProloguePlayed = true;
    record.episodeStars = 3;
    DataManager::EpisodeProgress().episodeProgressInfo = {record};
    room->LoadEpsodeData(data, room->slotSelectWindow.Get(), nullptr, true);
    EXPECT_FALSE(all->IsArrowShown()) << "three stars: no hint";
}

}  // namespace
}  // namespace meta_test
