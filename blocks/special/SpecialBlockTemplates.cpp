/*
 * Builds object templates in code, so that pieces and merge effects can be created by name without
 * prepared art. Each registration stores a function that assembles the object when one is needed.
 * Pieces get an icon renderer and their block component; merge effects also get an animator, an
 * Effector with its timings, and child icons whose renderers are handed to an icon component. Both
 * public methods are lists of calls to the two helpers that do the work.
 */
#include "blocks/special/SpecialBlockTemplates.h"

#include <map>
#include <memory>
#include <string>

#include "blocks/special/BlockBoomerang.h"
#include "blocks/special/BlockBoomerangX2.h"
#include "blocks/special/BlockRocket.h"
#include "blocks/special/BlockRocketBoomerang.h"
#include "blocks/special/BlockRocketX2.h"
#include "blocks/special/BlockTNT.h"
#include "blocks/special/BlockTNTBoomerang.h"
#include "blocks/special/BlockTNTX2.h"
#include "blocks/special/BlockTNT_Rocket.h"
#include "blocks/special/BlockUFO.h"
#include "blocks/special/BlockUFOX2.h"
#include "blocks/special/BlockUFO_Boomerang.h"
#include "blocks/special/BlockUFO_Rocket.h"
#include "blocks/special/BlockUFO_TNT.h"
#include "blocks/special/TntRocketMergeEffectBlockChangeIcon.h"
#include "board/content/EffectDurationTable.h"
#include "board/drops/BlockDropper.h"
#include "board/effects/Effector.h"
#include "board/effects/MixBlockChangeIcons.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// Special blocks stand in front of the coloured blocks, combinations in front of both.
template <class T>
void RegisterPiece(const std::string& name, int order, bool dropsWhileDigging = false) {
    if (engine::World::HasTemplate(name))
        return;
    // The settings are captured by value because the function is kept and runs after this call has
    // returned.
    engine::World::RegisterTemplate(name, [order, dropsWhileDigging](engine::GameObject& go) {
        auto* icon = go.AddComponent<engine::SpriteRenderer>();
        icon->SetSorting("Block", order);
        icon->size = {0.9f, 0.9f};
        go.AddComponent<T>();
        if (dropsWhileDigging)
            go.AddComponent<BlockDropper>();
    });
}

engine::SpriteRenderer* AddIcon(engine::GameObject& parent, const std::string& name, engine::Vector3 at,
                                float size, int order) {
    // The child hangs under the effect and its position is local, so the icon follows the effect
    // when that is moved or scaled.
    engine::GameObject* child = engine::GameObject::Create(name, &parent);
    child->transform().set_localPosition(at);
    auto* renderer = child->AddComponent<engine::SpriteRenderer>();
    renderer->SetSorting("Effect", order);
    renderer->size = {size, size};
    return renderer;
}

