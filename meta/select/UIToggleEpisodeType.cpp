/*
 * Sets the new mark at Start from the progress of the toggle's kind, so episodeType and iconNew
 * must be filled in before Start runs; a click hides the mark without asking the progress again.
 */
#include "meta/select/UIToggleEpisodeType.h"

#include "data/DataManager.h"
#include "engine/core/GameObject.h"

void UIToggleEpisodeType::Start() {
    engine::GameObject* icon = iconNew.Get();
    if (!icon)
        return;
    icon->SetActive(false);
    const bool fresh = episodeType == EPISODE_TYPE::SPECIAL
                           ? DataManager::SpecialEpisodeProgress().HasNewEpisode()
                           : DataManager::EpisodeProgress().HasNewEpisode();
    icon->SetActive(fresh);
}

void UIToggleEpisodeType::OnClick() {
    if (engine::GameObject* icon = iconNew.Get())
        icon->SetActive(false);
}
