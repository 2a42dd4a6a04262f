#pragma once
// What the career room (`UIEpisodeDataContainer`) and the special room
// (`UISpecialEpisodeDataContainer`) do alike: the episode bundle's load, the background, one slot
// item per slot in drawing order, the offer of empty slots, slot taps and finished placements, the
// epilogue, the clear effect and the reward, review and share popups after it. Each room keeps its
// own entry, clear request and end, and answers for its own progress container through the hooks
// below.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/services/TLog.h"
#include "meta/lobby/LobbyContext.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine
class DecorationItemSlot;
class EpisodeData;
class EpisodeProgressInfo;
class UICutscene;
class UIEpisodeClearEffect;
class UIEpisodeSlotItem;
class UIEpisodeView;
class UISlotItemSelectWindow;

class UIEpisodeDataContainerBase : public engine::Component {
public:
    static constexpr int32_t SlotItemShowingNum = 3;

    // The offer: empty roots of each group and the empty slots of groups without an empty root,
    // by group and order in it; only the first when it is a demolition slot, else at most three.
    static std::vector<int32_t> ComputeSlotPriority(const std::vector<DecorationItemSlot>& listSlots);
    // The slot indices in drawing order (layerPriority ascending, ties in list order).
    static std::vector<int32_t> DrawingOrder(const std::vector<DecorationItemSlot>& listSlots);

    // Builds the room from a loaded record.
    virtual void LoadEpsodeData(std::shared_ptr<EpisodeData> epData, UISlotItemSelectWindow* selectWindow,
                                std::function<void()> onLoadDone, bool isUserSwitch) = 0;
    // Bundle download progress; the career room ignores it.
    virtual void OnProgress(float fProgress) {}
    void ClearAllData();
    void UpdateSlotPriority();
    // One slot item per slot, in drawing order, under the view; the clear effect's objects stay
    // drawn above them.
    virtual void GenerateSlots(std::vector<DecorationItemSlot>& listSlots,
                               UISlotItemSelectWindow* selectWindow);
    void SlotSelected(int32_t nSlotIdx);
    bool AbleToBePlaced(int32_t nItemID) const;
    void ConfirmSlotItem();
    bool SetAsDefaultStateIfThereIsSelectedSlot(int32_t nSlotIdx);
    bool IsActiveCutscene() const;
    // A tap on the background runs every registered back action.
    virtual void OnClickBackground();
    // The top bar's capture button shows exactly while the room's current record is clear.
    void CheckScreenShotButtonActive();
    void OnFirstSlotTutorialCallBack() {}

    // The epilogue, queued behind a cutscene that still plays, then EpilogueEffectEnd.
    void PlayEpilogueEffect();
    virtual void EpilogueEffectEnd() = 0;
    // The share popup when a capture was taken, then OnAfterEpisodeEnd.
    void EpisodeSharePopUp();
    virtual void OnAfterEpisodeEnd() = 0;

    const std::vector<int32_t>& SlotPriority() const { return slotPriority; }
    const std::vector<engine::WeakRef<UIEpisodeSlotItem>>& SlotList() const { return mySlotList; }
    UIEpisodeSlotItem* SlotItemByID(int32_t slotID) const;
    const std::shared_ptr<EpisodeData>& EpisodeRecord() const { return episodeData; }
    // The steps of the clear sequence passed so far, in order.
    const std::vector<std::string>& ClearSteps() const { return _clearSteps; }

    std::vector<engine::WeakRef<engine::GameObject>> epClearEffectObjects;
    engine::WeakRef<UIEpisodeClearEffect> episodeClearEffect;
    std::shared_ptr<EpisodeData> episodeData;
    engine::WeakRef<engine::Image> mainBG;
    engine::WeakRef<UICutscene> uiCutscene;
    engine::WeakRef<UIEpisodeView> View;
    std::vector<engine::WeakRef<UIEpisodeSlotItem>> mySlotList;
    std::string prefSlotItem;
    std::vector<int32_t> slotPriority;
    engine::WeakRef<UISlotItemSelectWindow> slotSelectWindow;
    std::string currentEpisodeAssetBundleName;
    // The file of the finished room's capture; empty until one completes.
    std::string sc;

    // The lobby this object is part of, handed in by whoever sets it up.
    LobbyContextRef lobby;

protected:
    explicit UIEpisodeDataContainerBase(const char* logTag) : myLog(logTag, true) {}

    // The current progress record of the room's kind, or null.
    virtual const EpisodeProgressInfo* CurrentProgressRecord() const = 0;
    // The room's current record is clear and its epilogue has not played.
    virtual bool IsAbleToPlayEpilogueCutscene() const = 0;

    // Asks the bundle manager for bundle `name` (episode `code`); the bundle shown before is
    // unloaded once another arrives, and LoadEpsodeData builds the room. A bundle that does not
    // come, or holds no readable record, keeps the room shown.
    void LoadEpisodeBundle(const std::string& name, int32_t code, UISlotItemSelectWindow* selectWindow,
                           std::function<void()> onLoadDone, bool isUserSwitch,
                           std::function<void()> onLoadFailed);
    // The room shown before stays; the loading blocker closes and onLoadFailed runs (without one,
    // the connection-lost popup shows).
    void OnEpisodeBundleMissing(const std::string& bundleName, const std::function<void()>& onLoadFailed);
    // The record's background, shown only when it has one.
    void ShowMainBackground(const EpisodeData& data);
    // Plays the record's prologue and queues callBack (when given) to run when it closes; without a
    // cutscene player or a record, callBack runs at once.
    void PlayPrologueCutscene(std::function<void()> callBack);
    // The clear effect over the slot items, then onEnd.
    void PlayClearEffect(std::function<void()> onEnd);
    // The lobby's controls slide out and the clear effect plays; after it: the capture, the reward
    // popup, the review popup unless the player has rated the game, then EpisodeSharePopUp.
    void PlayClearEffectThenRewards(int32_t episodeCode);
    void NoteClearStep(const std::string& step) { _clearSteps.push_back(step); }

    VexaFramework::TLog myLog;

private:
    void EpilogueStart();
    void ShowClearRewardPopups(int32_t episodeCode);
    std::vector<std::string> _clearSteps;
};
