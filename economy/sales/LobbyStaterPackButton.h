#pragma once
// The lobby's starter-pack button: shown to a player who has not bought the pack and did not
// close it today, above level 23 or once they bought extra moves in a level; it shows the
// pack's one-hour countdown "stater_pack_timer" (started with the first set-up of a run) and
// opens the starter-pack popup.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "framework/events/Signal.h"
#include "framework/util/PartRef.h"

struct SalesContext;
struct UserStatisticInfo;

class LobbyStaterPackButton : public engine::Component {
public:
    // The set-up: shows the button (and starts the countdown) or hides it.
    void Setup();
    // Whether the button may show for a player at `level` on `today` (yyyymmdd).
    bool CheckEnableUser(const UserStatisticInfo& statistics, int32_t level, int32_t today) const;
    void AddStarterPackTimer();
    void RemoveStarterPackTimer();
    void Tick(float remainSeconds);
    void PopUpStarterPack();
    void OnDisable() override;

    VexaFramework::PartRef<engine::Text> txtTime;
    bool isTimeComplete = false;
    std::shared_ptr<SalesContext> context;
    std::function<int32_t()> today;

private:
    VexaFramework::Connection _tick;
};
