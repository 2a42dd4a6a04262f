// The item bar under the board: the buttons' lock, stock and buy states, a use by hand through a
// button (stock, server report, level counters), the free tutorial use, the item shop, the item
// tutorial and the item recommendation.
#include <algorithm>

#include "LevelFlowFixture.h"
#include "board/turn/InputController.h"
#include "engine/core/Input.h"
#include "engine/io/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/flow/TutorialIngameRow.h"
#include "level/items/BoosterTutorialView.h"
#include "level/items/HardItemManager.h"
#include "level/items/HardItemRecommendController.h"
#include "level/popups/PopUpIngameItemShopSaltmere.h"
#include "level/ui/UIHardItem.h"
#include "level/ui/UIHardItemTutorialView.h"
#include "level/ui/UIIngameBottomController.h"
#include "level/ui/UIIngameTopController.h"

namespace levelplay {
namespace {

// Exercises the item bar of a level that is really running, against a scripted server. SetUp
// writes the player's stock, the item table and the shop row. A test then calls Play, which starts
// the level and fills bar and hammer, so data that the level start must see is set before Play and
// the taps come after it. Two further fixtures build on the same SetUp, one adding tutorial rows
// and one adding recommendation helpers.
class ItemBarTest : public LevelFlowFixture {
protected:
    void SetUp() override {
        LevelFlowFixture::SetUp();
        UserInfo& me = DataManager::MyInfo();
        // Clearing first leaves the hammers as the player's only stock, so the other buttons have
        // nothing to use and offer a purchase instead.
        me.myItemList.clear();
        me.SetItemCount(2, 2);  // hammers
        GameInfoContainer& info = DataManager::GameInfo();
        // The order matters: entry 0 is the hammer's row, and a later test raises the unlock level
        // through that index. Its name text is also what the shop title is compared with.
        info.itemInfoDesc = {
            {2, "desc_hammer", "name_hammer", 0}, {3, "", "", 0}, {4, "", "", 0}, {5, "", "", 0}};
        // The purchase test reads the 40 of this row back from the shop as the price of item 2.
        info.shopInfo.shopItemList = {{2, 3, 40, 0, 0, 0, 0}};
        // With no tutorial rows and nothing pending, no item tutorial can take the input when a
        // level starts. ItemTutorialTest fills both lists after this SetUp has run.
        info.tutorialIngameList.clear();
        DataManager::UserInfo().tutorialIngameProgressList.clear();
        // An odd try count, for which IsActiveForThisTry answers false, so no recommendation is
        // due by itself in these tests.
        DataManager::StatisticInfo().current_level_try_count = 1;
    }
    // A level of `gid`, filled and playing.
    void Play(int32_t gid) {
        LevelData level = Record(PlainRows(), 20, "b1_99");
        level.gid = gid;
        Start(level);
        FirstFill();
        ASSERT_TRUE(
            RunUntil([this] { return scene.gameManager->currentState() == IN_GAME_STATE::PLAYING; }, 300));
        // The pointers are taken only once the level is playing.
        bar = scene.bottomBar;
        hammer = bar->ItemOf(Enum_ItemIID::Hammer);
        ASSERT_NE(hammer, nullptr);
    }
    // For a reference to a GameObject both overloads match equally well and the language prefers
    // this one, which is not a template. References to components go to the one below, which asks
    // for the owning object.
    static bool Active(const engine::WeakRef<engine::GameObject>& go) { return go.Get()->activeSelf(); }
    template <class T>
    static bool Active(const engine::WeakRef<T>& c) {
        return c.Get()->gameObject()->activeSelf();
    }
    // Reads the player's data and not the button's text, so a test can check the two against each
    // other.
    int32_t Stock(int32_t id) const { return DataManager::MyInfo().GetMyItemInfo(id)->ItemCount(); }
    // Taps the hammer and uses it on (0, 0); runs until the board has settled.
    void HammerOnCorner() {
        // SelectItem is a toggle, so this helper needs a state with no item chosen; with the
        // hammer already chosen, the tap would cancel it.
        hammer->SelectItem();
        // A button that refuses the tap leaves selectedItem null, so the choice is checked before
        // the board is asked to use it.
        ASSERT_EQ(HardItemManager::Instance()->selectedItem, hammer);
        scene.gameManager->UseItem(Cell(0, 0));
        // Waiting is part of the contract: a tap during a running turn is ignored, and a second
        // call of this helper would fail at its first check.
        ASSERT_TRUE(RunUntilTurnComplete());
    }

