#include "blocks/obstacles/BlockBrickRed.h"

namespace {
const BlockBrickStorage& Storage() {
    static const BlockBrickStorage& storage = BlockBrickStorage::ForCode("obr");
    return storage;
}
}  // namespace

void BlockBrickRed::SetLocationType() {
    PlaceShape(Storage());
}

void BlockBrickRed::Die() {
    if (_isDie)
        return;
    BlockBrick::Die();
    RemoveShape();
}

void BlockBrickRed::OnReturnToPool() {
    // Nothing of the base resets; the next take sets what the brick needs. The factory's own
    // mark stays, so that the brick is never handed back twice.
    IsReturnedPool = true;
}
