#pragma once
// Right-to-left text for display. Text is stored and wrapped in logical order (the order it is
// typed and read); the renderer draws code points left to right. ReorderForDisplay turns each line
// into visual order with the Unicode bidirectional algorithm (fribidi): Hebrew and Arabic runs are
// reversed, numbers and Latin runs inside them keep their direction, brackets are mirrored, and
// Arabic letters take their joined presentation forms. Each line ('\n'-separated) is reordered on
// its own, its base direction taken from its first strong character (left to right when it has
// none). Lines without right-to-left characters come back unchanged.
//
// Wrap first, then reorder each wrapped line: reordering a paragraph before wrapping would break
// it at the wrong places.
#include <string>
#include <string_view>

namespace engine {

std::string ReorderForDisplay(std::string_view utf8);

// True when the text holds a character of a right-to-left script or a right-to-left mark.
bool HasRightToLeft(std::string_view utf8);

}  // namespace engine
