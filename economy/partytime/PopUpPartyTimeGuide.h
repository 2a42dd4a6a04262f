#pragma once
// The party-time explanation (template "PopUpPartyTime"): what the win streak gives at each step
// and how long the party runs. It drops in from above the screen. The lobby's entry sequence opens
// it once per installation, the lobby's party-time gauge whenever it is tapped.
//
//   PopUpPartyTimeGuide::Show();
#include "engine/ui/Text.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/util/PartRef.h"

class PopUpPartyTimeGuide : public DefaultPopup {
public:
    static constexpr const char* NAME = "PopUpPartyTime";
    static constexpr float InDuration = 0.5f;
    static void RegisterTemplate();
    // Shows the popup at once over what is open.
    static PopUpPartyTimeGuide* Show();

    void PopupCreated() override;
    void PlayPopupInAnimation() override;
    void Update() override;

    VexaFramework::PartRef<engine::Text> txtRemainTime;
    VexaFramework::PartRef<engine::Text> txtStep;
};
