/*
 * Puts a "Test" button on the lobby and a panel of actions that it opens and closes. Build makes
 * both, ties the panel's buttons to methods of the menu and leaves the panel inactive. Actions
 * that go to another scene close the panel first, while refilling lives, the interstitial and the
 * room layout leave it open. The panel is held by weak reference, so once it is gone Open and
 * Close do nothing and isOpen answers false.
 */
#include "debug/tools/LobbyTestMenu.h"

#include "data/defines/EnumSceneNames.h"
#include "data/scenes/SceneController.h"
#include "debug/tools/DebugUi.h"
#include "debug/tools/GetEpisodeObjectInfo.h"
#include "debug/tools/TestIntro.h"
#include "economy/LifeSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "meta/lobby/LobbyScene.h"
#include "meta/lobby/UILobbyMain.h"
#include "meta/room/UIEpisodeView.h"
#include "meta/select/UIEpisodeDataContainer.h"
#include "services/GoogleMobileAdsManager.h"

LobbyTestMenu* LobbyTestMenu::Build() {
    engine::GameObject* root = DebugUi::Canvas("LobbyTestMenuCanvas", SortingOrder);
    auto* menu = root->AddComponent<LobbyTestMenu>();
    engine::Button* open = DebugUi::Button(*root, "DebugButton", "Test", {0, 0}, {120, 64});
    open->onClick.AddListener(menu, [menu] { menu->isOpen() ? menu->Close() : menu->Open(); });
    // In the top-right corner under the top bar's settings button; the lobby's side column
    // keeps its buttons clear of it.
    engine::RectTransform* corner = engine::RectTransform::Ensure(open->gameObject());
    corner->SetAnchors({1, 1}, {1, 1});
    // For a button 64 high placed by its centre, 32 is half its height, which leaves 16 between
    // the top bar and its upper edge.
    corner->set_anchoredPosition({-80, -(UILobbyMain::TopBarHeight + 16 + 32)});
    // Comes after the anchors and position are set, so that the columns are given the button's
    // final place. With no UILobbyMain yet, this step is skipped and not repeated here.
    if (UILobbyMain* main = UILobbyMain::Instance())
        main->KeepColumnsClearOf(corner);
    engine::GameObject* panel = DebugUi::Panel(*root, "LobbyTestMenu", {-520, -40}, {560, 700});
    menu->_menu = panel;
    DebugUi::Label(*panel, "Title", "Test menu", {0, 295}, {500, 60}, 40);
    const struct {
        const char* name;
        const char* label;
        void (LobbyTestMenu::*action)();
    } entries[] = {{"AutoTestButton", "Auto-test lobby", &LobbyTestMenu::OpenAutoTestLobby},
                   {"TestIntroButton", "Test lobby", &LobbyTestMenu::OpenTestLobby},
                   {"RefillLivesButton", "Refill lives", &LobbyTestMenu::RefillLives},
                   {"TEST_ShowInterstital", "Interstitial", &LobbyTestMenu::ShowInterstitial},
                   {"RoomLayoutButton", "Room layout", &LobbyTestMenu::LogRoomLayoutAction},
                   {"CloseButton", "Close", &LobbyTestMenu::Close}};
    float y = 205;
    for (const auto& entry : entries) {
        const auto action = entry.action;
        DebugUi::Button(*panel, entry.name, entry.label, {0, y}, {440, 82})
            ->onClick.AddListener(menu, [menu, action] { (menu->*action)(); });
        // Six buttons step down from 205 to 205 - 5 * 95 = -270; another entry would land at -365,
        // beyond the lower edge of a panel 700 high.
        y -= 95;
    }
    panel->SetActive(false);
    return menu;
}

void LobbyTestMenu::Open() {
    if (engine::GameObject* menu = _menu.Get())
        menu->SetActive(true);
}

void LobbyTestMenu::Close() {
    if (engine::GameObject* menu = _menu.Get())
        menu->SetActive(false);
}

bool LobbyTestMenu::isOpen() const {
    const engine::GameObject* menu = _menu.Get();
    return menu && menu->activeSelf();
}

void LobbyTestMenu::OpenAutoTestLobby() {
    Close();
    VexaFramework::SceneController::SwitchScene(EnumSceneNames::_2_Lobby_AutoTest);
}

void LobbyTestMenu::OpenTestLobby() {
    Close();
    engine::World::Current().LoadScene(TestIntro::kSceneName);
}

void LobbyTestMenu::RefillLives() {
    if (LifeSystem* lives = LifeSystem::Instance(); lives && lives->IsInitialised())
        lives->UpdateMaxLife();
    // Runs even when the life system is not ready, so a press refreshes the top bar either way.
    UILobbyMain::UpdateTopUIInfo();
}

// Answers the number of lines logged. 0 can mean that there is no lobby, room or view, or that no
// child of the view shows a sprite.
size_t LobbyTestMenu::LogRoomLayout() {
    LobbyScene* lobby = LobbyScene::Find();
    UIEpisodeDataContainer* room = lobby ? lobby->context().room.Get() : nullptr;
    UIEpisodeView* view = room ? room->View.Get() : nullptr;
    if (!view)
        return 0;
    // ShowInfo reads the children of the object it sits on, so the component has to be on the view
    // itself. It is added at the first use and found again later, so repeated presses do not pile
    // up copies.
    auto* info = view->gameObject()->GetComponent<GetEpisodeObjectInfo>();
    if (!info)
        info = view->gameObject()->AddComponent<GetEpisodeObjectInfo>();
    return info->ShowInfo().size();
}

void LobbyTestMenu::ShowInterstitial() {
    if (GoogleMobileAdsManager* ads = GoogleMobileAdsManager::Instance())
        ads->ShowInterstitial({});
}
