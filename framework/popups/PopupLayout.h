#pragma once
// The look shared by the common popups and the test screens: a panel in the middle of the
// screen with a title bar, a message and a row of buttons. The parts are drawn with the sprites
// named in the style, tinted by its colours; until their art exists the renderer draws its
// placeholders for those names.
//
//   PopupFrame frame = BuildPopupFrame(root, {.title = "Error", .message = "...", .buttons = {"OK"}});
//   frame.buttons[0]->onClick.AddListener(popup, [popup] { popup->Close(); });
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace VexaFramework::Popup {

struct PopupFrameStyle {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
    engine::Vector2 panelSize{980, 580};
    engine::Color panelColor{0.98f, 0.95f, 0.88f, 1};
    engine::Color borderColor{0.42f, 0.30f, 0.20f, 1};
    engine::Color titleBarColor{0.33f, 0.55f, 0.86f, 1};
    engine::Color buttonColor{1, 1, 1, 1};
    engine::Color textColor{0.20f, 0.16f, 0.14f, 1};
    std::string frameSprite = "ui_popup_frame";
    std::string panelSprite = "ui_popup_panel";
    std::string titleSprite = "ui_popup_title";
    std::string buttonSprite = "ui_button";
};

struct PopupFrame {
    engine::GameObject* panel = nullptr;
    engine::Text* title = nullptr;
    engine::Text* message = nullptr;
    std::vector<engine::Button*> buttons;
};

// Makes `root` a full-screen UI element and builds the panel under it.
PopupFrame BuildPopupFrame(engine::GameObject& root, const PopupFrameStyle& style);

// A button with a label: an image of `sprite` tinted `color`, sized `size`, at `position` in its
// parent.
engine::Button* BuildLabelButton(engine::GameObject& parent, const std::string& name,
                                 const std::string& label, engine::Vector2 position, engine::Vector2 size,
                                 engine::Color color, const std::string& sprite = "ui_button");

// An image of `sprite` (empty: a plain rectangle) tinted `color`, sized `size` at `position`.
engine::Image* BuildImage(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                          engine::Vector2 position, engine::Vector2 size, engine::Color color);

// A text element sized `size` at `position` in its parent.
engine::Text* BuildText(engine::GameObject& parent, const std::string& name, const std::string& text,
                        engine::Vector2 position, engine::Vector2 size, int fontSize, engine::Color color,
                        engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

}  // namespace VexaFramework::Popup
