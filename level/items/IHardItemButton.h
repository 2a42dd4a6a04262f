#pragma once
// What the in-level item manager needs of an item button of the bar under the board: its item,
// its selected look, and the two notices of the end of a choice.
#include "level/items/ItemIID.h"

class IHardItemButton {
public:
    virtual ~IHardItemButton() = default;
    virtual Enum_ItemIID ItemId() const = 0;
    virtual void ShowSelectedEffect() = 0;
    virtual void HideSelectedEffect() = 0;
    // The choice was cancelled (the same button was tapped again).
    virtual void OnSelectCancel() = 0;
    // The free use of the item tutorial is done.
    virtual void OnTutorialUseComplete() = 0;
};
