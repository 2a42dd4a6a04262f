/*
 * Supplies the career records and the analytics event to the shared controller, which asks for
 * both each time its window opens.
 */
#include "meta/select/UICareerEpisodeCoverFlowController.h"

#include "data/DataManager.h"
#include "data/episodes/EpisodeProgressContainer.h"
#include "services/AppEventManager.h"

const std::vector<EpisodeProgressInfo>& UICareerEpisodeCoverFlowController::ProgressRecords() const {
    return DataManager::EpisodeProgress().episodeProgressInfo;
}

void UICareerEpisodeCoverFlowController::ReportWindowOpened() {
    AppEventManager::AppEvent_BUTTON_CLICKED(Enum_AppEvent_ButtonType::Episode);
}
