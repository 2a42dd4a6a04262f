/*
 * Registers the party-streak offer under two names, which differ only in the `hard` flag handed to
 * Build.
 */
#include "level/popups/PopUpPartyTimeBuyMove.h"

#include "engine/core/World.h"

void PopUpPartyTimeBuyMove::RegisterTemplates() {
    for (bool hard : {false, true}) {
        const char* name = hard ? NAME_HARD : NAME;
        // Skips just this name, so the other one is still registered.
        if (engine::World::HasTemplate(name))
            continue;
        // `hard` is captured by value because the loop variable is gone once the template is used.
        engine::World::RegisterTemplate(name, [hard](engine::GameObject& root) {
            Build<PopUpPartyTimeBuyMove>(root,
                                         {.titleKey = "UI_Ingame_PartyTime_Title",
                                          .title = "Party Time",
                                          .messageKey = "UI_Ingame_PartyTime_BuyMove5",
                                          .message = "Keep your party streak: 5 more moves!",
                                          .acceptKey = "UI_Ingame_Fail_BuyMove5_Button",
                                          .accept = "+5 Moves (50)"},
                                         hard);
        });
    }
}

void PopUpPartyTimeBuyMove::PopupCreated() {
    LevelFailOfferPopup::PopupCreated();
    // `Bought` returns this flag, so a new showing must start with it cleared.
    IsBuy = false;
}