    // Both stay null until Play has run. They point into the scene and own nothing.
    UIIngameBottomController* bar = nullptr;
    UIHardItem* hammer = nullptr;
};

// Screen rectangles, y from the bottom, as the event system reads them.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    // The comparisons are strict, so rectangles that only touch do not overlap: with a from x 0 to
    // 10 and b from x 10 to 20, b.x < a.xMax() is 10 < 10, which is false.
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

TEST_F(ItemBarTest, TheBarStandsOnTheScreenBesideTheBoardAndUnderTheTopBarOnEveryShape) {
    Play(6);
    // The level is started once and the screen changes under it, so the layout has to follow a
    // running level. The shapes are 16:9, 4:3 and twice 20:9, the last pair differing in size
    // alone.
    const engine::Vector2 shapes[] = {{1280, 720}, {1024, 768}, {1600, 720}, {2400, 1080}};
    for (const engine::Vector2 screen : shapes) {
        engine::Input::SetScreenSize(screen);
        // The step comes between the change of size and the readings, so bar, top bar and camera
        // are all measured for the new shape.
        Step(1);
        const std::string name =
            std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y));
        engine::Transform* row = bar->transform()->Find("ItemBar");
        ASSERT_NE(row, nullptr);
        const engine::Rect items = engine::RectTransform::Ensure(row->gameObject())->GetScreenRect();
        EXPECT_TRUE(items.x >= 0 && items.y >= 0 && items.xMax() <= screen.x && items.yMax() <= screen.y)
            << name << ": the bar lies on the screen";
        const engine::Rect top = engine::RectTransform::Ensure(scene.topBar->gameObject())->GetScreenRect();
        EXPECT_FALSE(Overlap(items, top)) << name << ": the bar stands under the top bar";
        // The board's right edge: the right-most column's cell centre plus half a cell.
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const engine::Vector3 right = camera->WorldToScreenPoint(Cell(8, 4)->transform()->position());
        const engine::Vector3 left = camera->WorldToScreenPoint(Cell(7, 4)->transform()->position());
        // Neighbouring centres in one row give the cell width in pixels. With centres at 740 and
        // 800 the width is 60, the board ends at 800 + 30 = 830, and the bar has to start to the
        // right of that.
        EXPECT_GT(items.x, right.x + (right.x - left.x) / 2) << name << ": the bar stands clear of the board";
    }
}

// Gid 5 is the last locked level, as the next test finds the hammer usable at 6. The player
// already holds two hammers here, so the lock takes precedence over stock.
TEST_F(ItemBarTest, ButtonsAreLockedBelowLevelSixAndOtherwiseShowStockOrTheBuySign) {
    Play(5);
    for (auto& ref : bar->uIHardItems) {
        UIHardItem* item = ref.Get();
        EXPECT_EQ(item->currentState, INGAME_HARD_ITEM_UI_STATE::LOCK) << ToString(item->iid);
        EXPECT_TRUE(Active(item->lockCoverObject));
        EXPECT_FALSE(Active(item->countObject));
        EXPECT_FALSE(item->CanSelect());
    }
}

// The other side of the boundary, with both unlocked states on one bar: the hammer has two in
// stock, the bomb has none.
TEST_F(ItemBarTest, AtLevelSixAStockedItemIsUsableAndAnEmptyOneOffersThePurchase) {
    Play(6);
    EXPECT_EQ(hammer->currentState, INGAME_HARD_ITEM_UI_STATE::USE);
    EXPECT_EQ(hammer->txtCount.Get()->text(), "2");
    EXPECT_FALSE(Active(hammer->lockCoverObject));
    UIHardItem* bomb = bar->ItemOf(Enum_ItemIID::Bomb);
    EXPECT_EQ(bomb->currentState, INGAME_HARD_ITEM_UI_STATE::BUY);
    EXPECT_TRUE(Active(bomb->iconPlus));
    EXPECT_FALSE(Active(bomb->countObject));
}

