#pragma once
// The clear effect of a finished room: the room falls back to its before look, zooms to twice its
// size, and the decorations come back one by one while it zooms back to normal. It lasts
// 4.327 + 0.12 x n seconds for n slot items (5.527 s for 10), under a transparent loading
// blocker, and then calls onComplete.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "meta/lobby/LobbyContext.h"

class UIEpisodeSlotItem;
namespace engine {
class Animator;
}

class UIEpisodeClearEffect : public engine::Component {
public:
    static constexpr const char* ControllerName = "UIEpisodeClearEffect";
    using SlotList = std::vector<engine::WeakRef<UIEpisodeSlotItem>>;

    // The length of the whole effect for n slot items, and of the zoom back to normal.
    static float EffectSeconds(int n);
    static float ReturnSeconds(int n);
    // Registers the animation with its two triggers "UIEpisodeCompleteA" and "UIEpisodeCompleteB".
    static void RegisterAnimation();

    void PlayEpisodeClearEffect(const SlotList& slotList, std::function<void()> onCompleteAction);
    engine::Routine CoEpisodeClearEffect(SlotList slotList);
    engine::Routine CoSlotEffect(SlotList slotList);
    bool IsPlaying() const { return _playing; }

    engine::WeakRef<engine::Animator> clearEffectAnimator;
    std::function<void()> onComplete;

    // The lobby this object is part of, handed in by whoever sets it up.
    LobbyContextRef lobby;

private:
    bool _playing = false;
};
