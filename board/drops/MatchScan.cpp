/*
 * Collects cells into the caller's lists without duplicates, tells which pairs match or combine,
 * and carries out the result of a match. No state is kept between calls. A finder gathers its
 * cells, settles the type, and then hands them to the removal and creation helpers, which reach
 * the level and the dispatcher through LogicDispatcher.
 */
#include "board/drops/MatchScan.h"

#include <algorithm>

#include "board/drops/SpecialBlockMakeData.h"
#include "board/model/Block.h"
#include "board/model/BlockCover.h"
#include "board/model/ILevelPlay.h"
#include "board/model/SpecialBlock.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/LogicDispatcher.h"

void MatchScan::AddUnique(std::vector<TileSlot*>& list, TileSlot* cell) {
    // New cells go to the end, so a loop walking the list by index also reaches cells added
    // meanwhile.
    if (std::find(list.begin(), list.end(), cell) == list.end())
        list.push_back(cell);
}

void MatchScan::NoteBubble(TileSlot* cell, std::vector<TileSlot*>& bubbles) {
    Block* b = cell ? cell->connectedBlock() : nullptr;
    if (b && IsPieceKind(b->GetBlockCover(), PIECE_KIND::BUBBLE))
        AddUnique(bubbles, cell);
}

void MatchScan::RemoveMatchingBlocks(MATCHING_TYPE type, const std::vector<TileSlot*>& cells) {
    ILevelPlay* storage = LogicDispatcher::Level();
    if (storage && storage->IsSpashMode()) {
        // The whole match is searched before any painting, so one painted cell also spreads to
        // those listed ahead of it.
        bool painted = false;
        for (TileSlot* cell : cells) painted = painted || cell->IsSplashTile();
        if (painted)
            for (TileSlot* cell : cells) cell->AddSplashTile();
    }
    if (type == MATCHING_TYPE::DEFAULT)
        for (TileSlot* cell : cells) cell->OnMatching(true);
}

void MatchScan::RequestSpecialBlockMake(const SpecialBlockMakeData& make) {
    ObserverData payload;
    payload.addParams(make);
    if (LogicDispatcher* gm = LogicDispatcher::Instance())
        gm->executeLogic(LOGIC_SEQUENCE::SPECIAL_BLOCK_MAKE, payload, false);
}

bool MatchScan::Swappable(const TileSlot* cell) {
    const Block* b = cell ? cell->connectedBlock() : nullptr;
    return b && b->IsDropEnableBlock();
}

bool MatchScan::SameColour(const TileSlot* a, const TileSlot* b) {
    if (!a || !b)
        return false;
    const Block* ba = a->connectedBlock();
    const Block* bb = b->connectedBlock();
    // The block's state is not asked, unlike in MatchingController::IsMatching, so a block that is
    // not IDLE can count here.
    return ba && bb && ba->IsMatchingBlock() && bb->IsMatchingBlock() &&
           a->Matching_code() == b->Matching_code();
}

bool MatchScan::IsCombinationPair(const Block* a, const Block* b) {
    // The matching step combines no piece under a cover; a move search that counted such a pair
    // would skip a needed shuffle and hint at a swap that goes back.
    if (a->GetBlockCover() || b->GetBlockCover())
        return false;
    const bool ufoA = IsPieceKind(a, PIECE_KIND::UFO), ufoB = IsPieceKind(b, PIECE_KIND::UFO);
    const bool genA = IsPieceKind(a, PIECE_KIND::GENERAL), genB = IsPieceKind(b, PIECE_KIND::GENERAL);
    // A special block beside a GENERAL one counts only when it is a UFO.
    return (ufoA && genB) || (ufoB && genA) || (SpecialOf(a) && SpecialOf(b));
}
