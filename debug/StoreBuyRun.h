#pragma once
// --buy PRODUCT_ID (headless): starts the game, presses the login's start button, and once the
// lobby has started buys each product in turn through the purchase facade, as a store popup
// would. Prints one line per purchase:
//   buy qx_a_jewel_299 Granted order SI.… granted 1001x60 coins 100 jewels 80 batteries 5
// (`Granted`, `Refused`, `Undelivered` or `StoreFailed`, with the reason after a failure) and
// answers 0, or 1 when the store never became ready or the frame budget ran out.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class World;
}

class StoreBuyRun {
public:
    static int Run(engine::World& world, const std::vector<std::string>& productIds, int64_t frameBudget);
};
