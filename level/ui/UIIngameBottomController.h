#pragma once
// The item bar of the board (beside it in the landscape layout): one button per in-level item (hammer,
// vertical line item, horizontal line item, bomb), the item tutorial's view, the item recommendation and the
// ready icon of start boosters waiting for a free block. Registered with the GameManager as an IController:
// its level start starts every button.
//
//   UIIngameBottomController* bar = UIIngameBottomController::Create(sceneRoot);
//   gameManager.refControllers.push_back(bar->gameObject());
#include <vector>

#include "board/turn/IController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "level/ui/UIHardItem.h"

class HardItemRecommendController;
class UIHardItemTutorialView;
namespace engine {
class GameObject;
class Image;
}  // namespace engine

class UIIngameBottomController : public engine::Component, public IController {
public:
    static constexpr int32_t SortingOrder = 4;
    static constexpr float BAR_WIDTH = 190;
    static constexpr float BAR_X = 620;  // from the screen's centre, beside the board
    static constexpr float ITEM_SPACING = 175;

    std::vector<engine::WeakRef<UIHardItem>> uIHardItems;
    HardItemDictionary hardItemDictionary;
    engine::WeakRef<UIHardItemTutorialView> tutorialView;
    engine::WeakRef<HardItemRecommendController> recommend;
    engine::WeakRef<engine::Image> iconReadyBooster;
    // Makes the bar's canvas under `parent` with its buttons, the tutorial view and the ready icon.
    static UIIngameBottomController* Create(engine::GameObject* parent);

    void Init() override {}
    void LevelStart() override;
    void LevelFinish() override {}
    // The bar grows in: scale to 1 in 1 s with a bounce.
    void ShowTween();
    UIHardItem* ItemOf(Enum_ItemIID id) const;
};
