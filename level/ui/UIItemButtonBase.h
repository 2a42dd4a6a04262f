#pragma once
// What the toggle of a start booster (UIBooster) and the button of an in-level item (UIHardItem)
// share: the shake with which the recommendations point at one of them, the player's stock they
// show, and the parts they are built from. Both derive from it beside their component base; the
// shake's four values are scene data of each button.
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

class UIItemButtonBase {
public:
    // Scene data: the shake; 0.5 s, strength 10, vibrato 20.
    float ShakeDuration = 0.5f;
    float ShakeStrength = 10;
    int32_t ShakeVibrato = 20;
    float ShakeRandomness = 90;

protected:
    // Stops the running tweens of `button` and shakes its position by these values, without
    // snapping and without fading out; it ends where it started.
    void ShakeButton(engine::GameObject& button) const;

    // The player's stock of the item or booster `iid`; 0 without a record.
    static int32_t StockOf(int32_t iid);
    // Writes `count` into the count text, while it exists.
    static void ShowCount(const engine::WeakRef<engine::Text>& text, int32_t count);

    // Shows or hides a part (an object or a component's object), while it exists.
    template <class T>
    static void SetActive(const engine::WeakRef<T>& part, bool active) {
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            if (engine::GameObject* go = part.Get())
                go->SetActive(active);
        } else if (T* c = part.Get()) {
            c->gameObject()->SetActive(active);
        }
    }

    // A UI element named `name` in `parent`, centred on `position` (anchors and pivot in the
    // middle), sized `size`.
    static engine::RectTransform* Element(engine::GameObject* parent, const std::string& name,
                                          engine::Vector2 position, engine::Vector2 size);
    // An element showing `sprite` tinted `color`; it takes no touches, so that a tap on it
    // reaches the button.
    static engine::Image* MakeImage(engine::GameObject* parent, const std::string& name,
                                    const std::string& sprite, engine::Vector2 position, engine::Vector2 size,
                                    engine::Color color = {1, 1, 1, 1});
    // A centred one-line label of `fontSize` that takes no touches and may run over its size.
    static engine::Text* MakeText(engine::GameObject* parent, const std::string& name,
                                  engine::Vector2 position, engine::Vector2 size, int fontSize);
};
