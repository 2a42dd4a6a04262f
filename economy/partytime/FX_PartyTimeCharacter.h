#pragma once
// The character of the level-start popups that announces party time: the boosters the streak's
// step gives ("PartyTime_ItemA<step>") or the streak just lost ("PartyTime_ItemB<step>", once).
// It stands in for the popup's usual character while it plays.
//
//   FX_PartyTimeCharacter* fx = FX_PartyTimeCharacter::Build(panel, oldCharacter);
//   if (!fx->PlayOnHasBooster()) fx->PlayOnLossBooster();
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Tween.h"
#include "framework/util/PartRef.h"

namespace engine {
class Animator;
}

class FX_PartyTimeCharacter : public engine::Component {
public:
    static constexpr float StartX = 642.f, StartY = -755.f, ShownY = -19.f, MoveDuration = 0.4f;

    // The character under `parent`, standing in for `oldCharacter` (may be null).
    static FX_PartyTimeCharacter* Build(engine::GameObject& parent, engine::GameObject* oldCharacter);

    // While party time is on at a step above 0: announces that step's boosters; answers whether
    // it played.
    bool PlayOnHasBooster();
    // While party time is on with a step lost since the last start: announces the loss, once.
    bool PlayOnLossBooster();

    // The last trigger set on the animator ("" before any), for tools and tests.
    const std::string& lastTrigger() const { return _lastTrigger; }

    VexaFramework::PartRef<engine::GameObject> fx_character;
    VexaFramework::PartRef<engine::GameObject> OldCharacter;

private:
    void Reset();
    void Play(const std::string& trigger, const char* sound);
    void SetTrigger(const std::string& trigger);

    std::string _lastTrigger;
    engine::Tween _move;
};
