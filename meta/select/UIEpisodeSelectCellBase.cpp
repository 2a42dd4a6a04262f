/*
 * Fills an episode card from its record and carries its taps and downloads to the derived card.
 * SetData stores the record first, and the later steps read it back through Record(). Work that
 * finishes later, such as text loading and bundle downloads, holds the card by weak reference and
 * comes back through the virtual OnEpisodeTextLoaded and OnCompleteDownload. The two taps share
 * OnClickEvent and differ in the parameter they pass.
 */
#include "meta/select/UIEpisodeSelectCellBase.h"

#include "data/bundles/AssetBundleDataManager.h"
#include "data/bundles/DownloadLanguageText.h"
#include "data/bundles/DownloadTexture.h"
#include "data/bundles/LocalizationText.h"
#include "engine/core/GameObject.h"
#include "engine/io/TextFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/popups/UILoadingBlocker.h"
#include "framework/util/GlobalFunctions.h"
#include "meta/coverflow/CellClickParam.h"
#include "meta/coverflow/EpisodeSelectCardLayout.h"

using AssetBundleManager::AssetBundleDataManager;
using VexaFramework::GlobalFunctions;

// The enter button and the body must exist, since both are dereferenced here; the other parts are
// checked when they are used.
void UIEpisodeSelectCellBase::TakeParts(const EpisodeSelectCardParts& parts) {
    myCanvas = parts.canvas;
    textTitle = parts.title;
    textDesc = parts.description;
    dtEpisodeImage = parts.picture;
    completeObj = parts.complete;
    lockObj = parts.lock;
    buttonEnterEnabled = parts.enter->gameObject();
    buttonEnterDisabled = parts.enterDisabled;
    downloadSlider = parts.download;
    downloadProgressText = parts.downloadText;
    // OnClick is virtual, so the enter button follows the rules of the derived card, while a tap
    // on the body goes to the shared OnSelectCell.
    parts.enter->onClick.AddListener(this, [this] { OnClick(); });
    parts.body->onClick.AddListener(this, [this] { OnSelectCell(); });
}

void UIEpisodeSelectCellBase::SetShown(const engine::WeakRef<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get())
        o->SetActive(shown);
}

void UIEpisodeSelectCellBase::SetData(const std::any& data) {
    // Must come first, because Record() reads the stored data. Data holding any type but
    // EpisodeProgressInfo makes Record() null, and the rest of the card is left as it was.
    UICoverflowCellBase::SetData(data);
    const EpisodeProgressInfo* record = Record();
    if (!record)
        return;
    if (engine::Canvas* canvas = myCanvas.Get())
        defaultSortingOrder = canvas->sortingOrder;
    SetRecordParts(*record);
    if (DownloadTexture* picture = dtEpisodeImage.Get())
        picture->SetImage(DownloadTexture::GetEpisodeImageURI(record->episodeCode));
    const int32_t code = record->episodeCode;
    engine::WeakRef<UIEpisodeSelectCellBase> self(this);
    // The callback does not pass on the episode code: the texts come from the record the card
    // holds when the answer arrives, so a late answer for an earlier episode cannot bring back its
    // title.
    auto loaded = [self](bool ok) {
        if (UIEpisodeSelectCellBase* cell = self.Get())
            cell->OnEpisodeTextLoaded(ok);
    };
    if (LocalizationText::IsCachedEpisodeScriptTextFile(code)) {
        // A cached table is merged at once and calls nobody back: the texts are set again now.
        DownloadLanguageText::Instance()->LoadTextData(code, loaded);
        OnEpisodeTextLoaded(true);
    } else
        DownloadLanguageText::Instance()->CheckAndUpdateEpisodeText(code, loaded);
    SetShown(completeObj, record->IsClear());
    SetShown(lockObj, IsLockShown(*record));
    // Puts away a bar that an earlier episode may have left on this card.
    SetUIForAssetBundleDownload(false);
}

std::string UIEpisodeSelectCellBase::TitleText(const EpisodeProgressInfo& record) {
    const std::string key = record.episodeTitleKey();
    const std::string text = LocalizationText::GetText(key);
    // A missing translation is recognised in two forms, an empty answer or the key itself handed
    // back, so a raw key never reaches the screen.
    return text.empty() || text == key ? "Coming Soon" : text;
}

std::string UIEpisodeSelectCellBase::DescText(const EpisodeProgressInfo& record) {
    const std::string key = record.episodeDescKey();
    const std::string text = LocalizationText::GetText(key);
    return text.empty() || text == key ? "" : text;
}

void UIEpisodeSelectCellBase::ShowEnterButton(bool live) {
    // The order is worked out from the stored default, not added to the current one, so repeated
    // calls do not pile up: with a default of 5, a live card is at 6 and a dead one at 5.
    if (engine::Canvas* canvas = myCanvas.Get())
        canvas->sortingOrder = defaultSortingOrder + (live ? 1 : 0);
    SetShown(buttonEnterEnabled, live);
    SetShown(buttonEnterDisabled, !live);
}

void UIEpisodeSelectCellBase::OnSelectCell() {
    if (!OnClickEvent)
        return;
    // Called through a copy, so a handler that replaces OnClickEvent or removes the card does not
    // destroy the function it is running in.
    ClickHandler handler = OnClickEvent;
    handler(this, CellClickParam{});
}

void UIEpisodeSelectCellBase::RaiseConfirmedClick(const CellClickParam& param) {
    if (!OnClickEvent)
        return;
    // Shown only once a handler is known to exist, and before it runs, so the blocker already
    // covers whatever the handler starts.
    UILoadingBlocker::Instance()->ShowLoadingBlocker(false);
    ClickHandler handler = OnClickEvent;
    handler(this, param);
}

void UIEpisodeSelectCellBase::RequestEpisodeBundle(const std::string& name, int32_t code) {
    engine::WeakRef<UIEpisodeSelectCellBase> self(this);
    AssetBundleDataManager::Instance()->GetAssetBundle(
        name,
        [self](float p) {
            if (UIEpisodeSelectCellBase* cell = self.Get())
                cell->OnProgress(p);
        },
        [self](AssetBundleManager::BundlePtr bundle) {
            // A null bundle is the sign of failure and reaches the card as arrived = false.
            if (UIEpisodeSelectCellBase* cell = self.Get())
                cell->OnCompleteDownload(bundle != nullptr);
        },
        code);
}

// Changes only the look and starts no download. The value is set before the bar is activated, so a
// restarted bar does not appear with its old fill.
void UIEpisodeSelectCellBase::SetUIForAssetBundleDownload(bool isStart) {
    engine::Slider* bar = downloadSlider.Get();
    engine::Text* text = downloadProgressText.Get();
    if (isStart) {
        const bool offline = GlobalFunctions::IsOffline();
        if (text)
            text->set_text(offline ? "Offline" : "");
        if (bar)
            bar->set_value(offline ? 1.0f : 0.0f);
    } else if (bar) {
        bar->set_value(0);
    }
    if (bar)
        bar->gameObject()->SetActive(isStart);
    if (text)
        text->gameObject()->SetActive(isStart);
}

void UIEpisodeSelectCellBase::OnProgress(float fraction) {
    if (engine::Slider* bar = downloadSlider.Get())
        bar->set_value(fraction);
    // The cast cuts the fraction off: 0.456 shows "45%", and "100%" appears only when the fraction
    // reaches 1.
    if (engine::Text* text = downloadProgressText.Get())
        text->set_text(engine::TextFormat::Format("{0}%", static_cast<int32_t>(fraction * 100)));
}
