#pragma once
// The entry most callers use for attribution events; each forwards unchanged to
// AppEventForSingularEvent.
#include <string>

class AppEventForAppsFlyer {
public:
    static void SendADEvent(const std::string& appeventType);
    static void SendADEventImpression(const std::string& appeventType, const std::string& af_ad_type);
    static void SendAppEvent(const std::string& appeventType);
    static void SendCrossPromotionEvent(const std::string& appeventType);
};
