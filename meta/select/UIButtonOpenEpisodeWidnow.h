#pragma once
// The badge on the lobby's episode-window button: shown while a newer episode than the one in the
// room has been reached. A click hides it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class UIButtonOpenEpisodeWidnow : public engine::Component {
public:
    void Start() override { CheckExistNewEpisode(); }
    void CheckExistNewEpisode();
    void OnClick();

    engine::WeakRef<engine::GameObject> iconNew;
};
