/*
 * Binds one episode record to a carousel card and turns presses on it into an entry or a bundle
 * download. SetData fills the widgets from the record, and CurrentFocused picks the enter button
 * to show and stores the focus flag that OnClick checks. With the bundle on the device, a press
 * hands the episode numbers to OnClickEvent; otherwise the download reports back through
 * OnProgress and OnCompleteDownload, with isDownloading barring a second press meanwhile. Text and
 * download callbacks hold the card weakly, since it may be destroyed before they run.
 */
#include "meta/UIEpisodeSelectCell.h"

#include <cmath>

#include "data/DataManager.h"
#include "data/DownloadLanguageText.h"
#include "data/DownloadTexture.h"
#include "data/EpisodeAssetManager.h"
#include "data/LocalizationText.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/TextFormat.h"
#include "engine/World.h"
#include "framework/GlobalFunctions.h"
#include "framework/PopupLibrary.h"
#include "framework/PopupManager.h"
#include "framework/TLog.h"
#include "framework/UILoadingBlocker.h"
#include "meta/CellClickParam.h"
#include "meta/EpisodeSelectCardLayout.h"
#include "meta/UIEpisodeSelectCellStarPointProgress.h"
#include "meta/UIEpisodeSelectCellTimeLocker.h"

using AssetBundleManager::AssetBundleDataManager;
using AssetBundleManager::EpisodeAssetManager;
using VexaFramework::GlobalFunctions;

namespace {
void SetShown(const engine::WeakRef<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get())
        o->SetActive(shown);
}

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
        cell->myCanvas = parts.canvas;
        cell->textTitle = parts.title;
        cell->textDesc = parts.description;
        cell->dtEpisodeImage = parts.picture;
        cell->completeObj = parts.complete;
        cell->lockObj = parts.lock;
        cell->buttonEnterEnabled = parts.enter->gameObject();
        cell->buttonEnterDisabled = parts.enterDisabled;
        cell->downloadSlider = parts.download;
        cell->downloadProgressText = parts.downloadText;
        cell->uiEpisodeStarProgress = parts.stars;
        engine::GameObject* lockerObject = engine::GameObject::Create("TimeLocker", &root);
        auto* locker = lockerObject->AddComponent<UIEpisodeSelectCellTimeLocker>();
        locker->parentCell = cell;
        cell->uiEpisodeSelectCellTimeLocker = locker;
        // The enter button passes through the checks in OnClick, while a press on the card body is
        // forwarded by OnSelectCell whatever the focus or lock state.
        parts.enter->onClick.AddListener(cell, [cell] { cell->OnClick(); });
        parts.body->onClick.AddListener(cell, [cell] { cell->OnSelectCell(); });
    });
}

void UIEpisodeSelectCell::SetData(const std::any& data) {
    UICoverflowCellBase::SetData(data);
    // Record() is a typed any_cast, so data of another type gives null and the widgets keep what
    // they showed.
    const EpisodeProgressInfo* record = Record();
    if (!record)
        return;
    // Kept so that CurrentFocused can raise the canvas by one and later put it back: 5 becomes 6
    // in focus, then 5 again.
    if (engine::Canvas* canvas = myCanvas.Get())
        defaultSortingOrder = canvas->sortingOrder;
    if (UIEpisodeSelectCellTimeLocker* locker = uiEpisodeSelectCellTimeLocker.Get())
        locker->SetData(*record);
    if (UIEpisodeSelectCellStarPointProgress* stars = uiEpisodeStarProgress.Get())
        stars->SetData(*record);
    if (DownloadTexture* picture = dtEpisodeImage.Get())
        picture->SetImage(DownloadTexture::GetEpisodeImageURI(record->episodeCode));
    SetEpisodeText();
    const int32_t code = record->episodeCode;
    // SetEpisodeText reads the record afresh, so a reply that arrives after the card was given
    // another episode still writes the texts of the episode now shown.
    engine::WeakRef<UIEpisodeSelectCell> self(this);
    auto refill = [self](bool ok) {
        if (UIEpisodeSelectCell* cell = self.Get(); cell && ok)
            cell->SetEpisodeText();
    };
    if (LocalizationText::IsCachedEpisodeScriptTextFile(code)) {
        // A cached table is merged at once and calls nobody back: set the texts again now.
        DownloadLanguageText::Instance()->LoadTextData(code, refill);
        SetEpisodeText();
    } else
        DownloadLanguageText::Instance()->CheckAndUpdateEpisodeText(code, refill);
    SetShown(completeObj, record->IsClear());
    SetShown(lockObj, !record->IsAbleToEnter());
    SetUIForAssetBundleDownload(false);
}

void UIEpisodeSelectCell::SetEpisodeText() {
    const EpisodeProgressInfo* record = Record();
    engine::Text* title = textTitle.Get();
    engine::Text* desc = textDesc.Get();
    if (!record || !title || !desc)
        return;
    const std::string titleKey = record->episodeTitleKey();
    const std::string descKey = record->episodeDescKey();
    const std::string titleText = LocalizationText::GetText(titleKey);
    const std::string descText = LocalizationText::GetText(descKey);
    // A missing text shows up as an empty string or as the key itself, and both count as missing:
    // the title gets a placeholder, the description goes blank.
    title->set_text(titleText.empty() || titleText == titleKey ? "Coming Soon" : titleText);
    desc->set_text(descText.empty() || descText == descKey ? "" : descText);
}

