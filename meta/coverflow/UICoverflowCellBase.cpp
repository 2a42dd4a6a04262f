/*
 * Passes a card's clicks to its handler and switches the card on or off, where off destroys its
 * object for good.
 */
#include "meta/coverflow/UICoverflowCellBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/services/TLog.h"

namespace CoverFlow {

void UICoverflowCellBase::OnClick() {
    if (!OnClickEvent)
        return;
    VexaFramework::TLog("UICoverflowCellBase", true).Log("click : " + std::to_string(Index));
    // The copy keeps the running function alive if the click replaces the handler or destroys the
    // card.
    ClickHandler handler = OnClickEvent;
    handler(this, std::any());
}

void UICoverflowCellBase::OnCellDestroy() {
    IsActive = false;
    engine::Destroy(gameObject());
}

void UICoverflowCellBase::OnCellEnable() {
    IsActive = true;
    gameObject()->SetActive(true);
}

void UICoverflowCellBase::SetActive(bool active, engine::Transform* owner) {
    if (!active) {
        OnCellDestroy();
        return;
    }
    if (owner)
        transform()->SetParent(owner, false);
    OnCellEnable();
}

}  // namespace CoverFlow
