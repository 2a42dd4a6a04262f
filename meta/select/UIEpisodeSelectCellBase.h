#pragma once
// What the career and special episode-select cards do alike: the card's parts (built by
// `BuildEpisodeSelectCard`), the record of the episode shown, filling a card (its picture, its
// texts once the episode's text table is there, the completion and lock marks, the download bar
// put away), the enter button's two looks, the tap on the card's body that only moves the
// carousel to it, and the bundle download with its bar. Each card keeps its own rules of when an
// episode is locked and may be entered, and what a finished download shows.
#include <any>
#include <cstdint>
#include <string>

#include "data/episodes/EpisodeProgressInfo.h"
#include "engine/core/Object.h"
#include "meta/coverflow/UICoverflowCellBase.h"

namespace engine {
class Canvas;
class GameObject;
class Slider;
class Text;
}  // namespace engine
class DownloadTexture;
struct CellClickParam;
struct EpisodeSelectCardParts;

class UIEpisodeSelectCellBase : public CoverFlow::UICoverflowCellBase {
public:
    void SetData(const std::any& data) override;

    // Raises the click with no confirmation: the carousel moves to this card.
    void OnSelectCell();
    // The download bar: shown from 0 (or full with "Offline" when the device is offline) with
    // true, put away at 0 with false.
    void SetUIForAssetBundleDownload(bool isStart);
    void OnProgress(float fraction);
    virtual void OnCompleteDownload(bool arrived) = 0;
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
    bool AmIFocused = false;

protected:
    // Takes the card's parts from its built look; the enter button calls OnClick, the body
    // OnSelectCell.
    void TakeParts(const EpisodeSelectCardParts& parts);
    // The card's own parts filled from the record, before the picture and the texts.
    virtual void SetRecordParts(const EpisodeProgressInfo& record) {}
    // The episode's text table was loaded, or its download answered `ok`.
    virtual void OnEpisodeTextLoaded(bool ok) = 0;
    // The lock mark shows exactly when this answers true.
    virtual bool IsLockShown(const EpisodeProgressInfo& record) const = 0;
    // The translated title ("Coming Soon" while it has no translation) and description (empty
    // while it has none).
    static std::string TitleText(const EpisodeProgressInfo& record);
    static std::string DescText(const EpisodeProgressInfo& record);
    // The enter button live (the card raised one above its default order) or dead.
    void ShowEnterButton(bool live);
    // The loading blocker, then the confirmed click: the carousel switches the episode.
    void RaiseConfirmedClick(const CellClickParam& param);
    // Downloads bundle `name` of episode `code` with the bar; OnCompleteDownload at the end.
    void RequestEpisodeBundle(const std::string& name, int32_t code);
    static void SetShown(const engine::WeakRef<engine::GameObject>& object, bool shown);
};
