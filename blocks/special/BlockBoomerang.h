#pragma once
// The boomerang, made from a 2 by 2 square. When it fires it leaves its cell and flies along a
// curve, in 0.7 s, to one target cell chosen by the level's game mode, and hits that cell once.
// The choice serves the level's goal first (splash: a cell not yet painted; bring-down: a covered
// item or the way below one; tile: the ice covers; collect: a piece that still counts), else the
// default order (goal pieces, obstacles, coloured blocks, special blocks, any block). Boomerangs in
// flight never aim at the same block or splash cell (the last resort of the default order aside):
// the target block is marked WasBooTargeted, the splash cell isAlreadyBoomerangTarget.
//
// Launched from its own cell (Run: matched, hit, an item, the UFO-and-boomerang combination) it
// counts its goal "B_" + colour when the level has one and sends a copy to the goal icon; launched
// at a given cell (Run(col, row): combinations, its creation, a bring-down item on its placing
// cell) it counts nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "board/effects/SpecialBlockEffects.h"
#include "board/model/SpecialBlock.h"

class BlockBoomerang : public SpecialBlock {
public:
    PIECE_KIND Kind() const override { return PIECE_KIND::BOOMERANG; }
    static inline const std::string SHOOT_SOUND = "zk_sfx_in_boomerang_shoot";
    static inline const std::string RECREATION_SOUND = "zk_sfx_in_boomerang_recreation";
    static constexpr float FLIGHT_TIME = 0.7f;
    static constexpr float FLIGHT_HEIGHT = 1.0f;
    static constexpr float FLIGHT_MID_RATE = 0.5f;
    static constexpr float TARGET_LOCK_TIME = 0.2f;
    static constexpr float PLACE_DELAY = 0.516f;

    void ShowFromPool() override;
    void OnDamageByItem(HardItemController* controller) override { OnDamageBy(nullptr); }
    void OnDamageBy(Block* block) override;
    void OnMatching(bool useEffect) override;
    // The flight of the goal "B_" + colour to its icon.
    void MoveToGoalIcon() override;
    void OnReturnToPool() override;

    void Run() override;
    void Run(int32_t col, int32_t row) override;
    void SetMatchingCode(const std::string& code) override;
    void PlayPlaceReadyEffect() override;
    void PlaceOnBoard() override;
    void OnCreateAttack() override;
    // The hit at the end of the flight; col and row are those of the launch cell.
    void Attack(int32_t col, int32_t row) override;

    // The goal this boomerang counts: its spec code, "_" and its colour.
    std::string BoomerangGoalCode() const;
    TileSlot* targetSlot() const { return _targetSlot; }

    // --- target choice; `own` is the cell the boomerang stands on when it chooses (or none)
    TileSlot* GetTargetBYOrderOfpriority(TileSlot* own) const;
    TileSlot* GetSplashModeTarget(TileSlot* own) const;
    TileSlot* GetBringDownTarget(TileSlot* own) const;
    TileSlot* GetTileModeTarget(TileSlot* own) const;
    TileSlot* GetCollectingModeTarget(TileSlot* own) const;
    TileSlot* GetDefaultModeTarget(TileSlot* own) const;
    TileSlot* GetGoalTarget(TileSlot* own) const;
    TileSlot* GetObstacleTarget(TileSlot* own) const;
    TileSlot* GetGenralBlockTarget(TileSlot* own) const;
    TileSlot* GetSpecialBlockTarget(TileSlot* own) const;
    TileSlot* GetRandomTarget(TileSlot* own) const;
    static bool CanTargetBlock(const TileSlot* cell);
    static bool CanTargetBlockCover(const TileSlot* cell);
    static bool CanTargetTile(const TileSlot* cell);

protected:
    void FireInsteadOfPlacing() override { Run(col, row); }

private:
    void Launch(TileSlot* launchCell, bool fromOwnCell);
    void CreateActionEffect(TileSlot* launchCell, int32_t launchCol, int32_t launchRow);
    void Collecting();
    static TileSlot* DrawFrom(const std::vector<TileSlot*>& cells);

    TileSlot* _targetSlot = nullptr;  // cells live as long as the level
    engine::WeakRef<Block> _targetBlock;
    HeldEffect _placeEffect;
};
