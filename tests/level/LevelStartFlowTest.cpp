// The level-start popup: a life spent and the start reported with the chosen boosters, nothing
// without a life, and choices dropped when it closes without playing.
#include "LevelFlowFixture.h"
#include "level/LevelStartPopup.h"
#include "level/PlainLevelPopup.h"

namespace levelplay {
namespace {

class LevelStartFlowTest : public LevelFlowFixture {
protected:
    PlainLevelPopup* OpenStart() {
        LevelStartPopup::Open(record);
        return Shown<PlainLevelPopup>();
    }
    LevelData record = Record(PlainRows(), 10, "b1_3");
};

TEST_F(LevelStartFlowTest, PlaySpendsALifeAndReportsTheChosenBoosters) {
    record.gid = 5;
    store->AddBooster({BOOSTER_IID::ROCKET});
    store->AddBooster({BOOSTER_IID::WILD});
    PlainLevelPopup* popup = OpenStart();
    ASSERT_NE(popup, nullptr);
    popup->Answer(false);
    ScriptedServer::Request* start = WaitFor("/game/start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->Json()["gid"], 5);
    EXPECT_EQ(start->Json()["special_ball_1"], 1);
    EXPECT_EQ(start->Json()["special_ball_2"], 0);
    EXPECT_EQ(start->Json()["special_ball_3"], 1);
    EXPECT_EQ(LifeSystem::Instance()->CurrentLifeCount(), 2);
    EXPECT_EQ(store->loadLevelData.gid, 5);
    EXPECT_TRUE(store->HasNormalBooster()) << "kept for the board scene, which places them";
}

TEST_F(LevelStartFlowTest, ClosingWithoutPlayingDropsTheChoicesAndSpendsNothing) {
    store->AddBooster({BOOSTER_IID::TNT});
    store->ShownAdd3moveRewardAD = true;
    PlainLevelPopup* popup = OpenStart();
    ASSERT_NE(popup, nullptr);
    popup->Decline();
    Step(60);
    EXPECT_FALSE(store->HasAnyBooster());
    EXPECT_FALSE(store->ShownAdd3moveRewardAD);
    EXPECT_EQ(LifeSystem::Instance()->CurrentLifeCount(), 3);
    EXPECT_EQ(server.Find("/game/start"), nullptr);
}

TEST_F(LevelStartFlowTest, WithoutALifeNothingStartsAndThePopupStays) {
    DataManager::UserInfo().lifeData.life_count = 0;
    PlainLevelPopup* popup = OpenStart();
    ASSERT_NE(popup, nullptr);
    popup->Accept();
    Step(30);
    EXPECT_EQ(server.Find("/game/start"), nullptr);
    EXPECT_EQ(VexaFramework::Popup::PopupManager::Instance()->currentPopup(), popup);
    EXPECT_EQ(DataManager::UserInfo().lifeData.life_count, 0);
}

}  // namespace
}  // namespace levelplay