// Plays the stock down from 2 to 0 in two uses. The first checks everything a use has to record,
// the second checks the change of the button from use to buy.
TEST_F(ItemBarTest, AUseTakesOneFromTheStockReportsItAndCountsItForTheLevel) {
    Play(6);
    HammerOnCorner();
    EXPECT_EQ(Stock(2), 1);
    EXPECT_EQ(hammer->txtCount.Get()->text(), "1") << "the button follows the stock";
    EXPECT_EQ(scene.storage->ingameItem1, 1);
    const auto& rows = scene.storage->BigQueriesDatas();
    // Counts by action and not by the size of the list, so rows written for other actions do not
    // disturb the check.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const IngamePlayDataBigQuery& r) {
                                return r.action == static_cast<int32_t>(BIGQUERY_ACTION::USE_HAMMER);
                            }),
              1)
        << "one analytics row of the use";
    // The report may go out some steps after the use, so it is waited for and not looked up at
    // once.
    ScriptedServer::Request* use = WaitFor("/item/use");
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->Json()["iid"], 2);
    // Choosing an item takes the input away from swaps; after the use it has to be back at DEFAULT
    // or the player could not go on.
    EXPECT_EQ(scene.input->CurrentState, INPUT_STATE::DEFAULT);

    // The first report is answered before the second use, so that use does not start with a
    // request still open.
    server.Answer(*use, ScriptedServer::Ok());
    HammerOnCorner();
    EXPECT_EQ(Stock(2), 0);
    EXPECT_EQ(hammer->currentState, INGAME_HARD_ITEM_UI_STATE::BUY) << "the last one used";
    EXPECT_TRUE(Active(hammer->iconPlus));
}

TEST_F(ItemBarTest, TheFreeTutorialUseLeavesStockServerAndCountersAlone) {
    Play(6);
    // The flag is set by hand, so the free use is tested without the tutorial view that normally
    // sets it.
    hammer->isTutorialOn = true;
    HammerOnCorner();
    EXPECT_EQ(Stock(2), 2);
    EXPECT_EQ(scene.storage->ingameItem1, 0);
    // A report could still follow a little later, so the absence of the request means something
    // only after some steps have passed.
    Step(30);
    EXPECT_EQ(server.Find("/item/use"), nullptr);
    EXPECT_FALSE(hammer->isTutorialOn) << "the free use is spent";
}

TEST_F(ItemBarTest, TheButtonsDoNothingWhileATurnRunsInTheFinaleOrWhenTheLevelIsNotPlaying) {
    Play(6);
    // Each case brings about one blocking condition and takes it away again, because all of them
    // run on the same level.
    struct Case {
        const char* what;
        std::function<void()> set, reset;
    };
    // The finale and the lock work through the input state, the other two through the turn
    // controller and the game manager. EndLevel has no counterpart here, so its reset forces the
    // state back to PLAYING through the test access.
    const Case cases[] = {
        {"a turn runs", [] { TurnCompleteController::Current()->StartTurn(); },
         [] { TurnCompleteController::Current()->EndTurnWithoutSteps(); }},
        {"the finale", [this] { scene.input->ChangeState(INPUT_STATE::FINALE); },
         [this] { scene.input->ChangeState(INPUT_STATE::DEFAULT); }},
        {"the input is locked", [this] { scene.input->ChangeState(INPUT_STATE::LOCK); },
         [this] { scene.input->ChangeState(INPUT_STATE::DEFAULT); }},
        {"the level is ending", [this] { scene.gameManager->EndLevel(); },
         [this] { GameManagerTestAccess::SetState(*scene.gameManager, IN_GAME_STATE::PLAYING); }},
    };
    for (const Case& c : cases) {
        c.set();
        hammer->SelectItem();
        // A refused tap must leave nothing chosen. If one were accepted, the toggle would also
        // upset the cases after it.
        EXPECT_EQ(HardItemManager::Instance()->selectedItem, nullptr) << c.what;
        c.reset();
    }
    // The closing tap succeeds once all conditions are lifted, which shows that the refusals came
    // from them and not from a button that never reacts.
    hammer->SelectItem();
    EXPECT_EQ(HardItemManager::Instance()->selectedItem, hammer);
}

