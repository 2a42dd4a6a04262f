#pragma once
// The start-up's one call for the offer wall and the server-paid video rewards: the offer wall's
// service with its context, its popups' templates, and the network hooks that carry the
// outside services' signed reports (the offer wall's payouts, the ad network's views).
//
//   OfferwallServices::Install({.playJewelObtainEffect = ..., .showOfferWall = nullptr});
//   OfferwallServices::ShowSuggest();   // the store's suggestion when it closes
#include "services/offerwall/OfferwallPopups.h"

class OfferwallServices {
public:
    // `popups.showOfferWall` may be empty: the offer wall's own show is used.
    static void Install(OfferwallPopupContext popups);
    static void RegisterTemplates();
    static void ShowSuggest();
    static void ShowOfferWall();

private:
    static OfferwallPopupContext Popups();
};
