#pragma once
// The first scene (`_0_Init`): sets the process up once (screen, frame rate, data manager, texts,
// client version, the outside SDKs) and switches to the login scene. Its persistent objects are
// named "DoNotDestroyObjects_Init..." so that a reset of the game keeps them.
#include <memory>

#include "data/scenes/LoginEnvironment.h"
#include "engine/core/Component.h"
#include "framework/services/TLog.h"

class InitScene : public engine::Component {
public:
    // Builds the scene in the current world: the scene controller (once per run) and this behaviour.
    static InitScene* Build(std::shared_ptr<const LoginEnvironment> environment);

    void Awake() override;
    void Start() override;

    VexaFramework::TLog myLog{"Init", true};

private:
    std::shared_ptr<const LoginEnvironment> _env;
};
