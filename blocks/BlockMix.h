#pragma once
// The base of the combination pieces that two swapped special blocks make.
#include "blocks/SpecialBlock.h"

class BlockMix : public SpecialBlock {};
