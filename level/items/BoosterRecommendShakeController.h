#pragma once
// On a level start popup: while the player has exactly one life left, has reached the in-level
// item recommendation level and has chosen no booster, one booster toggle shakes every 3 s: the
// booster with the largest stock (ties to wild, then TNT, then rocket), or a toggle at random
// when no booster is in stock.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "level/items/ItemIID.h"

class UIBooster;

class BoosterRecommendShakeController : public engine::Component {
public:
    static constexpr float SHAKE_INTERVAL = 3.0f;

    std::vector<engine::WeakRef<UIBooster>> UiBoosters;
    // The order of the ties.
    std::vector<BOOSTER_IID> orderBoosters = {BOOSTER_IID::WILD, BOOSTER_IID::TNT, BOOSTER_IID::ROCKET};

    // The booster in stock with the largest stock, ties in `orderBoosters` order; with
    // `unlockedOnly` only boosters whose unlock level the player has reached. None when no
    // booster counts.
    static std::optional<BOOSTER_IID> LargestStock(bool unlockedOnly);

    // One tick: shakes a toggle when the conditions hold; the toggle shaken, or null.
    UIBooster* Tick();

    void Start() override;

private:
    UIBooster* ToggleOf(BOOSTER_IID id) const;
};
