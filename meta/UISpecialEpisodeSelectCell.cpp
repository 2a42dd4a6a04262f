/*
 * Fills and drives one card of the special episode carousel. The registered template builds the
 * card and wires its two buttons; the carousel then calls SetData with the progress record and
 * CurrentFocused as the card gains or loses the centre. Record() reads the record from the base
 * class's Data and gives null for another type, so the methods check it before use. A tap on the
 * enter button either passes the episode to OnClickEvent or starts a bundle download, whose
 * callbacks drive the progress bar.
 */
#include "meta/UISpecialEpisodeSelectCell.h"

#include <cmath>

#include "data/AssetBundleDataManager.h"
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
#include "framework/TLog.h"
#include "framework/UILoadingBlocker.h"
#include "meta/CellClickParam.h"
#include "meta/EpisodeSelectCardLayout.h"

using AssetBundleManager::AssetBundleDataManager;
using AssetBundleManager::EpisodeAssetManager;
using VexaFramework::GlobalFunctions;

namespace {
void SetShown(const engine::WeakRef<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get())
        o->SetActive(shown);
}
VexaFramework::TLog CellLog() {
    return VexaFramework::TLog("UISpecialEpisodeSelectCell", true);
}
}  // namespace

void UISpecialEpisodeSelectCell::RegisterTemplate() {
    // Registering again does nothing, so each user of the card can call this without checking
    // first.
    if (engine::World::HasTemplate(Template))
        return;
    engine::World::RegisterTemplate(Template, [](engine::GameObject& root) {
        EpisodeSelectCardParts parts = BuildEpisodeSelectCard(root, false);
        auto* cell = root.AddComponent<UISpecialEpisodeSelectCell>();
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
        // The enter button confirms the episode, while the card body only asks the carousel to
        // move to it. Both parts are used without a null check, so the card builder must supply
        // them.
        parts.enter->onClick.AddListener(cell, [cell] { cell->OnClick(); });
        parts.body->onClick.AddListener(cell, [cell] { cell->OnSelectCell(); });
    });
}

// Data that is not an EpisodeProgressInfo is still stored by the base class, but the card's look
// stays as it was.
void UISpecialEpisodeSelectCell::SetData(const std::any& data) {
    UICoverflowCellBase::SetData(data);
    const EpisodeProgressInfo* record = Record();
    if (!record)
        return;
    // Must be read before CurrentFocused raises the order, since focus is counted from this value.
    // With a base of 5 the live card gets 6 however often focus is reported, and 5 again
    // afterwards.
    if (engine::Canvas* canvas = myCanvas.Get())
        defaultSortingOrder = canvas->sortingOrder;
    if (DownloadTexture* picture = dtEpisodeImage.Get())
        picture->SetImage(DownloadTexture::GetEpisodeImageURI(record->episodeCode));
    const int32_t code = record->episodeCode;
    engine::WeakRef<UISpecialEpisodeSelectCell> self(this);
    // Runs when a text download ends, whatever its result. SetEpisodeText reads the record again
    // and has its own replacements for missing texts, so a failed download still leaves a usable
    // card.
    auto fill = [self](bool) {
        if (UISpecialEpisodeSelectCell* cell = self.Get())
            cell->SetEpisodeText();
    };
    if (LocalizationText::IsCachedEpisodeScriptTextFile(code)) {
        // A cached table is merged at once and calls nobody back: set the texts now.
        DownloadLanguageText::Instance()->LoadTextData(code, fill);
        SetEpisodeText();
    } else
        DownloadLanguageText::Instance()->CheckAndUpdateEpisodeText(code, fill);
    SetShown(completeObj, record->IsClear());
    SetShown(lockObj, !record->isOpened);
    SetUIForAssetBundleDownload(false);
}

// A lookup that returns nothing or the key itself counts as missing. The title then reads "Coming
// Soon" and the description stays blank, so a raw key does not reach the player.
void UISpecialEpisodeSelectCell::SetEpisodeText() {
    const EpisodeProgressInfo* record = Record();
    if (!record)
        return;
    const std::string titleKey = record->episodeTitleKey();
    const std::string descKey = record->episodeDescKey();
    const std::string title = LocalizationText::GetText(titleKey);
    const std::string desc = LocalizationText::GetText(descKey);
    if (engine::Text* t = textTitle.Get())
        t->set_text(title.empty() || title == titleKey ? "Coming Soon" : title);
    if (engine::Text* t = textDesc.Get())
        t->set_text(desc.empty() || desc == descKey ? "" : desc);
}

