#pragma once
// The lobby's tag over the store button that points at the offer wall once: shown during the
// first lobby visit at which the store offers the wall (its placement OFFER_WALL_IN_SHOP is not
// limited), then never again (the preference "OfferwallTagOnTop" remembers it).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class OfferwallTagOnTop : public engine::Component {
public:
    static constexpr const char* PreferenceKey = "OfferwallTagOnTop";

    // A tag on `storeButton`, hidden until the lobby has started.
    static OfferwallTagOnTop* Build(engine::GameObject& storeButton);

    void Start() override;
    // Shows the tag and remembers it, or hides it when it was shown before or the wall is not
    // offered.
    void CheckActivation();

    engine::WeakRef<engine::GameObject> tag;
};
