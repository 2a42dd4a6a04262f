#pragma once
// The base of the grey ("obg" + hit points) and red ("obr" + hit points) bricks, which stand in
// horizontal walls. Every hit of any kind costs one hit point; at 0 the brick breaks, and 0.1 s
// later every brick of the same colour beside it breaks too, whatever its hit points, so a wall
// collapses as a chain. Bricks count toward no goal, never fall and never match.
#include <cstdint>

#include "blocks/obstacles/BlockBrickStorage.h"
#include "board/model/BlockObstacle.h"
#include "board/model/IHPBlock.h"
#include "board/model/IMatchingAroundObs.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class BlockBrick : public BlockObstacle, public IMatchingAroundObs, public IHPBlock {
public:
    IMatchingAroundObs* AsMatchingAroundObs() override { return this; }
    IHPBlock* AsHPBlock() override { return this; }
    PIECE_KIND Kind() const override { return PIECE_KIND::BRICK; }
    static inline const std::string HIT_EFFECT = "FX_BrickA";
    static inline const std::string CHAIN_EFFECT = "FX_BrickB";
    static constexpr float EFFECT_TIME = 0.8f;
    static constexpr float CHAIN_DELAY = 0.1f;
    static inline const std::string HIT_SOUND = "zk_sfx_ob_brick_wall";
    static inline const std::string BREAK_SOUND = "zk_sfx_ob_brick_wall_2";

    void ShowFromPool() override;
    void OnDamageByItem(HardItemController* controller) override { OnDamageBy(nullptr); }
    void OnDamageBy(Block* block) override { Damage(); }
    bool CheckBlockCoverOnMatching() override { return CheckStandingObstacleCover(); }
    // The hit's effect: the wall sound unless this is the last hit point, and "FX_BrickA".
    void PlayBreakEffect() override;

    void OnMatchingAround() override { Damage(); }
    void SetHP(int32_t value) override;
    int32_t GetHP() const override { return _hp; }
    void SetLocationType() override {}
    virtual void Die();

    void Damage();
    bool isDie() const { return _isDie; }
    engine::GameObject* idleObject() const { return _idleObject.Get(); }

protected:
    static inline const std::string SHAPE_TAG = "brick_shape";
    // The shape work of the coloured kinds: PlaceShape destroys the shapes under the brick and
    // hangs the one for its position and hit points from `storage`; RemoveShape destroys them.
    void PlaceShape(const BlockBrickStorage& storage);
    void RemoveShape();
    BRICK_POS_TYPE CurrentPosType() const;

    bool _isDie = false;
    int32_t _hp = 5;
    engine::WeakRef<engine::GameObject> _idleObject;
};
