/*
 * Builds the testers' widgets from the popup layout helpers and runs the number field. A typed
 * text enters at EndEdit, and a step button reaches the same place through Step, so the handler
 * sees both alike. The handler may answer with set_text, which changes the text without calling it
 * again.
 */
#include "debug/tools/DebugUi.h"

#include <charconv>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/PopupLayout.h"

using VexaFramework::Popup::BuildImage;
using VexaFramework::Popup::BuildLabelButton;
using VexaFramework::Popup::BuildText;

namespace DebugUi {

engine::GameObject* Canvas(const std::string& name, int sortingOrder) {
    engine::GameObject* root = engine::GameObject::Create(name);
    engine::RectTransform::Ensure(root);
    root->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    root->AddComponent<engine::CanvasScaler>();
    return root;
}

engine::Button* Button(engine::GameObject& parent, const std::string& name, const std::string& label,
                       engine::Vector2 position, engine::Vector2 size) {
    return BuildLabelButton(parent, name, label, position, size, kButton);
}

engine::GameObject* Panel(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                          engine::Vector2 size) {
    return BuildImage(parent, name, "", position, size, kPanel)->gameObject();
}

engine::Text* Label(engine::GameObject& parent, const std::string& name, const std::string& text,
                    engine::Vector2 position, engine::Vector2 size, int fontSize,
                    engine::TextAnchor alignment) {
    engine::Text* made = BuildText(parent, name, text, position, size, fontSize, kInk, alignment);
    made->raycastTarget = false;
    return made;
}

}  // namespace DebugUi

NumberField* NumberField::Build(engine::GameObject& parent, const std::string& name, const std::string& label,
                                engine::Vector2 position, std::function<void(const std::string&)> onEndEdit) {
    engine::GameObject* root = engine::GameObject::Create(name, &parent.transform());
    engine::RectTransform* rect = engine::RectTransform::Ensure(root);
    rect->set_sizeDelta({760, 90});
    rect->set_anchoredPosition(position);
    auto* field = root->AddComponent<NumberField>();
    field->onEndEdit = std::move(onEndEdit);
    DebugUi::Label(*root, "Label", label, {-250, 0}, {260, 80}, 34, engine::TextAnchor::MiddleLeft);
    // Shown apart from _text, which starts empty: the field displays nothing until set_text or an
    // edit gives it a value.
    field->_shown = DebugUi::Label(*root, "Text", "", {120, 0}, {100, 80}, 40);
    const struct {
        const char* name;
        const char* label;
        int delta;
        float x;
    } steps[] = {{"Minus10", "-10", -10, -80},
                 {"Minus1", "-1", -1, 15},
                 {"Plus1", "+1", 1, 215},
                 {"Plus10", "+10", 10, 315}};
    for (const auto& step : steps) {
        engine::Button* button = DebugUi::Button(*root, step.name, step.label, {step.x, 0}, {90, 70});
        // The steps array ends with Build, so each listener carries its own copy of the delta.
        const int delta = step.delta;
        button->onClick.AddListener(field, [field, delta] { field->Step(delta); });
    }
    return field;
}

void NumberField::set_text(const std::string& text) {
    _text = text;
    if (engine::Text* shown = _shown.Get())
        shown->set_text(text);
}

void NumberField::EndEdit(const std::string& text) {
    // The text is stored before the handler runs. The other way round, a value the handler put
    // back would be overwritten by the refused one.
    set_text(text);
    if (onEndEdit)
        onEndEdit(text);
}

// Text that is not wholly a number counts as 0, so +10 on "12" gives "22" but +1 on "12x" gives
// "1". No range is applied here: -10 on "1" hands "-9" to the handler, which has to refuse it if
// its setting does not allow it.
void NumberField::Step(int delta) {
    int value = 0;
    const auto [end, error] = std::from_chars(_text.data(), _text.data() + _text.size(), value);
    if (error != std::errc() || end != _text.data() + _text.size())
        value = 0;
    EndEdit(std::to_string(value + delta));
}
