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

#include "engine/Component.h"
#include "engine/Object.h"
#include "framework/TLog.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine
class DecorationItemSlot;
class EpisodeData;
class UICutscene;
class UIEpisodeClearEffect;
class UIEpisodeSlotItem;
class UIEpisodeView;
class UILobbyAllSlotButton;
class UISlotItemSelectWindow;
class UISpecialEpisodeDataContainer;

class UIEpisodeDataContainer : public engine::Component {
public:
    static constexpr int32_t SlotItemShowingNum = 3;

    // Builds the room layer under `parent`: background, slot view, all-slot layer and button, clear
    // effect, cutscene player, variant window, icon boundary and effect pools, and the special
    // room that shares them. Answers the career room.
    static UIEpisodeDataContainer* Build(engine::GameObject& parent);
    // The career room of the current scene, or null.
    static UIEpisodeDataContainer* Find();

    // Loads the episode's bundle and builds the room. When the bundle does not come, the room
    // shown stays, the loading blocker closes and onLoadFailed runs (without one, the
    // connection-lost popup shows).
    void LoadEpisodeData(int32_t nEpisodeNo, int32_t nEpisodeSubNo, UISlotItemSelectWindow* selectWindow,
                         std::function<void()> onLoadDone, bool isUserSwitch,
                         std::function<void()> onLoadFailed = {});
    void LoadEpsodeData(std::shared_ptr<EpisodeData> epData, UISlotItemSelectWindow* selectWindow,
                        std::function<void()> onLoadDone, bool isUserSwitch);
    void SlotSelected(int32_t nSlotIdx);
    bool AbleToBePlaced(int32_t nItemID) const;
    void ConfirmSlotItem();
    bool SetAsDefaultStateIfThereIsSelectedSlot(int32_t nSlotIdx);
    bool IsActiveCutscene() const;
    void OnClickBackground();
    void UpdateSlotPriority();
    void GenerateSlots(std::vector<DecorationItemSlot>& listSlots, UISlotItemSelectWindow* selectWindow);
    // The offer: empty roots of each group and the empty slots of groups without an empty root,
    // by group and order in it; only the first when it is a demolition slot, else at most three.
    static std::vector<int32_t> ComputeSlotPriority(const std::vector<DecorationItemSlot>& listSlots);
    // The slot indices in drawing order (layerPriority ascending, ties in list order).
    static std::vector<int32_t> DrawingOrder(const std::vector<DecorationItemSlot>& listSlots);
    void ClearAllData();
    void CheckScreenShotButtonActive();
    void PlayEpisodeEnterEffect(const EpisodeData& data, std::function<void()> next);
    void PlayBluePrintEffectOnEnterEpisode(std::function<void()> next);
    void PlayPrologueEffect(std::function<void()> callBack);
    void PlayPrologueEffectForNewUser();
    void PlayPrologueEffectForGeneral();
    void OnFirstSlotTutorialCallBack() {}
    void OnProgress(float fProgress) {}

    // The clear sequence.
    void PlayEpilogueEffect();
    void EpilogueEffectEnd();
    void RequestEpisodeClear();
    void RequestEpisodeInfo(int32_t episodeCode);
    void PlayEpisodeClearEffect(int32_t episodeCode);
    void EpisodeSharePopUp();
    void OnAfterEpisodeEnd();
    void CheckStarterPackPopUp();

    // Places variant `variant` in the slot with id `slotID` through the slot item and the variant
    // window as a player does (tap, drag onto the slot, pick, confirm). False when the slot is not
    // in the room, not offered, or the window did not take the confirm (not enough coins, say).
    // A first placement then plays its cutscene: tap it through (UICutscene::OnClick).
    bool PlaceSlotItemAsPlayer(int32_t slotID, int32_t variant);

    const std::vector<int32_t>& SlotPriority() const { return slotPriority; }
    const std::vector<engine::WeakRef<UIEpisodeSlotItem>>& SlotList() const { return mySlotList; }
    UIEpisodeSlotItem* SlotItemByID(int32_t slotID) const;
    const std::shared_ptr<EpisodeData>& EpisodeRecord() const { return episodeData; }
    // The steps of the clear sequence passed so far, in order.
    const std::vector<std::string>& ClearSteps() const { return _clearSteps; }

    engine::WeakRef<UILobbyAllSlotButton> uiLobbyAllSlotButton;
    std::vector<engine::WeakRef<engine::GameObject>> epClearEffectObjects;
    engine::WeakRef<UIEpisodeClearEffect> episodeClearEffect;
    std::shared_ptr<EpisodeData> episodeData;
    engine::WeakRef<engine::Image> mainBG;
    engine::WeakRef<UICutscene> uiCutscene;
    engine::WeakRef<UIEpisodeView> View;
    engine::WeakRef<UISpecialEpisodeDataContainer> specialRoom;
    std::vector<engine::WeakRef<UIEpisodeSlotItem>> mySlotList;
    std::string prefSlotItem;
    std::vector<int32_t> slotPriority;
    engine::WeakRef<UISlotItemSelectWindow> slotSelectWindow;
    std::string currentEpisodeAssetBundleName;
    // The file of the finished room's capture; empty until one completes.
    std::string sc;

private:
    void OnEpisodeBundleMissing(const std::string& bundleName, const std::function<void()>& onLoadFailed);
    void EpilogueStart();
    void FinishReportedClear();
    void NoteClearStep(const std::string& step) { _clearSteps.push_back(step); }
    std::vector<std::string> _clearSteps;
    VexaFramework::TLog myLog{"UIEpisodeDataContainer", true};
};
