#pragma once
// Marks the camera that popup canvases draw with: the last one to wake is the one in use.
#include "engine/core/Component.h"

class TempCamera : public engine::Component {
public:
    void Awake() override { _instance = this; }
    static inline engine::WeakRef<TempCamera> _instance;
};
