#pragma once
// Fills the random cells of a level at level start so that the board does not open with a match
// already made: colours are drawn by the level's weights and a colour that would complete a line
// of three in the cell's row or column, or a 2 by 2 square, with the pieces already on the board
// is drawn again; after 12 draws (or once more codes were rejected than the spawners can make)
// the last colour is kept anyway. Every piece placed counts for the cells placed after it.
#include <cstdint>
#include <string>
#include <vector>

class BlockFactory;
class MapDataManager;
class TileSlot;

struct RANDOM_SPECIAL_BLOCK_PLACE_DATA {
    TileSlot* slot = nullptr;
    std::string code;  // "R0_r", "R1_r", "Rr_r", "T_r" or "B_r"
};

class RandomBlockPlaceController {
public:
    static constexpr int32_t MAX_DRAWS = 12;

    RandomBlockPlaceController(MapDataManager* mapDataManager, BlockFactory* blockFactory);

    void RandomGeneralBlockPlace(const std::vector<TileSlot*>& slots);
    void RandomSpecialBlockPlaceController(const std::vector<RANDOM_SPECIAL_BLOCK_PLACE_DATA>& randomDatas);
    std::string GetCode(TileSlot* slot);

    bool IsMatching(const TileSlot* cell, const std::string& code) const;
    int32_t RowLineCheck(int32_t col, int32_t row, const std::string& code) const;
    int32_t ColLineCheck(int32_t col, int32_t row, const std::string& code) const;
    bool Is2By2Matching(TileSlot* slot, const std::string& code);

private:
    MapDataManager* _mapDataManager;
    BlockFactory* _blockFactory;
    int32_t _allDropBlockCount = 0;
    std::vector<TileSlot*> checkedTileFor2by2;
};
