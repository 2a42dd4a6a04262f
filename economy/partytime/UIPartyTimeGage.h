#pragma once
// The lobby's party-time gauge: one icon per streak step reached (three in all), hidden while
// party time is off. A tap opens the explanation popup. The gauge follows the party-time state
// by itself (an info reply, a level's end, the countdown running out).
//
//   UIPartyTimeGage* gauge = UIPartyTimeGage::Build(column, {0, 320});
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "framework/util/PartRef.h"

class UIPartyTimeGage : public engine::Component {
public:
    static UIPartyTimeGage* Build(engine::GameObject& parent, engine::Vector2 position);

    // While party time is on: the first `oneClearStep` icons; otherwise the gauge hides.
    void SetUp();
    void ShowPopUp();
    void Update() override { SetUp(); }

    // The gauge's button (the holder itself stays active to follow the state).
    VexaFramework::PartRef<engine::GameObject> gauge;
    std::vector<VexaFramework::PartRef<engine::GameObject>> iconComplete;
};
