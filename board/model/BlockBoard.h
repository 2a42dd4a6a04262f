#pragma once
// The board root under which every cell and every block hangs. When it wakes it records its own
// local position as the board shaker's rest position.
#include <string>
#include <unordered_map>

#include "board/model/IBoardContext.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class BoardShaker;

class BlockBoard : public engine::Component {
public:
    // The board of the board scene now running.
    static BlockBoard* Instance() { return CurrentBoardService(&IBoardContext::board); }

    BoardShaker* boardShaker = nullptr;
    // The goal display's icons by goal code, the targets of the goal flights (the display fills
    // it at level start).
    std::unordered_map<std::string, engine::WeakRef<engine::GameObject>> goalIcons;
};
