#pragma once
// The lobby's special-offer button: shown while "special_offer_timer" has a second or more and
// the offer's package is open at the player's level, with the countdown; its attention animation
// starts in the last hour (unless `isOnFx` is set); it hides when the countdown ends. A click
// queues the offer's popup, or shows the connection-lost popup offline.
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "framework/events/Signal.h"
#include "framework/util/PartRef.h"

struct SalesContext;

class UILobbyBtnSpecialOffer : public engine::Component {
public:
    void Setup();
    void Tick(float remainSeconds);
    void OnClick();
    void OnDisable() override;

    VexaFramework::PartRef<engine::Text> txtTime;
    VexaFramework::PartRef<engine::GameObject> anim;
    bool isOnFx = false;
    std::shared_ptr<SalesContext> context;

private:
    VexaFramework::Connection _tick;
};
