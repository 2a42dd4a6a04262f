/*
 * Builds the lobby gauge in code and polls the party-time state to show, hide and fill it. The
 * component sits on a holder that stays active while only the child button is switched, because
 * hiding the holder would also stop the Update that has to bring the gauge back. Build wires the
 * tap and runs SetUp once, so the gauge is right before its first frame.
 */
#include "economy/partytime/UIPartyTimeGage.h"

#include <string>

#include "data/bundles/LocalizationText.h"
#include "economy/live/ContentsData.h"
#include "economy/partytime/PopUpPartyTimeGuide.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/PopupLayout.h"

using namespace VexaFramework::Popup;

UIPartyTimeGage* UIPartyTimeGage::Build(engine::GameObject& parent, engine::Vector2 position) {
    engine::GameObject* holder = engine::GameObject::Create("PartyTimeGaugeHolder", &parent);
    engine::RectTransform::Ensure(holder)->set_anchoredPosition(position);
    auto* gauge = holder->AddComponent<UIPartyTimeGage>();
    engine::Button* button = BuildLabelButton(*holder, "PartyTimeGauge", "", {0, 0}, {210, 110},
                                              {0.93f, 0.42f, 0.62f, 1}, "ui_box_round");
    engine::GameObject& root = *button->gameObject();
    gauge->gauge = &root;
    // Labels and icons ignore raycasts, so a tap on them reaches the button behind.
    BuildText(root, "Label", LocalizationText::GetText("UI_Lobby_PartyTime"), {0, 28}, {200, 40}, 28,
              {1, 1, 1, 1})
        ->raycastTarget = false;
    // Icon centres fall at x = -60, 0 and 60, each over its own dark backing that stays visible
    // when the step is not reached.
    for (int i = 0; i < 3; ++i) {
        BuildImage(root, "StepBack" + std::to_string(i + 1), "ui_party_time_step_back",
                   {-60.f + 60.f * static_cast<float>(i), -18}, {48, 48}, {0.3f, 0.16f, 0.25f, 0.8f})
            ->raycastTarget = false;
        engine::Image* icon =
            BuildImage(root, "StepIcon" + std::to_string(i + 1), "icon_party_time_step",
                       {-60.f + 60.f * static_cast<float>(i), -18}, {42, 42}, {1, 0.85f, 0.2f, 1});
        icon->raycastTarget = false;
        gauge->iconComplete.emplace_back(icon->gameObject());
    }
    button->onClick.AddListener(gauge, [gauge] { gauge->ShowPopUp(); });
    gauge->SetUp();
    return gauge;
}

// This runs every frame, so SetActive is called only when the state really changes.
void UIPartyTimeGage::SetUp() {
    ContentsData* live = ContentsData::Instance();
    const bool on = live && live->IsPartyTimeAvailable();
    engine::GameObject* button = gauge.Get();
    if (button && button->activeSelf() != on)
        button->SetActive(on);
    if (!on)
        return;
    // The login record is read only once party time is known to be on.
    const int32_t step = live->PartyTimeDataOnLogin->oneClearStep;
    // Icon i is lit when i < step: a step of 2 lights icons 0 and 1 and leaves icon 2 dark.
    for (size_t i = 0; i < iconComplete.size(); ++i)
        if (engine::GameObject* icon = iconComplete[i].Get())
            if (icon->activeSelf() != (static_cast<int32_t>(i) < step))
                icon->SetActive(static_cast<int32_t>(i) < step);
}

void UIPartyTimeGage::ShowPopUp() {
    PopUpPartyTimeGuide::Show();
}
