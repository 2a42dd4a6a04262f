#pragma once
// Opens the career episode-select window (made on first use under `windowParent`) and switches
// the room to a confirmed career episode. A switch is reported to the server once the room has
// loaded; a room that cannot load (its bundle did not come) keeps the current room and episode
// kind, closes the loading blocker and shows the connection-lost popup.
#include "meta/select/UIEpisodeCoverFlowControllerBase.h"

class UICareerEpisodeCoverFlowController : public UIEpisodeCoverFlowControllerBase {
public:
    UICareerEpisodeCoverFlowController()
        : UIEpisodeCoverFlowControllerBase("UICareerEpisodeCoverFlowController",
                                           UIEpisodeSelectWindow::Template) {}

protected:
    EPISODE_TYPE EpisodeType() const override { return EPISODE_TYPE::CAREER; }
    void RegisterWindowTemplate() const override { UIEpisodeSelectWindow::RegisterTemplate(); }
    const std::vector<EpisodeProgressInfo>& ProgressRecords() const override;
    void ReportWindowOpened() override;
};
