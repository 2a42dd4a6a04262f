#pragma once
// The item button of the bomb; it adds nothing to UIHardItem.
#include "level/ui/UIHardItem.h"

class UIBomb : public UIHardItem {};
