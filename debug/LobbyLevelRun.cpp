/*
 * Plays one level the long way round: login, lobby, start popup, board and back to the lobby, all
 * in one frame loop. Two flags carry the progress: started is set once the level has been asked
 * for, onBoard once a LevelRunner exists in the world. The runner plays the level itself; this
 * loop just reads its state and watches for the lobby to return.
 */
#include "debug/LobbyLevelRun.h"

#include <cstdio>
#include <optional>
#include <string>

#include "data/DataManager.h"
#include "data/defines/EnumSceneNames.h"
#include "data/records/LevelData.h"
#include "data/scenes/SceneController.h"
#include "debug/HeadlessDriverStart.h"
#include "debug/LevelRunner.h"
#include "debug/SceneWalk.h"
#include "economy/LifeSystem.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/io/HttpClient.h"
#include "engine/render/RenderSystem.h"
#include "framework/popups/PopupManager.h"
#include "level/popups/IAutoAnswerPopup.h"
#include "level/popups/LevelStartPopup.h"

int LobbyLevelRun::Run(engine::World& world, int32_t gid, int64_t frameBudget, bool acceptOffers) {
    HeadlessDriverStart start(world);
    engine::HeadlessBackend& headless = start.headless;
    const std::shared_ptr<engine::HttpClient>& http = start.http;
    // Every reply lands in the frame after its request, so that a seed replays the level.
    http->SetSettleEachPump(10.0);
    const std::string lobby = ToSceneName(EnumSceneNames::_2_Lobby);
    bool pressed = false;
    bool started = false;
    bool onBoard = false;
    for (int64_t frames = 0; frames < frameBudget && !world.quitRequested(); ++frames) {
        headless.Step(1);
        SceneWalk::PressLoginStart(world, pressed, [&](engine::Vector2 p) { headless.Tap(p); });
        const bool inLobby = SceneWalk::IsSettledIn(world, lobby);
        // The started flag keeps the level from being asked for again on later lobby frames,
        // including those after the board.
        if (inLobby && !started) {
            // The record comes from the level cache, so a level that is not there ends the run
            // before a life is checked.
            const LevelData* record = DataManager::LevelData().GetLevelData(gid);
            if (!record) {
                std::fprintf(stderr, "nestwell: level %d is not in the level cache\n", gid);
                return 1;
            }
            LifeSystem* lives = LifeSystem::Instance();
            // The lives must be set up before they are asked about; a missing life system is
            // treated as having no life.
            if (lives && !lives->IsInitialised())
                lives->Init(DataManager::UserInfo().lifeData);
            if (!lives || !lives->IsAbleToStartGame()) {
                std::fprintf(stderr, "nestwell: no life left to start level %d\n", gid);
                return 1;
            }
            // The start popup as the lobby's start button opens it; automatic play answers it
            // below. Without a popup library the level starts at once.
            if (!LevelStartPopup::Open(*record) && !LevelStartPopup::StartLevel(*record)) {
                std::fprintf(stderr, "nestwell: no life left to start level %d\n", gid);
                return 1;
            }
            started = true;
            continue;
        }
        // Answers popups just until the board is seen. Those that end a level are left alone.
        if (started && !onBoard)
            if (IAutoAnswerPopup* popup =
                    AutoAnswerOf(VexaFramework::Popup::PopupManager::Instance()->currentPopup());
                popup && popup->IsAnswerable() && !popup->EndsLevel())
                popup->Answer(acceptOffers);
        if (LevelRunner* runner = world.FindObjectOfType<LevelRunner>()) {
            onBoard = true;
            if (runner->state() == LevelRunState::STUCK) {
                std::fprintf(stderr, "nestwell: %s (after %d turns)\n", runner->error().c_str(),
                             runner->turns());
                return 1;
            }
            // Idle means nothing is left to play, so the level will not end by itself and the run
            // stops with success. A FINISHED runner does not stop the loop, which goes on until
            // the lobby is back.
            if (runner->state() == LevelRunState::IDLE)
                return 0;
        }
        // The lobby alone proves nothing, as it is also where the level starts; onBoard tells the
        // return from the wait before the board.
        if (onBoard && inLobby)
            return 0;
        http->WaitForActivity(1);
    }
    std::fprintf(stderr,
                 "nestwell: level %d did not come back to the lobby within %lld frames (now in \"%s\")\n",
                 gid, static_cast<long long>(frameBudget), world.activeSceneName().c_str());
    return 1;
}
