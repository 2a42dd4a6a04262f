/*
 * Builds a small "FREE" tag over the store button and decides at start whether it shows. The
 * decision combines a stored preference with the ad limit of the wall's placement, and showing the
 * tag writes the preference.
 */
#include "services/offerwall/OfferwallTagOnTop.h"

#include "engine/io/Preferences.h"
#include "engine/ui/Image.h"
#include "framework/popups/PopupLayout.h"
#include "services/AdPlacementIds.h"
#include "services/UserADLimitInfo.h"

OfferwallTagOnTop* OfferwallTagOnTop::Build(engine::GameObject& storeButton) {
    // The holder stays active (it runs the check); the tag under it shows or hides.
    engine::GameObject* holder = engine::GameObject::Create("OfferwallTagOnTop", &storeButton);
    engine::Image* tag = VexaFramework::Popup::BuildImage(*holder, "Tag", "ui_tag_free", {90, 80}, {150, 56},
                                                          {0.35f, 0.8f, 0.4f, 1});
    // Clicks on the tag's image must not be caught by it, as it lies over the store button.
    tag->raycastTarget = false;
    VexaFramework::Popup::BuildText(*tag->gameObject(), "Label", "FREE", {0, 0}, {150, 56}, 34, {1, 1, 1, 1});
    tag->gameObject()->SetActive(false);
    auto* component = holder->AddComponent<OfferwallTagOnTop>();
    component->tag = tag->gameObject();
    return component;
}

void OfferwallTagOnTop::Start() {
    CheckActivation();
}

void OfferwallTagOnTop::CheckActivation() {
    engine::Preferences& preferences = engine::Preferences::Shared();
    UserADLimitInfo* limits = UserADLimitInfo::Instance();
    const bool offered = limits && !limits->IsLimited(SPEC_AD_ID::OFFER_WALL_IN_SHOP);
    engine::GameObject* shown = tag.Get();
    if (!shown)
        return;
    // A limited placement leaves the preference at 0, so a later visit can still show the tag.
    // Calling this again after the tag was shown hides it, because the preference is then 1.
    if (preferences.GetInt(PreferenceKey) != 0 || !offered) {
        shown->SetActive(false);
        return;
    }
    shown->SetActive(true);
    preferences.SetInt(PreferenceKey, 1);
}
