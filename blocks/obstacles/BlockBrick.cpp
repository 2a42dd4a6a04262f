#include "blocks/obstacles/BlockBrick.h"

#include "blocks/obstacles/ObstacleEffects.h"
#include "board/effects/BoardSound.h"
#include "board/model/IBoardContext.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void BlockBrick::ShowFromPool() {
    _isDie = false;
    _hp = 5;
    BlockObstacle::ShowFromPool();
}

void BlockBrick::SetHP(int32_t value) {
    _hp = value;
    SetIcon("");
}

void BlockBrick::PlayBreakEffect() {
    if (_hp > 1)
        BoardSound::Play(HIT_SOUND);
    if (TileSlot* cell = getConnectedSlot())
        ObstacleEffects::PlayFor(HIT_EFFECT, &cell->gameObject()->transform(), EFFECT_TIME);
}

void BlockBrick::Damage() {
    if (CheckBlockCoverOnMatching() || _hp <= 0)
        return;
    PlayBreakEffect();
    --_hp;
    if (_hp == 0)
        Die();
    else
        SetIcon("");
}

void BlockBrick::Die() {
    if (_isDie)
        return;
    _isDie = true;
    BoardSound::Play(BREAK_SOUND);
    TileSlot* own = getConnectedSlot();
    MapDataManager* map = context ? context->map() : nullptr;
    if (own && map) {
        const std::string specCode = code();
        for (TileSlot* next : map->getTileSlot4Dir(own)) {
            if (next->code() != specCode)
                continue;
            // The brick goes back to its pool below; the chain waits on the neighbour's cell.
            ObstacleEffects::After(CHAIN_DELAY, next->gameObject(), [next] {
                auto* brick = PieceAs<BlockBrick>(next->connectedBlock(), PIECE_KIND::BRICK);
                if (!brick)
                    return;
                ObstacleEffects::PlayFor(CHAIN_EFFECT, &next->gameObject()->transform(), EFFECT_TIME);
                brick->Die();
            });
        }
    }
    if (own)
        own->DestroyBlock();
}

BRICK_POS_TYPE BlockBrick::CurrentPosType() const {
    MapDataManager* map = context ? context->map() : nullptr;
    auto isBrick = [map](int32_t c, int32_t r) {
        TileSlot* cell = map ? map->getTileSlot(c, r) : nullptr;
        return cell && PieceAs<BlockBrick>(cell->connectedBlock(), PIECE_KIND::BRICK) != nullptr;
    };
    const bool left = isBrick(col - 1, row);
    const bool right = isBrick(col + 1, row);
    if (left && right)
        return BRICK_POS_TYPE::MID;
    if (left)
        return BRICK_POS_TYPE::RIGHT;
    if (right)
        return BRICK_POS_TYPE::LEFT;
    return BRICK_POS_TYPE::ONLY;
}

void BlockBrick::RemoveShape() {
    // Found by tag among the brick's own children: a shape outlives the handle to it when the
    // brick goes back to its pool (a new life for the whole tree), and must still go.
    // Shapes leave the brick's tree before they are destroyed at the end of the frame, so that
    // the brick can go back to its pool in the same frame.
    engine::Transform& t = gameObject()->transform();
    for (int i = t.childCount() - 1; i >= 0; --i) {
        engine::GameObject* child = t.GetChild(i)->gameObject();
        if (child->tag != SHAPE_TAG)
            continue;
        child->transform().SetParent(nullptr, false);
        child->SetActive(false);
        engine::Destroy(child);
    }
    _idleObject.Reset();
}

void BlockBrick::PlaceShape(const BlockBrickStorage& storage) {
    RemoveShape();
    engine::GameObject* shape = storage.GetObject(CurrentPosType(), _hp);
    shape->tag = SHAPE_TAG;
    shape->transform().SetParent(&gameObject()->transform(), false);
    shape->transform().set_localPosition({0, 0, 0});
    shape->transform().set_localScale({1, 1, 1});
    _idleObject = shape;
}
