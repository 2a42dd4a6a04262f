#pragma once
// One card of the cover-flow carousel. The carousel's layout makes cards from the registered
// template of their kind (`CellName`), tells each which data item it shows (`Index`, `SetData`)
// and whether it is the focused one (`CurrentFocused`), and destroys it when its index leaves the
// window of cards; a card is never reused.
#include <any>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace CoverFlow {

class UICoverflowCellBase : public engine::Component {
public:
    // (the card, the click's arguments: empty, or a CellClickParam)
    using ClickHandler = std::function<void(UICoverflowCellBase* sender, const std::any& args)>;

    virtual std::string CellName() const = 0;
    // Raises the click handler with the card and empty arguments, when one is set.
    virtual void OnClick();
    virtual void SetData(const std::any& data) { Data = data; }
    // The card's object is destroyed.
    virtual void OnCellDestroy();
    virtual void OnCellEnable();
    virtual void CurrentFocused(bool focused) {}

    // Switching on puts the card under `owner` (when given) and calls OnCellEnable; switching off
    // calls OnCellDestroy.
    void SetActive(bool active, engine::Transform* owner = nullptr);

    ClickHandler OnClickEvent;
    int32_t Index = 0;
    bool Snap = false;
    float FlowIndexOffset = 0;
    bool IsActive = false;
    std::any Data;

    // The layout's last tween target, so that a pass that finds the card already gliding there
    // leaves its tweens running.
    bool hasTweenTarget = false;
    engine::Vector3 tweenTarget;
};

}  // namespace CoverFlow
