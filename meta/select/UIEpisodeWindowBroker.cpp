/*
 * Routes a choice between two toggles to one of two window controllers, opening one and
 * deactivating the other. Build makes the objects, stores them as weak references and hooks the
 * listeners. A player's tap arrives through the listener, while OnEpisodeWindowOpen picks the
 * toggle from the entered episode kind; both paths end in OnToggleSelet. That method finishes by
 * deciding from the career progress whether the toggle group shows. The group is hidden again by a
 * controller's CLOSE signal, but just for controllers passed to CloseToggleGroupWith.
 */
#include "meta/select/UIEpisodeWindowBroker.h"

#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "framework/popups/PopupLayout.h"
#include "meta/select/UICareerEpisodeCoverFlowController.h"
#include "meta/select/UISpecialEpisodeCoverFlowController.h"
#include "meta/select/UIToggleEpisodeType.h"

using VexaFramework::Popup::BuildImage;
using VexaFramework::Popup::BuildText;

namespace {
constexpr int32_t kFirstCareerEpisodeCode = 10011;
constexpr int kToggleSortingOrder = 65;

engine::Toggle* BuildToggle(engine::GameObject& group, const char* name, const char* label,
                            engine::Vector2 position, EPISODE_TYPE type) {
    engine::Image* back = BuildImage(group, name, "ui_tab", position, {300, 100}, {0.55f, 0.5f, 0.62f, 1});
    engine::Image* on =
        BuildImage(*back->gameObject(), "On", "ui_tab_on", {0, 0}, {300, 100}, {0.93f, 0.6f, 0.25f, 1});
    // Built after the On image, so that the label is drawn over the tab in both of its states.
    BuildText(*back->gameObject(), "Label", label, {0, 0}, {300, 100}, 40, engine::Color::white());
    auto* toggle = back->gameObject()->AddComponent<engine::Toggle>();
    // The toggle shows its graphic while it is on and hides it while it is off, so the On image
    // covers the plain tab of the chosen kind.
    toggle->graphic = on;
    auto* mark = back->gameObject()->AddComponent<UIToggleEpisodeType>();
    mark->episodeType = type;
    mark->iconNew =
        BuildImage(*back->gameObject(), "IconNew", "ui_icon_new", {130, 40}, {50, 50}, {0.9f, 0.2f, 0.2f, 1})
            ->gameObject();
    return toggle;
}
}  // namespace

UIEpisodeWindowBroker* UIEpisodeWindowBroker::Build(engine::GameObject& parent,
                                                    UICareerEpisodeCoverFlowController* career,
                                                    UISpecialEpisodeCoverFlowController* special) {
    engine::GameObject* root = engine::GameObject::Create("EpisodeWindowBroker", &parent);
    engine::RectTransform::Ensure(root)->SetAnchors({0, 0}, {1, 1});
    auto* broker = root->AddComponent<UIEpisodeWindowBroker>();
    broker->careerEpisodeWindowController = career;
    broker->specialEpisodeWindowController = special;
    engine::GameObject* group = engine::GameObject::Create("ToggleGroup", root);
    engine::RectTransform::Ensure(group)->set_anchoredPosition({-640, 440});
    auto* canvas = group->AddComponent<engine::Canvas>();
    // A nested canvas uses its own sortingOrder only with overrideSorting set; without it the
    // toggles would sort with the canvas above them.
    canvas->overrideSorting = true;
    canvas->sortingOrder = kToggleSortingOrder;
    auto* toggles = group->AddComponent<engine::ToggleGroup>();
    engine::Toggle* careerToggle =
        BuildToggle(*group, "CareerToggle", "Career", {-160, 0}, EPISODE_TYPE::CAREER);
    engine::Toggle* specialToggle =
        BuildToggle(*group, "SpecialToggle", "Special", {160, 0}, EPISODE_TYPE::SPECIAL);
    // Sharing a group makes the toggles exclusive: turning one on turns the other off. A tap can
    // therefore notify both listeners, one with false and one with true.
    careerToggle->set_group(toggles);
    specialToggle->set_group(toggles);
    for (engine::Toggle* toggle : {careerToggle, specialToggle}) {
        engine::WeakRef<engine::Toggle> ref(toggle);
        // Only the toggle that goes on acts; the one going off is ignored, as the opening already
        // deactivates its window. The window opens first, then the chosen toggle's new mark is
        // hidden.
        toggle->onValueChanged.AddListener(broker, [broker, ref](bool on) {
            if (on)
                broker->OnToggleSelet(ref.Get());
            if (auto* mark =
                    ref.Get() ? ref.Get()->gameObject()->GetComponent<UIToggleEpisodeType>() : nullptr;
                mark && on)
                mark->OnClick();
        });
    }
    broker->careerToggle = careerToggle;
    broker->specialToggle = specialToggle;
    broker->toggleGroup = group;
    return broker;
}

