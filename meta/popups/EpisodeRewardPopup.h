#pragma once
// The reward of a cleared episode: one hour of unlimited lives and 2 batteries, granted on the
// device when the player claims it (no server message goes with it).
#include <cstdint>

#include "engine/core/Object.h"
#include "framework/popups/FullScreenPopup.h"

namespace engine {
class Text;
}

class EpisodeRewardPopup : public FullScreenPopup {
public:
    static constexpr int32_t UnlimitedLifeSeconds = 3600;
    static constexpr int32_t Batteries = 2;
    // Registers the popup's template under the popup library's name for it (idempotent).
    static void RegisterTemplate();

    void SetEpisodeCode(int32_t episodeCode);
    // Grows from nothing to full size over 1 s, then opens as a full-screen popup.
    void PlayPopupInAnimation() override;
    void OnClaimButton();

    engine::WeakRef<engine::Text> txtReward;
};
