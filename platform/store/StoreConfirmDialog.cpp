#include "platform/store/StoreConfirmDialog.h"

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
              engine::Vector2 position, engine::Vector2 size, int fontSize) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    Place(go, position, size);
    auto* label = go->AddComponent<engine::Text>();
    label->set_text(text);
    label->fontSize = fontSize;
    label->color = engine::Color::white();
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
}

engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, const std::string& label,
                           engine::Vector2 position, engine::Color color) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    Place(go, position, {320, 120});
    auto* image = go->AddComponent<engine::Image>();
    image->sprite = "ui_button";
    image->color = color;
    auto* button = go->AddComponent<engine::Button>();
    MakeText(go, "Label", label, {0, 0}, {320, 120}, 48);
    return button;
}

}  // namespace

engine::GameObject* StoreConfirmDialog::Current() {
    return Open().Get();
}

void StoreConfirmDialog::Show(const StoreProduct& product, std::function<void(bool)> answer) {
    if (engine::GameObject* old = Open().Get())
        engine::Destroy(old);
    engine::GameObject* root = engine::GameObject::Create("StoreConfirmDialog");
    engine::DontDestroyOnLoad(root);
    engine::RectTransform::Ensure(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = SortingOrder;
    root->AddComponent<engine::CanvasScaler>();
    Open() = root;

    // A dim screen that takes every touch, and the sheet in the middle.
    engine::GameObject* screen = engine::GameObject::Create("Screen", root);
    engine::RectTransform::Ensure(screen)->SetAnchors({0, 0}, {1, 1});
    screen->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.6f);
    engine::GameObject* sheet = engine::GameObject::Create("Sheet", screen);
    Place(sheet, {0, 0}, {900, 520});
    sheet->AddComponent<engine::Image>()->color = engine::Color(0.16f, 0.17f, 0.22f, 1);
    MakeText(sheet, "Store", "Platform store", {0, 190}, {860, 70}, 36);
    MakeText(sheet, "Title", product.title, {0, 100}, {860, 90}, 56);
    MakeText(sheet, "Price", product.priceText, {0, 0}, {860, 90}, 64);

    auto once = std::make_shared<std::function<void(bool)>>(std::move(answer));
    auto finish = [once](bool buy) {
        if (engine::GameObject* go = Open().Get()) {
            Open().Reset();
            engine::Destroy(go);
        }
        if (auto fn = std::move(*once))
            fn(buy);
    };
    MakeButton(sheet, "Cancel", "Cancel", {-200, -170}, engine::Color(0.35f, 0.35f, 0.40f, 1))
        ->onClick.AddListener(root, [finish] { finish(false); });
    MakeButton(sheet, "Buy", "Buy", {200, -170}, engine::Color(0.20f, 0.55f, 0.30f, 1))
        ->onClick.AddListener(root, [finish] { finish(true); });
}

}  // namespace platform
