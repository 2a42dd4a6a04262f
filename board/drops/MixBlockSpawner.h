#pragma once
// The turn step MIX_BLOCK_MAKE: a swap joined two special blocks, or a UFO and a matchable
// block (the move is spent already). From the two codes it decides the combination, takes both
// blocks off the board, puts the combination block in the cell the player's block moved to,
// plays the pair's merge effect and, after the pair's delay, runs the combination. A UFO with a
// coloured block makes no new block: the UFO takes that colour and runs at once. In every case
// it then requests DROP.
#include <string>

#include "board/turn/IController.h"
#include "board/turn/IFlowController.h"
#include "engine/core/Component.h"

class Block;
class BlockFactory;
class SpecialBlock;
class TileSlot;

class MixBlockSpawner : public engine::Component, public IController, public IFlowController {
public:
    static constexpr float MIX_LOCK_TIME = 1.5f;

    enum class Handling { DIRECT, MIX, ROCKET_BOOMERANG, UFO_MIX, UFO_WITH_COLOUR };
    struct Pair {
        Handling handling;
        std::string code;  // the block made ("" for the UFO with a colour)
        std::string sound;
        std::string effect;  // merge effect ("" for none)
        std::string triggerPrefix;
        float delay;
    };
    // The combination two codes make (in either order), as the pair table gives it.
    static Pair PairFor(const Block* sel, const Block* sub);
    // "L", "R", "U" or "D": where sub stands seen from sel.
    static std::string GetDirectionName(const TileSlot* selSlot, const TileSlot* subSlot);

    LOGIC_SEQUENCE logicSequence() const override { return LOGIC_SEQUENCE::MIX_BLOCK_MAKE; }
    void Init() override {}
    void LevelStart() override {}
    void LevelFinish() override {}
    // Parameter 0: the block the player moved (sel); parameter 1: the other block (sub).
    void execute(const ObserverData& data) override;

    void Start() override;

private:
    void PlayMergeEffect(Block* sel, Block* sub, TileSlot* selSlot, const Pair& pair, SpecialBlock* action);
    BlockFactory* _blockFactory = nullptr;
};
