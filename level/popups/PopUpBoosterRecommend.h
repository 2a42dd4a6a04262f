#pragma once
// After a given-up failed level: offers one start booster, to use on the next start from stock
// or to buy for jewels. The offer is the unlocked booster with the largest stock (ties to wild,
// then TNT, then rocket), or one of the three at random when none is in stock. The booster is
// carried to the next level start popup through the level store's `recommendBoosetIID`, where
// its toggle chooses itself.
//
//   auto* popup = PopUpBoosterRecommend::Open();
//   popup->OnPopupClosedAction = [] { open the restart popup; };
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "level/items/ItemIID.h"
#include "level/popups/PopUpForIngame.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class PopUpBoosterRecommend : public PopUpForIngame {
public:
    static inline const char* const NAME = "PopUpBoosterRecommend";

    std::vector<BOOSTER_IID> orderBoosters = {BOOSTER_IID::WILD, BOOSTER_IID::TNT, BOOSTER_IID::ROCKET};
    std::map<int32_t, engine::WeakRef<engine::GameObject>> iconBoosters;
    std::optional<BOOSTER_IID> targetBoosterInfo;
    engine::WeakRef<engine::Button> btnUse;
    engine::WeakRef<engine::Button> btnBuy;
    engine::WeakRef<engine::Text> txtPrice;
    engine::WeakRef<engine::GameObject> txtBundleCount;

    static void RegisterTemplate();
    static PopUpBoosterRecommend* Open(bool showAfterActiveIsClosed = false);

    // The booster to offer now.
    static BOOSTER_IID GetBoosterByCount();

    void OnUse();
    void OnClickBuy();
    // Automatic play declines: the popup closes with nothing carried over.
    void Answer(bool) override { CloseOnce(); }

    void Start() override;

private:
    void CloseOnce();
    int32_t _price = 0;
    int32_t _count = 0;
    bool _buying = false;
    bool _closing = false;
};
