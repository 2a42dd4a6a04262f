#pragma once
// The item button of the vertical line item (Rocket_V); it adds nothing to UIHardItem.
#include "level/UIHardItem.h"

class UIRowRemover : public UIHardItem {};
