#pragma once
// A full-screen shock wave: a ring growing from the screen centre, drawn over the frame by an
// overlay pass of the render system (the camera's image "through a material"). The material is
// the set of named floats the ring is drawn from: "_Radius" (a fraction of the screen's larger
// side; nothing shows at 0 or below), "_CenterX" and "_CenterY" (0..1 of the screen, from the
// lower-left corner).
//
// While the primary pointer button is held the wave is reset to a radius of -0.2; released, it
// grows at 0.1 per second until it reaches 0.6.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/RenderSystem.h"
#include "framework/services/TLog.h"

struct WaveExplosionMaterial {
    std::string sprite = "FX_ShockWave";
    std::map<std::string, float> floats;

    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    float GetFloat(const std::string& name) const {
        auto it = floats.find(name);
        return it == floats.end() ? 0.0f : it->second;
    }
};

class WaveExplosionPostProcessing : public engine::Component {
public:
    static constexpr float START_RADIUS = -0.2f;
    static constexpr float END_RADIUS = 0.6f;
    static constexpr float SPEED = 0.1f;

    WaveExplosionMaterial mat;

    float radius() const { return _radius; }
    void set_radius(float value) {
        _radius = value;
        mat.SetFloat("_Radius", value);
    }
    // The growth; the screen point is not used (the wave starts at the centre).
    engine::Routine COPlay(engine::Vector2 screenPoint);
    // Starts a wave: one at a time, a new one replaces the running one.
    void PlayWave(engine::Vector2 screenPoint);
    bool IsPlaying() const { return static_cast<bool>(_wave); }

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnRenderImage(engine::DisplayList& list);

    float _radius = 0;
    engine::RoutineHandle _wave;
    engine::OverlayPassId _pass = 0;
    VexaFramework::TLog _log{"WaveExplosionPostProcessing", false};
};
