/*
 * Writes the board, the goals and the move count as plain text. Turn joins the parts, Board walks
 * the cells from the highest row down, and Token names the piece in each cell together with its
 * cover. The game state is only read.
 */
#include "board/content/BoardDump.h"

#include "board/model/Block.h"
#include "board/model/BlockCover.h"
#include "board/model/IHPBlock.h"
#include "board/model/ILevelPlay.h"
#include "board/model/MapDataManager.h"
#include "board/model/SpecialBlock.h"
#include "board/tiles/TileSlot.h"
#include "data/defines/GameDefine.h"

std::string BoardDump::Token(const Block* block) {
    if (!block)
        return ".";
    std::string token;
    // The kind is tested before the hit points, so these three kinds always print their prefix and
    // matching code. A rocket with matching code b3 gives R1_b3 when its direction is ROW and
    // R0_b3 otherwise.
    const PIECE_KIND kind = block->Kind();
    if (kind == PIECE_KIND::ROCKET)
        token =
            std::string("R") +
            (static_cast<const SpecialBlock*>(block)->GetDirection() == BLOCK_ROCKET_DIRECTION::ROW ? "1"
                                                                                                    : "0") +
            "_" + block->Matching_Code();
    else if (kind == PIECE_KIND::TNT)
        token = "T_" + block->Matching_Code();
    else if (kind == PIECE_KIND::BOOMERANG)
        token = "B_" + block->Matching_Code();
    // The dump holds the piece read-only; asking for its hit points changes nothing.
    else if (const IHPBlock* hp = const_cast<Block*>(block)->AsHPBlock())
        token = block->code() + std::to_string(hp->GetHP());
    else
        token = block->code();
    // The cover goes through Token as well, so its own hit points are printed too: a cover ot with
    // 2 left on piece b1 gives b1+ot2.
    if (const BlockCover* cover = block->GetBlockCover())
        token += "+" + Token(cover);
    return token;
}

std::string BoardDump::Board(const MapDataManager& map) {
    std::string out;
    for (int32_t r = GameDefine::CURRENT_MAX_ROW; r >= GameDefine::CURRENT_MIN_ROW; --r) {
        out += std::to_string(r) + " |";
        for (int32_t c = GameDefine::CURRENT_MIN_COL; c <= GameDefine::CURRENT_MAX_COL; ++c) {
            const TileSlot* cell = map.getTileSlot(c, r);
            out += " ";
            // A missing cell prints like a BLOCKING one, which keeps the columns aligned. BLOCKING
            // is tested before the piece, so a piece in such a cell does not show.
            if (!cell || cell->currentState == TILE_SLOT_STATE::BLOCKING)
                out += "#";
            else
                out += Token(cell->connectedBlock());
        }
        out += "\n";
    }
    return out;
}

std::string BoardDump::Goals(const ILevelPlay& storage) {
    std::string out = "goals";
    for (const auto& [code, remaining] : storage.collectGoals())
        out += " " + code + ":" + std::to_string(remaining);
    return out;
}

std::string BoardDump::Turn(int turn, const MapDataManager& map, const ILevelPlay& storage) {
    // Board ends each row with a line break but Goals adds none, hence the extra one at the end.
    return "turn " + std::to_string(turn) + " moves " + std::to_string(storage.moveCount()) + "\n" +
           Board(map) + Goals(storage) + "\n";
}
