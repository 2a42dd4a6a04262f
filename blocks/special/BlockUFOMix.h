#pragma once
// The base of the combinations of a UFO with a rocket ("16"), a TNT ("17") or a boomerang ("19").
// Every matchable block of the partner's colour (and every piece of the partner's kind in that
// colour) becomes a piece of the partner's kind when the line of the UFO reaches it; the new
// pieces are SUPER (they ignore hits) until the combination fires them one after another, 0.1 s
// apart, once the last line has landed; covered ones stay on the board unfired and are set idle
// at the end. The boom step ("Block_Wc" of the vibrate effect) ends the piece and releases the
// turn.
//
// Targets and converted pieces are held by WeakRef: a piece that has gone back to the pool is
// neither converted nor fired in its next life.
#include <cstdint>
#include <string>
#include <vector>

#include "blocks/special/BlockMix.h"
#include "board/effects/SpecialBlockEffects.h"

class BlockFactory;

class BlockUFOMix : public BlockMix {
public:
    static constexpr float FIRE_INTERVAL = 0.1f;

    void SetFeeds(Block* feedBlock, TileSlot* feedSlot) override;
    void Run() override { Attack(); }
    void Attack() override;
    void OnReturnToPool() override;

    const std::vector<engine::WeakRef<Block>>& targetBlocks() const { return _targetBlocks; }
    // The pieces to fire, in conversion order, and the covered ones that are not fired.
    const std::vector<engine::WeakRef<SpecialBlock>>& firedPieces() const { return _pieces; }
    const std::vector<engine::WeakRef<SpecialBlock>>& layeredPieces() const { return _layeredPieces; }

protected:
    // The scan's test for a block of the partner's colour.
    virtual bool IsTargetKind(const Block* block) const = 0;
    virtual void BeforeScan() {}
    // The conversion when a line arrives; the piece the line follows from then on, or null.
    virtual SpecialBlock* ConvertTarget(Block* target) = 0;
    // Fires one listed piece (its turn has come).
    virtual void FirePiece(SpecialBlock* piece) = 0;
    // Called for every listed piece when the firing starts (the rocket piece pauses falls).
    virtual void PrepareFire(SpecialBlock* piece) {}

    // Paints a converted cell while the piece stands on a painted cell.
    void PaintConverted(TileSlot* cell) const;
    void ListPiece(SpecialBlock* piece);

    BlockFactory* _blockFactory = nullptr;
    engine::WeakRef<Block> _feedBlock;
    TileSlot* _feedSlot = nullptr;

private:
    void CollectTargets();
    void CreateVibrateEffect();
    void CreateLineEffects();
    void CreateTheLineEffect(size_t index);
    void OnLineDone();
    void FireAll();
    void ReleaseLayered();
    void PlayBoomEffect();

    std::vector<engine::WeakRef<Block>> _targetBlocks;
    std::vector<engine::WeakRef<Effector>> _lineEffects;
    std::vector<engine::WeakRef<Effector>> _lineArriveEffects;
    std::vector<engine::WeakRef<SpecialBlock>> _pieces;
    std::vector<engine::WeakRef<SpecialBlock>> _layeredPieces;
    HeldEffect _vibrateEffect;
    size_t _doneLines = 0;
    size_t _firedCount = 0;
    bool _boomed = false;
};
