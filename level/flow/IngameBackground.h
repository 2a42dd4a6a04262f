#pragma once
// The picture behind the board: the in-level background of the episode being played (its
// episode data names the sprite), behind every tile and piece. It follows the main camera and
// covers its whole view on any screen shape, keeping the picture's own 16:9 shape.
//
//   background->Show(DataManager::EpisodeProgress().GetIngameBG());
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SpriteRenderer;
}

class IngameBackground : public engine::Component {
public:
    static constexpr float PICTURE_ASPECT = 16.f / 9.f;
    static inline const char* const LAYER = "Default";
    static constexpr int ORDER = -100;

    engine::WeakRef<engine::SpriteRenderer> image;

    // Made under `parent`, hidden until Show names a picture.
    static IngameBackground* Create(engine::GameObject* parent);
    // Shows the sprite `spriteName`; an episode without one leaves the background hidden.
    void Show(const std::string& spriteName);

    void LateUpdate() override;
};
