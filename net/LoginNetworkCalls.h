#pragma once
// The login scene's server half: fills the LoginEnvironment of the first and login scenes
// (data/, which sits below this layer) with the network client's re-send state and pump, and the
// version check, login and the two episode-progress messages.
#include "data/scenes/LoginEnvironment.h"

namespace VexaFramework::Network {

class LoginNetworkCalls {
public:
    // Fills the server members of `environment` (the others are left as they are).
    static void Fill(LoginEnvironment& environment);
};

}  // namespace VexaFramework::Network
