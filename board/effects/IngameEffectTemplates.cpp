/*
 * Builds effect templates in code and registers them with the world. Register picks a timing for
 * each name, and RegisterOne turns it into one animator controller and a callback that fits out
 * each new object. This has to happen before EffectFactory is asked for a name, since it throws
 * for a name with no template. InstantiateOrPlaceholder stands apart and accepts names that were
 * never registered.
 */
#include "board/effects/IngameEffectTemplates.h"

#include <memory>

#include "board/effects/Effector.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/SpriteRenderer.h"

void IngameEffectTemplates::Register(const EffectDurationTable& table, const std::vector<std::string>& names,
                                     float fallbackDuration) {
    for (const std::string& name : names) {
        if (const EffectDurationTable::EffectTiming* timing = table.Find(name)) {
            RegisterOne(name, *timing);
        } else {
            // With no triggers the Effector's table stays empty, so a trigger played on this
            // effect runs for the fallback duration.
            EffectDurationTable::EffectTiming plain;
            plain.duration = fallbackDuration;
            RegisterOne(name, plain);
        }
    }
}

void IngameEffectTemplates::RegisterOne(const std::string& name,
                                        const EffectDurationTable::EffectTiming& timing) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = name;
    for (const auto& [trigger, seconds] : timing.triggers) {
        // The prefix has to match the name that Effector::BuildRunTimes searches for, or the
        // Effector's build throws: trigger "Block_T" needs the clip "FX_Block_T".
        engine::AnimationClip& clip = controller->AddClip("FX_" + trigger, seconds);
        // The sprite swells to 1.2 in the first half and shrinks back in the second; a clip of 0.6
        // seconds turns at 0.3.
        clip.tracks.push_back(engine::AnimationTrack::Scale({1, 1, 1}, {1.2f, 1.2f, 1}, 0, 0.5f * seconds));
        clip.tracks.push_back(
            engine::AnimationTrack::Scale({1.2f, 1.2f, 1}, {1, 1, 1}, 0.5f * seconds, seconds));
        controller->triggers[trigger] = "FX_" + trigger;
    }
    std::shared_ptr<const engine::AnimatorController> shared = controller;
    // The callback runs for later objects too, when `timing` may be gone, so it captures copies of
    // the values.
    std::map<std::string, float> endTimes(timing.triggers.begin(), timing.triggers.end());
    const float duration = timing.duration;
    engine::World::RegisterTemplate(name, [name, shared, endTimes, duration](engine::GameObject& go) {
        // Filled while inactive, so that the Effector builds its table from complete data.
        const bool wasActive = go.activeSelf();
        go.SetActive(false);
        go.AddComponent<engine::SpriteRenderer>(name)->SetSorting("Effect", 0);
        auto* animator = go.AddComponent<engine::Animator>();
        animator->SetController(shared);
        auto* effector = go.AddComponent<Effector>();
        effector->duration = duration;
        effector->triggerAndEndTimeDic = endTimes;
        effector->_animator = animator;
        // Restores the earlier state instead of forcing the object active, so one that came in
        // inactive stays so.
        go.SetActive(wasActive);
    });
}

engine::GameObject* IngameEffectTemplates::InstantiateOrPlaceholder(const std::string& templateName,
                                                                    engine::Transform* parent) {
    if (engine::GameObject* go = engine::World::Current().Instantiate(templateName, parent))
        return go;
    engine::GameObject* go = engine::GameObject::Create(templateName, parent);
    go->AddComponent<engine::SpriteRenderer>(templateName)->SetSorting("Effect", 0);
    return go;
}
