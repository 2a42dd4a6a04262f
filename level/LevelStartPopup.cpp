/*
 * Shows a level's start popup and, on Play, takes the start from spending a life to switching
 * scene. The accept and close callbacks share one flag, because the popup closes after a
 * successful start as well as without one, and only the latter may clear the start choices.
 * StartLevel does not need the popup and can be called alone.
 */
#include "level/LevelStartPopup.h"

#include <memory>
#include <string>

#include "data/DataManager.h"
#include "data/EnumSceneNames.h"
#include "data/SceneController.h"
#include "economy/LifeSystem.h"
#include "engine/World.h"
#include "level/NestwellGlobalDataStorage.h"
#include "level/PlainLevelPopup.h"
#include "net/NetworkClient.h"
#include "net/NetworkMessageFunctions.h"

using VexaFramework::Network::LevelStartBooster;
using VexaFramework::Network::LevelStartChoices;
using VexaFramework::Network::NetworkClient;
using VexaFramework::Network::NetworkMessageFunctions;

void LevelStartPopup::RegisterTemplate() {
    PlainLevelPopup::Register(NAME, {.title = "Level", .message = "", .buttons = {"Play", "Close"}});
}

PlainLevelPopup* LevelStartPopup::Open(const LevelData& level) {
    // Registered on each opening, so callers need no setup step.
    RegisterTemplate();
    PlainLevelPopup* popup = PlainLevelPopup::Open(NAME);
    if (!popup)
        return nullptr;
    popup->SetMessage("Level " + std::to_string(level.gid) + "\nGoals " + level.goal_data);
    // Shared ownership, because both callbacks outlive this function and must see the same value.
    auto started = std::make_shared<bool>(false);
    popup->onAccept = [level, started](PlainLevelPopup& self) {
        // Without a life the popup stays open and the flag stays false, so closing it later still
        // clears the choices.
        if (!StartLevel(level))
            return;
        *started = true;
        self.Decline();
    };
    popup->OnPopupClosedAction = [started] {
        if (!*started && NestwellGlobalDataStorage::HasInstance())
            NestwellGlobalDataStorage::Instance()->ClearStartChoices();
    };
    return popup;
}

bool LevelStartPopup::StartLevel(const LevelData& level) {
    LifeSystem* lives = LifeSystem::Instance();
    if (!lives)
        return false;
    // The lives must be loaded from the user's data before one can be spent.
    if (!lives->IsInitialised())
        lives->Init(DataManager::UserInfo().lifeData);
    if (!lives->UseLife())
        return false;
    NestwellGlobalDataStorage::Instance()->loadLevelData = level;
    // Installed before the message is sent, because the message takes its boosters from this hook.
    InstallStartChoicesHook();
    NetworkMessageFunctions::Net_LevelStart(level.gid, nullptr);
    if (engine::World::HasScene(ToSceneName(EnumSceneNames::Ingame_LandScape)))
        VexaFramework::SceneController::SwitchScene(EnumSceneNames::Ingame_LandScape);
    return true;
}

void LevelStartPopup::InstallStartChoicesHook() {
    // Captures nothing and reads the store when called, so boosters chosen after installation are
    // included. Without a store it returns default choices.
    NetworkClient::Instance()->messageHooks().levelStartChoices = [] {
        LevelStartChoices choices;
        if (!NestwellGlobalDataStorage::HasInstance())
            return choices;
        const NestwellGlobalDataStorage* store = NestwellGlobalDataStorage::Instance();
        for (const auto& [iid, booster] : store->NormalBoosters())
            choices.normalBoosters.push_back({static_cast<int32_t>(iid), booster.IsTutorial});
        choices.ShownAdd3moveRewardAD = store->ShownAdd3moveRewardAD;
        return choices;
    };
}
