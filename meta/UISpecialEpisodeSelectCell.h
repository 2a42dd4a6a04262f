#pragma once
// One special episode in the special episode-select carousel: picture, title and description,
// the finished mark, the lock of an episode not opened, and the enter button, live only on the
// focused, opened card. An episode whose bundle is on the device is entered; otherwise its bundle
// is downloaded with a progress bar and the player taps again ("Offline" on a full bar when the
// device is offline).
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

class UISpecialEpisodeSelectCell : public CoverFlow::UICoverflowCellBase {
public:
    static constexpr const char* CellNameText = "UGUISpecialCell";
    static constexpr const char* Template = "UISpecialEpisodeSelectCell";
    static void RegisterTemplate();

    std::string CellName() const override { return CellNameText; }
    void OnClick() override;
    void SetData(const std::any& data) override;
    void CurrentFocused(bool focused) override;

    void OnSelectCell();
    void SetEpisodeText();
    void SetUIForAssetBundleDownload(bool start);
    void OnProgress(float p);
    void OnCompleteDownload(bool arrived);
    const EpisodeProgressInfo* Record() const { return std::any_cast<EpisodeProgressInfo>(&Data); }

    engine::WeakRef<engine::Text> textTitle, textDesc;
    int32_t defaultSortingOrder = 0;
    engine::WeakRef<engine::Canvas> myCanvas;
    engine::WeakRef<DownloadTexture> dtEpisodeImage;
    engine::WeakRef<engine::GameObject> completeObj, lockObj;
    engine::WeakRef<engine::GameObject> buttonEnterEnabled, buttonEnterDisabled;
    engine::WeakRef<engine::Slider> downloadSlider;
    engine::WeakRef<engine::Text> downloadProgressText;
    bool AmIFocused = false;
};
