#pragma once
// One special episode in the special episode-select carousel: picture, title and description,
// the finished mark, the lock of an episode not opened, and the enter button, live only on the
// focused, opened card. An episode whose bundle is on the device is entered; otherwise its bundle
// is downloaded with a progress bar and the player taps again ("Offline" on a full bar when the
// device is offline).
#include <cstdint>
#include <string>

#include "meta/select/UIEpisodeSelectCellBase.h"

class UISpecialEpisodeSelectCell : public UIEpisodeSelectCellBase {
public:
    static constexpr const char* CellNameText = "UGUISpecialCell";
    static constexpr const char* Template = "UISpecialEpisodeSelectCell";
    static void RegisterTemplate();

    std::string CellName() const override { return CellNameText; }
    void OnClick() override;
    void CurrentFocused(bool focused) override;

    void SetEpisodeText();
    // A bundle that came puts the bar away; none leaves it as it was.
    void OnCompleteDownload(bool arrived) override;

protected:
    // The texts, whatever the text table's answer.
    void OnEpisodeTextLoaded(bool) override { SetEpisodeText(); }
    bool IsLockShown(const EpisodeProgressInfo& record) const override { return !record.isOpened; }
};
