#pragma once
// The item button of the hammer; it adds nothing to UIHardItem.
#include "level/ui/UIHardItem.h"

class UIHammer : public UIHardItem {};
