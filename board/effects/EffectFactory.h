#pragma once
// The board scene's single access point to the named effect pool ("Effect"): hands out effect
// objects by template name and takes them back, and keeps the effects in use so that the end of
// the level gives every one of them back. Registered with the GameManager as an IController so
// that it hears the level finish.
//
//   Transform* fx = context->effects()->GetEffectByName("FX_Block_T");
//   ...
//   context->effects()->ReturnEffect(fx->gameObject());
#include <string>
#include <vector>

#include "board/turn/IController.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/services/TLog.h"

class EffectDurationTable;

class EffectFactory : public engine::Component, public IController {
public:
    static EffectFactory* Instance() { return _instance.Get(); }

    // The run times of the board's effects (the scene's block content; set before it wakes).
    const EffectDurationTable* durations = nullptr;

    // An effect of that template from the pool, its local scale reset to 1, recorded as in use.
    // A name with no template is a content fault and throws DataError naming it.
    engine::Transform* GetEffectByName(const std::string& effectName);
    // Gives the effect back to the pool and forgets it. An object that is no longer out (given
    // back already, at the level's end for instance) is left alone.
    void ReturnEffect(engine::GameObject* effect);
    void ReturnEffect(engine::Component* effect) { ReturnEffect(effect ? effect->gameObject() : nullptr); }
    // No effect handed out is still out.
    bool NoRemainEffect() const;
    size_t ActiveCount() const;

    void Init() override {}
    void LevelStart() override {}
    // Every effect still out goes back to the pool.
    void LevelFinish() override;

    void Awake() override { _instance = this; }
    void OnDestroy() override;

private:
    void GiveBack(engine::GameObject* effect);

    static inline engine::WeakRef<EffectFactory> _instance;
    std::vector<engine::WeakRef<engine::GameObject>> _activatedEffect;
    VexaFramework::TLog _log{"EffectFactory"};
};
