#pragma once
// The season's end popup, opened once by the lobby button when the season's time has run out:
// the season's image and the time until the next season. Its button closes it.
#include "economy/seasonpass/SeasonPassContext.h"
#include "engine/ui/Text.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/util/PartRef.h"

class DownloadTexture_SeasonPass;

class PopupSeasonPassEnd : public DefaultPopup {
public:
    static constexpr const char* NAME = "PopUpSeasonPassEnd";
    static void RegisterTemplate();

    void Start() override;

    SeasonPassContext context;
    VexaFramework::PartRef<engine::Text> titleText, descText, buttonText, timeText;
    VexaFramework::PartRef<DownloadTexture_SeasonPass> dtSeasonPassImage;
};
