#include "blocks/obstacles/BlockBrickGray.h"

namespace {
const BlockBrickStorage& Storage() {
    static const BlockBrickStorage& storage = BlockBrickStorage::ForCode("obg");
    return storage;
}
}  // namespace

void BlockBrickGray::SetLocationType() {
    PlaceShape(Storage());
}

void BlockBrickGray::Die() {
    if (_isDie)
        return;
    BlockBrick::Die();
    RemoveShape();
}

void BlockBrickGray::OnReturnToPool() {
    // Nothing of the base resets; the next take sets what the brick needs. The factory's own
    // mark stays, so that the brick is never handed back twice.
    IsReturnedPool = true;
}
