/*
 * Places decorations in the lobby's room by a small state machine that moves at most one phase a
 * frame. Each choice goes through Enter (bring up its episode), Place (wait for the slot and place
 * the variant), Saved (wait until the slot's data shows it) and Next (a pause before the following
 * choice). The frame on which a phase began is kept in phaseFrame, and the waits are measured from
 * it, so a phase change has to set both. Cutscenes and popups in the way are cleared as part of
 * the waiting, and a choice that cannot be made ends the whole run with 1.
 */
#include "debug/LobbyDecorator.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "data/DataManager.h"
#include "data/defines/EnumSceneNames.h"
#include "data/scenes/SceneController.h"
#include "debug/HeadlessDriverStart.h"
#include "debug/SceneWalk.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/io/HttpClient.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/codes/Codes.h"
#include "framework/popups/PopupManager.h"
#include "framework/popups/UILoadingBlocker.h"
#include "framework/util/GlobalFunctions.h"
#include "meta/lobby/LobbyContext.h"
#include "meta/lobby/LobbyScene.h"
#include "meta/lobby/UICutscene.h"
#include "meta/room/UIEpisodeSlotItem.h"
#include "meta/select/UICareerEpisodeCoverFlowController.h"
#include "meta/select/UIEpisodeDataContainer.h"

namespace {

enum class Phase { Enter, Place, Saved, Next };

// True when the wanted episode is the current career episode, its slots are built and no cutscene
// is active. The current episode can match before the room has its slots, so both are checked.
bool RoomShows(LobbyScene& lobby, int32_t episodeCode) {
    UIEpisodeDataContainer* room = lobby.context().room.Get();
    const auto data = DataManager::EpisodeProgress().GetCurrentEpisodeData();
    return room && data && data->EpisodeCode() == episodeCode && !room->SlotList().empty() &&
           !room->IsActiveCutscene();
}

// What stands between the player and the room: a cutscene to tap through, a popup to close.
bool ClearTheWay(engine::World& world, int64_t frame) {
    // Acts on every tenth frame at most. False therefore means "nothing done on this frame", not
    // that the way is free; a caller that needs a free room has to check that itself.
    if (frame % 10 != 0)
        return false;
    // The cutscene goes before the popup, one action a call, so a popup is left alone while a
    // cutscene plays.
    if (UICutscene* cutscene = world.FindObjectOfType<UICutscene>(); cutscene && cutscene->IsPlaying()) {
        cutscene->OnClick();
        return true;
    }
    auto* popups = VexaFramework::Popup::PopupManager::Instance();
    if (VexaFramework::Popup::PopupBase* popup = popups->currentPopup();
        popup && frame - popup->FrameCreated > 180) {
        popup->Close();
        return true;
    }
    return false;
}

// Reports on the episode entered, which may be a special one: slots, code and stars then come from
// the special progress instead of the career's. Without a progress record the stars print as 0.
void PrintResult() {
    const EpisodeProgressContainer& career = DataManager::EpisodeProgress();
    const bool special = DataManager::CurrentEnteredEpisodeType() == EPISODE_TYPE::SPECIAL;
    const auto data = special ? DataManager::SpecialEpisodeProgress().GetCurrentEpisodeData()
                              : career.GetCurrentEpisodeData();
    // Indices below -1 are raised to -1, so an empty slot prints one value whatever negative
    // number it holds.
    if (data)
        for (const DecorationItemSlot& slot : data->listDecorationSlots)
            std::printf("slot %d variant %d\n", slot.slotID, std::max(-1, slot.CurrnetSelectedItemIdx));
    const int32_t code = DataManager::CurrentEpisodeCode();
    const EpisodeProgressInfo* record = special ? DataManager::SpecialEpisodeProgress().GetEpisodeInfo(code)
                                                : DataManager::EpisodeProgress().GetEpisodeInfo(code);
    const UserInfo& me = DataManager::MyInfo();
    std::printf("episode %d stars %d coins %d jewels %d\n", code, record ? record->episodeStars : 0,
                me.GetCoin(), me.GetCash());
    std::fflush(stdout);
}

}  // namespace

