#pragma once
// The item button of the vertical line item (Rocket_V); it adds nothing to UIHardItem.
#include "level/ui/UIHardItem.h"

class UIRowRemover : public UIHardItem {};
