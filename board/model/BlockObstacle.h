#pragma once
// The base of the pieces that never match: obstacles standing in cells (wood, toaster, cushion,
// bricks, popcorn, cherry) and the covers sitting on blocks. It owns the wind-press rule: a
// special block that breaks coloured blocks beside an obstacle presses it once, however many of
// its victims stand beside it, and only when the obstacle's block record allows wind.
#include "board/model/Block.h"

class SpecialBlock;
class TileSlot;

class BlockObstacle : public Block {
public:
    BlockObstacle* AsObstacle() override { return this; }
    // The uniqueID of the last special block whose wind press damaged this obstacle; 0 on
    // creation and kept across pool uses.
    float lastAttackedSpecialBlockID = 0;

    // With a cover the cover is pressed instead; otherwise a special block that may press this
    // obstacle (IsWindDamageEnable) is remembered and the obstacle takes its OnDamageBy.
    void OnDamageByWindPress(Block* attacker) override;
    // A piece placed onto its cell takes it off the board, without a hit and without counting
    // a goal.
    void GiveWayToPlacedPiece(TileSlot* cell, Block* placed) override;
    bool IsWindDamageEnable(const SpecialBlock* block) const;
    // Called once the board is built: a brick chooses and places its shape for its neighbours
    // and hit points (the brick kinds do); the other obstacles have nothing to do.
    virtual void SetLocationType() {}

protected:
    // The cover rule of the obstacles that stand in cells: no cover -> false; a rope -> true and
    // nothing else (the rope is not hurt); a cover that reacts to matches next door -> that
    // cover's OnMatchingAround and true; any other cover -> false (the obstacle takes the hit).
    bool CheckStandingObstacleCover();
    // The cell this piece stands on: its own, or, for a cover, its block's.
    virtual TileSlot* HitCell() const { return getConnectedSlot(); }
    // The goal of the piece's spec code is asked by the level.
    bool IsOwnGoal() const;
};
