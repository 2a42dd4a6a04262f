#pragma once
// One career episode in the episode-select carousel: its picture, title and description, the
// completion mark, the star progress and the enter button. The enter button works only on the
// focused card once the carousel has settled on it, and only for an episode already reached; an
// episode whose bundle is on the device is entered (the loading blocker shows until the room has
// loaded), a missing bundle is downloaded with a progress bar first and the player presses again.
// A download that brings nothing shows "Offline" on a full bar and the connection-lost popup.
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "meta/select/UIEpisodeSelectCellBase.h"

class UIEpisodeSelectCellStarPointProgress;
class UIEpisodeSelectCellTimeLocker;

class UIEpisodeSelectCell : public UIEpisodeSelectCellBase {
public:
    static constexpr const char* CellNameText = "UGUICell";
    static constexpr const char* Template = "UIEpisodeSelectCell";
    // Registers the card's engine template (idempotent).
    static void RegisterTemplate();

    std::string CellName() const override { return CellNameText; }
    void OnClick() override;
    void CurrentFocused(bool isFocused) override;

    void OnCompleteDownload(bool arrived) override;
    // Only while both texts are there.
    void SetEpisodeText();
    bool IsFocusted() const { return AmIFocused; }

    engine::WeakRef<UIEpisodeSelectCellTimeLocker> uiEpisodeSelectCellTimeLocker;
    engine::WeakRef<UIEpisodeSelectCellStarPointProgress> uiEpisodeStarProgress;
    bool isDownloading = false;

protected:
    // The time locker, the star progress and the texts as they stand.
    void SetRecordParts(const EpisodeProgressInfo& record) override;
    // The texts again, unless the text table could not be had.
    void OnEpisodeTextLoaded(bool ok) override;
    // Locked: an episode that cannot be entered, or one beyond the last episode reached (its enter
    // button does nothing, so the card says why).
    bool IsLockShown(const EpisodeProgressInfo& record) const override { return !IsEnterable(record); }
    static bool IsEnterable(const EpisodeProgressInfo& record);
};
