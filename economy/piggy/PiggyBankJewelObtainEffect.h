#pragma once
// The jewels going into the pig on the level-success popup: `PlayUnFull` drops each icon into the
// pig (a sound at each landing), `PlayFull` bounces them off a full pig (a refusing sound for
// every third). "piggy_jewel_collecting_effect_complete" follows the last icon of a play. Each
// play counts its own icons, so the same effect object plays again after a restart.
//
//   effect->COMPLETE.Connect(this, [this] { OnPiggyDone(); });
//   full ? effect->PlayFull() : effect->PlayUnFull();
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "framework/events/Signal.h"
#include "framework/util/PartRef.h"

class IconJumpTween;

class PiggyBankJewelObtainEffect : public engine::Component {
public:
    static constexpr const char* CompleteEvent = "piggy_jewel_collecting_effect_complete";

    // An effect of `count` icons under `parent` that jump to `target`.
    static PiggyBankJewelObtainEffect* Build(engine::GameObject& parent, const std::string& name,
                                             engine::GameObject* target, int32_t count);

    void PlayUnFull();
    void PlayFull();
    int32_t CompletedCount() const { return completedCount; }

    std::vector<VexaFramework::PartRef<IconJumpTween>> Icons;
    VexaFramework::Signal<> COMPLETE{this, CompleteEvent};

private:
    void Play(bool full);
    void Landed(bool full);

    int32_t completedCount = 0;
    int32_t _generation = 0;
};
