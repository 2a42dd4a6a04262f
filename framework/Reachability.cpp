/*
 * Answers true on each call, without asking the device.
 */
#include "framework/Reachability.h"

namespace VexaFramework {

bool Reachability::IsInternetReachable() { return true; }

}  // namespace VexaFramework
