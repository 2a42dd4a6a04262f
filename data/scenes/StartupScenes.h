#pragma once
// Registers the first and login scenes with the engine, each built with the environment the
// start-up gives (the login's server messages, the advertising id, the application version).
#include <memory>

#include "data/scenes/LoginEnvironment.h"

class StartupScenes {
public:
    static void Register(std::shared_ptr<const LoginEnvironment> environment);
};
