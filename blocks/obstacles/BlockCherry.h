#pragma once
// The cherry: a collectible piece that only a pudding carries away. It cannot be hurt itself:
// every hit goes to its pudding, and when the pudding breaks the cherry is collected, flying to
// its goal icon. The board counts it apart from other obstacles at the level end.
#include "board/model/BlockObstacle.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class BlockCherry : public BlockObstacle {
public:
    PIECE_KIND Kind() const override { return PIECE_KIND::CHERRY; }
    static inline const std::string COLLECT_EFFECT = "FX_PuddingCollect";
    static inline const std::string COLLECT_TRIGGER = "PuddingCollect1";
    static inline const std::string COLLECT_SOUND = "zk_sfx_ob_pudding_2";
    static constexpr float SECONDS_PER_UNIT = 0.1f;

    void OnDamageBy(Block* block) override { CheckBlockCoverOnDamage(block); }
    void OnDamageByItem(HardItemController* controller) override {
        CheckBlockCoverOnDamageByItem(controller);
    }
    // Collected when it is a goal, then it leaves its cell.
    void Die();

private:
    void PlayCollectEffect();
    static void Fly(engine::WeakRef<engine::GameObject> effect, const std::string& goalCode, float scale);

    engine::WeakRef<engine::GameObject> _collectEffect;
};
