#pragma once
// The decoration screen of the current career episode: the room behind the lobby's controls. It
// loads the episode's record from its bundle, lays the server's slot overrides over it, shows the
// background, makes one slot item per slot in drawing order, decides which empty slots are
// offered, runs the entry (map animation, blueprint, prologue, first-slot tutorial), answers slot
// taps and finished placements, and plays the clear sequence once every slot holds an item.
//
//   auto* room = UIEpisodeDataContainer::Build(lobbyRoot);       // the whole room layer
//   room->LoadEpisodeData(no, sub, room->slotSelectWindow.Get(), [] { ... }, false);
//
// A bundle that does not come keeps the room shown before, closes the loading blocker and shows
// the connection-lost popup. The clear is marked as played only once it has been queued to the
// server (it is must-send), and a load that finds a clear reported but not yet advanced finishes
// the advance.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "meta/select/UIEpisodeDataContainerBase.h"

namespace engine {
class GameObject;
}  // namespace engine
class DecorationItemSlot;
class EpisodeData;
class UILobbyAllSlotButton;
class UISlotItemSelectWindow;
class UISpecialEpisodeDataContainer;

class UIEpisodeDataContainer : public UIEpisodeDataContainerBase {
public:
    UIEpisodeDataContainer() : UIEpisodeDataContainerBase("UIEpisodeDataContainer") {}

    // Builds the room layer under `parent`: background, slot view, all-slot layer and button, clear
    // effect, cutscene player, variant window, icon boundary and effect pools, and the special
    // room that shares them. Answers the career room.
    // Its screens share `lobby` (a room built alone makes one of its own).
    static UIEpisodeDataContainer* Build(engine::GameObject& parent,
                                         std::shared_ptr<LobbyContext> lobby = nullptr);
    // The career room of the current scene, or null.
    static UIEpisodeDataContainer* Find();

    // Loads the episode's bundle and builds the room. When the bundle does not come, the room
    // shown stays, the loading blocker closes and onLoadFailed runs (without one, the
    // connection-lost popup shows).
    void LoadEpisodeData(int32_t nEpisodeNo, int32_t nEpisodeSubNo, UISlotItemSelectWindow* selectWindow,
                         std::function<void()> onLoadDone, bool isUserSwitch,
                         std::function<void()> onLoadFailed = {});
    void LoadEpsodeData(std::shared_ptr<EpisodeData> epData, UISlotItemSelectWindow* selectWindow,
                        std::function<void()> onLoadDone, bool isUserSwitch) override;
    // Checks the capture button first, then makes the slot items.
    void GenerateSlots(std::vector<DecorationItemSlot>& listSlots,
                       UISlotItemSelectWindow* selectWindow) override;
    // Does nothing while the lobby tutorial runs.
    void OnClickBackground() override;
    void PlayEpisodeEnterEffect(const EpisodeData& data, std::function<void()> next);
    void PlayBluePrintEffectOnEnterEpisode(std::function<void()> next);
    void PlayPrologueEffect(std::function<void()> callBack);
    void PlayPrologueEffectForNewUser();
    void PlayPrologueEffectForGeneral();

    // The clear sequence.
    void EpilogueEffectEnd() override;
    void RequestEpisodeClear();
    void RequestEpisodeInfo(int32_t episodeCode);
    void PlayEpisodeClearEffect(int32_t episodeCode);
    void OnAfterEpisodeEnd() override;
    void CheckStarterPackPopUp();

    // Places variant `variant` in the slot with id `slotID` through the slot item and the variant
    // window as a player does (a tap on the icon, its item dragged onto the slot, the variant picked
    // and confirmed). False when the slot is not in the room, not offered, covered (a cutscene
    // plays or a popup is open: wait until both are gone), or the window did not take the confirm
    // (not enough coins, say). True for a variant priced in a video once its video is asked for: it
    // is placed when the video has been watched. A first placement then plays its cutscene: tap it
    // through (UICutscene::OnClick).
    bool PlaceSlotItemAsPlayer(int32_t slotID, int32_t variant);

    engine::WeakRef<UILobbyAllSlotButton> uiLobbyAllSlotButton;
    engine::WeakRef<UISpecialEpisodeDataContainer> specialRoom;

protected:
    const EpisodeProgressInfo* CurrentProgressRecord() const override;
    bool IsAbleToPlayEpilogueCutscene() const override;

private:
    void FinishReportedClear();
};
