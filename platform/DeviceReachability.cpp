/*
 * Passes both calls straight to engine::Reachability and holds no state of its own.
 */
#include "platform/DeviceReachability.h"

#include "engine/io/Reachability.h"

namespace platform {

bool DeviceReachability::IsInternetReachable() {
    return engine::Reachability::IsReachable();
}

void DeviceReachability::SetInternetReachable(bool reachable) {
    engine::Reachability::SetReachable(reachable);
}

}  // namespace platform
