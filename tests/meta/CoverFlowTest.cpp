// The cover-flow carousel: its window of cards, the snap on release, steps at the row's ends, the
// drag threshold and the per-frame cap, the card scales, the focus of the settled card, the
// registry's refusal of an unknown card, and the episode view's quick swipe and confirmed card.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/defines/DefineValues.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "meta/coverflow/CellClickParam.h"
#include "meta/coverflow/CellPoolService.h"
#include "meta/coverflow/CoverFlowLayout.h"
#include "meta/coverflow/UICoverFlowView.h"

namespace lobby_test {
namespace {

using CoverFlow::CollectionViewLayoutBase;
using CoverFlow::CoverFlowLayout;
using CoverFlow::UICollectionView;
using CoverFlow::UICoverflowCellBase;
using engine::TouchPhase;
using engine::Vector2;

// Keeps the last focus call it got, so tests can read which card the view treats as settled.
class TestCell : public UICoverflowCellBase {
public:
    std::string CellName() const override { return "TestCell"; }
    void CurrentFocused(bool focused) override { this->focused = focused; }
    bool focused = false;
};

class CoverFlowTest : public ::testing::Test {
protected:
    // Input and the canvas scale are static and outlive a test, so they are set anew here and the
    // input is reset again in TearDown. With a scale factor of 1, a canvas unit equals a screen
    // pixel.
    void SetUp() override {
        engine::Input::Reset();
        engine::Input::SetScreenSize({1920, 1080});
        world.MakeCurrent();
        DefineValues::CanvasScaleFactor() = 1.0f;
        // Finger events wait in pending and are pushed after BeginFrame, so they belong to the
        // frame that is just starting. The list is moved out before it runs, so an event queued
        // meanwhile would go to the next frame.
        world.AddHook(engine::FramePhase::Input, [this] {
            engine::Input::BeginFrame();
            auto events = std::move(pending);
            pending.clear();
            for (auto& e : events) e();
        });
        engine::World::RegisterTemplate("TestCellTemplate", [](engine::GameObject& root) {
            engine::RectTransform::Ensure(&root);
            root.AddComponent<TestCell>();
        });
        CoverFlow::CellPoolService::Instance()->Init();
        engine::GameObject* window = engine::GameObject::Create("Carousel");
        engine::RectTransform::Ensure(window);
        layout = window->AddComponent<CoverFlowLayout>();
        view = window->AddComponent<UICoverFlowView>();
        view->layout = layout;
        view->cell = {"TestCell", "TestCellTemplate"};
        Frame();
    }
    void TearDown() override { engine::Input::Reset(); }

    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.StepFrame(1.0 / 60);
    }
    // The position is set after Data, so it holds whatever the new data did to it.
    void Items(int count, float current) {
        std::vector<std::any> items;
        for (int i = 0; i < count; ++i) items.emplace_back(i);
        view->Data(std::move(items));
        layout->CurrentIndex = current;
    }
    // Sorted, because the order of the view's cells need not follow the card index; empty
    // references are passed over.
    std::vector<int> CellIndices() {
        std::vector<int> out;
        for (auto& ref : view->cells)
            if (ref.Get())
                out.push_back(ref.Get()->Index);
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<int> Range(int first, int last) {
        std::vector<int> out;
        for (int i = first; i <= last; ++i) out.push_back(i);
        return out;
    }
    // Returns null when the card lies outside the current window. The cast holds because the one
    // template registered here adds a TestCell.
    TestCell* CellAt(int index) {
        for (auto& ref : view->cells)
            if (ref.Get() && ref.Get()->Index == index)
                return static_cast<TestCell*>(ref.Get());
        return nullptr;
    }
    // This just queues the event; it takes effect in the next Frame call. Two calls before one
    // Frame land in the same frame.
    void Finger(TouchPhase phase, Vector2 at) {
        pending.push_back([=] { engine::Input::PushFinger(1, phase, at); });
    }
    // A one-finger swipe from x 1000 by `dx` canvas units taking `seconds`, then released.
    void Swipe(float dx, float seconds) {
        Finger(TouchPhase::Began, {1000, 500});
        Frame();
        // The time becomes whole frames: 0.2 s gives 12. The press takes one frame, 11 idle frames
        // follow, and the move and release share the next, so the release comes 12 frames after
        // the press.
        const int held = static_cast<int>(seconds * 60 + 0.5f);
        Frame(held - 1);
        Finger(TouchPhase::Moved, {1000 + dx, 500});
        Finger(TouchPhase::Ended, {1000 + dx, 500});
        Frame();
    }

    // Declared before world, which holds its address: members are destroyed in reverse order, so
    // the clock outlives the world.
    engine::ManualClock clock;
    engine::World world{&clock};
    CoverFlowLayout* layout = nullptr;
    UICoverFlowView* view = nullptr;
    std::vector<std::function<void()>> pending;
};

TEST_F(CoverFlowTest, TheWindowOfCardsFollowsTheCurrentPosition) {
    // The window is 17 cards wide. At 15.5 it centres on 16 and spans 8 to 24. At 29 it is not cut
    // off at the row's end but moved back to 13 to 29, and ten items show whole.
    struct Case {
        int count;
        float current;
        std::vector<int> cells;
    } cases[] = {{10, 4, Range(0, 9)}, {30, 15.5f, Range(8, 24)}, {30, 29, Range(13, 29)}, {0, 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " items at " + std::to_string(c.current));
        view->dragEnabled = false;
        Items(c.count, c.current);
        view->Relayout();
        Frame();
        EXPECT_EQ(CellIndices(), c.cells);
    }
}

TEST_F(CoverFlowTest, AReleaseSnapsToTheNearestCardHalvesToEvenInsideTheRow) {
    // The position is rounded first and then held inside 0 to 9: 2.5 goes to 2 and 3.5 to 4, while
    // 10.7 rounds to 11 and ends at 9.
    struct Case {
        float at;
        float snapped;
    } cases[] = {{2.5f, 2}, {3.5f, 4}, {-0.4f, 0}, {10.7f, 9}, {-3, 0}, {6.49f, 6}};
    Items(10, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        layout->CurrentIndex = c.at;
        view->StopDrag();
        EXPECT_FLOAT_EQ(layout->CurrentIndex, c.snapped);
    }
}

TEST_F(CoverFlowTest, StepsStopAtTheEndsOfARowAndComeBackIntoIt) {
    // Between two cards a step goes to the next card on that side, not one beyond it: from 2.3
    // left is 2 and right is 3. From outside the row, a step outwards lands on the end card.
    struct Case {
        float from;
        bool left;
        float to;
    } cases[] = {{0, true, 0},  {-0.5f, true, 0}, {2.3f, true, 2},  {3, true, 2},
                 {9, false, 9}, {11, false, 9},   {2.3f, false, 3}, {4, false, 5}};
    Items(10, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.left ? " left" : " right"));
        layout->CurrentIndex = c.from;
        c.left ? view->StepLeft() : view->StepRight();
        EXPECT_FLOAT_EQ(layout->CurrentIndex, c.to);
    }
    layout->wrap = true;
    layout->CurrentIndex = 0;
    view->StepLeft();
    EXPECT_FLOAT_EQ(layout->CurrentIndex, 9) << "a ring goes round";
}

