#pragma once
// The item button of the horizontal line item (Rocket_H); it adds nothing to UIHardItem.
#include "level/ui/UIHardItem.h"

class UIColRemover : public UIHardItem {};
