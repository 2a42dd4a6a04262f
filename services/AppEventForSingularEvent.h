#pragma once
// The attribution service's events: custom events with a map of texts.
#include <string>

class AppEventForSingularEvent {
public:
    static constexpr const char* Singular_Plumvane_RewardAD_Start = "Singular_Plumvane_RewardAD_Start";
    static constexpr const char* Singular_Plumvane_Object_Complete_1 = "Singular_Plumvane_Object_Complete_1";
    static constexpr const char* Singular_Plumvane_Object_Complete_2 = "Singular_Plumvane_Object_Complete_2";
    static constexpr const char* Singular_Plumvane_Object_Complete_3 = "Singular_Plumvane_Object_Complete_3";
    static constexpr const char* Singular_Plumvane_Object_Complete = "Singular_Plumvane_Object_Complete";

    // A custom event with an empty map.
    static void SendAppEvent(const std::string& appeventType);
    // A custom event with the one entry {"af_ad_type": af_ad_type}.
    static void SendADEventImpression(const std::string& appeventType, const std::string& af_ad_type);
    static void SendCrossPromotionEvent(const std::string& appeventType);
};
