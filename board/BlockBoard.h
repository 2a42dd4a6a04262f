#pragma once
// The board root under which every cell and every block hangs. When it wakes it records its own
// local position as the board shaker's rest position.
#include "engine/Component.h"
#include "engine/Object.h"

class BoardShaker;

class BlockBoard : public engine::Component {
public:
    static BlockBoard* Instance() { return _instance.Get(); }

    BoardShaker* boardShaker = nullptr;

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::WeakRef<BlockBoard> _instance;
};
