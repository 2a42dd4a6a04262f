#pragma once
// The season's start popup, shown once per run by the lobby's check: the season's title, image
// and time left. Continue leads to the track, or first to the lobby button's tutorial pointer
// while the first reward waits unclaimed.
#include "economy/seasonpass/SeasonPassContext.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/util/PartRef.h"

class DownloadTexture_SeasonPass;

class PopupSeasonPassStart : public DefaultPopup {
public:
    static constexpr const char* NAME = "PopUpSeasonPassStart";
    static void RegisterTemplate();

    void Start() override;
    void OnPopupClosed() override;
    void ContunueButton();

    SeasonPassContext context;
    VexaFramework::PartRef<engine::Text> titleText, descText, buttonText, timeText;
    VexaFramework::PartRef<DownloadTexture_SeasonPass> dtSeasonPassImage;
    bool isClickContinue = false;
};
