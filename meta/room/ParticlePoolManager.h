#pragma once
// The decoration screens' pooled effects: the variant window's open and close bursts, the install
// sparkles, the tutorial finger, the drag-handle glow and the coin fly effect, by template name.
// One per lobby scene; `Instance` is the live one. Until art exists the templates are plain
// particle bursts and images that RegisterTemplates makes.
#include <string>

#include "engine/core/Component.h"
#include "meta/lobby/LobbyPlaceholderArt.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class UIEffectPlayer;

class ParticlePoolManager : public engine::Component {
public:
    static ParticlePoolManager* Instance();
    // The tutorial finger's pictures and its drag animation.
    static constexpr const char* kFingerSprite = LobbyPlaceholderArt::kFinger;
    static constexpr const char* kFingerPressSprite = LobbyPlaceholderArt::kFingerPress;
    static constexpr const char* kFingerController = "FX_TutoFingerDrag";
    static constexpr const char* kFingerClip = "Drag";
    // Registers the effect templates that have no builder yet (tests and the lobby call it).
    static void RegisterTemplates();

    // Sets the instance and makes the pools: one copy each of the window bursts, the loop, the
    // not-enough-coin burst, the finger and the glow, and eight coin fly effects.
    void Awake() override;
    void OnDestroy() override;

    // An effect from its pool at local zero under `targetPparent`, marked as pooled and returning
    // by itself; with `playAuto` it plays and goes back after its particle duration, without it is
    // only switched on and the caller stops it.
    UIEffectPlayer* PlayParticle(const std::string& templateName, engine::Transform* targetPparent,
                                 bool playAuto);
    UIEffectPlayer* PlayParticle(const std::string& templateName, bool playAuto);
    // Kept for the templates that name it; it does nothing.
    void PlayAnimationEffect(const std::string& templateName, engine::Transform* targetPparent);

    std::string Particle_SlotOpen = "Particle_SlotOpen";
    std::string Particle_SlotClose = "Particle_SlotClose";
    std::string Particle_SlotLoop = "Particle_SlotLoop";
    std::string Particle_NotEnoughCoin = "Particle_NotEnoughCoin";
    std::string Particle_Selected = "Particle_Selected";
    std::string Particle_Install = "Particle_Install";
    std::string Particle_Install_Completed = "Particle_Install_Completed";
    std::string FX_TutoFinger = "FX_TutoFinger";
    std::string FX_TutoArrow = "FX_TutoArrow";
    std::string FX_SlotIconSelect = "FX_SlotIconSelect";
    std::string FX_UICoinCollect = "FX_UICoinCollect";
    std::string FX_UIJewelCollect = "FX_UIJewelCollect";
    std::string FX_UIBatteryCollect = "FX_UIBatteryCollect";
};
