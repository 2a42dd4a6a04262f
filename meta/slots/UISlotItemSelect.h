#pragma once
// One variant button of the variant window: the variant's icon, and, for a variant not bought
// yet in this episode, its price with the pay type's mark and background.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
class DecorationItemSlot;

class UISlotItemSelect : public engine::Component {
public:
    void Init() {}
    // Shows variant i of the slot.
    void SetData(const DecorationItemSlot& slot, int32_t i);
    // Whether the item was bought before in the shown episode (then it is free and shows no price).
    bool CheckPayedSlot(int32_t itemCode) const;

    // By pay type (Coin, Jewel, AD).
    std::vector<engine::WeakRef<engine::GameObject>> goPay;
    // Element 0 for Jewel, 1 for AD.
    std::vector<engine::WeakRef<engine::GameObject>> goPayBG;
    std::vector<engine::WeakRef<engine::Text>> txtPriceByPayType;
    engine::WeakRef<engine::Image> iconProp;
    engine::WeakRef<engine::GameObject> selectorIcon;
    engine::WeakRef<engine::Button> button;
};
