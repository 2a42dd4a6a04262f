#pragma once
// The "new" mark on a toggle of the episode-window broker: shown when its episode kind reports a
// new episode (both kinds always do); hidden by a click.
#include "data/defines/EpisodeType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class UIToggleEpisodeType : public engine::Component {
public:
    void Start() override;
    void OnClick();

    EPISODE_TYPE episodeType = EPISODE_TYPE::CAREER;
    engine::WeakRef<engine::GameObject> iconNew;
};
