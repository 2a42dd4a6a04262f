/*
 * Asks the player to confirm leaving a running level and, on yes, ends it as a quit. The confirm
 * button ends nothing itself: GameExit registers OnClose as the closed action and closes the
 * popup, and OnClose then reports the level and hands over to the GameManager. Storage, map and
 * game are reached through Scene(), which can be null, so the steps check before using them. The
 * report reads the board's state, so it has to go out before the board is taken away.
 */
#include "level/popups/PopUpExitIngame.h"

#include "board/effects/MapAppearAndDisAppearEffect.h"
#include "board/model/BlockBoard.h"
#include "board/model/MapDataManager.h"
#include "economy/live/ContentsData.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "framework/popups/PopupLayout.h"
#include "level/flow/BoardSceneContext.h"
#include "level/flow/GameManager.h"
#include "level/flow/IngameDataStorage.h"
#include "level/flow/IngameText.h"
#include "level/flow/NestwellGlobalDataStorage.h"

void PopUpExitIngame::RegisterTemplate() {
    if (engine::World::HasTemplate(TEMPLATE))
        return;
    engine::World::RegisterTemplate(TEMPLATE, [](engine::GameObject& root) {
        using namespace VexaFramework::Popup;
        auto frame = BuildPopupFrame(
            root, {.title = IngameText::Get("UI_Ingame_Quit_Title", "Quit level?"),
                   .message = IngameText::Get("UI_Ingame_Quit_Message", "You will lose a life."),
                   .buttons = {IngameText::Get("UI_Ingame_Quit_Confirm", "Quit"),
                               IngameText::Get("UI_Common_Cancel", "Cancel")}});
        // The frame's buttons keep the order of the style's list: index 0 is Quit, index 1 is
        // Cancel. Cancel gets no listener here; as btnClose it is bound by PopUpForIngame::Start.
        auto* popup = root.AddComponent<PopUpExitIngame>();
        engine::Button* confirm = frame.buttons[0];
        confirm->onClick.AddListener(popup, [popup] { popup->GameExit(); });
        popup->btnClose = frame.buttons[1];
        popup->buttons.emplace_back(confirm);
        popup->buttons.emplace_back(frame.buttons[1]);
        engine::Image* icon = BuildImage(*frame.panel, "FXPartyTimeIcon", "fx_party_time_icon", {-300, -40},
                                         {120, 120}, engine::Color::white());
        engine::Image* coin = BuildImage(*frame.panel, "IconPartyTimeCoin", "icon_party_time_coin",
                                         {300, -40}, {90, 90}, engine::Color::white());
        icon->raycastTarget = false;
        coin->raycastTarget = false;
        popup->FXPartyTimeIcon = icon->gameObject();
        popup->IconPartyTimeCoin = coin->gameObject();
        icon->gameObject()->SetActive(false);
        coin->gameObject()->SetActive(false);
    });
}

bool PopUpExitIngame::LosesPartyTimeStreak() {
    // Only a streak that has begun is lost: party time on, at a step above 0.
    const ContentsData* live = services->existingContents();
    // Step 0 gives false and step 1 gives true; without a ContentsData there is nothing to lose
    // and no warning.
    return live && live->GetPartyTimeStep() > 0;
}

void PopUpExitIngame::Start() {
    // The base binds Cancel. PopupCreated calls Start as well, so this body must stay harmless
    // when it runs again.
    PopUpForIngame::Start();
    const bool warn = LosesPartyTimeStreak();
    if (engine::GameObject* icon = FXPartyTimeIcon.Get())
        icon->SetActive(warn);
    if (engine::GameObject* coin = IconPartyTimeCoin.Get())
        coin->SetActive(warn);
}

void PopUpExitIngame::GameExit() {
    // Set before Close so that the action is in place when the popup closes; closing by Cancel
    // skips this and the level goes on.
    SetPopupClosedAction([this] { OnClose(); });
    Close();
}

void PopUpExitIngame::OnClose() {
    // The streak's loss is the party-time service's: the level-end report of a lost level
    // tells it (NetworkMessageHooks::partyTimeLevelEnd).
    SendLevelEndRequest();
    // Comes last, because QuitLevel ends the level whose moves and remaining blocks the report has
    // just read.
    PlayDisappearBoardEffect();
}

LevelEndReport::Params PopUpExitIngame::CreateLevelEndNetworkParams() {
    BoardSceneContext* scene = Scene();
    const IngameDataStorage* storage = scene ? scene->state() : nullptr;
    if (!storage)
        return {};
    // The shared builder fills the report first; the assignments below then overwrite the fields a
    // quit decides itself, so they must stay after it.
    LevelEndReport::Params params = LevelEndReport::CreateLevelEndNetworkParams(*storage);
    if (const NestwellGlobalDataStorage* store = services->existingLevelStore())
        params.gid = store->loadLevelData.gid;
    if (const MapDataManager* map = scene->map()) {
        const auto remain = map->GetRemainBlockOnLevelResult();
        params.remainItems.assign(remain.begin(), remain.end());
    }
    params.remainMoves = storage->moveCount.Value();
    params.isRewarded = false;
    params.useCash = false;
    return params;
}

void PopUpExitIngame::SendLevelEndRequest() {
    if (IngameDataStorage* storage = Scene() ? Scene()->state() : nullptr)
        storage->SaveBigqueryData(BIGQUERY_ACTION::QUIT);
    // The stored result marks the level as quit before the report is built and sent.
    if (NestwellGlobalDataStorage* store = services->levelStore())
        store->result = QUIT_RESULT;
    LevelEndReport::Send(CreateLevelEndNetworkParams());
}

void PopUpExitIngame::PlayDisappearBoardEffect() {
    if (GameManager* gm = Scene() ? Scene()->game() : nullptr)
        gm->QuitLevel();
}
