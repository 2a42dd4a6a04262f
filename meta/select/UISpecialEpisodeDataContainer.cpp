/*
 * Builds the room of a special episode and runs its cutscenes. The overload taking numbers turns
 * them into a bundle name and an episode code for the base loader; the overload taking EpisodeData
 * fills the room from loaded data. The filling makes the episode current in the special progress
 * first, and that container then decides whether the prologue or the epilogue plays.
 * EpilogueEffectEnd sends the clear, marks the epilogue as played and goes on to the clear effect
 * and rewards.
 */
#include "meta/select/UISpecialEpisodeDataContainer.h"

#include "data/DataManager.h"
#include "data/bundles/EpisodeAssetManager.h"
#include "data/episodes/EpisodeData.h"
#include "data/episodes/SpecialEpisodeProgressContainer.h"
#include "framework/services/TLog.h"
#include "framework/util/GlobalFunctions.h"
#include "meta/slots/UISlotItemSelectWindow.h"
#include "net/NetworkMessageFunctions.h"

using AssetBundleManager::EpisodeAssetManager;
using VexaFramework::Network::NetworkMessageFunctions;

void UISpecialEpisodeDataContainer::LoadEpsodeData(int32_t nEpisodeNo, int32_t nEpisodeSubNo,
                                                   UISlotItemSelectWindow* selectWindow,
                                                   std::function<void()> onLoadDone, bool isUserSwitch,
                                                   std::function<void()> onLoadFailed) {
    LoadEpisodeBundle(EpisodeAssetManager::GetSpecialEpisodeAssetFileName(nEpisodeNo, nEpisodeSubNo),
                      VexaFramework::GlobalFunctions::GetEpisodeCode(nEpisodeNo, nEpisodeSubNo), selectWindow,
                      std::move(onLoadDone), isUserSwitch, std::move(onLoadFailed));
}

void UISpecialEpisodeDataContainer::OnProgress(float fProgress) {
    myLog.LogError("special episode bundle " + std::to_string(fProgress));
}

void UISpecialEpisodeDataContainer::LoadEpsodeData(std::shared_ptr<EpisodeData> epData,
                                                   UISlotItemSelectWindow* selectWindow,
                                                   std::function<void()> onLoadDone, bool isUserSwitch) {
    // Without data the room on screen stays as it is, and onLoadDone does not run.
    if (!epData)
        return;
    slotSelectWindow = selectWindow;
    // The old room is cleared before the new data goes in. The epData parameter shares ownership,
    // so the clearing cannot free the new episode.
    ClearAllData();
    episodeData = epData;
    SpecialEpisodeProgressContainer& special = DataManager::SpecialEpisodeProgress();
    // The cutscene questions below take no episode argument, so the container has to hold the new
    // episode before they are asked.
    special.SetCurrentEpisodeData(epData);
    ShowMainBackground(*epData);
    UpdateSlotPriority();
    if (special.HaveToPlayPrologueCutscene()) {
        const int32_t code = epData->EpisodeCode();
        // The code is captured as a number, so the report names this episode even if another one
        // is loaded when the callback runs.
        PlayPrologueEffect(
            [code] { NetworkMessageFunctions::Net_SetEpisodePrologue(code, EPISODE_TYPE::SPECIAL); });
    } else {
        lobby->ShowObjects(true);
    }
    GenerateSlots(epData->listDecorationSlots, selectWindow);
    CheckScreenShotButtonActive();
    if (special.IsAbleToPlayEpilogueCutscene())
        PlayEpilogueEffect();
    if (isUserSwitch) {
        // This overrides the ShowObjects call above: the lobby objects stay hidden during the
        // clear effect and return in its callback. The callback holds the lobby weakly, so a lobby
        // that is gone by then is skipped.
        lobby->HideObjects();
        std::weak_ptr<LobbyContext> context = lobby.share();
        PlayClearEffect([context] {
            if (std::shared_ptr<LobbyContext> still = context.lock())
                still->ShowObjects(false);
        });
    }
    if (onLoadDone)
        onLoadDone();
}

const EpisodeProgressInfo* UISpecialEpisodeDataContainer::CurrentProgressRecord() const {
    return DataManager::SpecialEpisodeProgress().CurrentEpisodeProgressInfo();
}

bool UISpecialEpisodeDataContainer::IsAbleToPlayEpilogueCutscene() const {
    return DataManager::SpecialEpisodeProgress().IsAbleToPlayEpilogueCutscene();
}

void UISpecialEpisodeDataContainer::PlayPrologueEffect(std::function<void()> callBack) {
    myLog.Log("처음으로 에피소드 열림. 연출 해야되지 않겠니? ");
    PlayPrologueCutscene(std::move(callBack));
}

void UISpecialEpisodeDataContainer::EpilogueEffectEnd() {
    const int32_t code = episodeData ? episodeData->EpisodeCode() : 0;
    // The answer handler captures nothing of this object, so a late answer cannot reach a
    // destroyed room. A failed clear is just logged; the mark and the rewards are not undone.
    NetworkMessageFunctions::Net_EpisodeClear(code, [](bool ok) {
        if (!ok)
            VexaFramework::TLog("UISpecialEpisodeDataContainer").LogError("episode clear failed");
    });
    // Marked once the clear is queued to the server (it is must-send).
    DataManager::SpecialEpisodeProgress().SetAsPlayedEpilogueCutscene();
    PlayClearEffectThenRewards(code);
}

void UISpecialEpisodeDataContainer::OnAfterEpisodeEnd() {
    CheckScreenShotButtonActive();
}