void RegisterMergeEffect(const std::string& name, const EffectDurationTable& table, bool withRockets) {
    EffectDurationTable::EffectTiming timing;
    // An effect the table does not know runs for 0.5 s and gets no trigger clips.
    timing.duration = 0.5f;
    if (const EffectDurationTable::EffectTiming* found = table.Find(name))
        timing = *found;
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = name;
    for (const auto& [trigger, seconds] : timing.triggers) {
        engine::AnimationClip& clip = controller->AddClip("FX_" + trigger, seconds);
        // Each trigger's clip swells to 1.2 in its first half and shrinks to 0.6 in its second:
        // for 1 s, up until 0.5 s and down until 1 s. The two tracks must meet at the same time
        // and scale, or the effect would jump.
        clip.tracks.push_back(engine::AnimationTrack::Scale({1, 1, 1}, {1.2f, 1.2f, 1}, 0, 0.5f * seconds));
        clip.tracks.push_back(
            engine::AnimationTrack::Scale({1.2f, 1.2f, 1}, {0.6f, 0.6f, 1}, 0.5f * seconds, seconds));
        controller->triggers[trigger] = "FX_" + trigger;
    }
    // One controller, read-only from here on, is shared by all objects made from this template, so
    // it has to be complete before it is registered.
    std::shared_ptr<const engine::AnimatorController> shared = controller;
    std::map<std::string, float> endTimes(timing.triggers.begin(), timing.triggers.end());
    const float duration = timing.duration;
    engine::World::RegisterTemplate(
        name, [name, shared, endTimes, duration, withRockets](engine::GameObject& go) {
            // The object is kept inactive while it is assembled, so that its components become
            // active with their fields already filled. The earlier state is put back at the end,
            // so an object that came in inactive stays so.
            const bool wasActive = go.activeSelf();
            go.SetActive(false);
            go.AddComponent<engine::SpriteRenderer>(name)->SetSorting("Effect", 0);
            auto* animator = go.AddComponent<engine::Animator>();
            animator->SetController(shared);
            auto* effector = go.AddComponent<Effector>();
            effector->duration = duration;
            effector->triggerAndEndTimeDic = endTimes;
            effector->_animator = animator;
            // The two source pieces side by side, drawn over the effect's own placeholder.
            engine::SpriteRenderer* first = AddIcon(go, "block1", {-0.22f, 0, 0}, 0.6f, 2);
            // At 0.22 either side of the centre and 0.6 wide, the icons overlap by 0.16 in the
            // middle.
            engine::SpriteRenderer* second = AddIcon(go, "block2", {0.22f, 0, 0}, 0.6f, 2);
            MixBlockChangeIcons* icons = nullptr;
            if (withRockets) {
                // The rocket version derives from MixBlockChangeIcons, so the two source icons
                // below are filled in the same way for both kinds. Its rockets have order 3, in
                // front of the source icons at 2.
                auto* rocketIcons = go.AddComponent<TntRocketMergeEffectBlockChangeIcon>();
                engine::SpriteRenderer* row = AddIcon(go, "rocketRow", {0, 0.35f, 0}, 0.45f, 3);
                engine::SpriteRenderer* column = AddIcon(go, "rocketColumn", {0, -0.35f, 0}, 0.45f, 3);
                rocketIcons->rocketSpritesHorizontals = {row};
                rocketIcons->rocketSpritesVerticals = {column};
                // The combined list holds the same two renderers as the separate lists, so a
                // rocket added to one of those belongs here too.
                rocketIcons->rocketSpritesRenderes = {row, column};
                icons = rocketIcons;
            } else {
                icons = go.AddComponent<MixBlockChangeIcons>();
            }
            icons->block1Icons = {first};
            icons->block2Icons = {second};
            go.SetActive(wasActive);
        });
}

}  // namespace

void SpecialBlockTemplates::Register() {
    RegisterPiece<BlockRocket>("BlockRocket", 1);
    RegisterPiece<BlockTNT>("BlockTNT", 1);
    RegisterPiece<BlockBoomerang>("BlockBoomerang", 1);
    RegisterPiece<BlockUFO>("BlockUFO", 1);
    RegisterPiece<BlockRocketX2>("BlockRocketX2", 2);
    RegisterPiece<BlockTNT_Rocket>("BlockTNT_Rocket", 2);
    // The one piece here that is also given a BlockDropper.
    RegisterPiece<BlockTNTX2>("BlockTNTX2", 2, true);
    RegisterPiece<BlockUFO_Rocket>("BlockUFO_Rocket", 2);
    RegisterPiece<BlockUFO_TNT>("BlockUFO_TNT", 2);
    RegisterPiece<BlockUFOX2>("BlockUFOX2", 2);
    RegisterPiece<BlockUFO_Boomerang>("BlockUFO_Boomerang", 2);
    RegisterPiece<BlockBoomerangX2>("BlockBoomerangX2", 2);
    RegisterPiece<BlockRocketBoomerang>("BlockRocketBoomerang", 2);
    RegisterPiece<BlockTNTBoomerang>("BlockTNTBoomerang", 2);
}

// The timings are copied into the templates, so the table need not outlive this call.
void SpecialBlockTemplates::RegisterMergeEffects(const EffectDurationTable& table) {
    RegisterMergeEffect("FX_Block_RxR", table, false);
    RegisterMergeEffect("FX_Block_TxT", table, false);
    RegisterMergeEffect("FX_Block_BxB", table, false);
    RegisterMergeEffect("FX_Block_WxW", table, false);
    RegisterMergeEffect("FX_Block_RxT", table, true);
}
