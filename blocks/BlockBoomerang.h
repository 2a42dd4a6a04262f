#pragma once
// The boomerang special block. The board tests pieces for this kind; its own rules come with it.
#include "blocks/SpecialBlock.h"

class BlockBoomerang : public SpecialBlock {};