TEST_F(ItemBarTest, BuyingHammersTurnsTheBuySignIntoTheCount) {
    // The stock is emptied before Play, so the button already stands at BUY when the level begins.
    DataManager::MyInfo().SetItemCount(2, 0);
    DataManager::MyInfo().SetCash(100);
    Play(6);
    ASSERT_EQ(hammer->currentState, INGAME_HARD_ITEM_UI_STATE::BUY);
    // In the BUY state the same tap opens the shop and does not choose the item.
    hammer->SelectItem();
    PopUpIngameItemShopSaltmere* shop = nullptr;
    // The shop is not there at once, so the current popup is looked at again and again.
    // dynamic_cast gives null both for no popup and for one of another type, and the wait goes on
    // in either case.
    ASSERT_TRUE(RunUntil([&] {
        shop = dynamic_cast<PopUpIngameItemShopSaltmere*>(
            VexaFramework::Popup::PopupManager::Instance()->currentPopup());
        return shop != nullptr;
    }));
    Step(40);
    EXPECT_EQ(shop->itemID, 2);
    EXPECT_EQ(shop->txtJewel.Get()->text(), "40");
    EXPECT_EQ(shop->txtTitle.Get()->text(), "name_hammer");
    shop->Buy();
    ScriptedServer::Request* buy = WaitFor("/item/buy");
    ASSERT_NE(buy, nullptr);
    // The reply carries the cash left and not the price: 100 - 40 = 60, which the player's cash
    // must then equal. The stock must end at the 3 given as remain_item.
    server.Answer(*buy, ScriptedServer::Ok({{"remain_cash", 60}, {"remain_item", 3}}));
    Step(60);
    EXPECT_EQ(Stock(2), 3);
    EXPECT_EQ(DataManager::MyInfo().GetCash(), 60);
    EXPECT_EQ(hammer->currentState, INGAME_HARD_ITEM_UI_STATE::USE);
    EXPECT_EQ(hammer->txtCount.Get()->text(), "3");
    // A successful purchase closes the shop without a further tap.
    EXPECT_EQ(VexaFramework::Popup::PopupManager::Instance()->currentPopup(), nullptr);
}

TEST_F(ItemBarTest, NoShopOpensWhileAnItemIsChosen) {
    Play(6);
    hammer->SelectItem();
    // Calls the manager directly, past the bomb's button, so it is the manager's own refusal that
    // is tested.
    HardItemManager::Instance()->Buy(Enum_ItemIID::Bomb);
    // A shop takes some steps to appear, so its absence is checked only after a few have run.
    Step(10);
    EXPECT_EQ(VexaFramework::Popup::PopupManager::Instance()->currentPopup(), nullptr);
}

// Adds item tutorials for the hammer at gid 6 and the vertical rocket at gid 10, and gives level
// 13 a plain tutorial of its own. Both item tutorials start as pending.
class ItemTutorialTest : public ItemBarTest {
protected:
    void SetUp() override {
        ItemBarTest::SetUp();
        auto row = [](int32_t tid, int32_t gid) {
            TutorialIngameData r;
            r.tid = tid;
            r.gid = gid;
            r.text_key = "tutorial_" + std::to_string(tid);
            // Item rows are type 2; the level's own tutorial (tid 1) is a plain row.
            r.t_type = tid == 1 ? 0 : TutorialIngameRow::ITEM_TUTORIAL_TYPE;
            return r;
        };
        DataManager::GameInfo().tutorialIngameList = {row(19, 6), row(20, 10), row(1, 13)};
        // This list holds the tutorials still to be shown, not those already seen: showing one
        // removes its code.
        DataManager::UserInfo().tutorialIngameProgressList = {Enum_Ingame_TutorialCode::Hammer,
                                                              Enum_Ingame_TutorialCode::Vrocket};
    }
    // Stores the levels at which an item tutorial and a booster tutorial were last shown. Both
    // values influence the choice, so a test sets them before Play.
    static void Prefs(int32_t lastItem, int32_t lastBooster) {
        engine::Preferences::Shared().SetInt(UIHardItemTutorialView::LastIngameItemTutorialShowLevelKey,
                                             lastItem);
        engine::Preferences::Shared().SetInt(BoosterTutorialView::LastBoosterTutorialShowLevelKey,
                                             lastBooster);
    }
};

