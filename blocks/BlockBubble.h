#pragma once
// The bubble cover: pops when its block is matched; a bubble anywhere in a scanned match makes
// the match plain.
#include "blocks/BlockCover.h"
#include "blocks/IMatchingDirectObs.h"

class BlockBubble : public BlockCover, public IMatchingDirectObs {};
