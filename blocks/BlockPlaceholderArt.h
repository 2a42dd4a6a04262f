#pragma once
// The placeholder looks of the board's pieces, a table of rules for the engine's generated art
// (engine/PlaceholderArt.h). The seven block colours "b1".."b7" (also inside names such as
// "block_b3" or "R1_b3") each have their own hue and shape; the special pieces (rocket "R" with its
// direction, TNT "T", boomerang "B", "UFO", and the combination pieces) are dark pieces with bright
// marks, unlike any block and unlike each other; obstacles, covers and tiles carry their code as
// label; the board's cell backgrounds are plain squares.
//
//   BlockPlaceholderArt::Register();   // before the first piece is drawn; harmless to repeat
#include "engine/render/PlaceholderArt.h"

class BlockPlaceholderArt {
public:
    static constexpr const char* kTable = "pieces";
    static void Register();
    // The block colour and shape of "b1".."b7" (index 1..7).
    static engine::Color BlockColor(int index);
    static engine::PlaceholderShape BlockShape(int index);
};
