#pragma once
// The rocket, made from a line of four: it clears its column (COL) or its row (ROW). From its
// launch position two waves run outward in opposite directions and hit one cell every
// ROCKET_INTERVAL seconds, until the board's edge or an uncovered cushion stops them; in splash
// mode the waves also paint. It fires when matched, hit by a special block or an item, at its
// creation by the player's swap, when a combination or a start booster uses it, and when a UFO
// combination wakes it (OnDamageFromWild).
//
// Every cell of a launch is planned (and locked) at the launch; its hit runs on a timer of the
// rocket. The rocket leaves the board at once when it fires, and goes back to the pool after the
// last hit of its waves (see SpecialBlock), so the waves keep it as their attacker.
#include <array>
#include <cstdint>
#include <string>

#include "board/effects/SpecialBlockEffects.h"
#include "board/model/SpecialBlock.h"

class BlockRocket : public SpecialBlock {
public:
    PIECE_KIND Kind() const override { return PIECE_KIND::ROCKET; }
    static inline const std::string SHOOT_SOUND = "zk_sfx_in_rocket_shoot";
    static inline const std::string RECREATION_SOUND = "zk_sfx_in_rocket_recreation";
    static constexpr float ACTION_EFFECT_DELAY = 0.05f;
    static constexpr float PLACE_DELAY = 0.5f;

    // COL: the rocket clears its column; ROW: its row. Not reset by the pool: whoever takes a
    // rocket sets it.
    BLOCK_ROCKET_DIRECTION direction = BLOCK_ROCKET_DIRECTION::COL;

    BLOCK_ROCKET_DIRECTION GetDirection() const override { return direction; }
    void SetDirection(BLOCK_ROCKET_DIRECTION dir) override { direction = dir; }
    // From the second character of an extended code: '1' ROW, '0' COL, 'r' drawn (0 ROW, 1 COL);
    // anything else leaves the direction as it is.
    void SetDirection(const std::string& code);
    // The direction's digit in sprite and trigger names: "1" for ROW, "0" for COL.
    const char* DirectionDigit() const { return direction == BLOCK_ROCKET_DIRECTION::ROW ? "1" : "0"; }

    void ShowFromPool() override { SpecialBlock::ShowFromPool(); }
    // The sprite "R" + direction digit + "_" + colour, and only once the rocket has a colour.
    void SetIcon(const std::string& spriteName) override;
    void OnDamageByItem(HardItemController* controller) override { OnDamageBy(nullptr); }
    void OnDamageBy(Block* block) override;
    void OnMatching(bool useEffect) override;
    void OnReturnToPool() override;

    void Run() override;
    void Run(int32_t col, int32_t row) override;
    void SetMatchingCode(const std::string& code) override;
    void PlayPlaceReadyEffect() override;
    void PlaceOnBoardByStartItem() override;
    void PlaceOnBoard() override;
    void OnCreateAttack() override;
    void Attack(int32_t col, int32_t row) override;

    // The wake-up of a rocket made SUPER by the rocket-and-UFO combination.
    void OnDamageFromWild(Block* attacker);

    // One straight run of cells from a launch position, in the order they are hit.
    struct Wave {
        std::array<TileSlot*, 8> cells{};
        int32_t count = 0;
        int32_t paintFrom = -1;  // the first cell that is painted; -1: none
    };
    // Plans a wave from (col, row) one cell at a time by (dc, dr), starting `start` cells away:
    // every cell is locked (untimed) as it is planned, and an uncovered cushion ends the wave
    // after its own cell. Cells off the board are never planned.
    static Wave PlanWave(int32_t col, int32_t row, int32_t dc, int32_t dr, int32_t start = 1);
    static bool StopsWave(const TileSlot* cell);
    // The splash rule of one launch: from a painted launch cell both waves paint to their ends;
    // otherwise the first painted cell met (first wave before the second) starts the paint one
    // cell beyond it, in that wave only. Outside splash mode nothing is painted.
    static void AssignPaint(const TileSlot* launch, Wave& first, Wave& second);
    // The k-th cell of a wave at its time: locked for `lockTime`, painted when its wave paints
    // there, then hit with the attacker.
    static void HitWaveCell(const Wave& wave, int32_t k, float lockTime, Block* attacker);

protected:
    void FireInsteadOfPlacing() override { Run(col, row); }

private:
    void Launch(int32_t col, int32_t row);
    void StartActionEffect(int32_t col, int32_t row);
    void HitWaves(Wave first, Wave second);

    HeldEffect _placeEffect;
};
