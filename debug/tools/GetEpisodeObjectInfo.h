#pragma once
// A room author's dump of a room's layout: for every child of its object, in child order, the
// sprite its image shows (the first image under it that shows one when the child's own does
// not; a child showing no sprite is left out), its
// index and its local position, written to the log one line per child as "{0} {1} {2}", sorted
// by sprite name (children showing the same sprite keep their child order). The lobby's test
// menu runs it on the room shown ("Room layout").
#include <string>
#include <vector>

#include "engine/core/Component.h"

class GetEpisodeObjectInfo : public engine::Component {
public:
    // Logs the lines and answers them.
    std::vector<std::string> ShowInfo();
};
