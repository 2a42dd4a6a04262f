#pragma once
// Added to the board scene when it is started from the lobby: when the level has its result it
// reports the level's end to the server (a must-send message, parked while offline) and, a moment
// later, goes back to the lobby. The level-end sequence of level play (finale, clear coins,
// result popups) takes this over when it comes.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "level/IBoardSceneTool.h"

enum class CURRENT_LEVEL_RESULT : int32_t;

class LobbyReturnTool : public engine::Component, public IBoardSceneTool {
public:
    static constexpr float ReturnDelay = 1.0f;

    // Makes the tool's object in the scene being loaded (an IngameScene tool maker).
    static IBoardSceneTool* Make();

    void OnBoardSceneBuilt(BoardScene& scene) override;
    void OnResult(CURRENT_LEVEL_RESULT result);

private:
    engine::Routine ReturnToLobby();
    int32_t _gid = 0;
    bool _reported = false;
};
