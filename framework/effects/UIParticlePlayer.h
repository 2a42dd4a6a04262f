#pragma once
// A particle player for scene use that cleans up after itself: once its particles have died it
// goes back to its pool (or is destroyed when it was not pooled) on its next frame.
#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"
#include "framework/util/PartRef.h"

class UIParticlePlayer : public engine::Component {
public:
    virtual void Play();
    void SoftStop();
    void HardStop();
    void PlayWithoutParent();

    void Update() override;

    VexaFramework::PartRef<engine::ParticleSystem> MainParticle;
    bool Acting = false;
    bool CreatedFromPool = false;

protected:
    virtual void DoRecycleControl();
    virtual void DoRecycle();
    virtual void DoStop();
};
