/*
 * Builds a modal sheet from UI objects and keeps at most one registered as open, through a weak
 * reference that Show, Close and Current share. Show closes the previous dialog, then builds the
 * canvas, dim screen, sheet, texts and buttons as one tree, so destroying the root removes them
 * together. Positions are measured from the middle of the sheet with y pointing up, and the height
 * worked out from the number of lines decides where the rest lands.
 */
#include "platform/StandInDialog.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace platform {

namespace {

constexpr float kSheetWidth = 1200;
constexpr float kLineHeight = 96;

// The static is built on first use, and being weak it does not keep the dialog's root alive.
engine::WeakRef<engine::GameObject>& Open() {
    static engine::WeakRef<engine::GameObject> open;
    return open;
}

engine::RectTransform* Place(engine::GameObject* go, engine::Vector2 position, engine::Vector2 size) {
    engine::RectTransform* rt = engine::RectTransform::Ensure(go);
    rt->set_sizeDelta(size);
    rt->set_anchoredPosition(position);
    return rt;
}

void MakeText(engine::GameObject* parent, const std::string& name, const std::string& text,
              engine::Vector2 position, engine::Vector2 size, int fontSize,
              engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    Place(go, position, size);
    auto* label = go->AddComponent<engine::Text>();
    label->set_text(text);
    label->fontSize = fontSize;
    label->color = engine::Color::white();
    label->alignment = alignment;
    // Text takes no pointer hits, so a press on a caption reaches the button image behind it.
    label->raycastTarget = false;
}

engine::Button* MakeButton(engine::GameObject* parent, const StandInDialogButton& spec,
                           engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject* go = engine::GameObject::Create(spec.name, parent);
    Place(go, position, size);
    auto* image = go->AddComponent<engine::Image>();
    image->sprite = "ui_button";
    image->color = spec.color;
    auto* button = go->AddComponent<engine::Button>();
    MakeText(go, "Label", spec.label, {0, 0}, size, 40);
    return button;
}

}  // namespace

engine::GameObject* StandInDialog::Current() {
    return Open().Get();
}

void StandInDialog::Close() {
    if (engine::GameObject* go = Open().Get()) {
        // Resetting first makes Current return null at once, whenever the object itself goes.
        Open().Reset();
        engine::Destroy(go);
    }
}

engine::GameObject* StandInDialog::Show(const std::string& name, const std::string& title,
                                        const std::vector<std::string>& lines,
                                        std::vector<StandInDialogButton> buttons, bool closeOnClick) {
    Close();
    engine::GameObject* root = engine::GameObject::Create(name);
    // A change of scene leaves the dialog up; Close or another Show takes it down.
    engine::DontDestroyOnLoad(root);
    engine::RectTransform::Ensure(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = SortingOrder;
    root->AddComponent<engine::CanvasScaler>();
    Open() = root;

    engine::GameObject* screen = engine::GameObject::Create("Screen", root);
    engine::RectTransform::Ensure(screen)->SetAnchors({0, 0}, {1, 1});
    screen->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.6f);
    // The fixed 300 holds the title and the bottom row. Three lines give 300 + 96 * 3 = 588, so
    // top is 294 and the lines sit at y 124, 28 and -68.
    const float height = 300 + kLineHeight * static_cast<float>(lines.size());
    engine::GameObject* sheet = engine::GameObject::Create("Sheet", screen);
    Place(sheet, {0, 0}, {kSheetWidth, height});
    sheet->AddComponent<engine::Image>()->color = engine::Color(0.16f, 0.17f, 0.22f, 1);
    const float top = height / 2;
    MakeText(sheet, "Title", title, {0, top - 70}, {kSheetWidth - 40, 80}, 52);
    // A line of text spans x from -560 to 260, which leaves room for a button beside it from 290
    // to 570.
    for (size_t i = 0; i < lines.size(); ++i)
        MakeText(sheet, "Line" + std::to_string(i), lines[i],
                 {-150, top - 170 - kLineHeight * static_cast<float>(i)},
                 {kSheetWidth - 380, kLineHeight - 10}, 36, engine::TextAnchor::MiddleLeft);

    // The bottom row is counted before any button is placed, because its starting x depends on how
    // many there are.
    std::vector<const StandInDialogButton*> bottom;
    for (const StandInDialogButton& spec : buttons)
        if (spec.line < 0)
            bottom.push_back(&spec);
    const float bottomWidth = 320;
    // Centres the row. Buttons are 360 apart, so two sit at -180 and 180, and three at -360, 0 and
    // 360.
    float x = -(bottomWidth + 40) * (static_cast<float>(bottom.size()) - 1) / 2;
    for (StandInDialogButton& spec : buttons) {
        engine::Vector2 position;
        engine::Vector2 size;
        // The index is not compared with the number of lines, so the caller has to keep it below
        // lines.size(). The y formula matches that of the text lines, which keeps the button level
        // with its line.
        if (spec.line >= 0) {
            position = {kSheetWidth / 2 - 170, top - 170 - kLineHeight * static_cast<float>(spec.line)};
            size = {280, kLineHeight - 14};
        } else {
            position = {x, -top + 90};
            size = {bottomWidth, 110};
            x += bottomWidth + 40;
        }
        engine::Button* button = MakeButton(sheet, spec, position, size);
        // Copies of the listener share this one function through the pointer.
        auto action = std::make_shared<std::function<void()>>(std::move(spec.onClick));
        button->onClick.AddListener(root, [action, closeOnClick] {
            // The action is copied to a local because Close destroys the root that the listener is
            // tied to, and the captures may go with it. Running it after Close also lets an action
            // open a new dialog that stays open.
            std::function<void()> run = *action;
            if (closeOnClick)
                Close();
            if (run)
                run();
        });
    }
    return root;
}

}  // namespace platform
