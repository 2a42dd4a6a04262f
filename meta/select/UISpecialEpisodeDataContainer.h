#pragma once
// The decoration screen of a special episode: the same room as the career one (it shares its
// background, view, cutscene player, clear effect and variant window) for the special progress.
// It has no server slot overrides, no first-slot tutorial, no stars, and does not move to another
// episode after its clear.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "meta/select/UIEpisodeDataContainerBase.h"

class EpisodeData;
class UISlotItemSelectWindow;

class UISpecialEpisodeDataContainer : public UIEpisodeDataContainerBase {
public:
    UISpecialEpisodeDataContainer() : UIEpisodeDataContainerBase("UISpecialEpisodeDataContainer") {}

    // Loads the episode's bundle and builds the room. When the bundle does not come, the room
    // shown stays, the loading blocker closes and onLoadFailed runs (without one, the
    // connection-lost popup shows).
    void LoadEpsodeData(int32_t nEpisodeNo, int32_t nEpisodeSubNo, UISlotItemSelectWindow* selectWindow,
                        std::function<void()> onLoadDone, bool isUserSwitch,
                        std::function<void()> onLoadFailed = {});
    // A switch chosen by the player plays the clear effect over the slots.
    void LoadEpsodeData(std::shared_ptr<EpisodeData> epData, UISlotItemSelectWindow* selectWindow,
                        std::function<void()> onLoadDone, bool isUserSwitch) override;
    // Logged at error level.
    void OnProgress(float fProgress) override;
    void PlayPrologueEffect(std::function<void()> callBack);
    // The clear is sent and, without waiting for its answer, the clear effect and the popups play.
    void EpilogueEffectEnd() override;
    void OnAfterEpisodeEnd() override;

protected:
    const EpisodeProgressInfo* CurrentProgressRecord() const override;
    bool IsAbleToPlayEpilogueCutscene() const override;
};
