/*
 * Builds the age question in code and turns key presses into one clamped age. Awake lays out the
 * panel; each digit or delete key passes a whole new text to OnAgeInputUpdate, which filters and
 * stores it and lets ShowField redraw the field and the accept button. The accept button fixes the
 * text with OnAgeInputEnded, then OnClickAccept converts it, calls onCloseCallBack and destroys
 * the popup. The opening, the entry and the accept are published once for each of the two funnels.
 */
#include "data/scenes/GoogleFamilyPolicyPopup.h"

#include <cmath>
#include <cstdlib>

#include "data/scenes/GoogleFamilyPolicyManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/popups/PopupLayout.h"
#include "framework/services/SharedLog.h"
#include "platform/UrlOpener.h"

namespace {

constexpr int kSortingOrder = 900;

// One event object serves both receivers, the popup's signal first and then the world's sink,
// whose `report` is skipped while it is empty.
void Publish(GoogleFamilyPolicyPopup& popup, const char* eventName, const char* funnel) {
    const AgeGateAnalyticsEvent event{eventName, funnel};
    popup.AgeGateAnalytics.Emit(event);
    if (engine::World* world = popup.gameObject()->world())
        if (const auto& report = world->GetService<AgeGateAnalyticsSink>()->report)
            report(event);
}

void BuildPopup(engine::GameObject& root) {
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    root.AddComponent<engine::CanvasScaler>();
    // Added last, so that the canvas and its scaler are already on the object when the popup's
    // Awake builds the view.
    root.AddComponent<GoogleFamilyPolicyPopup>();
}

}  // namespace

void GoogleFamilyPolicyPopup::RegisterTemplate() {
    if (!engine::World::HasTemplate(GoogleFamilyPolicyManager::PopupTemplate))
        engine::World::RegisterTemplate(GoogleFamilyPolicyManager::PopupTemplate, BuildPopup);
}

void GoogleFamilyPolicyPopup::Awake() {
    gameObject()->world()->DontDestroyOnLoad(gameObject());
    BuildView();
    Publish(*this, "02-1. Age gate Popup Opened", "launch");
    Publish(*this, "01. Popup Opend", "policy_popup");
}

void GoogleFamilyPolicyPopup::BuildView() {
    using namespace VexaFramework::Popup;
    PopupFrame frame = BuildPopupFrame(
        *gameObject(), {.title = "How old are you?", .message = "", .buttons = {}, .panelSize = {1100, 760}});
    engine::GameObject& panel = *frame.panel;
    ageInput = BuildText(panel, "AgeInput", "", {0, 200}, {400, 110}, 80, {0.2f, 0.16f, 0.14f, 1});
    const engine::Color key{0.93f, 0.93f, 0.97f, 1};
    for (int digit = 0; digit <= 9; ++digit) {
        // Two rows of five, 220 apart: 0 to 4 at y 60 and 5 to 9 at y -70. For 7 the column is 7 %
        // 5 = 2, so x = -440 + 440 = 0.
        const float x = -440.f + static_cast<float>(digit % 5) * 220.f;
        const float y = digit < 5 ? 60.f : -70.f;
        engine::Button* button = BuildLabelButton(panel, "Key" + std::to_string(digit), std::to_string(digit),
                                                  {x, y}, {180, 110}, key);
        // The digit is appended without a length test, since the filter drops the surplus: with
        // "123" in the field, pressing 4 leaves "123".
        button->onClick.AddListener(this,
                                    [this, digit] { OnAgeInputUpdate(_fieldText + std::to_string(digit)); });
    }
    engine::Button* erase = BuildLabelButton(panel, "KeyDelete", "<", {440, 200}, {180, 110}, key);
    erase->onClick.AddListener(this, [this] {
        OnAgeInputUpdate(_fieldText.empty() ? _fieldText : _fieldText.substr(0, _fieldText.size() - 1));
    });
    engine::Button* privacy =
        BuildLabelButton(panel, "PrivacyPolicy", "Privacy", {-380, -230}, {300, 100}, {0.85f, 0.9f, 1, 1});
    privacy->onClick.AddListener(this, [this] { OnClickPrivatePolicy(); });
    engine::Button* terms =
        BuildLabelButton(panel, "TermsOfService", "Terms", {-40, -230}, {300, 100}, {0.85f, 0.9f, 1, 1});
    terms->onClick.AddListener(this, [this] { OnClickTermsOfService(); });
    engine::Button* accept =
        BuildLabelButton(panel, "Accept", "OK", {330, -230}, {300, 100}, {0.6f, 0.9f, 0.6f, 1});
    accept->onClick.AddListener(this, [this] {
        // OnAgeInputEnded has to come first: it fills InputAge, which OnClickAccept reads, and
        // publishes the age-entered events ahead of the accept ones.
        OnAgeInputEnded(_fieldText);
        OnClickAccept();
    });
    goAcceptButton = accept->gameObject();
    accept->gameObject()->SetActive(false);
}

