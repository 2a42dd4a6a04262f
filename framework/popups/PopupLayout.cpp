/*
 * Builds popup visuals as nested game objects, with positions measured from the middle of the
 * parent. BuildPopupFrame stretches the root, then stacks border, body, title bar, message and
 * button row, deriving each place from the panel size. The small builders do the same job for
 * single parts, and the returned frame holds raw pointers to the pieces callers wire up.
 */
#include "framework/popups/PopupLayout.h"

#include "engine/ui/RectTransform.h"

namespace VexaFramework::Popup {

namespace {

engine::RectTransform* Place(engine::GameObject* go, engine::Vector2 position, engine::Vector2 size) {
    engine::RectTransform* rt = engine::RectTransform::Ensure(go);
    rt->set_sizeDelta(size);
    rt->set_anchoredPosition(position);
    return rt;
}

}  // namespace

engine::Image* BuildImage(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                          engine::Vector2 position, engine::Vector2 size, engine::Color color) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    Place(go, position, size);
    auto* image = go->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->color = color;
    return image;
}

engine::Text* BuildText(engine::GameObject& parent, const std::string& name, const std::string& text,
                        engine::Vector2 position, engine::Vector2 size, int fontSize, engine::Color color,
                        engine::TextAnchor alignment) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    Place(go, position, size);
    auto* label = go->AddComponent<engine::Text>();
    label->set_text(text);
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    // Keeps the label from catching pointer hits meant for what lies under it, such as the button
    // it is drawn on.
    label->raycastTarget = false;
    return label;
}

engine::Button* BuildLabelButton(engine::GameObject& parent, const std::string& name,
                                 const std::string& label, engine::Vector2 position, engine::Vector2 size,
                                 engine::Color color, const std::string& sprite) {
    engine::Image* image = BuildImage(parent, name, sprite, position, size, color);
    auto* button = image->gameObject()->AddComponent<engine::Button>();
    BuildText(*image->gameObject(), "Label", label, {0, 0}, size, 44, engine::Color::white());
    return button;
}

PopupFrame BuildPopupFrame(engine::GameObject& root, const PopupFrameStyle& style) {
    engine::RectTransform* rootRect = engine::RectTransform::Ensure(&root);
    // Anchors on opposite corners with a zero size delta make the root exactly as large as its
    // parent.
    rootRect->SetAnchors({0, 0}, {1, 1});
    rootRect->set_sizeDelta({0, 0});

    PopupFrame frame;
    const engine::Vector2 size = style.panelSize;
    // The border is 16 larger than the body in both directions, leaving an 8 unit rim on each
    // side. It is also the parent of the parts below.
    engine::Image* border =
        BuildImage(root, "Panel", style.frameSprite, {0, 0}, {size.x + 16, size.y + 16}, style.borderColor);
    frame.panel = border->gameObject();
    BuildImage(*frame.panel, "Body", style.panelSprite, {0, 0}, size, style.panelColor);

    const float titleHeight = 120;
    engine::Image* bar =
        BuildImage(*frame.panel, "TitleBar", style.titleSprite, {0, size.y / 2 - titleHeight / 2},
                   {size.x, titleHeight}, style.titleBarColor);
    frame.title = BuildText(*bar->gameObject(), "Title", style.title, {0, 0}, {size.x - 40, titleHeight}, 56,
                            engine::Color::white());

    const float buttonHeight = 120;
    // The message fills what the title bar and buttons leave. For the default height of 580, top
    // is 290 - 120 - 20 = 150 and bottom is -290 + 120 + 60 = -110, giving a box 260 high centred
    // at 20.
    const float messageTop = size.y / 2 - titleHeight - 20;
    const float messageBottom = -size.y / 2 + buttonHeight + 60;
    frame.message = BuildText(*frame.panel, "Message", style.message, {0, (messageTop + messageBottom) / 2},
                              {size.x - 100, messageTop - messageBottom}, 42, style.textColor);

    const size_t count = style.buttons.size();
    const float buttonWidth = count > 2 ? 260.f : 320.f;
    const float gap = 60;
    // The check for zero matters because `count` is unsigned: count - 1 would wrap to a huge
    // number.
    const float rowWidth = count * buttonWidth + (count > 0 ? (count - 1) * gap : 0);
    for (size_t i = 0; i < count; ++i) {
        // Centres the row on the panel. Two buttons are 320 wide with a gap of 60, so the row is
        // 700 and the centres fall at -190 and 190; three are 260 wide, the row is 900 and the
        // centres are -320, 0 and 320.
        float x = -rowWidth / 2 + buttonWidth / 2 + static_cast<float>(i) * (buttonWidth + gap);
        // The last button gets the style's colour and the ones before it a fixed grey, so the main
        // choice belongs at the end of the list.
        engine::Color color = i + 1 == count ? style.buttonColor : engine::Color(0.72f, 0.72f, 0.78f, 1);
        frame.buttons.push_back(BuildLabelButton(*frame.panel, "Button" + std::to_string(i), style.buttons[i],
                                                 {x, -size.y / 2 + buttonHeight / 2 + 40},
                                                 {buttonWidth, buttonHeight}, color, style.buttonSprite));
    }
    return frame;
}

}  // namespace VexaFramework::Popup