TEST_F(ItemTutorialTest, WhichItemTutorialShowsByLevelAndTheLastShownTutorials) {
    DataManager::UserInfo().myInfo.current_game_level = 20;  // no tutorial at the playing level
    Prefs(19, 19);                                           // none shows when this level starts
    Play(20);
    UIHardItemTutorialView* view = bar->tutorialView.Get();
    // The view has to be idle, as the cases below question ChooseTutorial directly.
    ASSERT_FALSE(view->gameObject()->activeSelf());
    struct Case {
        const char* what;
        int32_t level, lastItem, lastBooster;
        Enum_ItemIID expected;  // Hammer with `none` false
        bool none;
    };
    // A row whose gid equals the level wins regardless of spacing. An overdue one needs a gap of 4
    // from the last item tutorial and 2 from the last booster tutorial: at level 12 with 8 and 10
    // the gaps are exactly 4 and 2 and it shows, while at 11 with 8 the gap is 3 and it does not.
    // At 12 both rows are overdue and the hammer's is chosen.
    const Case cases[] = {
        {"at the hammer's gid whatever was shown before", 6, 5, 5, Enum_ItemIID::Hammer, false},
        {"the vertical line item's gid", 10, 9, 9, Enum_ItemIID::Rocket_V, false},
        {"overdue, spaced from both", 12, 8, 10, Enum_ItemIID::Hammer, false},
        {"overdue but within 4 levels of the last item tutorial", 11, 8, 0, Enum_ItemIID::Hammer, true},
        {"overdue but within 2 levels of the last booster tutorial", 12, 0, 11, Enum_ItemIID::Hammer, true},
        {"overdue on a level with a tutorial of its own", 13, 0, 0, Enum_ItemIID::Hammer, true},
        {"before any gid", 5, 0, 0, Enum_ItemIID::Hammer, true},
    };
    for (const Case& c : cases) {
        Prefs(c.lastItem, c.lastBooster);
        // Asking does not use a tutorial up: the hammer is chosen in the first case and can be
        // chosen again in the third.
        UIHardItem* chosen = view->ChooseTutorial(c.level);
        if (c.none)
            EXPECT_EQ(chosen, nullptr) << c.what;
        else
            EXPECT_EQ(chosen, bar->ItemOf(c.expected)) << c.what;
    }
}

TEST_F(ItemTutorialTest, ATutorialAtTheLevelStartHoldsTheBoardUntilTheItemIsTapped) {
    DataManager::UserInfo().myInfo.current_game_level = 6;
    Prefs(0, 0);
    Play(6);
    UIHardItemTutorialView* view = bar->tutorialView.Get();
    EXPECT_TRUE(view->gameObject()->activeSelf());
    EXPECT_EQ(view->targetItem.Get(), hammer);
    EXPECT_TRUE(hammer->isTutorialOn);
    EXPECT_TRUE(Active(hammer->iconFree));
    EXPECT_EQ(scene.input->CurrentState, INPUT_STATE::ITEM) << "no swaps while the tutorial shows";
    const auto& pending = DataManager::UserInfo().tutorialIngameProgressList;
    // The tutorial leaves the pending list as soon as it is shown, before the player has tapped
    // anything.
    EXPECT_EQ(std::count(pending.begin(), pending.end(), Enum_Ingame_TutorialCode::Hammer), 0);
    EXPECT_EQ(
        engine::Preferences::Shared().GetInt(UIHardItemTutorialView::LastIngameItemTutorialShowLevelKey), 6);
    EXPECT_NE(WaitFor("/logs/set_tutorial_ingame"), nullptr);

    // The tap on the target does two things: it closes the view and chooses the item for its free
    // use.
    hammer->SelectItem();
    EXPECT_FALSE(view->gameObject()->activeSelf());
    EXPECT_EQ(HardItemManager::Instance()->selectedItem, hammer);
    EXPECT_TRUE(HardItemManager::Instance()->isTutorialMode);
    hammer->SelectItem();  // cancelled: the free use stays
    EXPECT_TRUE(hammer->isTutorialOn);
    EXPECT_TRUE(RunUntilTurnComplete());
    // Cancelling also has to release the board, which the tutorial had held in the ITEM state.
    EXPECT_EQ(scene.input->CurrentState, INPUT_STATE::DEFAULT);
}

