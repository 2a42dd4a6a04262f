#pragma once
// The only maker of pieces. Every piece put on the board is taken from the "Block" pool through
// GetBlock with a code, and every piece that leaves the board goes back through ReturnBlock.
// The factory turns a code into a block record, extended codes included (a rocket's direction,
// a special block's colour, an obstacle's hit points), keeps the pieces in use, and draws random
// coloured-block codes by the level's weights.
#include <stdexcept>
#include <string>
#include <vector>

#include "board/content/BlockCodeTable.h"
#include "board/content/BlockSpecDB.h"
#include "board/drops/LevelDropTables.h"
#include "board/model/IBoardContext.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/services/TLog.h"

class Block;
namespace VexaFramework {
class NwPoolManager;
}

// Raised when a piece cannot be made; the message is the factory's own.
class BlockCreationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BlockFactory : public engine::Component {
public:
    // The block factory of the board scene now running.
    static BlockFactory* Instance() { return CurrentBoardService(&IBoardContext::blockFactory); }

    // Set in the scene before the factory wakes (the scene builder loads them from content/).
    BlockSpecDB blockSpecDB;
    BlockCodeTable blockDefaultCodeTable;
    // The board scene it makes pieces for, handed to every piece it makes; set with the above.
    IBoardContext* context = nullptr;

    // A piece of that code, shown and registered as in use; throws BlockCreationError.
    Block* GetBlock(const std::string& code);
    Block* GetBlockOnLevelStart(const std::string& code) { return GetBlock(code); }
    void ReturnBlock(Block* block);

    // A random coloured-block code by the level's weights (the first entry whose running sum
    // reaches the drawn value, so an entry of weight 0 at the front still wins for 0). An
    // empty table gives "b1".
    std::string GetGeneralBlockCodeByPercent() const;
    // The weighted pick both draws use: the first entry whose running sum of weights is at least
    // r (r <= sum). Empty for an empty list.
    static const std::string& PickByWeight(const std::vector<BlockCodeAndCount>& entries, int32_t r);
    Block* GetRandomGeneralBlock();
    // True when a piece of that code can be made: its spec exists and its template is registered.
    bool CanMake(const std::string& code) const;

    void LevelStart() {}
    void LevelFinish();

    const std::vector<Block*>& activatedBlocks() const { return _activatedBlocks; }

    void Awake() override;

private:
    Block* MakeBlock(const std::string& code);

    VexaFramework::NwPoolManager* _poolManager = nullptr;
    std::vector<Block*> _activatedBlocks;
    bool _reportedNoScene = false;
    VexaFramework::TLog _log{"BlockFactory"};
};
