/*
 * Registers the templates of the room's effects, prepares pools for some of them and plays them by
 * name. Awake makes the component the current manager, then registers the templates and creates
 * the pools, in that order, since a pool is made only for a known template. PlayParticle takes an
 * effect from the pool and starts it on request. The builders give each template a UIEffectPlayer,
 * the component type that PlayParticle spawns by.
 */
#include "meta/room/ParticlePoolManager.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/effects/UIEffectPlayer.h"
#include "framework/services/ObjectPool.h"
#include "meta/lobby/LobbyPlaceholderArt.h"
#include "meta/room/UIEpisodeSlotItem.h"

using VexaFramework::Pooling::ObjectPoolExtensions;

namespace {

// The one shared reference behind Instance. It is weak, so it never keeps a manager alive and
// reads as null once that manager is gone.
engine::WeakRef<ParticlePoolManager>& CurrentManager() {
    static engine::WeakRef<ParticlePoolManager> current;
    return current;
}

// A burst of UI particles (canvas units) with its effect player.
void BuildBurst(engine::GameObject& root, engine::Color color, float lifetime, int count) {
    engine::RectTransform::Ensure(&root);
    auto* system = root.AddComponent<engine::ParticleSystem>();
    system->sprite = "particle";
    system->burstCount = count;
    system->lifetime = lifetime;
    system->startSpeed = 260;
    system->startSize = 28;
    system->endSize = 6;
    system->gravity = {0, -200};
    system->startColor = color;
    // The end colour is the start colour with zero alpha, so particles fade out without changing
    // hue.
    system->endColor = {color.r, color.g, color.b, 0};
    root.AddComponent<UIEffectPlayer>()->particle = system;
}

// A picture-only effect (the finger, the arrow, the glow): an image with an effect player.
void BuildPicture(engine::GameObject& root, const char* sprite, engine::Vector2 size, engine::Color color) {
    engine::RectTransform::Ensure(&root)->set_sizeDelta(size);
    auto* image = root.AddComponent<engine::Image>();
    image->sprite = sprite;
    image->color = color;
    // The picture takes no touches, so a hint lying over a slot or button does not block it.
    image->raycastTarget = false;
    root.AddComponent<UIEffectPlayer>();
}

// The tutorial finger: a fingertip that presses on the drag handle, pulls it along the line to
// the drop area and lifts, over and over. The template stands at the drop area, turned like the
// handle, so that the handle lies straight above it at the handle's distance.
void BuildTutoFinger(engine::GameObject& root) {
    engine::RectTransform::Ensure(&root)->set_sizeDelta({0, 0});
    root.AddComponent<UIEffectPlayer>();
    // The animation moves and scales this empty child, not the root, so the root stays where the
    // effect was placed. Both pictures hang below it and scale around the fingertip: at scale 1.25
    // the finger's offset of 80 becomes 100.
    engine::GameObject* tip = engine::GameObject::Create("FingerTip", &root);
    engine::RectTransform::Ensure(tip)->set_sizeDelta({0, 0});
    auto picture = [tip](const char* name, const char* sprite, engine::Vector2 at, engine::Vector2 size,
                         engine::Color color) {
        engine::GameObject* go = engine::GameObject::Create(name, tip);
        auto* rect = engine::RectTransform::Ensure(go);
        rect->set_sizeDelta(size);
        rect->set_anchoredPosition(at);
        auto* image = go->AddComponent<engine::Image>();
        image->sprite = sprite;
        image->color = color;
        image->raycastTarget = false;
    };
    // The press ring under the tip, then the finger whose rounded end is the tip, reaching in from
    // behind the handle's travel so that it never hides the drop area it pulls towards.
    picture("FingerPress", ParticlePoolManager::kFingerPressSprite, {0, 0}, {110, 110}, {1, 1, 1, 0.75f});
    picture("Finger", ParticlePoolManager::kFingerSprite, {0, 80}, {84, 190}, engine::Color::white());
    // The travel is taken from the slot item rather than written here, so the finger starts at the
    // handle wherever the slot's layout puts it.
    const float d = UIEpisodeSlotItem::HandleToAreaDistance();
    // The controller is registered under a name and shared, so only the first finger builds it.
    // The distance is fixed in its clip from then on.
    if (!engine::AnimatorController::Find(ParticlePoolManager::kFingerController)) {
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->name = ParticlePoolManager::kFingerController;
        engine::AnimationClip& drag = controller->AddClip(ParticlePoolManager::kFingerClip, 2.2f, true);
        // One round lasts 2.2 s: the finger waits at the handle until 0.45, pulls down until 1.55
        // and rests at the drop area to the end. Halfway through the pull, at 1.0 s, the easing
        // puts it at d / 2.
        drag.tracks.push_back(engine::AnimationTrack::Move({0, d, 0}, {0, d, 0}, 0, 0.45f));
        drag.tracks.push_back(engine::AnimationTrack::Move({0, d, 0}, {0, 0, 0}, 0.45f, 1.55f,
                                                           engine::AnimationEase::InOutQuad));
        drag.tracks.push_back(engine::AnimationTrack::Move({0, 0, 0}, {0, 0, 0}, 1.55f, 2.2f));
        // The scale tells press from lift: it shrinks from 1.25 to 1 in the first 0.3 s, before
        // the pull begins, and grows back between 1.6 and 1.9, after the pull has ended. Each
        // round therefore ends at the scale the next one starts with.
        drag.tracks.push_back(engine::AnimationTrack::Scale({1.25f, 1.25f, 1}, {1, 1, 1}, 0, 0.3f,
                                                            engine::AnimationEase::OutQuad));
        drag.tracks.push_back(engine::AnimationTrack::Scale({1, 1, 1}, {1, 1, 1}, 0.3f, 1.6f));
        drag.tracks.push_back(engine::AnimationTrack::Scale({1, 1, 1}, {1.25f, 1.25f, 1}, 1.6f, 1.9f,
                                                            engine::AnimationEase::InQuad));
        controller->defaultClip = ParticlePoolManager::kFingerClip;
        engine::AnimatorController::Register(controller);
    }
    tip->AddComponent<engine::Animator>()->SetController(ParticlePoolManager::kFingerController);
}

}  // namespace