class ItemRecommendTest : public ItemBarTest {
protected:
    // Reads the controller through bar, so it may be called only after Play.
    HardItemRecommendController* Recommend() { return bar->recommend.Get(); }
    // Writes the counter directly, so a threshold is reached without playing any moves.
    void MovesLeft(int32_t moves) { scene.storage->moveCount.SetValue(moves); }
};

TEST_F(ItemRecommendTest, OnlyEvenTriesFromTheOptionsLevelGetRecommendations) {
    // The option is returned by reference and shared by the whole program, so the test sets it in
    // place and puts it back to 0 at the end.
    GameOptionInfo::recommend_ingameitem_level() = 5;
    struct Case {
        int32_t tries, level;
        bool expected;
    };
    // Both conditions must hold, an even try and a level of at least 5: try 2 passes at level 5
    // and fails at level 4, and try 3 fails even at level 9.
    const Case cases[] = {{1, 5, false}, {2, 5, true}, {3, 9, false}, {4, 9, true}, {2, 4, false}};
    for (const Case& c : cases) {
        DataManager::StatisticInfo().current_level_try_count = c.tries;
        DataManager::UserInfo().myInfo.current_game_level = c.level;
        EXPECT_EQ(HardItemRecommendController::IsActiveForThisTry(), c.expected)
            << "try " << c.tries << " level " << c.level;
    }
    GameOptionInfo::recommend_ingameitem_level() = 0;
}

TEST_F(ItemRecommendTest, TheChoiceIsTheHammerThenTheLargestStockThenTheHammerToBuy) {
    Play(6);
    UserInfo& me = DataManager::MyInfo();
    EXPECT_EQ(Recommend()->GetTargetItem(), hammer) << "unlocked and in stock";
    // With the hammer at 0 the stock decides: the 4 of item 5 beat the 2 of item 4. The choice is
    // worked out anew at each call, so no restart of the level is needed.
    me.SetItemCount(2, 0);
    me.SetItemCount(4, 2);
    me.SetItemCount(5, 4);
    EXPECT_EQ(Recommend()->GetTargetItem(), bar->ItemOf(Enum_ItemIID::Rocket_H));
    me.SetItemCount(4, 0);
    me.SetItemCount(5, 0);
    EXPECT_EQ(Recommend()->GetTargetItem(), hammer) << "for purchase";
    // Entry 0 is the hammer's. An unlock level of 99 is above the level being played, so even the
    // offer to buy it falls away.
    DataManager::GameInfo().itemInfoDesc[0].unlock_level = 99;
    EXPECT_EQ(Recommend()->GetTargetItem(), nullptr) << "nothing in stock and the hammer locked";
}

TEST_F(ItemRecommendTest, AShakeNeedsFewMovesNoResultAndNoTapOnAStockedItem) {
    Play(6);
    HardItemRecommendController* recommend = Recommend();
    MovesLeft(6);
    EXPECT_EQ(recommend->Tick(), nullptr) << "6 moves left";
    MovesLeft(5);
    EXPECT_EQ(recommend->Tick(), hammer);
    // Having bought moves lowers the limit: 5 left was enough a line earlier and no longer is,
    // while 3 left is.
    scene.storage->addMove5 = 1;
    EXPECT_EQ(recommend->Tick(), nullptr) << "bought +5 moves and 5 left";
    MovesLeft(3);
    EXPECT_EQ(recommend->Tick(), hammer) << "3 left even after buying moves";
    hammer->SelectItem();  // a tap on a stocked item that was listened to
    EXPECT_TRUE(recommend->OneceClickItem);
    // Three moves are still left, so only the noted tap can be what keeps the button still.
    EXPECT_EQ(recommend->Tick(), nullptr);
}

TEST_F(ItemRecommendTest, NoShakeOnceTheResultIsDecided) {
    Play(6);
    // Two moves left would be enough for a shake, so the null below comes from the result alone.
    MovesLeft(2);
    scene.result->currentResult = CURRENT_LEVEL_RESULT::FAIL;
    EXPECT_EQ(Recommend()->Tick(), nullptr);
}

}  // namespace
}  // namespace levelplay
