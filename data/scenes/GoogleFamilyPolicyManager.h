#pragma once
// The age gate: a popup asks the player's age once per installation; the age and the moment of
// the answer are kept in the preferences, and every later check grows the stored age by the whole
// years passed since then and answers an age grade. Nothing of the start-up runs it: a caller
// starts it with its studio and app ids and a result callback.
//
//   GoogleFamilyPolicyManager::CheckGoogleFamilyPolicy(studio, app, [](Enum_AgeGrade g) { ... });
//
// The typed age is bounded: at most MaxAgeDigits digits are kept, and the age is clamped to
// 0..MaxAge, also when an older stored value reads back out of range.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "framework/util/DateTime.h"

enum class Enum_AgeGrade : int32_t {
    None = 0,
    Unter13 = 1,
    Teen = 2,
    MaturAudience = 3,
};

class GoogleFamilyPolicyManager : public engine::Component {
public:
    static constexpr const char* GFPKey = "GFPAgeGrade";
    static constexpr const char* GFPRegDataKey = "GFPAgeGradeRegDate";
    static constexpr const char* ManagerObjectName = "_GoogleFamilyPolicyManager";
    static constexpr const char* PopupTemplate = "GoogleFamilyPolicyPopup";
    static constexpr const char* EndpointPath = "/common/gg_family";
    static constexpr int32_t MaxAge = 120;
    static constexpr size_t MaxAgeDigits = 3;

    static void CheckGoogleFamilyPolicy(const std::string& studioId, const std::string& appId,
                                        std::function<void(Enum_AgeGrade)> onResult);
    static Enum_AgeGrade GetSavedAgeGrade();
    // The same at a given moment (tests, and the one clock read of the operation above).
    static Enum_AgeGrade GetSavedAgeGrade(VexaFramework::DateTime now);
    static Enum_AgeGrade GetAgeGrade(int32_t age);
    static GoogleFamilyPolicyManager* CreateInstance();
    static bool NeedToShowFamilyPolicyPopup() { return true; }
    static int32_t ClampAge(int64_t age);

    static GoogleFamilyPolicyManager* Instance() { return _instance.Get(); }

    void Awake() override;
    void OnDestroy() override;

    void SetInitialValue(const std::string& studio, const std::string& app);
    void CreatePopup();
    void OnAgePopupCallback(int32_t age);

    // The maker's site ("settings: site.base") that the endpoint and the policy pages sit on.
    static std::string SiteBase();

    std::string popupTemplate = PopupTemplate;
    std::string uri;
    std::string studioID;
    std::string appID;
    std::function<void(Enum_AgeGrade)> onResultCallback;

private:
    static inline engine::WeakRef<GoogleFamilyPolicyManager> _instance;
};
