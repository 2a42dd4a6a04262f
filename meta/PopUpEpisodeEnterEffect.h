#pragma once
// The map animation shown when the player enters an episode with an odd code (with the option
// Episode_enter_map_on): one of 26 map animations, picked at random, and the popup closes itself
// after `Duration` seconds. Its closing lets the room go on with the blueprint and the prologue.
#include <cstdint>

#include "engine/Object.h"
#include "framework/DefaultPopup.h"

namespace engine {
class Animator;
}

class PopUpEpisodeEnterEffect : public DefaultPopup {
public:
    static constexpr int32_t PlaceCount = 26;
    static constexpr const char* ControllerName = "PopUpEpisodeEnterEffect";

    // Registers the popup's template under the popup library's name for it (unless one is
    // registered and `replace` is false), and its animations.
    static void RegisterTemplate(bool replace = false);

    void PlayPopupInAnimation() override;
    VexaFramework::Popup::PopupSequence PlayPopupOutAnimation() override;
    void Play();
    // A map index from 1 to 26, each equally likely.
    static int32_t GetPlaceIndex();
    const std::string& playedState() const { return _playedState; }

    engine::WeakRef<engine::Animator> EpisodeEnterAnimator;
    float Duration = 3.5f;

private:
    std::string _playedState;
};
