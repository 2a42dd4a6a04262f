#pragma once
// One career episode in the episode-select carousel: its picture, title and description, the
// completion mark, the star progress and the enter button. The enter button works only on the
// focused card once the carousel has settled on it, and only for an episode already reached; an
// episode whose bundle is on the device is entered (the loading blocker shows until the room has
// loaded), a missing bundle is downloaded with a progress bar first and the player presses again.
// A download that brings nothing shows "Offline" on a full bar and the connection-lost popup.
#include <cstdint>
#include <string>

#include "data/EpisodeProgressInfo.h"
#include "engine/Object.h"
#include "meta/UICoverflowCellBase.h"

namespace engine {
class Canvas;
class GameObject;
class Slider;
class Text;
}  // namespace engine
class DownloadTexture;
class UIEpisodeSelectCellStarPointProgress;
class UIEpisodeSelectCellTimeLocker;

class UIEpisodeSelectCell : public CoverFlow::UICoverflowCellBase {
public:
    static constexpr const char* CellNameText = "UGUICell";
    static constexpr const char* Template = "UIEpisodeSelectCell";
    // Registers the card's engine template (idempotent).
    static void RegisterTemplate();

    std::string CellName() const override { return CellNameText; }
    void OnClick() override;
    void SetData(const std::any& data) override;
    void CurrentFocused(bool isFocused) override;

    void OnSelectCell();
    void SetUIForAssetBundleDownload(bool isStart);
    void OnProgress(float fraction);
    void OnCompleteDownload(bool arrived);
    void SetEpisodeText();
    bool IsFocusted() const { return AmIFocused; }
    // The record shown, or null before the card has its data.
    const EpisodeProgressInfo* Record() const { return std::any_cast<EpisodeProgressInfo>(&Data); }

    engine::WeakRef<engine::Text> textTitle, textDesc;
    engine::WeakRef<engine::Canvas> myCanvas;
    int32_t defaultSortingOrder = 0;
    engine::WeakRef<DownloadTexture> dtEpisodeImage;
    engine::WeakRef<engine::GameObject> completeObj, lockObj;
    engine::WeakRef<engine::GameObject> buttonEnterEnabled, buttonEnterDisabled;
    engine::WeakRef<engine::Slider> downloadSlider;
    engine::WeakRef<engine::Text> downloadProgressText;
    engine::WeakRef<UIEpisodeSelectCellTimeLocker> uiEpisodeSelectCellTimeLocker;
    engine::WeakRef<UIEpisodeSelectCellStarPointProgress> uiEpisodeStarProgress;
    bool isDownloading = false;
    bool AmIFocused = false;
};
