#include "meta/PlainLobbyScene.h"

#include "data/DataManager.h"
#include "data/EnumSceneNames.h"
#include "data/SceneController.h"
#include "economy/LifeSystem.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "framework/PopupLayout.h"
#include "framework/PopupLibrary.h"
#include "framework/UILoadingBlocker.h"
#include "level/IngameScene.h"
#include "level/LevelStartPopup.h"
#include "level/NestwellGlobalDataStorage.h"
#include "level/PopUpRandomLevelStart.h"
#include "meta/MetaGameServices.h"
#include "net/NetworkMessageFunctions.h"

namespace {
const engine::Color kInk{0.2f, 0.16f, 0.14f, 1};
}

void PlainLobbyScene::Register() {
    engine::World::RegisterScene(ToSceneName(EnumSceneNames::_2_Lobby), [](engine::World&) { Build(); });
    // The board scene as the lobby starts it: back here after the result.
}

PlainLobbyScene* PlainLobbyScene::Build() {
    using namespace VexaFramework::Popup;
    MetaGameServices::Install();
    PopupLibrary::Build();
    engine::GameObject* root = engine::GameObject::Create("LobbyCanvas");
    engine::RectTransform::Ensure(root);
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasScaler>();
    BuildImage(*root, "Background", "lobby_background", {0, 0}, {1920, 1080}, {0.93f, 0.88f, 0.78f, 1});
    auto* lobby = root->AddComponent<PlainLobbyScene>();
    BuildImage(*root, "TopBar", "ui_top_bar", {0, 470}, {1920, 140}, {0.33f, 0.55f, 0.86f, 1});
    lobby->lifeText = BuildText(*root, "Lives", "", {-690, 470}, {420, 100}, 52, engine::Color::white());
    lobby->coinText = BuildText(*root, "Coins", "", {-230, 470}, {420, 100}, 52, engine::Color::white());
    lobby->jewelText = BuildText(*root, "Jewels", "", {230, 470}, {420, 100}, 52, engine::Color::white());
    lobby->levelText = BuildText(*root, "Level", "", {0, 120}, {900, 140}, 96, kInk);
    lobby->messageText = BuildText(*root, "Message", "", {0, -340}, {1400, 80}, 40, kInk);
    engine::Button* play =
        BuildLabelButton(*root, "PlayButton", "Play", {0, -140}, {520, 160}, {0.38f, 0.75f, 0.36f, 1});
    play->onClick.AddListener(lobby, [lobby] { lobby->OnPlayButtonClick(); });
    lobby->playButton = play->gameObject();
    return lobby;
}

void PlainLobbyScene::Start() {
    // The login (or the board) may have left the blocker up; the lobby is where play starts.
    if (UILoadingBlocker::HasInstance())
        UILoadingBlocker::Instance()->CloseLoadingBlocker();
    Refresh();
}

void PlainLobbyScene::Refresh() {
    // The lives service runs from the first lobby on, on the player record's lives.
    if (LifeSystem* lives = LifeSystem::Instance(); lives && !lives->IsInitialised()) {
        lives->InstallDataHooks(*DataManager::Instance());
        lives->Init(DataManager::UserInfo().lifeData);
    }
    const UserInfo& me = DataManager::MyInfo();
    if (engine::Text* t = levelText.Get())
        t->set_text("Level " + std::to_string(me.GetCurrentGameLevel()));
    if (engine::Text* t = coinText.Get())
        t->set_text("Coins " + std::to_string(me.GetCoin()));
    if (engine::Text* t = jewelText.Get())
        t->set_text("Jewels " + std::to_string(me.GetCash()));
    if (engine::Text* t = lifeText.Get())
        t->set_text("Lives " + std::to_string(DataManager::UserInfo().lifeData.life_count));
}

bool PlainLobbyScene::OnPlayButtonClick() {
    // Past the last level the player keeps playing levels drawn from the cache.
    if (DataManager::UserInfo().IsMaxLevelCleared() && PopUpRandomLevelStart::Open())
        return true;
    const int32_t level = DataManager::MyInfo().GetCurrentGameLevel();
    const LevelData* record = DataManager::LevelData().GetLevelData(level);
    if (!record) {
        _status = "Level " + std::to_string(level) + " is not available yet.";
        if (engine::Text* t = messageText.Get())
            t->set_text(_status);
        return false;
    }
    // The start popup spends the life, reports the start and loads the board; without a popup
    // library the level starts at once.
    if (LevelStartPopup::Open(*record))
        return true;
    if (!LevelStartPopup::StartLevel(*record)) {
        _status = "No lives left.";
        if (engine::Text* t = messageText.Get())
            t->set_text(_status);
        return false;
    }
    return true;
}
