#pragma once
// The look of the testers' screens: a canvas of their own above the game's (reference layout 1920
// by 1080), labelled buttons, and a whole-number field a tester sets with the mouse (steps of 1
// and 10) whose text reaches its handler as a typed text would.
//
//   engine::GameObject* root = DebugUi::Canvas("AutoTestCanvas", 500);
//   NumberField* start = NumberField::Build(*root, "StartLevel", "Start level", {-600, 200},
//                                           [](const std::string& text) { ... });
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace DebugUi {

inline const engine::Color kPanel{0.16f, 0.18f, 0.22f, 0.97f};
inline const engine::Color kButton{0.33f, 0.55f, 0.86f, 1};
inline const engine::Color kInk{1, 1, 1, 1};

// A root object with a full-screen canvas at `sortingOrder` that scales the reference layout.
engine::GameObject* Canvas(const std::string& name, int sortingOrder);
// A labelled button of the testers' look, sized `size` at `position` in `parent`.
engine::Button* Button(engine::GameObject& parent, const std::string& name, const std::string& label,
                       engine::Vector2 position, engine::Vector2 size = {300, 90});
// A plain rectangle of the panel colour.
engine::GameObject* Panel(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                          engine::Vector2 size);
// A text line in the testers' ink.
engine::Text* Label(engine::GameObject& parent, const std::string& name, const std::string& text,
                    engine::Vector2 position, engine::Vector2 size, int fontSize = 34,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

}  // namespace DebugUi

// A whole-number field: its label, its text, and four step buttons (-10, -1, +1, +10). A step
// ends an edit: the new text goes to `onEndEdit`, which may refuse it (the field then shows what
// the handler put back with set_text).
class NumberField : public engine::Component {
public:
    static NumberField* Build(engine::GameObject& parent, const std::string& name, const std::string& label,
                              engine::Vector2 position, std::function<void(const std::string&)> onEndEdit);

    const std::string& text() const { return _text; }
    void set_text(const std::string& text);
    // The tester ends an edit with `text`, as typed.
    void EndEdit(const std::string& text);
    void Step(int delta);

    std::function<void(const std::string&)> onEndEdit;

private:
    std::string _text;
    engine::WeakRef<engine::Text> _shown;
};
