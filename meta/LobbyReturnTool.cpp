/*
 * Hooks into the board's result callback and, on the first result, sends the level's end and
 * starts the timed switch to the lobby. OnBoardSceneBuilt has to run first, since it stores the
 * level's gid and installs the hook that calls OnResult.
 */
#include "meta/LobbyReturnTool.h"

#include "board/LevelResult.h"
#include "data/EnumSceneNames.h"
#include "data/SceneController.h"
#include "engine/GameObject.h"
#include "level/BoardScene.h"
#include "level/LevelResultChecker.h"
#include "level/NestwellGlobalDataStorage.h"
#include "net/NetworkMessageFunctions.h"

IBoardSceneTool* LobbyReturnTool::Make() {
    return engine::GameObject::Create("LobbyReturnTool")->AddComponent<LobbyReturnTool>();
}

void LobbyReturnTool::OnBoardSceneBuilt(BoardScene& scene) {
    if (auto* store = NestwellGlobalDataStorage::Instance())
        _gid = store->loadLevelData.gid;
    if (!scene.result)
        return;
    engine::WeakRef<LobbyReturnTool> self(this);
    // Keeps the callback already installed and runs it first; assigning alone would drop it.
    auto previous = scene.result->onResult;
    scene.result->onResult = [self, previous](CURRENT_LEVEL_RESULT result) {
        if (previous)
            previous(result);
        if (LobbyReturnTool* tool = self.Get())
            tool->OnResult(result);
    };
}

void LobbyReturnTool::OnResult(CURRENT_LEVEL_RESULT result) {
    // Later results are ignored, so the end is reported and the return started only once.
    if (_reported)
        return;
    _reported = true;
    VexaFramework::Network::NetLevelEndParams end;
    end.gid = _gid;
    end.gameResult = result == CURRENT_LEVEL_RESULT::SUCCESS;
    // The reply is ignored: the return runs on its own delay.
    VexaFramework::Network::NetworkMessageFunctions::Net_LevelEnd(end, [](bool, int32_t) {});
    StartCoroutine(ReturnToLobby());
}

engine::Routine LobbyReturnTool::ReturnToLobby() {
    co_await engine::WaitForSeconds(ReturnDelay);
    VexaFramework::SceneController::SwitchScene(EnumSceneNames::_2_Lobby);
}
