#pragma once
// A component that counts the combo checks of cells, for tests.
#include <map>
#include <string>
#include <vector>

#include "board/tiles/TileSlot.h"
#include "engine/core/Component.h"

namespace testsupport {

// Counts the combo checks asked for per cell: Watch(cell) hears its COMBO_CHECK_ON_DROP_ARRIVE.
class ComboProbe : public engine::Component {
public:
    std::map<std::string, int> checks;
    void Watch(TileSlot* cell) {
        heard.push_back(cell->COMBO_CHECK_ON_DROP_ARRIVE.Connect(this, [this](TileSlot* c) { OnCheck(c); }));
    }
    void OnCheck(TileSlot* cell) { ++checks[cell->gameObject()->name()]; }

private:
    std::vector<VexaFramework::Connection> heard;
};

}  // namespace testsupport
