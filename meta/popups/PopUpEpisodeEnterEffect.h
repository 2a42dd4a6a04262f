#pragma once
// The map animation shown when the player enters an episode with an odd code (with the option
// Episode_enter_map_on): one of 26 map animations, picked at random, and the popup closes itself
// after `Duration` seconds. Its closing lets the room go on with the blueprint and the prologue.
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "framework/popups/DefaultPopup.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

class PopUpEpisodeEnterEffect : public DefaultPopup {
public:
    static constexpr int32_t PlaceCount = 26;
    static constexpr const char* ControllerName = "PopUpEpisodeEnterEffect";
    static constexpr const char* PlaceSprite = "ui_episode_map_place";
    static constexpr const char* RoadSprite = "ui_episode_map_road";
    static constexpr const char* PinSprite = "ui_episode_map_pin";
    // The name of place i's marker on the map ("Place_001" to "Place_026").
    static std::string PlaceName(int32_t i);

    // Registers the popup's template under the popup library's name for it (unless one is
    // registered and `replace` is false), and its animations.
    static void RegisterTemplate(bool replace = false);

    void PlayPopupInAnimation() override;
    VexaFramework::Popup::PopupSequence PlayPopupOutAnimation() override;
    void Play();
    // A map index from 1 to 26, each equally likely.
    static int32_t GetPlaceIndex();
    const std::string& playedState() const { return _playedState; }
    // Place i's marker, the one lit when the pin drops onto it; none outside 1 to 26.
    engine::GameObject* FindPlace(int32_t i) const;

    engine::WeakRef<engine::Animator> EpisodeEnterAnimator;
    float Duration = 3.5f;

private:
    std::string _playedState;
};
