/*
 * Compares the last and current episode codes on start to decide whether the badge shows.
 */
#include "meta/select/UIButtonOpenEpisodeWidnow.h"

#include "data/DataManager.h"
#include "engine/core/GameObject.h"

void UIButtonOpenEpisodeWidnow::CheckExistNewEpisode() {
    const EpisodeProgressContainer& progress = DataManager::EpisodeProgress();
    const EpisodeProgressInfo* current = progress.GetEpisodeInfo(progress.currentEpisodeCode);
    // With equal codes the badge stays off. With different ones it also needs a record for the
    // current code that can be entered.
    const bool fresh =
        progress.lastEpisodeCode != progress.currentEpisodeCode && current && current->IsAbleToEnter();
    if (engine::GameObject* icon = iconNew.Get())
        icon->SetActive(fresh);
}

void UIButtonOpenEpisodeWidnow::OnClick() {
    if (engine::GameObject* icon = iconNew.Get())
        icon->SetActive(false);
}
