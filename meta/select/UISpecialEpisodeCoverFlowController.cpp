/*
 * Feeds the base controller the special progress container's own record list, by reference and not
 * as a copy, and adds the click event and log line for an opening.
 */
#include "meta/select/UISpecialEpisodeCoverFlowController.h"

#include "data/DataManager.h"
#include "data/episodes/SpecialEpisodeProgressContainer.h"
#include "services/AppEventManager.h"

const std::vector<EpisodeProgressInfo>& UISpecialEpisodeCoverFlowController::ProgressRecords() const {
    return DataManager::SpecialEpisodeProgress().episodeProgressInfo;
}

void UISpecialEpisodeCoverFlowController::ReportWindowOpened() {
    AppEventManager::AppEvent_BUTTON_CLICKED(Enum_AppEvent_ButtonType::Episode_Special);
    myLog.Log("OnOpenEpisodeSelect");
}
