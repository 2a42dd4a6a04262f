#pragma once
// A component that counts the combo checks of cells, for tests.
#include <map>
#include <string>

#include "board/tiles/TileSlot.h"
#include "engine/core/Component.h"

namespace testsupport {

// Counts the combo checks asked for per cell (listen to a cell's COMBO_CHECK_ON_DROP_ARRIVE).
class ComboProbe : public engine::Component {
public:
    std::map<std::string, int> checks;
    void OnCheck(const std::string&, TileSlot* cell) { ++checks[cell->gameObject()->name()]; }
};

}  // namespace testsupport
