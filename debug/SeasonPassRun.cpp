/*
 * Claims one free season pass reward through the game's own popups and prints the balances around
 * it. The run is a state machine stepped once per frame: a stage acts when the object it needs
 * exists, then names the next stage and, where an animation follows, the frame before which
 * nothing more is done. Except for the login tap, stages act just in the settled lobby. Leaving
 * the loop without a return means the budget ran out or the game asked to quit.
 */
#include "debug/SeasonPassRun.h"

#include <cstdio>
#include <optional>
#include <string>

#include "data/DataManager.h"
#include "data/defines/EnumSceneNames.h"
#include "data/scenes/SceneController.h"
#include "debug/HeadlessDriverStart.h"
#include "debug/SceneWalk.h"
#include "economy/LifeSystem.h"
#include "economy/seasonpass/PopupSeasonPass.h"
#include "economy/seasonpass/SeasonPassInfo.h"
#include "economy/seasonpass/SeasonPassRewardFx.h"
#include "economy/seasonpass/SeasonPassRewardItem.h"
#include "economy/seasonpass/SeasonPassSystem.h"
#include "engine/core/World.h"
#include "framework/popups/PopupManager.h"
#include "meta/lobby/InitialPopUpSequenceController.h"
#include "meta/lobby/LobbyScene.h"

namespace {

using VexaFramework::Popup::PopupManager;

// Called before the claim and after the grant, so the two printed lines can be compared directly.
std::string Balances() {
    const UserInfo& me = DataManager::MyInfo();
    return "coins " + std::to_string(me.GetCoin()) + " jewels " + std::to_string(me.GetCash()) +
           " batteries " + std::to_string(me.battery);
}

// Answers the first entry, in list order, that is unclaimed and whose need is covered by the
// season points. With 3 points, an unclaimed step needing 3 qualifies and one needing 4 doesn't. 0
// means none, so step numbers must start at 1.
int32_t FirstClaimableStep(const SeasonPassInfo& season) {
    for (const auto& step : season.seasonPassProgressDatas)
        if (step.received == 0 && season.mySeasonPoint >= step.need_point)
            return step.step;
    return 0;
}

}  // namespace

int SeasonPassRun::Run(engine::World& world, int64_t frameBudget) {
    HeadlessDriverStart start(world);
    engine::HeadlessBackend& headless = start.headless;
    const std::string lobbyName = ToSceneName(EnumSceneNames::_2_Lobby);
    enum class Stage { Login, Season, Track, Box, Opened, Collected } stage = Stage::Login;
    // The loop skips the stages until this frame number, while frames and network go on running.
    int64_t waitUntil = 0;
    int32_t step = 0;
    int64_t lobbyFrame = -1;
    std::string before;
    for (int64_t frame = 0; frame < frameBudget && !world.quitRequested(); ++frame) {
        headless.Step(1);
        start.http->WaitForActivity(1);
        // Rebuilt from the stage each frame: once the login is past it is true and the call below
        // returns at once. A successful tap is what moves the run to the season stage.
        bool pressed = stage != Stage::Login;
        if (SceneWalk::PressLoginStart(world, pressed, [&](engine::Vector2 p) { headless.Tap(p); }))
            stage = Stage::Season;
        const bool inLobby = SceneWalk::IsSettledIn(world, lobbyName) && LobbyScene::Find();
        if (!inLobby || frame < waitUntil)
            continue;
        SeasonPassSystem* system = SeasonPassSystem::Instance();
        SeasonPassInfo* season = SeasonPassSystem::SeasonPassInfo();
        InitialPopUpSequenceController* entry = world.FindObjectOfType<InitialPopUpSequenceController>();
        switch (stage) {
            case Stage::Login:
                break;
            case Stage::Season: {
                // The entry sequence has run its season step (and the start popup, if any, is gone);
                // the lobby's interstitial may come first.
                if (lobbyFrame < 0)
                    lobbyFrame = frame;
                // True more than 1800 frames after the first settled lobby frame. It ends the wait
                // for a season and for an open popup to close, but not the wait for a running
                // entry sequence, which just the budget bounds.
                const bool waited = frame - lobbyFrame > 1800;
                if ((entry && entry->IsRunning()) || (!season && !waited) ||
                    (season && PopupManager::Instance()->currentPopup() && !waited))
                    continue;
                if (!season) {
                    std::fprintf(stderr, "nestwell: --season-pass: no season is held (level %d)\n",
                                 DataManager::MyInfo().GetCurrentGameLevel());
                    return 1;
                }
                std::printf("season %d points %d step %d remains %d s vip %d\n", season->GetMySeasonId(),
                            season->mySeasonPoint, season->GetMySeasonStep(),
                            season->GetSeasonPassRemainSeconds(), season->isVipPass() ? 1 : 0);
                std::fflush(stdout);
                step = FirstClaimableStep(*season);
                if (step == 0) {
                    std::printf("no reward to claim\n");
                    return 0;
                }
                // Taken before the track is opened, so the later difference covers the whole
                // claim.
                before = Balances();
                system->OnClickSeasonPassButton();
                stage = Stage::Track;
                waitUntil = frame + 120;
                break;
            }
            case Stage::Track: {
                auto* track = world.FindObjectOfType<PopupSeasonPass>();
                // Rows are matched to steps by position, so the list must hold at least `step`
                // rows: step 3 needs three and uses rows[2].
                if (!track || static_cast<int32_t>(track->rows.size()) < step)
                    continue;
                if (SeasonPassRewardItem* row = track->rows[step - 1].Get())
                    row->GetRewardNormalButton();
                stage = Stage::Box;
                break;
            }
            case Stage::Box: {
                auto* box = world.FindObjectOfType<SeasonPassRewardFx>();
                // The box must exist and its button be showing before it can be pressed; until
                // then the stage is tried again on the next frame.
                if (!box || !box->ButtonObject.Get() || !box->ButtonObject->activeSelf())
                    continue;
                box->ClaimButton();
                stage = Stage::Opened;
                waitUntil = frame + 200;  // the box opens and shows its button again after 2.5 s
                break;
            }
            case Stage::Opened: {
                auto* box = world.FindObjectOfType<SeasonPassRewardFx>();
                if (!box)
                    continue;
                std::string granted;
                // A reward has up to four parts, and those with a zero count are left out. Id 1000
                // with count 100 prints as " 1000x100".
                if (const auto& reward = system->GetReceivedRewardInfo())
                    for (const auto& [id, count] : {std::pair{reward->reward_1, reward->reward_1_num},
                                                    std::pair{reward->reward_2, reward->reward_2_num},
                                                    std::pair{reward->reward_3, reward->reward_3_num},
                                                    std::pair{reward->reward_4, reward->reward_4_num}})
                        if (count > 0)
                            granted += " " + std::to_string(id) + "x" + std::to_string(count);
                std::printf("claimed step %d%s\n", step, granted.c_str());
                // The second press of the same button: the first opened the box, this one collects
                // what was in it.
                box->ClaimButton();
                stage = Stage::Collected;
                waitUntil = frame + 200;  // the flight and the grant 1.8 s later
                break;
            }
            case Stage::Collected: {
                // Reached after the wait set by the previous stage, so the balances are read once
                // the grant has had time to arrive.
                LifeSystem* lives = LifeSystem::Instance();
                std::printf("before %s\nafter  %s lives %d\n", before.c_str(), Balances().c_str(),
                            lives ? lives->CurrentLifeCount() : 0);
                std::fflush(stdout);
                return 0;
            }
        }
    }
    std::fprintf(stderr, "nestwell: --season-pass: the frame budget ran out\n");
    return 1;
}