TEST_F(CoverFlowTest, ASmallMovementIsNoDragAndATapThenSelectsTheCard) {
    Items(10, 2);
    Frame();
    Finger(TouchPhase::Began, {1000, 500});
    Frame();
    Finger(TouchPhase::Moved, {1000 - 40, 500 + 20});  // 0.021 of the width, 0.019 of the height
    Frame();
    EXPECT_EQ(view->dragState, UICollectionView::DragState::Starting);
    EXPECT_FLOAT_EQ(layout->CurrentIndex, 2);
    ASSERT_NE(CellAt(5), nullptr);
    // The finger is still down and the drag state is Starting, so this click also has to clear it,
    // or later movement could still turn into a drag.
    CellAt(5)->OnClick();
    EXPECT_FLOAT_EQ(layout->CurrentIndex, 5);
    EXPECT_EQ(view->dragState, UICollectionView::DragState::None);
}

TEST_F(CoverFlowTest, AFastMovementCountsAtMostAFifthOfTheScreenAFrame) {
    Items(10, 2);
    Frame();
    Finger(TouchPhase::Began, {1800, 500});
    Frame();
    // 1500 of 1920 is 0.78 of the width, capped at 0.2, so 2 becomes 2.2. The way back, 1600, is
    // capped the same and returns to 2.0.
    Finger(TouchPhase::Moved, {300, 500});  // finger to the left: the row moves on
    Frame();
    EXPECT_EQ(view->dragState, UICollectionView::DragState::Dragging);
    EXPECT_NEAR(layout->CurrentIndex, 2.2f, 1e-5);
    Finger(TouchPhase::Moved, {1900, 500});  // back to the right in one frame
    Frame();
    EXPECT_NEAR(layout->CurrentIndex, 2.0f, 1e-5);
}

