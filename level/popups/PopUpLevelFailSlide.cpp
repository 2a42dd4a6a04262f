/*
 * Builds the first continue offer in a normal and a hard look and fills it when it is shown. The
 * template carries the layout and the league character; goals and league state are set in
 * PopupCreated, once per created popup. Buying itself runs through the base class.
 */
#include "level/popups/PopUpLevelFailSlide.h"

#include "engine/core/World.h"
#include "level/popups/UILeagueLevelViews.h"

void PopUpLevelFailSlide::RegisterTemplates() {
    for (bool hard : {false, true}) {
        const char* name = hard ? NAME_HARD : NAME;
        if (engine::World::HasTemplate(name))
            continue;
        engine::World::RegisterTemplate(name, [hard](engine::GameObject& root) {
            // The 50 in the fallback label is plain text, separate from the constant `price`; a
            // new price has to be changed in both.
            PopUpLevelFailSlide* popup =
                Build<PopUpLevelFailSlide>(root,
                                           {.titleKey = "UI_Ingame_Fail_Title",
                                            .title = "Out of Moves",
                                            .messageKey = "UI_Ingame_Fail_BuyMove5",
                                            .message = "Get 5 more moves and keep playing!",
                                            .acceptKey = "UI_Ingame_Fail_BuyMove5_Button",
                                            .accept = "+5 Moves (50)",
                                            .goalRows = true},
                                           hard);
            popup->leaguePopupCharacter = UILeaguePopupCharacter::Build(root);
        });
    }
}

void PopUpLevelFailSlide::PopupCreated() {
    LevelFailOfferPopup::PopupCreated();
    // Cleared before the offer is answered, so Bought() is false unless this popup's purchase sets
    // it.
    IsBuy = false;
    ShowGoals();
    if (UILeaguePopupCharacter* character = leaguePopupCharacter.Get())
        character->InitLeague();
}
