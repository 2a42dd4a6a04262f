/*
 * Turns a card's index offset into its place and size in the row; the lobby scale read in Awake
 * widens or narrows the gaps in later Position calls.
 */
#include "meta/coverflow/CoverFlowLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "meta/lobby/LobbyScene.h"

namespace CoverFlow {

void CoverFlowLayout::Awake() {
    if (LobbyScene* lobby = engine::World::Current().FindObjectOfType<LobbyScene>())
        loginSceneScaleX = lobby->transform()->localScale().x;
}

engine::Vector3 CoverFlowLayout::Position(float indexOffset, int32_t index) {
    // The gaps between cards follow the lobby root's scale; the row's offset does not.
    return {(centralGap + sideGaps * loginSceneScaleX * indexOffset) * 1920.0f, 0, 0};
}

// With the defaults, offset 0 gives 1 + 0.2 × 0.8 = 1.16, offset 0.4 gives 1.08, and 0.8 up to
// just under 1 gives 1.0.
engine::Vector3 CoverFlowLayout::Scale(float indexOffset, int32_t index) {
    float s = sideScale;
    if (indexOffset < 1 && indexOffset > -1)
        s = centralScale +
            (centralScale - sideScale) * (sideScale - std::min(std::fabs(indexOffset), sideScale));
    return {s, s, s};
}

}  // namespace CoverFlow
