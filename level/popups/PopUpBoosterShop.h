#pragma once
// Sells the first bundle of one start booster for jewels; opened by a booster toggle without
// stock on a level start popup, which refreshes itself when the popup closes.
//
//   PopUpBoosterShop* shop = PopUpBoosterShop::Open(7);
//   shop->OnPopupClosedAction = [toggle] { toggle->Init(); };
//
// Buy: too few jewels open the store over this popup (which stays); otherwise the purchase is
// sent and, once answered, the bundle is in stock (unless the server refused it) and the popup
// closes.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Object.h"
#include "framework/popups/DefaultPopup.h"
#include "level/flow/RunServices.h"
#include "level/popups/IAutoAnswerPopup.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class PopUpBoosterShop : public DefaultPopup, public IAutoAnswerPopup {
public:
    static inline const char* const NAME = "PopUpBoosterShop";
    static constexpr float InDuration = 0.5f;

    // The run's services it buys through.
    RunServicesRef services;
    std::map<int32_t, engine::WeakRef<engine::GameObject>> iconBoosters;
    engine::WeakRef<engine::Text> txtBoosterName;
    engine::WeakRef<engine::Text> txtCount;
    engine::WeakRef<engine::Text> txtPrice;
    int32_t currentIID = 0;
    int32_t price = 0;
    int32_t buyItemCount = 0;

    static void RegisterTemplate();
    // Opens the shop for the booster and fills it; null when no popup can be shown.
    static PopUpBoosterShop* Open(int32_t iid);

    void SetIID(int32_t iid);
    void Buy();

    void PlayPopupInAnimation() override;

    // Automatic play declines: the popup closes once it has played in.
    bool IsAnswerable() const override { return _arrived; }
    void Answer(bool) override { CloseWithoutBuying(); }
    void CloseWithoutBuying();

private:
    bool _buying = false;
    bool _closing = false;
    bool _arrived = false;
};
