#pragma once
// The life section of the top bar: the life count, the time to the next life (or the unlimited
// life left, or "FULL"), the unlimited-life icon, and the add-life button shown at zero lives.
// It only shows the lives service; once started it refreshes itself every 0.05 s for as long as
// its object lives.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/util/PartRef.h"

class LifeSystem;

class UILifeTimer : public engine::Component {
public:
    static constexpr float RefreshInterval = 0.05f;

    // Starts the refresh routine. A second call keeps the one routine that runs.
    void InitLifeTimer();
    bool isRunning() const { return static_cast<bool>(_routine); }

    // One refresh: picks the display state from the lives service.
    void Refresh();
    void UIShowUnlimitedLife();
    void UIShowTimeCounter();
    void UIShowMaxLife();
    // The add-life button: at zero lives the bonus-life or buy-life popup (by "BonusLifeKey").
    void OnAddLifeButton();

    void OnDisable() override;

    VexaFramework::PartRef<engine::Text> textLifeCount;
    VexaFramework::PartRef<engine::Text> textTime;
    VexaFramework::PartRef<engine::Button> addLifeButton;
    VexaFramework::PartRef<engine::GameObject> addLifeButtonObject;
    VexaFramework::PartRef<engine::GameObject> unlimitedIcon;

private:
    // The lives service, found once and kept (it lasts the whole run).
    LifeSystem* Lives();
    engine::Routine RefreshRoutine();
    engine::RoutineHandle _routine;
    engine::WeakRef<LifeSystem> _lives;
};
