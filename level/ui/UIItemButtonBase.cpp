/*
 * Runs the shake of a button, reads the stock shown on it and builds its icons and labels.
 * MakeImage and MakeText both go through Element, so position and size mean the same for either
 * part, and both turn raycastTarget off on what they add. ShakeButton works on the button's
 * transform with the instance's own values, while the rest is static and keeps no state.
 */
#include "level/ui/UIItemButtonBase.h"

#include "data/DataManager.h"
#include "data/records/UserInfo.h"
#include "engine/render/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void UIItemButtonBase::ShakeButton(engine::GameObject& button) const {
    engine::Transform* t = &button.transform();
    // The kill goes by transform, so it can also end a move or scale tween on the button, not just
    // an earlier shake.
    engine::Tweens::KillByTarget(t);
    engine::Tweens::ShakePosition(t, ShakeDuration, {ShakeStrength, ShakeStrength, 0}, ShakeVibrato,
                                  ShakeRandomness, false, false);
}

int32_t UIItemButtonBase::StockOf(int32_t iid) {
    const MyItemInfo* item = DataManager::MyInfo().GetMyItemInfo(iid);
    return item ? item->ItemCount() : 0;
}

void UIItemButtonBase::ShowCount(const engine::WeakRef<engine::Text>& text, int32_t count) {
    if (engine::Text* t = text.Get())
        t->set_text(std::to_string(count));
}

engine::RectTransform* UIItemButtonBase::Element(engine::GameObject* parent, const std::string& name,
                                                 engine::Vector2 position, engine::Vector2 size) {
    auto* rt = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
    // With both anchors on one point the sizeDelta is the element's full size, and the position is
    // an offset from the parent's centre.
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->set_pivot({0.5f, 0.5f});
    rt->set_sizeDelta(size);
    rt->set_anchoredPosition(position);
    return rt;
}

engine::Image* UIItemButtonBase::MakeImage(engine::GameObject* parent, const std::string& name,
                                           const std::string& sprite, engine::Vector2 position,
                                           engine::Vector2 size, engine::Color color) {
    auto* image = Element(parent, name, position, size)->gameObject()->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = false;
    return image;
}

engine::Text* UIItemButtonBase::MakeText(engine::GameObject* parent, const std::string& name,
                                         engine::Vector2 position, engine::Vector2 size, int fontSize) {
    auto* text = Element(parent, name, position, size)->gameObject()->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    return text;
}