// Gives one of three looks. A focused, enterable card is raised and shows the working button; a
// card without a time lock drops back and shows the disabled one; a time-locked card that is not
// both focused and enterable shows neither button and keeps its sorting order.
void UIEpisodeSelectCell::CurrentFocused(bool isFocused) {
    AmIFocused = isFocused;
    const EpisodeProgressInfo* record = Record();
    engine::Canvas* canvas = myCanvas.Get();
    if (isFocused && record && record->IsAbleToEnter()) {
        if (canvas)
            canvas->sortingOrder = defaultSortingOrder + 1;
        SetShown(buttonEnterEnabled, true);
        SetShown(buttonEnterDisabled, false);
        SetShown(lockObj, false);
        return;
    }
    if (!record || !DataManager::EpisodeProgress().IsTimeLockEpisode(record->episodeCode)) {
        if (canvas)
            canvas->sortingOrder = defaultSortingOrder;
        SetShown(buttonEnterEnabled, false);
        SetShown(buttonEnterDisabled, true);
    } else {
        SetShown(buttonEnterEnabled, false);
        SetShown(buttonEnterDisabled, false);
    }
}

void UIEpisodeSelectCell::OnClick() {
    const EpisodeProgressInfo* record = Record();
    // The carousel must have settled on this card: an offset of 0.004 passes, while 0.3 in either
    // direction is still moving and the press is dropped.
    if (isDownloading || !OnClickEvent || !AmIFocused || std::fabs(FlowIndexOffset) >= 0.01f || !record)
        return;
    // Episode codes are compared as numbers: with lastEpisodeCode at 12, a card with code 12 or
    // lower goes on and 13 is ignored.
    if (DataManager::EpisodeProgress().lastEpisodeCode < record->episodeCode)
        return;
    const CellClickParam param{true, record->episodeNo(), record->episodeSubNo()};
    if (EpisodeAssetManager::IsDownloadedEpisode(param.episodeID, param.episodeSubID, false)) {
        UILoadingBlocker::Instance()->ShowLoadingBlocker(false);
        // The handler is called through a local copy, so it stays valid even if the call replaces
        // OnClickEvent or destroys this card. Nothing of the card is touched afterwards.
        ClickHandler handler = OnClickEvent;
        handler(this, param);
        return;
    }
    SetUIForAssetBundleDownload(true);
    // isDownloading is still false here, so the player can press again once the connection is
    // back.
    if (GlobalFunctions::IsOffline()) {
        ShowConnectionLostInFront();
        return;
    }
    // Set before the request, because a callback that ran at once would clear the flag first and a
    // later assignment would then block the button for good.
    isDownloading = true;
    engine::WeakRef<UIEpisodeSelectCell> self(this);
    AssetBundleDataManager::Instance()->GetAssetBundle(
        EpisodeAssetManager::GetEpisodeAssetFileName(param.episodeID, param.episodeSubID),
        [self](float p) {
            if (UIEpisodeSelectCell* cell = self.Get())
                cell->OnProgress(p);
        },
        [self](AssetBundleManager::BundlePtr bundle) {
            if (UIEpisodeSelectCell* cell = self.Get())
                cell->OnCompleteDownload(bundle != nullptr);
        },
        record->episodeCode);
}

void UIEpisodeSelectCell::OnSelectCell() {
    if (!OnClickEvent)
        return;
    ClickHandler handler = OnClickEvent;
    handler(this, CellClickParam{});
}

// Starting offline gives a full bar with "Offline", starting online an empty bar with no text.
// Stopping resets the bar and hides both widgets, but leaves the old text in place until the next
// start overwrites it.
void UIEpisodeSelectCell::SetUIForAssetBundleDownload(bool isStart) {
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

void UIEpisodeSelectCell::OnProgress(float fraction) {
    if (engine::Slider* bar = downloadSlider.Get())
        bar->set_value(fraction);
    // The cast cuts off the fraction, so 0.256 reads "25%" and 100% appears only when the fraction
    // reaches 1.
    if (engine::Text* text = downloadProgressText.Get())
        text->set_text(engine::TextFormat::Format("{0}%", static_cast<int32_t>(fraction * 100)));
}

void UIEpisodeSelectCell::OnCompleteDownload(bool arrived) {
    // Cleared before any early return, so the enter button accepts presses again however the
    // download ended.
    isDownloading = false;
    engine::Text* text = downloadProgressText.Get();
    if (!text)
        return;
    if (arrived) {
        SetUIForAssetBundleDownload(false);
        return;
    }
    // Written directly, since a download can fail while IsOffline() is false and
    // SetUIForAssetBundleDownload(true) would then show an empty bar.
    text->set_text("Offline");
    if (engine::Slider* bar = downloadSlider.Get())
        bar->set_value(1);
    ShowConnectionLostInFront();
}
