#pragma once
// The special episode-select window: the select window with special cards, opened at the current
// special episode.
#include "meta/select/UIEpisodeSelectWindow.h"

class UISpecialEpisodeSelectWindow : public UIEpisodeSelectWindow {
public:
    static constexpr const char* Template = "UISpecialEpisodeSelectWindow";
    static void RegisterTemplate();

    void OpenEpisodeSelectWindow(const std::vector<EpisodeProgressInfo>& records,
                                 UICoverFlowView::SwitchAction switchAction) override;
};