ParticlePoolManager* ParticlePoolManager::Instance() {
    return CurrentManager().Get();
}

// Can be called repeatedly: a name that already has a template keeps it, so one registered earlier
// under the same name takes precedence over the placeholder built here.
void ParticlePoolManager::RegisterTemplates() {
    auto burst = [](const char* name, engine::Color color, float lifetime, int count) {
        if (!engine::World::HasTemplate(name))
            engine::World::RegisterTemplate(name, [color, lifetime, count](engine::GameObject& g) {
                BuildBurst(g, color, lifetime, count);
            });
    };
    // The builder keeps the sprite pointer, not a copy of the text, so callers have to pass
    // strings that live as long as the template, such as the literals below.
    auto picture = [](const char* name, const char* sprite, engine::Vector2 size, engine::Color color) {
        if (!engine::World::HasTemplate(name))
            engine::World::RegisterTemplate(
                name, [sprite, size, color](engine::GameObject& g) { BuildPicture(g, sprite, size, color); });
    };
    burst("Particle_SlotOpen", {1.f, 0.93f, 0.55f, 1}, 0.6f, 16);
    burst("Particle_SlotClose", {0.85f, 0.85f, 1.f, 1}, 0.6f, 12);
    burst("Particle_SlotLoop", {1.f, 0.85f, 0.35f, 1}, 0.8f, 10);
    burst("Particle_NotEnoughCoin", {0.9f, 0.3f, 0.25f, 1}, 0.6f, 12);
    burst("Particle_Selected", {0.55f, 0.9f, 1.f, 1}, 0.5f, 14);
    burst("Particle_Install", {1.f, 1.f, 0.7f, 1}, 0.9f, 20);
    burst("Particle_Install_Completed", {1.f, 0.8f, 0.3f, 1}, 0.9f, 24);
    LobbyPlaceholderArt::Register();
    if (!engine::World::HasTemplate("FX_TutoFinger"))
        engine::World::RegisterTemplate("FX_TutoFinger", BuildTutoFinger);
    picture("FX_TutoArrow", "fx_tuto_arrow", {120, 120}, {1, 0.9f, 0.3f, 1});
    picture("FX_SlotIconSelect", "fx_slot_icon_select", {200, 200}, {1, 1, 0.6f, 0.5f});
}

void ParticlePoolManager::Awake() {
    // The latest manager to awake becomes the current one and replaces any earlier one.
    CurrentManager() = this;
    RegisterTemplates();
    // Only the effects listed here get a pool in advance. Others, such as Particle_Install, are
    // registered above but have none created here.
    for (const std::string* name : {&Particle_SlotOpen, &Particle_SlotClose, &Particle_SlotLoop,
                                    &Particle_NotEnoughCoin, &FX_TutoFinger, &FX_SlotIconSelect})
        if (engine::World::HasTemplate(*name))
            ObjectPoolExtensions::CreatePool(*name, 1);
    // The coin effect asks for a pool of eight, where the others ask for one.
    if (engine::World::HasTemplate(FX_UICoinCollect))
        ObjectPoolExtensions::CreatePool(FX_UICoinCollect, 8);
}

void ParticlePoolManager::OnDestroy() {
    // Clears the reference only if it still points here. When a new manager awakes before the old
    // one is destroyed, the old one must not wipe out its successor.
    if (CurrentManager().Get() == this)
        CurrentManager() = {};
}

// Returns null for an unknown template or a failed spawn, so callers have to check before using
// the effect. With playAuto false the effect comes back set up for the pool but not started, and
// the caller has to play it.
UIEffectPlayer* ParticlePoolManager::PlayParticle(const std::string& templateName,
                                                  engine::Transform* targetPparent, bool playAuto) {
    if (!engine::World::HasTemplate(templateName))
        return nullptr;
    auto* effect = ObjectPoolExtensions::Spawn<UIEffectPlayer>(templateName, {}, targetPparent);
    if (!effect)
        return nullptr;
    // The pool settings go in before PlayEffect, so the effect already has them when it starts.
    effect->PoolSetting(true, true);
    if (playAuto)
        effect->PlayEffect(true);
    return effect;
}

// The variant without a parent: it passes null on and otherwise follows the same path.
UIEffectPlayer* ParticlePoolManager::PlayParticle(const std::string& templateName, bool playAuto) {
    return PlayParticle(templateName, nullptr, playAuto);
}

void ParticlePoolManager::PlayAnimationEffect(const std::string&, engine::Transform*) {}
