#pragma once
// The toggle of one start booster on a level start popup. Each time it is enabled it refreshes
// itself: lock (the player's level below the booster's unlock level), stock, a booster carried
// over from the recommendation popup, a running unlimited period (chosen, taps ignored) and the
// party-time streak. A tap chooses the booster (stock above 0, or its tutorial), cancels a
// choice, or opens the booster shop when there is no stock. The choice is written into the
// start-booster tables of the cross-scene level store, from which the board places the boosters.
//
// A popup lays out the three toggles under one of its objects:
//
//   auto toggles = UIBooster::CreateThree(panel, {0, -120});   // rocket, TNT, wild, left to right
//
// The row also carries the booster tutorial and the one-life shake of the toggles.
#include <array>
#include <cstdint>
#include <string>

#include "data/defines/TutorialCodes.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/events/Signal.h"
#include "framework/services/TLog.h"
#include "level/items/ItemIID.h"
#include "level/ui/UIItemButtonBase.h"

class BoosterTutorialView;
class StartBoosterTables;
namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class UIBooster : public engine::Component, public UIItemButtonBase {
public:
    static constexpr float TOGGLE_SIZE = 170;
    static constexpr float TOGGLE_SPACING = 220;

    // Scene data.
    engine::WeakRef<engine::GameObject> goCount;
    engine::WeakRef<engine::Text> txtCount;
    engine::WeakRef<engine::GameObject> goLock;
    engine::WeakRef<engine::Text> txtUnlockLevel;  // on the lock cover: the level that unlocks it
    engine::WeakRef<engine::Image> goIconCheck;
    engine::WeakRef<engine::Image> iconFree;
    BOOSTER_IID iid = BOOSTER_IID::ROCKET;
    engine::WeakRef<engine::Text> txtTime;
    engine::WeakRef<engine::GameObject> limitTimeObject;
    engine::WeakRef<engine::GameObject> limitObject;
    int32_t PartyTimeStep = 1;
    Enum_Ingame_TutorialCode tutorialProgressCode = Enum_Ingame_TutorialCode::Rocket;
    // ShakeDuration, ShakeStrength, ShakeVibrato, ShakeRandomness: UIItemButtonBase.

    // State.
    bool isLock = false;
    bool isOn = false;
    bool canUseTimeLimit = false;
    engine::WeakRef<BoosterTutorialView> tutorialView;

    // One toggle of `id` at `position` in `parent` (a UI element), with its parts.
    static UIBooster* Create(engine::GameObject* parent, BOOSTER_IID id, engine::Vector2 position);
    // The three toggles in a row centred at `center` in `parent`, with the booster tutorial and
    // the one-life shake on the row. In the order rocket, TNT, wild.
    static std::array<UIBooster*, 3> CreateThree(engine::GameObject* parent, engine::Vector2 center = {0, 0});

    // Refreshes lock, stock, the recommended booster, the unlimited period and party time.
    void Init();
    // The tap; the argument is ignored.
    void OnSelectBooster(bool value = true);
    void Cancel();
    void SetUse();
    void PopUpBoosterShop();
    void Shake();
    void SetTutorialMode(BoosterTutorialView* view);
    void UpdateCount();

    // The player's stock of this booster.
    int32_t Stock() const;
    // The kind's name ("ROCKET", "TNT", "WILD"), also the name of its unlimited-period countdown.
    std::string KindName() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void CheckLock();
    void CheckRecommendBooster();
    void CheckTimeLimit();
    void CheckPartyTime();
    void OnTimeLimitTick(float remain);
    void ShowTime(int32_t seconds);
    void ShowChosenMark();
    void StopListeningTimer();
    static StartBoosterTables* Tables();

    VexaFramework::Connection _timeLimitTick;
    VexaFramework::TLog _log{"UIBooster"};
};
