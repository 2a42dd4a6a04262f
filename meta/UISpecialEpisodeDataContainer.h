#pragma once
// The decoration screen of a special episode: the same room as the career one (it shares its
// background, view, cutscene player, clear effect and variant window) for the special progress.
// It has no server slot overrides, no first-slot tutorial, no stars, and does not move to another
// episode after its clear.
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
class UISlotItemSelectWindow;

class UISpecialEpisodeDataContainer : public engine::Component {
public:
    // Loads the episode's bundle and builds the room. When the bundle does not come, the room
    // shown stays, the loading blocker closes and onLoadFailed runs (without one, the
    // connection-lost popup shows).
    void LoadEpsodeData(int32_t nEpisodeNo, int32_t nEpisodeSubNo, UISlotItemSelectWindow* selectWindow,
                        std::function<void()> onLoadDone, bool isUserSwitch,
                        std::function<void()> onLoadFailed = {});
    void LoadEpsodeData(std::shared_ptr<EpisodeData> epData, UISlotItemSelectWindow* selectWindow,
                        std::function<void()> onLoadDone, bool isUserSwitch);
    void OnProgress(float fProgress);
    void ClearAllData();
    void UpdateSlotPriority();
    void GenerateSlots(std::vector<DecorationItemSlot>& listSlots, UISlotItemSelectWindow* selectWindow);
    void SlotSelected(int32_t nSlotIdx);
    bool AbleToBePlaced(int32_t nItemID) const;
    void ConfirmSlotItem();
    bool SetAsDefaultStateIfThereIsSelectedSlot(int32_t nSlotIdx);
    void PlayPrologueEffect(std::function<void()> callBack);
    void PlayEpilogueEffect();
    void EpilogueEffectEnd();
    void EpisodeSharePopUp();
    void OnAfterEpisodeEnd();
    void CheckScreenShotButtonActive();
    void OnClickBackground();
    void OnFirstSlotTutorialCallBack() {}
    bool IsActiveCutscene() const;

    const std::vector<int32_t>& SlotPriority() const { return slotPriority; }
    const std::vector<engine::WeakRef<UIEpisodeSlotItem>>& SlotList() const { return mySlotList; }

    engine::WeakRef<engine::Image> mainBG;
    std::shared_ptr<EpisodeData> episodeData;
    engine::WeakRef<UICutscene> uiCutscene;
    std::vector<engine::WeakRef<engine::GameObject>> epClearEffectObjects;
    engine::WeakRef<UIEpisodeClearEffect> episodeClearEffect;
    engine::WeakRef<UIEpisodeView> View;
    engine::WeakRef<UISlotItemSelectWindow> slotSelectWindow;
    std::string prefSlotItem;
    std::vector<engine::WeakRef<UIEpisodeSlotItem>> mySlotList;
    std::vector<int32_t> slotPriority;
    std::string currentEpisodeAssetBundleName;
    std::string sc;

private:
    void OnEpisodeBundleMissing(const std::string& bundleName, const std::function<void()>& onLoadFailed);
    void PlayClearEffect(std::function<void()> onEnd);
    VexaFramework::TLog myLog{"UISpecialEpisodeDataContainer", true};
};