// Build leaves the group active, so it is hidden here until CheckSpecialEpisodeEnterEnable decides
// that it may show.
void UIEpisodeWindowBroker::Start() {
    closeToggleGroup();
}

void UIEpisodeWindowBroker::OnEpisodeWindowOpen() {
    CheckCurrentEpisodeType();
}

// Both toggles are set without notifying, and OnToggleSelet is then called once by hand. With
// notification the listener would open the window as well, and a toggle that was already on might
// not notify at all. Since the listener is bypassed, opening this way leaves the new mark showing.
void UIEpisodeWindowBroker::CheckCurrentEpisodeType() {
    const bool special = DataManager::CurrentEnteredEpisodeType() == EPISODE_TYPE::SPECIAL;
    engine::Toggle* chosen = special ? specialToggle.Get() : careerToggle.Get();
    engine::Toggle* other = special ? careerToggle.Get() : specialToggle.Get();
    if (other)
        other->SetIsOnWithoutNotify(false);
    if (chosen)
        chosen->SetIsOnWithoutNotify(true);
    OnToggleSelet(chosen);
}

// Does nothing for a missing toggle or one that is off. A toggle without a UIToggleEpisodeType
// counts as career.
void UIEpisodeWindowBroker::OnToggleSelet(engine::Toggle* toggle) {
    if (!toggle || !toggle->isOn())
        return;
    auto* mark = toggle->gameObject()->GetComponent<UIToggleEpisodeType>();
    const bool special = mark && mark->episodeType == EPISODE_TYPE::SPECIAL;
    UICareerEpisodeCoverFlowController* career = careerEpisodeWindowController.Get();
    UISpecialEpisodeCoverFlowController* specialWindow = specialEpisodeWindowController.Get();
    if (special) {
        if (specialWindow)
            specialWindow->OpenEpisodeWindow();
        if (career)
            career->SetActive(false);
    } else {
        if (career)
            career->OpenEpisodeWindow();
        if (specialWindow)
            specialWindow->SetActive(false);
    }
    // Opening closed the other window (and with it the toggles): they come back over this one.
    CheckSpecialEpisodeEnterEnable();
}

// The comparison is strict: a highest reached code of 10011 keeps the toggles hidden, 10012 shows
// them.
void UIEpisodeWindowBroker::CheckSpecialEpisodeEnterEnable() {
    if (engine::GameObject* group = toggleGroup.Get())
        group->SetActive(DataManager::EpisodeProgress().GetMyMaxEpisodeCode() > kFirstCareerEpisodeCode);
}

// Call this once for each controller, because every call stores a further connection in
// _windowClosed.
void UIEpisodeWindowBroker::CloseToggleGroupWith(UIEpisodeCoverFlowControllerBase& controller) {
    _windowClosed.push_back(controller.CLOSE.Connect(this, [this] { closeToggleGroup(); }));
}

void UIEpisodeWindowBroker::closeToggleGroup(const char*) {
    if (engine::GameObject* group = toggleGroup.Get())
        group->SetActive(false);
}
