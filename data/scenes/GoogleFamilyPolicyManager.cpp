/*
 * Answers an age grade, from the preferences when an age is stored and otherwise through the
 * popup. In the second case the manager component keeps the caller's callback, instantiates the
 * popup and waits for its close callback, which stores the age with the current tick count and
 * passes the grade on. A later check takes the stored path and returns before any manager is
 * created.
 */
#include "data/scenes/GoogleFamilyPolicyManager.h"

#include <charconv>

#include "data/scenes/GoogleFamilyPolicyPopup.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "framework/services/Settings.h"

namespace {

// Accepts the text only when all of it is one number: an empty text, a trailing character as in
// "12x" or a value beyond 64 bits gives nullopt.
std::optional<int64_t> ParseInt64(const std::string& text) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

int32_t GoogleFamilyPolicyManager::ClampAge(int64_t age) {
    if (age < 0)
        return 0;
    if (age > MaxAge)
        return MaxAge;
    return static_cast<int32_t>(age);
}

Enum_AgeGrade GoogleFamilyPolicyManager::GetAgeGrade(int32_t age) {
    if (age < 13)
        return Enum_AgeGrade::Unter13;
    if (age <= 15)
        return Enum_AgeGrade::Teen;
    return Enum_AgeGrade::MaturAudience;
}

Enum_AgeGrade GoogleFamilyPolicyManager::GetSavedAgeGrade() {
    return GetSavedAgeGrade(VexaFramework::UtcNow());
}

Enum_AgeGrade GoogleFamilyPolicyManager::GetSavedAgeGrade(VexaFramework::DateTime now) {
    engine::Preferences& prefs = engine::Preferences::Shared();
    // None means that no age is stored, which differs from a stored age of 0, graded Unter13.
    if (!prefs.HasKey(GFPKey))
        return Enum_AgeGrade::None;
    int64_t age = ClampAge(prefs.GetInt(GFPKey, 0));
    // An unreadable or future date adds no years rather than guessing some.
    if (auto ticks = ParseInt64(prefs.GetString(GFPRegDataKey, ""))) {
        const VexaFramework::DateTime answered{VexaFramework::Ticks(*ticks)};
        if (now > answered) {
            // Years are whole blocks of 365 days, leap days ignored: a stored 12 with 400 days
            // passed gives 12 + 1 = 13, which moves the grade from Unter13 to Teen.
            const int64_t days = std::chrono::duration_cast<std::chrono::days>(now - answered).count();
            age += days / 365;
        }
    }
    return GetAgeGrade(ClampAge(age));
}

void GoogleFamilyPolicyManager::CheckGoogleFamilyPolicy(const std::string& studioId, const std::string& appId,
                                                        std::function<void(Enum_AgeGrade)> onResult) {
    if (engine::Preferences::Shared().HasKey(GFPKey)) {
        if (onResult)
            onResult(GetSavedAgeGrade());
        return;
    }
    GoogleFamilyPolicyManager* manager = CreateInstance();
    manager->onResultCallback = std::move(onResult);
    manager->SetInitialValue(studioId, appId);
    manager->CreatePopup();
}

// Tries the registered instance, then a component already in the world, and makes a new holder
// only when both fail, so repeated calls share one manager.
GoogleFamilyPolicyManager* GoogleFamilyPolicyManager::CreateInstance() {
    if (GoogleFamilyPolicyManager* live = _instance.Get())
        return live;
    if (auto* found = engine::World::Current().FindObjectOfType<GoogleFamilyPolicyManager>())
        return found;
    engine::GameObject* holder = engine::GameObject::Create(ManagerObjectName);
    return holder->AddComponent<GoogleFamilyPolicyManager>();
}

void GoogleFamilyPolicyManager::Awake() {
    _instance = this;
}

void GoogleFamilyPolicyManager::OnDestroy() {
    // Another instance may have registered itself since; only the registered one clears the
    // reference.
    if (_instance.Get() == this)
        _instance.Reset();
}

std::string GoogleFamilyPolicyManager::SiteBase() {
    return VexaFramework::Settings::GetText("site.base", "NESTWELL_SITE_BASE").value_or("");
}

void GoogleFamilyPolicyManager::SetInitialValue(const std::string& studio, const std::string& app) {
    studioID = studio;
    appID = app;
    uri = SiteBase() + EndpointPath;
}

void GoogleFamilyPolicyManager::CreatePopup() {
    GoogleFamilyPolicyPopup::RegisterTemplate();
    engine::GameObject* made = engine::World::Current().Instantiate(popupTemplate);
    if (!made)
        return;
    // The popup may outlive this manager, so the callback holds a weak reference and drops the
    // answer when the manager is gone.
    if (auto* popup = made->GetComponent<GoogleFamilyPolicyPopup>())
        popup->onCloseCallBack = [self = engine::WeakRef<GoogleFamilyPolicyManager>(this)](int32_t age) {
            if (GoogleFamilyPolicyManager* manager = self.Get())
                manager->OnAgePopupCallback(age);
        };
}

void GoogleFamilyPolicyManager::OnAgePopupCallback(int32_t age) {
    age = ClampAge(age);
    engine::Preferences& prefs = engine::Preferences::Shared();
    prefs.SetInt(GFPKey, age);
    // Stored as a raw tick count, the unit that GetSavedAgeGrade turns back into a DateTime; both
    // sides must change together.
    prefs.SetString(GFPRegDataKey, std::to_string(VexaFramework::UtcNow().time_since_epoch().count()));
    if (onResultCallback)
        onResultCallback(GetAgeGrade(age));
}
