/*
 * Builds the career card and decides what its enter button shows and does. The template ties the
 * built parts, the star progress and the time locker to one cell, and filling the card later hands
 * the record to both helpers. CurrentFocused stores the focus that OnClick tests, and both ask
 * IsEnterable, so the button's look and its effect follow one rule. A press on an enterable card
 * either raises the confirmed click or starts a bundle download that ends in OnCompleteDownload.
 */
#include "meta/select/UIEpisodeSelectCell.h"

#include <cmath>

#include "data/DataManager.h"
#include "data/bundles/EpisodeAssetManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/util/GlobalFunctions.h"
#include "meta/coverflow/CellClickParam.h"
#include "meta/coverflow/EpisodeSelectCardLayout.h"
#include "meta/select/UIEpisodeSelectCellStarPointProgress.h"
#include "meta/select/UIEpisodeSelectCellTimeLocker.h"

using AssetBundleManager::EpisodeAssetManager;
using VexaFramework::GlobalFunctions;

namespace {
void ShowConnectionLostInFront() {
    if (auto* library = VexaFramework::Popup::PopupLibrary::Instance())
        VexaFramework::Popup::PopupManager::Instance()->ShowPopup(library->PopUpConnectionLost, false);
}
}  // namespace

void UIEpisodeSelectCell::RegisterTemplate() {
    if (engine::World::HasTemplate(Template))
        return;
    engine::World::RegisterTemplate(Template, [](engine::GameObject& root) {
        EpisodeSelectCardParts parts = BuildEpisodeSelectCard(root, true);
        auto* cell = root.AddComponent<UIEpisodeSelectCell>();
        cell->TakeParts(parts);
        // TakeParts leaves the star part out because only this kind of card has a field for it.
        cell->uiEpisodeStarProgress = parts.stars;
        // The locker gets a child object of its own because it hides itself by deactivating its
        // object; on the root that would hide the whole card.
        engine::GameObject* lockerObject = engine::GameObject::Create("TimeLocker", &root);
        auto* locker = lockerObject->AddComponent<UIEpisodeSelectCellTimeLocker>();
        locker->parentCell = cell;
        cell->uiEpisodeSelectCellTimeLocker = locker;
    });
}

void UIEpisodeSelectCell::SetRecordParts(const EpisodeProgressInfo& record) {
    if (UIEpisodeSelectCellTimeLocker* locker = uiEpisodeSelectCellTimeLocker.Get())
        locker->SetData(record);
    if (UIEpisodeSelectCellStarPointProgress* stars = uiEpisodeStarProgress.Get())
        stars->SetData(record);
    // The text table may still be loading here, so this can show "Coming Soon" until
    // OnEpisodeTextLoaded sets the texts again.
    SetEpisodeText();
}

void UIEpisodeSelectCell::OnEpisodeTextLoaded(bool ok) {
    if (ok)
        SetEpisodeText();
}

void UIEpisodeSelectCell::SetEpisodeText() {
    const EpisodeProgressInfo* record = Record();
    engine::Text* title = textTitle.Get();
    engine::Text* desc = textDesc.Get();
    if (!record || !title || !desc)
        return;
    title->set_text(TitleText(*record));
    desc->set_text(DescText(*record));
}

// Both conditions must hold: with lastEpisodeCode 10005, episode 10005 passes, while 10006 is
// refused even if its record says it can be entered.
bool UIEpisodeSelectCell::IsEnterable(const EpisodeProgressInfo& record) {
    return record.IsAbleToEnter() && DataManager::EpisodeProgress().lastEpisodeCode >= record.episodeCode;
}

void UIEpisodeSelectCell::CurrentFocused(bool isFocused) {
    // Stored before the record is looked at, because OnClick and the time locker read it later
    // whatever is drawn here.
    AmIFocused = isFocused;
    const EpisodeProgressInfo* record = Record();
    if (isFocused && record && IsEnterable(*record)) {
        ShowEnterButton(true);
        // SetData hid the mark only if the episode was enterable at that time; this covers one
        // that became enterable after the card was filled.
        SetShown(lockObj, false);
        return;
    }
    // A time-locked episode shows neither enter button: its locker stands in their place.
    if (!record || !DataManager::EpisodeProgress().IsTimeLockEpisode(record->episodeCode)) {
        ShowEnterButton(false);
    } else {
        SetShown(buttonEnterEnabled, false);
        SetShown(buttonEnterDisabled, false);
    }
}

void UIEpisodeSelectCell::OnClick() {
    const EpisodeProgressInfo* record = Record();
    // The card must be focused and at rest in the middle: an offset of 0.005 passes, while 0.01 or
    // -0.3 means the carousel is still moving and the press is dropped.
    if (isDownloading || !OnClickEvent || !AmIFocused || std::fabs(FlowIndexOffset) >= 0.01f || !record)
        return;
    if (!IsEnterable(*record))
        return;
    const CellClickParam param{true, record->episodeNo(), record->episodeSubNo()};
    if (EpisodeAssetManager::IsDownloadedEpisode(param.episodeID, param.episodeSubID, false)) {
        RaiseConfirmedClick(param);
        return;
    }
    // Put up before the offline test so that an offline press leaves a full "Offline" bar behind
    // the popup. isDownloading is still false on that path, so the player can press again.
    SetUIForAssetBundleDownload(true);
    if (GlobalFunctions::IsOffline()) {
        ShowConnectionLostInFront();
        return;
    }
    // Set before the request: if the answer came back inside the call, setting it afterwards would
    // leave the card blocked for good.
    isDownloading = true;
    RequestEpisodeBundle(EpisodeAssetManager::GetEpisodeAssetFileName(param.episodeID, param.episodeSubID),
                         record->episodeCode);
}

void UIEpisodeSelectCell::OnCompleteDownload(bool arrived) {
    // Cleared ahead of the early return and for either outcome, so a failed download can be tried
    // again.
    isDownloading = false;
    engine::Text* text = downloadProgressText.Get();
    if (!text)
        return;
    if (arrived) {
        SetUIForAssetBundleDownload(false);
        return;
    }
    // The failed bar stays visible until the next press restarts it or SetData puts it away.
    text->set_text("Offline");
    if (engine::Slider* bar = downloadSlider.Get())
        bar->set_value(1);
    ShowConnectionLostInFront();
}
