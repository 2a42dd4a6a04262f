#pragma once
// The board as text, for replays and for checking rules by hand:
//
//   turn 3 moves 17
//   8 | b1 b2 . # ...          (rows 8 down to 0, nine tokens for columns 0 to 8)
//   ...
//   goals b1:12 tsp:40
//
// A token is the code of the piece as the factory would make it again (b3, R0_b3, R1_b3, T_b3,
// B_b3, UFO, ot2 with its hit points left), followed by "+" and the cover's code when the piece
// wears a cover; "." is a cell with no piece and "#" a BLOCKING cell.
#include <string>

class Block;
class ILevelPlay;
class MapDataManager;

class BoardDump {
public:
    static std::string Token(const Block* block);
    static std::string Board(const MapDataManager& map);
    static std::string Goals(const ILevelPlay& storage);
    static std::string Turn(int turn, const MapDataManager& map, const ILevelPlay& storage);
};
