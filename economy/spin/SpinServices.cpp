/*
 * Registers the popup's template first, then points the store front's showSpinPopup hook at the
 * spin, skipping the hook when there is no StoreFrontLinks instance.
 */
#include "economy/spin/SpinServices.h"

#include "economy/spin/PopUpSpin.h"
#include "economy/spin/UILobbyBtnSpin.h"
#include "economy/storefront/StoreFrontLinks.h"

void SpinServices::RegisterTemplates() {
    PopUpSpin::RegisterTemplate();
}

void SpinServices::Install() {
    RegisterTemplates();
    if (StoreFrontLinks* links = StoreFrontLinks::Instance())
        links->showSpinPopup = [] { UILobbyBtnSpin::ShowSpinPopUp(true); };
}
