/*
 * Passes attribution events on to AppEventForSingularEvent and keeps no state of its own.
 */
#include "services/AppEventForAppsFlyer.h"

#include "services/AppEventForSingularEvent.h"

// An ad event has no special form on the other side: it goes out as a plain custom event with an
// empty map, exactly as SendAppEvent does.
void AppEventForAppsFlyer::SendADEvent(const std::string& appeventType) {
    AppEventForSingularEvent::SendAppEvent(appeventType);
}

void AppEventForAppsFlyer::SendADEventImpression(const std::string& appeventType,
                                                 const std::string& af_ad_type) {
    AppEventForSingularEvent::SendADEventImpression(appeventType, af_ad_type);
}

void AppEventForAppsFlyer::SendAppEvent(const std::string& appeventType) {
    AppEventForSingularEvent::SendAppEvent(appeventType);
}

void AppEventForAppsFlyer::SendCrossPromotionEvent(const std::string& appeventType) {
    AppEventForSingularEvent::SendCrossPromotionEvent(appeventType);
}
