/*
 * Registers the ordinary and the hard fail offer from one shared description, and prepares each
 * popup when it is created.
 */
#include "level/PopUpLevelFailSlide.h"

#include "engine/World.h"

void PopUpLevelFailSlide::RegisterTemplates() {
    for (bool hard : {false, true}) {
        const char* name = hard ? NAME_HARD : NAME;
        // Skipping known names makes repeated calls harmless.
        if (engine::World::HasTemplate(name))
            continue;
        // `hard` is captured by value because the builder can run after the loop has ended.
        engine::World::RegisterTemplate(name, [hard](engine::GameObject& root) {
            Build<PopUpLevelFailSlide>(root,
                                       {.titleKey = "UI_Ingame_Fail_Title",
                                        .messageKey = "UI_Ingame_Fail_BuyMove5",
                                        .acceptKey = "UI_Ingame_Fail_BuyMove5_Button",
                                        .goalRows = true},
                                       hard);
        });
    }
}

void PopUpLevelFailSlide::PopupCreated() {
    LevelFailOfferPopup::PopupCreated();
    // Each new offer starts as not bought.
    IsBuy = false;
    ShowGoals();
}