// Fills the choice only when the whole text is accepted; on an error it keeps its old values.
std::string LobbyDecorator::Parse(const std::string& text, DecorateChoice& out) {
    int episode = 0, slot = 0, variant = 0;
    char tail = 0;
    // The trailing %c catches leftover text: "10011:1:0" converts 3 fields and passes,
    // "10011:1:0x" converts 4 and "10011:1" only 2, and both are refused.
    if (std::sscanf(text.c_str(), "%d:%d:%d%c", &episode, &slot, &variant, &tail) != 3)
        return "is not EPISODE:SLOT:VARIANT (for example 10011:1:0)";
    if (episode < 10011 || slot < 1 || slot > 99 || variant < 0 || variant > 4)
        return "names no episode code, slot number (1 to 99) or variant (0 to 4)";
    out = {episode, slot, variant};
    return {};
}

int LobbyDecorator::Run(engine::World& world, const std::vector<DecorateChoice>& choices,
                        int64_t frameBudget) {
    HeadlessDriverStart start(world);
    engine::HeadlessBackend& headless = start.headless;
    const std::shared_ptr<engine::HttpClient>& http = start.http;
    const std::string lobbyName = ToSceneName(EnumSceneNames::_2_Lobby);
    bool pressed = false;
    size_t next = 0;
    Phase phase = Phase::Enter;
    int64_t phaseFrame = 0;
    engine::WeakRef<UIEpisodeSlotItem> slotRef;
    auto fail = [](const std::string& why) {
        std::fprintf(stderr, "nestwell: --decorate: %s\n", why.c_str());
        return 1;
    };
    for (int64_t frame = 0; frame < frameBudget && !world.quitRequested(); ++frame) {
        headless.Step(1);
        http->WaitForActivity(1);
        SceneWalk::PressLoginStart(world, pressed, [&](engine::Vector2 p) { headless.Tap(p); });
        const bool inLobby = SceneWalk::IsSettledIn(world, lobbyName);
        LobbyScene* lobby = inLobby ? LobbyScene::Find() : nullptr;
        if (!lobby)
            continue;
        // Checked before choices is indexed. An empty list ends here too, with just the result
        // printed once the lobby has settled.
        if (next == choices.size()) {
            PrintResult();
            return 0;
        }
        const DecorateChoice& choice = choices[next];
        // Slot numbers count from 1 in a choice but from 0 in the episode code, so 10011:1:0 asks
        // for Slot(0). The list of offered slots below adds the 1 back.
        const int32_t slotID = VexaFramework::EpisodeCode(choice.episode).Slot(choice.slot - 1).Value();
        const bool busy = UILoadingBlocker::HasInstance() && UILoadingBlocker::Instance()->IsShowing();
        switch (phase) {
            case Phase::Enter: {
                if (RoomShows(*lobby, choice.episode)) {
                    phase = Phase::Place;
                    phaseFrame = frame;
                    break;
                }
                if (busy || ClearTheWay(world, frame))
                    break;
                const auto data = DataManager::EpisodeProgress().GetCurrentEpisodeData();
                const bool otherEpisode = data && data->EpisodeCode() != choice.episode;
                // The wait spaces out the requests: after a switch the episode gets more than 60
                // frames to change before it is asked for again. It also restarts when the select
                // window was not there, which makes this a retry.
                if (otherEpisode && frame - phaseFrame > 60) {
                    // An episode without a progress record ends the run at once, since waiting
                    // would not bring it up.
                    if (DataManager::EpisodeProgress().GetEpisodeInfo(choice.episode) == nullptr)
                        return fail("episode " + std::to_string(choice.episode) + " is not reached");
                    if (UICareerEpisodeCoverFlowController* career =
                            lobby->context().careerEpisodeWindow.Get())
                        career->SwitchEpisode(
                            VexaFramework::GlobalFunctions::GetCareerEpisodeNo(choice.episode),
                            VexaFramework::GlobalFunctions::GetEpisodeSubNo(choice.episode), true);
                    phaseFrame = frame;
                }
                break;
            }
            case Phase::Place: {
                // This can be passed with a cutscene or popup still up, on the frames when
                // ClearTheWay does not act; hence the second check before the placing.
                if (busy || ClearTheWay(world, frame))
                    break;
                UIEpisodeDataContainer* room = lobby->context().room.Get();
                UIEpisodeSlotItem* item = room ? room->SlotItemByID(slotID) : nullptr;
                if (!item)
                    return fail("episode " + std::to_string(choice.episode) + " has no slot " +
                                std::to_string(choice.slot));
                // Kept as a weak reference because the Saved phase reads the slot on later frames,
                // when the item may have been destroyed.
                slotRef = item;
                if (item->currentState() == EnumEpisodeSlotState::NotActivated) {
                    // An icon may still be on its way after the room appears, so the slot gets 600
                    // frames before the run gives up and lists the slots whose icons are active.
                    if (frame - phaseFrame > 600) {
                        std::string offered;
                        for (const auto& ref : room->SlotList())
                            if (UIEpisodeSlotItem* other = ref.Get();
                                other && other->MySlotInfo() &&
                                other->currentState() == EnumEpisodeSlotState::IconActivated)
                                offered += " " + std::to_string(other->MySlotInfo()->SlotIndex() + 1);
                        return fail("slot " + std::to_string(slotID) + " is not offered yet (offered now:" +
                                    (offered.empty() ? std::string(" none") : offered) + ")");
                    }
                    break;
                }
                // A cutscene or a popup over the room is tapped through or closed above first.
                if (room->IsActiveCutscene() ||
                    VexaFramework::Popup::PopupManager::Instance()->currentPopup())
                    break;
                // A true answer only moves on to waiting; the choice counts as placed when the
                // slot's data says so in the Saved phase.
                if (!room->PlaceSlotItemAsPlayer(slotID, choice.variant))
                    return fail("slot " + std::to_string(slotID) + " variant " +
                                std::to_string(choice.variant) + " was not placed (slot state " +
                                std::to_string(static_cast<int>(item->currentState())) +
                                "; not enough coins or jewels?)");
                phase = Phase::Saved;
                phaseFrame = frame;
                break;
            }
            case Phase::Saved: {
                UIEpisodeSlotItem* item = slotRef.Get();
                DecorationItemSlot* slot = item ? item->MySlotInfo() : nullptr;
                // A demolition slot passes with whatever index it holds from 0 up, while an
                // ordinary slot must hold the variant asked for. If the item is gone, placed stays
                // false and the wait runs into its limit of 1200 frames.
                const bool placed =
                    slot && (slot->IsDemolitionSlot() ? slot->CurrnetSelectedItemIdx >= 0
                                                      : slot->CurrnetSelectedItemIdx == choice.variant);
                if (placed && !busy) {
                    phase = Phase::Next;
                    phaseFrame = frame;
                } else if (ClearTheWay(world, frame)) {
                } else if (frame - phaseFrame > 1200) {
                    return fail("slot " + std::to_string(slotID) + " variant " +
                                std::to_string(choice.variant) +
                                " was not placed (not enough coins or jewels?)");
                }
                break;
            }
            case Phase::Next:
                // The last choice goes through this pause too, so the result is printed after the
                // loading blocker has gone.
                if (frame - phaseFrame > 60 && !busy) {
                    ++next;
                    phase = Phase::Enter;
                    phaseFrame = frame;
                }
                break;
        }
    }
    // Enter has no limit of its own, so an episode that never shows ends here.
    return fail("the frames ran out");
}
