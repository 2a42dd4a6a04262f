/*
 * Draws a growing, fading ring over the frame. OnEnable registers an overlay pass that calls
 * OnRenderImage, and OnDisable removes it. Update restarts the wave while the button is held; the
 * COPlay routine then raises the radius through set_radius, which also writes it to the material,
 * where OnRenderImage reads it.
 */
#include "level/flow/WaveExplosionPostProcessing.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

void WaveExplosionPostProcessing::OnEnable() {
    // A non-zero id means the pass is registered; registering again would overwrite the id needed
    // to remove the first one.
    if (_pass)
        return;
    _pass = gameObject()->world()->GetService<engine::RenderSystem>()->RegisterOverlayPass(
        [this](engine::DisplayList& list) { OnRenderImage(list); });
}

void WaveExplosionPostProcessing::OnDisable() {
    if (!_pass)
        return;
    if (auto rs = gameObject()->world()->FindService<engine::RenderSystem>())
        rs->RemoveOverlayPass(_pass);
    _pass = 0;
}

void WaveExplosionPostProcessing::Update() {
    if (engine::Input::GetMouseButton(0))
        PlayWave(engine::Input::mousePosition());
}

void WaveExplosionPostProcessing::PlayWave(engine::Vector2 screenPoint) {
    // One wave at a time: a second routine over the same radius would make it grow faster.
    if (_wave)
        StopCoroutine(_wave);
    // The ring is not drawn until the radius rises above 0, so starting at -0.2 gives a delay
    // before it appears.
    set_radius(START_RADIUS);
    _wave = StartCoroutine(COPlay(screenPoint));
}

engine::Routine WaveExplosionPostProcessing::COPlay(engine::Vector2 screenPoint) {
    mat.SetFloat("_CenterX", 0.5f);
    mat.SetFloat("_CenterY", 0.5f);
    while (_radius < END_RADIUS) {
        set_radius(_radius + engine::Time::deltaTime() * SPEED);
        co_await engine::WaitForSeconds(0.01f);
        _log.Log("radius {0}", _radius);
    }
    // An empty handle makes IsPlaying false and keeps PlayWave from stopping a routine that has
    // ended.
    _wave = {};
}

void WaveExplosionPostProcessing::OnRenderImage(engine::DisplayList& list) {
    const float r = mat.GetFloat("_Radius");
    if (r <= 0 || !isActiveAndEnabled())
        return;
    auto rs = gameObject()->world()->FindService<engine::RenderSystem>();
    if (!rs)
        return;
    const float w = static_cast<float>(list.width), h = static_cast<float>(list.height);
    // The radius is a fraction of the larger side: 0.3 on a 1920 by 1080 list gives a square of
    // 1152.
    const float diameter = 2 * r * std::max(w, h);
    const float cx = mat.GetFloat("_CenterX") * w;
    // The material counts Y from the bottom and the rectangle from the top, so 0.25 becomes 0.75
    // of the height.
    const float cy = (1 - mat.GetFloat("_CenterY")) * h;
    engine::DrawCommand& c = rs->AddCommand(list);
    c.kind = engine::DrawKind::Sprite;
    c.sprite = mat.sprite;
    c.rect = {cx - diameter / 2, cy - diameter / 2, diameter, diameter};
    // Opacity falls as the ring grows: radius 0.3 gives 0.5. The last growth step can pass 0.6,
    // and the clamp then holds the opacity at 0.
    c.color = {1, 1, 1, std::clamp(1 - r / END_RADIUS, 0.0f, 1.0f)};
    c.layer = "PostProcessing";
    c.order = 0;
    c.source = GetInstanceID();
    c.sourceName = gameObject()->name();
}
