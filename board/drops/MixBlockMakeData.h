#pragma once
// The payload of MIX_BLOCK_MAKE: the two special blocks of a swap that combine, the one the
// player moved (`sel`) and the one it was swapped with (`sub`).
class Block;

struct MixBlockMakeData {
    Block* sel = nullptr;
    Block* sub = nullptr;
};
