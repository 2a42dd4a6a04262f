#pragma once
// Opens the special episode-select window (made on first use under `windowParent`) and switches
// the room to a confirmed special episode, reported with the special kind once it has loaded. A
// room that cannot load keeps the current one and shows the connection-lost popup.
#include "meta/select/UIEpisodeCoverFlowControllerBase.h"
#include "meta/select/UISpecialEpisodeSelectWindow.h"

class UISpecialEpisodeCoverFlowController : public UIEpisodeCoverFlowControllerBase {
public:
    UISpecialEpisodeCoverFlowController()
        : UIEpisodeCoverFlowControllerBase("UISpecialEpisodeCoverFlowController",
                                           UISpecialEpisodeSelectWindow::Template) {}

protected:
    EPISODE_TYPE EpisodeType() const override { return EPISODE_TYPE::SPECIAL; }
    void RegisterWindowTemplate() const override { UISpecialEpisodeSelectWindow::RegisterTemplate(); }
    const std::vector<EpisodeProgressInfo>& ProgressRecords() const override;
    void ReportWindowOpened() override;
};
