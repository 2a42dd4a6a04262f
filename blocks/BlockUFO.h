#pragma once
// The UFO special block. The board tests pieces for this kind; its own rules come with it.
#include "blocks/SpecialBlock.h"

class BlockUFO : public SpecialBlock {
public:
    // Fires in a colour of its own choosing (a special block is being placed on its cell).
    virtual void ForceAttack() {}
};
