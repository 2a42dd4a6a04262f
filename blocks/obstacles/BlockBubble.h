#pragma once
// The bubble cover: pops at the first hit of any kind that reaches it (a match of its block, a
// special block, an item, wind), counting at once; a match beside its block does nothing to it.
// The popped block's fall pauses for 0.516 s, its cell is locked for 0.5 s and then looks for a
// ready-made match. A bubble moves with its block, showing its drop effect while it falls, and a
// bubble anywhere in a match makes the match plain.
#include "board/model/BlockCover.h"
#include "board/model/IMatchingDirectObs.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class BlockBubble : public BlockCover, public IMatchingDirectObs {
public:
    IMatchingDirectObs* AsMatchingDirectObs() override { return this; }
    PIECE_KIND Kind() const override { return PIECE_KIND::BUBBLE; }
    static inline const std::string BUBBLE_EFFECT = "FX_Bubble";
    static inline const std::string POP_TRIGGER = "BubblePop_A";
    static inline const std::string DROP_TRIGGER = "BubbleDrop";
    static inline const std::string DROP_END_TRIGGER = "BubbleDropEnd";
    static inline const std::string POP_SOUND = "zk_sfx_ob_bubble";
    static constexpr float DROP_PAUSE_TIME = 0.516f;
    static constexpr float POP_LOCK_TIME = 0.5f;
    static constexpr float POP_TIME = 0.5f;

    // Only clears the popping mark (and shows the cover on its layer).
    void ShowFromPool() override;
    void OnMatching(bool useEffect) override;
    void OnDamageBy(Block* block) override;
    void OnDamageByItem(HardItemController* controller) override;
    void DoDropStartPerform() override;
    // True (land without the bounce) unless the bubble is popping.
    bool DoDropEndPerform() override;

    void PlayDamageEffect();
    bool isDamagePlaying() const { return _isDamagePlaying; }
    engine::GameObject* dropEffector() const { return _dropEffector.Get(); }

private:
    engine::Transform* DropEffect();

    bool _isDamagePlaying = false;
    engine::WeakRef<engine::GameObject> _dropEffector;
};
