#pragma once
// The base of the pieces that never match: obstacles standing in cells and the covers sitting
// on blocks. The board reads only the type of it so far; the obstacle rules live with the kinds.
#include "board/Block.h"

class BlockObstacle : public Block {
public:
    // The id of the last special block whose wind press damaged this obstacle.
    float lastAttackedSpecialBlockID = 0;
};