// AmIFocused is set for a locked card too, but the raised order and the live button also need an
// opened episode. Exactly one of the two enter buttons is shown.
void UISpecialEpisodeSelectCell::CurrentFocused(bool focused) {
    AmIFocused = focused;
    const EpisodeProgressInfo* record = Record();
    const bool live = focused && record && record->isOpened;
    if (engine::Canvas* canvas = myCanvas.Get())
        canvas->sortingOrder = defaultSortingOrder + (live ? 1 : 0);
    SetShown(buttonEnterEnabled, live);
    SetShown(buttonEnterDisabled, !live);
}

// The tap counts only when the card has come to rest in the centre. At an offset of 0.3 the
// carousel is still between cards, so the tap is ignored; up to 0.01 is accepted as rounding.
void UISpecialEpisodeSelectCell::OnClick() {
    const EpisodeProgressInfo* record = Record();
    if (!OnClickEvent || !AmIFocused || std::fabs(FlowIndexOffset) > 0.01f || !record)
        return;
    if (!record->isOpened)
        return;
    // The last digit is cut from the code to get the episode number, so a code of 1012 gives 101.
    // The sub-number keeps only its own last digit.
    const CellClickParam param{true, record->episodeCode / 10, record->episodeSubNo() % 10};
    CellLog().Log(engine::TextFormat::Format("포커싱된 상태에서 선택 완료됨. : {0}, {1}, {2}",
                                             record->episodeCode, FlowIndexOffset, Snap ? "True" : "False"));
    if (EpisodeAssetManager::IsDownloadedEpisode(param.episodeID, param.episodeSubID, true)) {
        UILoadingBlocker::Instance()->ShowLoadingBlocker(false);
        CellLog().Log("click : " + std::to_string(Index));
        // The call runs on a local copy, so it stays valid even if the receiver replaces
        // OnClickEvent or destroys this card.
        ClickHandler handler = OnClickEvent;
        handler(this, param);
        return;
    }
    // Comes before the offline check, because this call is also what puts up the "Offline" text.
    // No download is requested in that case.
    SetUIForAssetBundleDownload(true);
    if (GlobalFunctions::IsOffline())
        return;
    const std::string bundle =
        EpisodeAssetManager::GetSpecialEpisodeAssetFileName(param.episodeID, param.episodeSubID);
    engine::WeakRef<UISpecialEpisodeSelectCell> self(this);
    // The carousel may destroy the card while its bundle is loading, hence the weak reference.
    // Arrival only hides the progress bar; entering needs another tap, which then finds the bundle
    // on the device.
    AssetBundleDataManager::Instance()->GetAssetBundle(
        bundle,
        [self](float p) {
            if (UISpecialEpisodeSelectCell* cell = self.Get())
                cell->OnProgress(p);
        },
        [self](AssetBundleManager::BundlePtr arrived) {
            if (UISpecialEpisodeSelectCell* cell = self.Get())
                cell->OnCompleteDownload(arrived != nullptr);
        },
        record->episodeCode);
    CellLog().Log("UISpecialEpisodeSelectCell::" + bundle + "Episode Asset Bundle Download Start");
}

// There is no focus or lock check, so cards at the side can be tapped to bring them to the centre.
// The default parameter has IsConfirmation false.
void UISpecialEpisodeSelectCell::OnSelectCell() {
    if (!OnClickEvent)
        return;
    ClickHandler handler = OnClickEvent;
    handler(this, CellClickParam{});
}

// Values are set before the objects are switched on, so a percentage from an earlier download does
// not show again. Online the bar starts at 0 with no text; offline it is full.
void UISpecialEpisodeSelectCell::SetUIForAssetBundleDownload(bool start) {
    engine::Slider* bar = downloadSlider.Get();
    engine::Text* text = downloadProgressText.Get();
    if (start) {
        const bool offline = GlobalFunctions::IsOffline();
        if (text)
            text->set_text(offline ? "Offline" : "");
        if (bar)
            bar->set_value(offline ? 1.0f : 0.0f);
    } else if (bar) {
        bar->set_value(0);
    }
    if (bar)
        bar->gameObject()->SetActive(start);
    if (text)
        text->gameObject()->SetActive(start);
}

// The progress is a fraction from 0 to 1. The text cuts off decimals, so 0.257 shows as 25%, and
// 100% appears only at the very end.
void UISpecialEpisodeSelectCell::OnProgress(float p) {
    if (engine::Slider* bar = downloadSlider.Get())
        bar->set_value(p);
    if (engine::Text* text = downloadProgressText.Get())
        text->set_text(engine::TextFormat::Format("{0}%", static_cast<int32_t>(p * 100)));
}

void UISpecialEpisodeSelectCell::OnCompleteDownload(bool arrived) {
    // After a failure the bar and text keep their last values until the next download attempt or
    // SetData resets them.
    if (arrived)
        SetUIForAssetBundleDownload(false);
}
