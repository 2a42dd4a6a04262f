#pragma once
// The piece of the code "20": a UFO combination that no step of play creates. It exists so that
// the code's block record has a piece to make; it does nothing.
#include "blocks/special/BlockMix.h"

class BlockUFOGeneral : public BlockMix {};