// Skips other characters instead of stopping at them, and ends at the first digit too many: "1a2
// 345" gives "123".
std::string GoogleFamilyPolicyPopup::FilterAgeText(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (c < '0' || c > '9')
            continue;
        if (digits.size() == GoogleFamilyPolicyManager::MaxAgeDigits)
            break;
        digits += c;
    }
    return digits;
}

bool GoogleFamilyPolicyPopup::acceptShown() const {
    engine::GameObject* accept = goAcceptButton.Get();
    return accept && accept->activeSelf();
}

void GoogleFamilyPolicyPopup::ShowField() {
    if (engine::Text* field = ageInput.Get())
        field->set_text(_fieldText);
    if (engine::GameObject* accept = goAcceptButton.Get())
        accept->SetActive(!InputAge.empty());
}

void GoogleFamilyPolicyPopup::OnAgeInputUpdate(const std::string& text) {
    // The typed text is a device's input: it is bounded before it is logged or kept.
    _fieldText = FilterAgeText(text);
    VexaFramework::SharedLog::Info("OnAgeInputUpdate : " + _fieldText);
    InputAge = _fieldText;
    ShowField();
}

void GoogleFamilyPolicyPopup::OnAgeInputEnded(const std::string& text) {
    // `text` can be _fieldText itself; the filter returns a new string before the assignment, so
    // the overlap does no harm.
    _fieldText = FilterAgeText(text);
    VexaFramework::SharedLog::Info("OnAgeInputEnded : " + _fieldText);
    InputAge = _fieldText;
    Publish(*this, "02-2. Age Entered", "launch");
    Publish(*this, "02. Age Entered", "policy_popup");
    ShowField();
}

void GoogleFamilyPolicyPopup::OnClickPrivatePolicy() {
    OpenOutside(GoogleFamilyPolicyManager::SiteBase() + "/pp.html");
    Publish(*this, "90. Privacy Policy Clicked", "policy_popup");
}

void GoogleFamilyPolicyPopup::OnClickTermsOfService() {
    OpenOutside(GoogleFamilyPolicyManager::SiteBase() + "/ts.html");
    Publish(*this, "91. Terms of Service Clicked", "policy_popup");
}

void GoogleFamilyPolicyPopup::OnClickAccept() {
    // InputAge is a public field, so it is filtered again; with no digit left the popup stays
    // open.
    const std::string digits = FilterAgeText(InputAge);
    if (digits.empty())
        return;
    Publish(*this, "02-3. Accept Clicked", "launch");
    Publish(*this, "03. Accept Clicked", "policy_popup");
    VexaFramework::SharedLog::Info(digits);
    // Three digits at most cannot overflow strtol; "999" becomes 120 through the clamp.
    const int32_t age = GoogleFamilyPolicyManager::ClampAge(std::strtol(digits.c_str(), nullptr, 10));
    VexaFramework::SharedLog::Info(std::to_string(age));
    // The callback is a member of this popup, so it runs before the object is destroyed.
    if (onCloseCallBack)
        onCloseCallBack(age);
    engine::Destroy(gameObject());
}

void GoogleFamilyPolicyPopup::OpenOutside(const std::string& url) {
    VexaFramework::SharedLog::Info("open " + url);
}
