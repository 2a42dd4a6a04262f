#pragma once
// The UFO, made from a line of five. It carries a colour, and when it fires it strikes every
// matchable block of that colour on the board: a line runs from its cell to each target in turn
// (one every 0.05 s), and 0.5 s after the last line has landed all targets are hit at once; the
// boom step 0.36 s later ends the firing and releases the turn. It fires at its creation by the
// player's swap (in the colour of the matched line), when swapped with a coloured block (in that
// block's colour; it then leaves the board), and when a special block is placed onto its cell
// (ForceAttack, in a colour drawn by the level's drop weights). Hits never fire it.
//
// Each firing keeps its own record (start cell, targets, effects), so a forced firing that runs
// on after the UFO has left the board is never disturbed by a later use of the object. Targets
// are held by WeakRef: a target that has gone back to the pool is skipped, never hit in its next
// life.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/effects/SpecialBlockEffects.h"
#include "board/model/SpecialBlock.h"

class BlockUFO : public SpecialBlock {
public:
    PIECE_KIND Kind() const override { return PIECE_KIND::UFO; }
    static inline const std::string LOOP_SOUND = "zk_sfx_in_wild_loop";
    static inline const std::string SHOOT_SOUND = "zk_sfx_in_wild_shoot";
    static inline const std::string RECREATION_SOUND = "zk_sfx_in_wild_recreation";
    static constexpr float LINE_INTERVAL = 0.05f;
    static constexpr float HIT_DELAY = 0.5f;
    static constexpr float BOOM_DELAY = 0.36f;
    static constexpr float FORCE_LOCK_TIME = 0.5f;
    static constexpr float PLACE_DELAY = 0.2f;
    static constexpr float START_ITEM_PLACE_DELAY = 0.5f;

    // One firing: the cell it started from, its targets in scan order and its effects.
    struct Firing {
        int32_t lastCol = -1;
        int32_t lastRow = -1;
        std::vector<engine::WeakRef<Block>> targetBlocks;
        std::vector<engine::WeakRef<Effector>> lineEffects;
        std::vector<engine::WeakRef<Effector>> lineArriveEffects;
        HeldEffect vibrateEffect;
        size_t doneLines = 0;
        bool boomed = false;
    };

    void ShowFromPool() override;
    // Always the sprite "UFO": the UFO looks the same in every colour.
    void SetIcon(const std::string& spriteName) override;
    // Only a cover on the UFO takes the hit.
    void OnDamageBy(Block* block) override { CheckBlockCoverOnDamage(block); }

    // The swap with a coloured block: fires in the colour set just before and leaves the board
    // after the hit.
    void Run() override;
    void PlayPlaceReadyEffect() override;
    void PlaceOnBoardByStartItem() override;
    void PlaceOnBoard() override;
    void OnCreateAttack() override;
    // The hit of the current firing.
    void Attack() override;

    // Fires in a colour drawn by the level's drop weights and leaves the board at once; the
    // firing runs on from the cell it stood on.
    virtual void ForceAttack();
    // A piece placed onto its cell makes it fire.
    void GiveWayToPlacedPiece(TileSlot* cell, Block* placed) override { ForceAttack(); }
    // Starts one firing from the UFO's column and row.
    void Execute();

    // The record of the latest firing (tests and the board's dump read it).
    const Firing* currentFiring() const { return _firing.get(); }
    static bool IsTarget(const TileSlot* cell, const std::string& colour);
    // Every target in scan order: rows 8 to 0, and in each row columns 0 to 8.
    static void CollectTargets(const std::string& colour, std::vector<engine::WeakRef<Block>>& out);
    // "B", "R1", "R0", "T" or "" for the arrival trigger of a line on that block.
    static std::string ArriveKind(const Block* block);

protected:
    void FireInsteadOfPlacing() override { ForceAttack(); }

private:
    void CreateVibrateEffect(const std::shared_ptr<Firing>& firing);
    void CreateLineEffects(const std::shared_ptr<Firing>& firing);
    void CreateTheLineEffect(const std::shared_ptr<Firing>& firing, size_t index);
    void OnLineDone(const std::shared_ptr<Firing>& firing);
    void Hit(Firing& firing);
    void PlayBoomEffect(const std::shared_ptr<Firing>& firing);
    void PlayPlaceReadyEffectBySelf();

    std::shared_ptr<Firing> _firing;
    HeldEffect _placeEffect;
    bool _isRun = false;
    bool _hasPlaceEffect = false;
};
