/*
 * Builds the explanation popup in code as a named template, opens it on demand, slides it down
 * into place and keeps two of its lines current while it is open. The builder hands the step and
 * time texts to the component, and Update rewrites them from ContentsData and the party-time
 * countdown. Show registers the template before it asks the manager for the popup, so it does not
 * depend on an earlier registration.
 */
#include "economy/partytime/PopUpPartyTimeGuide.h"

#include <string>

#include "data/bundles/LocalizationText.h"
#include "economy/live/ContentsData.h"
#include "economy/partytime/PartyTimeRecord.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Ease.h"
#include "engine/render/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/services/TimeManager.h"

using namespace VexaFramework::Popup;

namespace {

void BuildGuide(engine::GameObject& root) {
    PopupFrame frame = BuildPopupFrame(root, {.title = LocalizationText::GetText("UI_PartyTime_Title"),
                                              .message = LocalizationText::GetText("UI_PartyTime_Message"),
                                              .buttons = {},
                                              .panelSize = {1100, 680},
                                              .titleBarColor = {0.93f, 0.42f, 0.62f, 1}});
    auto* popup = root.AddComponent<PopUpPartyTimeGuide>();
    engine::GameObject& panel = *frame.panel;
    frame.message->rectTransform()->set_anchoredPosition({0, 150});
    frame.message->rectTransform()->set_sizeDelta({1000, 110});
    // One row per step: its icon and what the streak gives there.
    const char* rows[] = {"UI_PartyTime_Step1", "UI_PartyTime_Step2", "UI_PartyTime_Step3"};
    // Rows sit 90 units apart: i = 0, 1, 2 gives y = 40, -50, -140, which leaves -230 and -280 for
    // the two live lines. Object and icon names count from 1, not 0.
    for (int i = 0; i < 3; ++i) {
        const float y = 40.f - 90.f * static_cast<float>(i);
        BuildImage(panel, "StepIcon" + std::to_string(i + 1), "icon_party_time_step_" + std::to_string(i + 1),
                   {-420, y}, {70, 70}, {0.98f, 0.55f, 0.2f, 1});
        BuildText(panel, "StepText" + std::to_string(i + 1), LocalizationText::GetText(rows[i]), {60, y},
                  {860, 70}, 34, {0.2f, 0.16f, 0.14f, 1}, engine::TextAnchor::MiddleLeft);
    }
    // Both live texts start empty because Update fills them.
    popup->txtStep = BuildText(panel, "StepNow", "", {0, -230}, {900, 50}, 34, {0.55f, 0.2f, 0.45f, 1});
    popup->txtRemainTime =
        BuildText(panel, "RemainTime", "", {0, -280}, {900, 50}, 34, {0.2f, 0.16f, 0.14f, 1});
    engine::Button* close = BuildLabelButton(panel, "PartyTimeCloseButton", "X", {490, 280}, {90, 90},
                                             {0.85f, 0.3f, 0.3f, 1}, "ui_box_close");
    popup->buttons.emplace_back(close);
    close->onClick.AddListener(popup, [popup] { popup->Close(); });
}

// The reference layout's height stands in before a screen size is known (headless runs).
float ScreenHeight() {
    // A height of zero counts as unknown; dividing the work this way keeps the start position off
    // the screen's centre.
    const float height = static_cast<float>(engine::Screen::height());
    return height > 0 ? height : 1080.f;
}

}  // namespace

// A repeat call finds the name taken and does nothing, so start-up and Show can both call it.
void PopUpPartyTimeGuide::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, BuildGuide);
}

PopUpPartyTimeGuide* PopUpPartyTimeGuide::Show() {
    RegisterTemplate();
    PopupLibrary* library = PopupLibrary::Instance();
    // Without a library there is no popup entry to show, so callers must expect null.
    if (!library)
        return nullptr;
    return PopupManager::Instance()->ShowPopup<PopUpPartyTimeGuide>(library->PopUpPartyTime, false);
}

void PopUpPartyTimeGuide::PopupCreated() {
    // Set before the base step, so whatever reads startPos there gets the point above the screen.
    // With a height of 1080 the popup starts at y = 2160.
    startPos = {0, 2.f * ScreenHeight(), 1};
    DefaultPopup::PopupCreated();
}

void PopUpPartyTimeGuide::PlayPopupInAnimation() {
    // An entry still running is stopped first, so two moves never pull the popup at once.
    StopInAnimation();
    DisableColliders();
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.SetTarget(this);
    seq.Append(engine::Tweens::LocalMove(transform(), {0, 0, 0}, InDuration).SetEase(engine::Ease::OutExpo));
    // Input stays off until the move has ended, so a tap cannot hit a button that is still
    // travelling.
    seq.AppendCallback([this] { EnableColliders(); });
    seq.OnComplete([this] { _inAnimation = {}; });
    _inAnimation = seq;
}

void PopUpPartyTimeGuide::Update() {
    ContentsData* live = ContentsData::Instance();
    // Without live data the line reads step 0 of 3.
    const int32_t step = live ? live->GetPartyTimeStep() : 0;
    if (engine::Text* text = txtStep.Get())
        text->set_text(LocalizationText::GetText("UI_PartyTime_StepNow") + " " + std::to_string(step) + "/3");
    if (engine::Text* text = txtRemainTime.Get()) {
        const int32_t seconds =
            static_cast<int32_t>(VexaFramework::TimeManager::getRemainTime(PartyTimeRecord::RemainTimeKey));
        std::string clock;
        // The returned string is what gets shown; at zero or below the text switches to the "over"
        // wording.
        text->set_text(seconds > 0 ? VexaFramework::TimeManager::parseHourMinSec(seconds, clock)
                                   : LocalizationText::GetText("UI_PartyTime_Over"));
    }
}
