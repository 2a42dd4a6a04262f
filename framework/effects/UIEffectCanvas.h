#pragma once
// The canvas under which the flying reward icons are spawned. The first one to wake is the one
// in use while it lives.
#include "engine/core/Component.h"

class UIEffectCanvas : public engine::Component {
public:
    static UIEffectCanvas* Instance() { return _instance.Get(); }
    void Awake() override {
        if (!_instance)
            _instance = this;
    }

    static inline engine::WeakRef<UIEffectCanvas> _instance;
};
