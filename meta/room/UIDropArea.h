#pragma once
// The target of a slot's drag handle: a drop closer than `Tolerance` canvas units to its centre
// counts, and a looping sparkle plays while the handle hovers that close.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}
class UIEffectPlayer;

class UIDropArea : public engine::Component {
public:
    static constexpr float Tolerance = 200.f;

    void Awake() override;

    // Whether the anchored position `pos` (same parent frame as the area) lies within Tolerance;
    // starts the sparkle when it does, stops a playing one when it does not.
    bool AmIInDropArea(engine::Vector2 pos);
    void PlayEffect();
    void ReturnEffect();
    // For bindings in the slot's template: stops the sparkle.
    void DropSuccess();

    bool IsEffectPlaying() const;

    engine::WeakRef<engine::RectTransform> myTrans;
    engine::WeakRef<UIEffectPlayer> effect;
};
