#include "blocks/obstacles/ObstacleEffects.h"

#include "board/content/EffectDurationTable.h"
#include "board/drops/DropController.h"
#include "board/effects/BlockEffects.h"
#include "board/effects/BoardSound.h"
#include "board/effects/EffectFactory.h"
#include "board/model/BlockBoard.h"
#include "board/model/ILevelPlay.h"
#include "board/turn/LogicDispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reactive/Observable.h"
#include "engine/render/Animator.h"
#include "framework/services/NwPoolManager.h"

engine::Transform* ObstacleEffects::Take(const std::string& effectName, engine::Transform* parent) {
    engine::Transform* t = nullptr;
    if (engine::World::HasTemplate(effectName)) {
        if (EffectFactory* factory = EffectFactory::Instance())
            t = factory->GetEffectByName(effectName);
        else if (VexaFramework::NwPoolManager* pools = VexaFramework::NwPoolManager::instance())
            t = pools->GetEffect(effectName);
    }
    if (!t) {
        engine::GameObject* standIn = engine::GameObject::Create(effectName, parent);
        standIn->tag = STAND_IN_TAG;
        t = &standIn->transform();
    }
    // A pooled effect may still carry the place, scale and inactive state of its last use, so all
    // of them are reset on every take.
    t->SetParent(parent, false);
    t->set_localPosition({0, 0, 0});
    t->set_localScale({1, 1, 1});
    t->gameObject()->SetActive(true);
    return t;
}

void ObstacleEffects::GiveBack(engine::GameObject* effect) {
    if (!effect || effect->destroyed())
        return;
    if (effect->tag == STAND_IN_TAG) {
        // Out of its parent's tree first: a piece going back to its pool in this frame must not
        // carry a child that waits to be destroyed.
        effect->transform().SetParent(nullptr, false);
        effect->SetActive(false);
        engine::Destroy(effect);
        return;
    }
    // Same preference as in Take, factory before pool manager, so an effect goes back to the side
    // that lent it.
    if (EffectFactory* factory = EffectFactory::Instance())
        factory->ReturnEffect(effect);
    else if (VexaFramework::NwPoolManager* pools = VexaFramework::NwPoolManager::instance())
        pools->ReturnEffect(effect);
}

// Goes from the exact to the general. With a table that gives an effect a duration of 1.2 but does
// not list the trigger, the result is 1.2; without a table it is 0.5.
float ObstacleEffects::TriggerTime(const std::string& effectName, const std::string& trigger) {
    if (const EffectDurationTable* table = BlockEffects::durations()) {
        if (std::optional<float> t = table->GetTriggerTime(effectName, trigger))
            return *t;
        if (const EffectDurationTable::EffectTiming* timing = table->Find(effectName))
            return timing->duration;
    }
    return FALLBACK_TIME;
}

float ObstacleEffects::Duration(const std::string& effectName) {
    if (const EffectDurationTable* table = BlockEffects::durations())
        if (const EffectDurationTable::EffectTiming* timing = table->Find(effectName))
            return timing->duration;
    return FALLBACK_TIME;
}

void ObstacleEffects::Play(engine::Transform* effect, const std::string& effectName,
                           const std::string& trigger, std::function<void()> onComplete) {
    if (!effect)
        return;
    if (auto* animator = effect->gameObject()->GetComponent<engine::Animator>()) {
        animator->set_enabled(true);
        animator->SetTrigger(trigger);
    }
    After(TriggerTime(effectName, trigger), effect->gameObject(), std::move(onComplete));
}

void ObstacleEffects::PlayFor(const std::string& effectName, engine::Transform* parent, float seconds) {
    engine::Transform* fx = Take(effectName, parent);
    // The timer keeps a weak reference, so an effect destroyed in the meantime reaches GiveBack as
    // null and is ignored.
    engine::WeakRef<engine::GameObject> ref(fx->gameObject());
    After(seconds, fx->gameObject(), [ref] { GiveBack(ref.Get()); });
}

void ObstacleEffects::After(float seconds, engine::GameObject* owner, std::function<void()> fn) {
    // Without a callback no timer is started at all, which lets Play accept an empty onComplete.
    if (!owner || !fn)
        return;
    engine::Observable::Timer(seconds).Subscribe([fn = std::move(fn)] { fn(); }).AddTo(owner);
}

void ObstacleEffects::AfterFrames(int frames, engine::GameObject* owner, std::function<void()> fn) {
    if (!owner || !fn)
        return;
    engine::Observable::TimerFrame(frames).Subscribe([fn = std::move(fn)] { fn(); }).AddTo(owner);
}

namespace {
// The level's drop step, through the level controller's registry.
DropController* Drop() {
    LogicDispatcher* gm = LogicDispatcher::Instance();
    return gm ? gm->findController<DropController>() : nullptr;
}
}  // namespace

// Holders are told apart by their pointer, so RemoveDropLock must get the same object that was
// passed here.
void ObstacleEffects::AddDropLock(const engine::Object* holder) {
    if (DropController* drop = Drop())
        drop->AddDropLockObject(holder);
}

void ObstacleEffects::RemoveDropLock(const engine::Object* holder) {
    if (DropController* drop = Drop())
        drop->RemoveDropLockObject(holder);
}

void ObstacleEffects::AddCollecting(engine::Object* marker) {
    if (ILevelPlay* level = LogicDispatcher::Level())
        level->AddCollectingEffect(marker);
}

void ObstacleEffects::RemoveCollecting(engine::Object* marker) {
    if (ILevelPlay* level = LogicDispatcher::Level())
        level->RemoveCollectingEffect(marker);
}

engine::GameObject* ObstacleEffects::BeginCollectingMarker(const std::string& name) {
    engine::GameObject* marker = engine::GameObject::Create(name, BoardRoot());
    // Registered as soon as it exists, so the result check has no gap between the piece leaving
    // and its flight landing.
    AddCollecting(marker);
    return marker;
}

void ObstacleEffects::EndCollectingMarker(engine::GameObject* marker) {
    if (!marker)
        return;
    // Unregistered before it is destroyed, so the level does not keep a marker that is about to
    // go.
    RemoveCollecting(marker);
    engine::Destroy(marker);
}

void ObstacleEffects::GoalArrived(const std::string& goalCode) {
    // The -1 is the change to the displayed count, sent for one landed piece. The sound does not
    // depend on the signals being there.
    if (BoardSignals* signals = LogicDispatcher::Signals())
        signals->UPDATE_GOAL_BLOCK_DISPLAY.Emit(GoalCollectingData{goalCode, -1});
    BoardSound::Play("zk_sfx_ui_in_get_goal");
}

engine::Transform* ObstacleEffects::BoardRoot() {
    BlockBoard* board = BlockBoard::Instance();
    return board ? &board->gameObject()->transform() : nullptr;
}
