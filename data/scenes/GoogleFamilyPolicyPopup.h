#pragma once
// The age question: a field that shows the typed digits, a keypad of digits and a delete key
// (the desktop has no on-screen keyboard), the privacy-policy and terms buttons and the accept
// button, shown only while the field holds something.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/events/Signal.h"

namespace engine {
class Text;
class GameObject;
class World;
}  // namespace engine

// An analytics event of the age gate, raised on the popup's AgeGateAnalytics for whoever reports
// analytics (the data layer does not reach the services).
struct AgeGateAnalyticsEvent {
    std::string eventName;
    std::string funnel;  // "launch" or "policy_popup"
};

// Where the age gate's analytics go: a world service whose `report` the analytics layer installs
// at start. The popup's own first step is raised while it is being made, before anyone could
// connect to its signal, so every step also goes here.
class AgeGateAnalyticsSink {
public:
    explicit AgeGateAnalyticsSink(engine::World&) {}
    std::function<void(const AgeGateAnalyticsEvent&)> report;
};

class GoogleFamilyPolicyPopup : public engine::Component {
public:
    VexaFramework::Signal<const AgeGateAnalyticsEvent&> AgeGateAnalytics{this, "AgeGateAnalytics"};

    // Registers the popup's template (GoogleFamilyPolicyManager::PopupTemplate).
    static void RegisterTemplate();

    void Awake() override;

    void OnAgeInputUpdate(const std::string& text);
    void OnAgeInputEnded(const std::string& text);
    void OnClickPrivatePolicy();
    void OnClickTermsOfService();
    void OnClickAccept();

    // The field's text, digits only and at most GoogleFamilyPolicyManager::MaxAgeDigits of them.
    static std::string FilterAgeText(const std::string& text);
    const std::string& fieldText() const { return _fieldText; }
    bool acceptShown() const;

    engine::WeakRef<engine::Text> ageInput;
    engine::WeakRef<engine::GameObject> goAcceptButton;
    std::string InputAge;
    std::function<void(int32_t)> onCloseCallBack;

private:
    void BuildView();
    void ShowField();
    // Opens a page of the maker's site outside the game (through the device's URL opener).
    static void OpenOutside(const std::string& url);
    std::string _fieldText;
};