TEST_F(CoverFlowTest, CardsScaleByTheirDistanceFromTheCentre) {
    // Up to 0.8 the listed scales fall evenly, 1.16 minus 0.2 times the distance: 0.4 gives 1.08.
    // At 0.9 the scale is still 1, and from 1.0 on it is 0.8, on either side.
    struct Case {
        float offset;
        float scale;
    } cases[] = {{0, 1.16f}, {0.4f, 1.08f}, {0.8f, 1.0f}, {0.9f, 1.0f}, {1.0f, 0.8f}, {-2.5f, 0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_NEAR(layout->Scale(c.offset, 0).x, c.scale, 1e-5);
    }
}

TEST_F(CoverFlowTest, NewDataIsPlacedAtOnceAndTheSettledCardIsFocused) {
    Items(5, 1);
    Frame();
    ASSERT_EQ(CellIndices(), Range(0, 4));
    EXPECT_TRUE(CellAt(1)->focused);
    EXPECT_FALSE(CellAt(2)->focused);
    // The spacing comes from the layout itself, so the check proves that new cards stand in place
    // after one frame, without gliding there.
    const float step = layout->Position(1, 0).x - layout->Position(0, 0).x;
    EXPECT_NEAR(CellAt(2)->transform()->position().x - CellAt(1)->transform()->position().x, step, 1e-3);
    view->SelectCellIndex(3);
    Frame(90);  // the glide takes animTime (1 s)
    EXPECT_TRUE(CellAt(3)->focused);
    EXPECT_FALSE(CellAt(1)->focused);
    EXPECT_NEAR(CellAt(3)->transform()->position().x,
                layout->transform()->position().x + layout->Position(0, 3).x, 1e-2);
}

TEST_F(CoverFlowTest, AnUnregisteredCardNameIsRefused) {
    // The refusal is an exception naming the card, not a null cell; any other exception type would
    // fail the test.
    try {
        CoverFlow::CellPoolService::Instance()->CreateCell("UGUISpecialCell", nullptr);
        FAIL() << "no card was registered under that name";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No Prefab registered for UGUISpecialCell");
    }
}

TEST_F(CoverFlowTest, AShortQuickSwipeStepsOneCardAndOthersSnap) {
    // 100 units are 0.05 of the width, so without the quick step 3.05 snaps back to 3, as in the
    // 0.4 s case. 700 units are capped at 0.2 and 3.2 snaps to 3 too: a long swipe is a drag, not
    // a step.
    struct Case {
        const char* name;
        float dx;
        float seconds;
        float to;
    } cases[] = {{"100 left in 0.2 s", -100, 0.2f, 4},
                 {"100 right in 0.2 s", 100, 0.2f, 2},
                 {"100 left in 0.4 s", -100, 0.4f, 3},
                 {"1 left in 0.2 s", -1, 0.2f, 3},
                 {"700 left in 0.2 s", -700, 0.2f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Items(10, 3);
        Frame();
        Swipe(c.dx, c.seconds);
        EXPECT_FLOAT_EQ(layout->CurrentIndex, c.to);
        Frame(2);
    }
}

TEST_F(CoverFlowTest, AConfirmedCardSwitchesTheEpisodeAndAPlainTapOnlyMoves) {
    std::vector<std::string> switched;
    view->RegClickEvent([&](int32_t no, int32_t sub, bool chosen) {
        switched.push_back(std::to_string(no) + "-" + std::to_string(sub) + (chosen ? " chosen" : ""));
    });
    Items(4, 0);
    Frame();
    ASSERT_NE(CellAt(2), nullptr);
    // The flag in the parameter decides: false moves the row to the card and reports nothing, true
    // also passes the two numbers to the registered handler, here 2 and 1.
    view->OnCellClickEvent(CellAt(2), CellClickParam{false, 1, 3});
    EXPECT_FLOAT_EQ(layout->CurrentIndex, 2);
    EXPECT_TRUE(switched.empty());
    view->OnCellClickEvent(CellAt(3), CellClickParam{true, 2, 1});
    EXPECT_FLOAT_EQ(layout->CurrentIndex, 3);
    EXPECT_EQ(switched, std::vector<std::string>{"2-1 chosen"});
}

}  // namespace
}  // namespace lobby_test
