#pragma once
// The cover-flow layout: cards in a row `sideGaps` × 1920 apart (scaled with the lobby's root),
// the whole row offset by `centralGap` × 1920; the card near the centre largest, falling linearly
// to `centralScale` at an offset of `sideScale`, and `sideScale` from one card away outwards.
#include "meta/coverflow/CollectionViewLayoutBase.h"

namespace CoverFlow {

class CoverFlowLayout : public CollectionViewLayoutBase {
public:
    // Takes the lobby root's horizontal scale, when a lobby exists.
    void Awake() override;

    bool IndexWrap() override { return wrap; }
    engine::Vector3 Position(float indexOffset, int32_t index) override;
    engine::Vector3 EulerAngle(float indexOffset, int32_t index) override { return {0, 0, 0}; }
    engine::Vector3 Scale(float indexOffset, int32_t index) override;

    float sideGaps = 0.2f;
    float centralGap = 0.3f;
    float sideScale = 0.8f;
    float centralScale = 1.0f;
    bool wrap = false;
    float loginSceneScaleX = 1.0f;
};

}  // namespace CoverFlow
