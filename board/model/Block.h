#pragma once
// The base of every piece on the board: coloured blocks, special blocks and their combinations,
// obstacles, covers and the bring-down item. It carries what all pieces share (block record,
// cell, position, state, icon, cover, drop component) and the hooks through which the board
// talks to a piece, each with a default that the kinds override.
//
// Pieces are made only by BlockFactory::GetBlock and leave only through ReturnBlock; one object
// is reused many times in a level. Anything that keeps a piece across frames keeps a
// engine::WeakRef<Block>, which reads null once the piece has gone back to its pool.
#include <cstdint>
#include <string>

#include "board/model/BoardTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

struct BlockSpec;
class BlockCover;
class BlockDropper;
class BlockObstacle;
class HardItemController;
class IHPBlock;
class IMatchingAroundObs;
class IMatchingDirectObs;
class SpecialBlock;
class IBoardContext;
class TileSlot;
namespace engine {
class SpriteRenderer;
}

class Block : public engine::Component {
public:
    // The board scene the piece plays in; handed over by the factory that makes it.
    IBoardContext* context = nullptr;
    int32_t col = -1;
    int32_t row = -1;
    BLOCK_STATE currentState = BLOCK_STATE::IDLE;
    BlockDropper* dropper =
        nullptr;  // on this piece's own object; present when its block record says it drops
    bool IsReturnedPool = false;
    const BlockSpec* specData = nullptr;

    // --- virtual hooks, in the order of their slots
    virtual bool WasBooTargeted() const { return _wasBooTargeted; }
    virtual void WasBooTargeted(bool value);
    virtual const std::string& GoalCode() const;
    virtual bool CanBoomerangTarget() const;
    virtual bool IsMatchingBlock() const;
    virtual const std::string& Matching_Code() const;
    virtual void InitOnAwake();
    virtual void ShowFromPool();
    virtual void SetIcon(const std::string& spriteName);
    virtual void SetData(const BlockSpec* spec);
    virtual void OnDamageByItem(HardItemController* controller) {}
    virtual void OnDamageByWindPress(Block* block);
    virtual void OnDamageBy(Block* block);
    virtual void OnDestroyBySpecialBlock() {}
    virtual void OnCompleteSpecialBlocksEffect() {}
    virtual void ChangePreviewIcon(const std::string& targetCode) {}
    virtual void OnDropArrive();
    // Called at every touch of a landing: announces the cell for the combo check; true ends the
    // landing at once (a cover may ask for that).
    virtual bool DoDropEndPerform();
    virtual void DoDropStartPerform();
    virtual bool IsDropEnableBlock() const;
    virtual void OnMatching(bool useEffect) {}
    virtual bool CheckBlockCoverOnMatching();
    virtual bool CheckBlockCoverOnDamage(Block* block);
    virtual bool CheckBlockCoverOnDamageByItem(HardItemController* controller);
    virtual void CollectGoal(bool isDisplayUpdateRightNow);
    virtual void OnSyncDamageBySpecialBlock(const std::string& attackerCode) {}
    virtual void PlayBreakEffect() {}
    virtual void MoveToGoalIcon();
    virtual void OnReturnToPool();
    virtual void OnDamageComplete();
    // A special block is being placed onto this piece's cell: the piece gives way. By default
    // it takes the placed piece's hit; a digging TNT blasts, a UFO fires, an obstacle leaves.
    virtual void GiveWayToPlacedPiece(TileSlot* cell, Block* placed);
    // The kind of piece, for the board's steps that treat kinds differently.
    virtual PIECE_KIND Kind() const { return PIECE_KIND::OTHER; }

    // --- plain operations
    const std::string& code() const;
    // The piece as the hit-point interface, a special block, an obstacle or a cover (null when it
    // is not one), for the factory that makes a piece at every spawn and the counts of the board:
    // each kind answers for itself, so that they ask without a cast.
    virtual IHPBlock* AsHPBlock() { return nullptr; }
    virtual SpecialBlock* AsSpecialBlock() { return nullptr; }
    virtual BlockObstacle* AsObstacle() { return nullptr; }
    virtual BlockCover* AsCover() { return nullptr; }
    // The piece's reaction to a match beside its cell, or to a match of the block it covers
    // (null when it has none): capabilities any obstacle or cover may add.
    virtual IMatchingAroundObs* AsMatchingAroundObs() { return nullptr; }
    virtual IMatchingDirectObs* AsMatchingDirectObs() { return nullptr; }
    const BlockSpec* GetSpecData() const { return specData; }

    // Called by the cell only.
    void ConnectSlot(TileSlot* slot);
    void DisConnectSlot();
    // The piece's cell reads again what gravity asks of it: called by whatever changes the
    // piece's drop state or destination, cover or drop rule (IsDropEnableBlock).
    void DropFactsChanged() const;
    TileSlot* getConnectedSlot() const { return _connectedSlot; }

    void ChangeLayer(const std::string& layerName, int32_t order);
    void ChangePrevLayer();
    void ShowIcon();
    void HideIcon();
    const std::string& GetIconSprite() const;
    engine::SpriteRenderer* icon() const { return _icon; }

    void AddBlockCover(BlockCover* blockCover);
    BlockCover* GetBlockCover() const { return _blockCover.Get(); }
    void DisconnectBlockCover();
    void DestroyBlockCover();

    void ChangeState(BLOCK_STATE state) { currentState = state; }
    float getGoalMoveScale() const;

    // --- drop interface, forwarded to the drop component (nothing without one)
    BLOCK_DROP_STATE currentDropState() const;
    BLOCK_DROP_STATE CurrentDropState() const { return currentDropState(); }
    void ChangeDropState(BLOCK_DROP_STATE state);
    void DropPause();
    void DropPause(float duration);
    void DropReStart();
    float velocity() const;
    void OnDropUpdate();
    void CheckBasicDirectionDropUpdate();
    void CheckDiaDiretionDropOnUpdate();

    void Awake() override;

protected:
    TileSlot* _connectedSlot = nullptr;  // cells live as long as the level
    engine::SpriteRenderer* _icon = nullptr;
    engine::WeakRef<BlockCover> _blockCover;
    bool _wasBooTargeted = false;

private:
};

// True for a piece of the given kind (false for no piece).
inline bool IsPieceKind(const Block* block, PIECE_KIND kind) {
    return block && block->Kind() == kind;
}

// The piece as the class of its kind, or none. Each kind Kind() names is one class (with the
// subclasses that keep its kind, such as the bricks), so the kind answers what a cast would.
template <class T>
T* PieceAs(Block* block, PIECE_KIND kind) {
    return IsPieceKind(block, kind) ? static_cast<T*>(block) : nullptr;
}
template <class T>
const T* PieceAs(const Block* block, PIECE_KIND kind) {
    return IsPieceKind(block, kind) ? static_cast<const T*>(block) : nullptr;
}

// The piece as a special block, an obstacle (covers are obstacles too) or a cover, or none (also
// for no piece), through the piece's own answer.
inline SpecialBlock* SpecialOf(Block* block) {
    return block ? block->AsSpecialBlock() : nullptr;
}
inline const SpecialBlock* SpecialOf(const Block* block) {
    return block ? const_cast<Block*>(block)->AsSpecialBlock() : nullptr;
}
inline BlockObstacle* ObstacleOf(Block* block) {
    return block ? block->AsObstacle() : nullptr;
}
inline BlockCover* CoverOf(Block* block) {
    return block ? block->AsCover() : nullptr;
}
