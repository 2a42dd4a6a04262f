// The episode reward popup's grant, the blueprint fold that drops a second request, and the
// page-turn geometry of the blueprint effect.
#include "LobbyWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/popups/EpisodeRewardPopup.h"
#include "meta/room/UIBluePrintController.h"
#include "meta/room/UIBluePrintEffect.h"

namespace lobby_test {
namespace {

class EpisodeRewardTest : public LobbyWorld {};

// Follows the popup from its opening animation to its closing and checks the grant in the player's
// data, not just on the screen.
TEST_F(EpisodeRewardTest, ClaimingTheRewardGivesAnHourOfUnlimitedLivesAndTwoBatteries) {
    ASSERT_NE(EnterLobby(), nullptr);
    DataManager::UserInfo().myInfo.battery = 4;
    // An hour already running would make the 3600 below meaningless, so the test stops here if one
    // is.
    ASSERT_LE(LifeSystem::Instance()->UnlimitedLifeTimeLeft(), 0);
    // ShowPopup finds the popup by its name, so the template has to be registered first.
    EpisodeRewardPopup::RegisterTemplate();
    auto* popup =
        VexaFramework::Popup::PopupManager::Instance()->ShowPopup<EpisodeRewardPopup>("EpisodeRewardPopup");
    ASSERT_NE(popup, nullptr);
    popup->SetEpisodeCode(10022);
    EXPECT_EQ(popup->txtReward->text(), "2");
    Run(1.5f);
    EXPECT_NEAR(popup->transform()->localScale().x, 1.0f, 1e-4) << "grown to full size";
    popup->OnClaimButton();
    Run(1.0f);
    EXPECT_EQ(DataManager::MyInfo().battery, 6);
    // The clock goes on between the claim and this check, hence the tolerance of two seconds.
    EXPECT_NEAR(LifeSystem::Instance()->UnlimitedLifeTimeLeft(), 3600, 2);
    EXPECT_EQ(Current(), nullptr) << "the popup closed";
}

TEST_F(EpisodeRewardTest, ABlueprintRequestWhilePlayingIsDropped) {
    ASSERT_NE(EnterLobby(), nullptr);
    UIBluePrintController* print = world.FindObjectOfType<UIBluePrintController>();
    ASSERT_NE(print, nullptr);
    int first = 0, second = 0;
    print->ShowBluePrintImage("EP10011_blueprint", [&] { ++first; });
    // No time passes between the two requests, so the first must mark the effect as playing right
    // when it is called, not when its animation starts.
    print->ShowBluePrintImage("EP10012_blueprint", [&] { ++second; });
    EXPECT_TRUE(print->IsPlaying());
    EXPECT_EQ(print->imageFront->sprite, "EP10011_blueprint");
    // The effect folds out, stays and folds back, so the fold time counts twice; the half second
    // is a margin for the last step.
    Run(UIBluePrintController::FoldSeconds * 2 + UIBluePrintController::ShowSeconds + 0.5f);
    EXPECT_FALSE(print->IsPlaying());
    EXPECT_FALSE(print->imageFront->gameObject()->activeSelf());
    EXPECT_EQ(first, 1);
    // The second request is dropped, not queued, and its callback is never called. Callers must
    // not wait for it without condition.
    EXPECT_EQ(second, 0);
}

TEST_F(EpisodeRewardTest, TheTurningPageFoldsAlongItsCorner) {
    // The root stays at the origin, so the local positions given to its children can be compared
    // with world positions below.
    engine::GameObject* root = engine::GameObject::Create("BluePrintEffect");
    auto* effect = root->AddComponent<UIBluePrintEffect>();
    auto part = [root](const char* name) { return engine::GameObject::Create(name, root); };
    effect->_Front = part("Front");
    effect->_Back = part("Back");
    effect->_BackMask = part("BackMask");
    effect->_GradOutter = part("GradOutter");
    struct Case {
        engine::Vector3 front;
        bool folds;
        float frontRotation, maskRotation, shadeRotation;
    } cases[] = {{{1, 1, 0}, true, -90, -45, 45}, {{-1, 1, 0}, false, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.front.x);
        effect->_Front->transform().set_localPosition(c.front);
        // The parts are shared by both cases; without the reset the second would start with the
        // angles of the first and could not show that nothing was turned.
        effect->_Front->transform().set_eulerAngles({0, 0, 0});
        effect->_BackMask->transform().set_eulerAngles({0, 0, 0});
        effect->_GradOutter->transform().set_eulerAngles({0, 0, 0});
        // Moved away on purpose, so that finding it at 0 afterwards proves that PlaceFold puts it
        // back, in the case without a fold too.
        effect->_Back->transform().set_position({5, 5, 0});
        effect->PlaceFold();
        EXPECT_NEAR(effect->_Back->transform().position().x, 0, 1e-4);
        EXPECT_NEAR(effect->_Front->transform().eulerAngles().z, c.frontRotation, 1e-3);
        EXPECT_NEAR(effect->_BackMask->transform().eulerAngles().z, c.maskRotation, 1e-3);
        EXPECT_NEAR(effect->_GradOutter->transform().eulerAngles().z, c.shadeRotation, 1e-3);
        if (c.folds) {
            // The crease lies halfway between the origin and the corner, here at (0.5, 0.5), and
            // mask and shade both sit on it.
            const engine::Vector3 mid = effect->_Front->transform().position() * 0.5f;
            EXPECT_NEAR(effect->_BackMask->transform().position().x, mid.x, 1e-3);
            EXPECT_NEAR(effect->_GradOutter->transform().position().y, mid.y, 1e-3);
        }
    }
}

}  // namespace
}  // namespace lobby_test
