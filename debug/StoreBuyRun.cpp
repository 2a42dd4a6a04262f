/*
 * Drives the headless game frame by frame from the login screen to the lobby and there sends the
 * given products through IAPManager one at a time. Run is the whole loop, and Print turns the
 * outcome of each purchase into a line of text. The two meet in a flag that is true while a
 * purchase is open: it holds the next product back until the outcome has been printed. The frame
 * budget covers the whole run, login and loading included.
 */
#include "debug/StoreBuyRun.h"

#include <cstdio>
#include <optional>

#include "data/DataManager.h"
#include "data/defines/EnumSceneNames.h"
#include "data/scenes/SceneController.h"
#include "debug/HeadlessDriverStart.h"
#include "debug/SceneWalk.h"
#include "economy/store/IAPManager.h"
#include "economy/store/StoreProductIds.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/io/HttpClient.h"
#include "engine/render/RenderSystem.h"
#include "meta/lobby/LobbyScene.h"

namespace {

const char* StatusName(PurchaseStatus status) {
    switch (status) {
        case PurchaseStatus::Granted:
            return "Granted";
        case PurchaseStatus::Refused:
            return "Refused";
        case PurchaseStatus::Undelivered:
            return "Undelivered";
        case PurchaseStatus::StoreFailed:
            return "StoreFailed";
    }
    return "?";
}

void Print(const PurchaseOutcome& outcome) {
    std::string line = "buy " + outcome.productID + " " + StatusName(outcome.status);
    // Order, reason and granted parts are left out when empty, so a refused purchase gives a
    // shorter line than a granted one.
    if (!outcome.orderId.empty())
        line += " order " + outcome.orderId;
    if (!outcome.failReason.empty())
        line += " reason " + outcome.failReason;
    if (!outcome.granted.empty()) {
        line += " granted";
        for (const auto& grant : outcome.granted)
            line += " " + std::to_string(grant.reward_id) + "x" + std::to_string(grant.reward_cnt);
    }
    // The balances are read when the outcome arrives, so they stand for the player's state at that
    // moment and not before the purchase.
    const UserInfo& me = DataManager::MyInfo();
    line += " coins " + std::to_string(me.GetCoin()) + " jewels " + std::to_string(me.GetCash()) +
            " batteries " + std::to_string(me.battery);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int StoreBuyRun::Run(engine::World& world, const std::vector<std::string>& productIds, int64_t frameBudget) {
    HeadlessDriverStart start(world);
    engine::HeadlessBackend& headless = start.headless;
    const std::shared_ptr<engine::HttpClient>& http = start.http;
    const std::string lobbyName = ToSceneName(EnumSceneNames::_2_Lobby);
    bool pressed = false;
    size_t next = 0;
    bool waiting = false;
    for (int64_t frame = 0; frame < frameBudget && !world.quitRequested(); ++frame) {
        headless.Step(1);
        http->WaitForActivity(1);
        SceneWalk::PressLoginStart(world, pressed, [&](engine::Vector2 p) { headless.Tap(p); });
        const bool inLobby = SceneWalk::IsSettledIn(world, lobbyName) && LobbyScene::Find();
        // Frames keep running while a purchase is open, because its outcome can only arrive
        // through the stepping and network wait above.
        if (!inLobby || waiting)
            continue;
        IAPManager* iap = IAPManager::Instance();
        // A store that is still initializing gets more frames; one that is neither ready nor
        // initializing ends the run at once instead of using up the budget.
        if (!iap->IsReady()) {
            if (!iap->IsInitializing()) {
                std::fprintf(stderr, "nestwell: --buy: the store is not ready\n");
                return 1;
            }
            continue;
        }
        // Reached only with no purchase open, so the last outcome is already printed. An empty
        // list ends here with 0 once the store is ready.
        if (next == productIds.size())
            return 0;
        const std::string& id = productIds[next++];
        const auto type = PurchaseTypeOfProduct(id);
        if (!type) {
            std::fprintf(stderr, "nestwell: --buy: %s is not a store product\n", id.c_str());
            return 1;
        }
        // The return value says whether the purchase was started, and the callback clears the same
        // flag later. The callback holds a reference to this local, so the flag must stay declared
        // outside the loop.
        waiting = iap->BuyProduct(id, *type, [&waiting](const PurchaseOutcome& outcome) {
            Print(outcome);
            waiting = false;
        });
        if (!waiting) {
            std::fprintf(stderr, "nestwell: --buy: %s was refused (a purchase is running)\n", id.c_str());
            return 1;
        }
    }
    std::fprintf(stderr, "nestwell: --buy: the frame budget ran out\n");
    return 1;
}
