/*
 * Turns every trigger (match, hit, swap, placement) into one launch: two opposite waves are
 * planned and locked, paint is assigned, and one timer per step hits a cell of each wave. Run adds
 * leaving the board to Attack, while OnCreateAttack launches without leaving so that the rocket
 * can still be placed. The direction has to be set before the launch, and before the colour, since
 * the sprite name contains both.
 */
#include "blocks/special/BlockRocket.h"

#include <algorithm>
#include <memory>

#include "blocks/obstacles/BlockFlamingo.h"
#include "board/effects/BoardSound.h"
#include "board/model/BlockCode.h"
#include "board/model/BoardRandom.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/ShakeBoardData.h"
#include "data/defines/GameDefine.h"

namespace {
const std::string kCushion = "ocu";
const std::string kPlaceEffect = "FX_Block_R";
const std::string kActionEffect = "FX_Block_RAction";
}  // namespace

void BlockRocket::SetDirection(const std::string& code) {
    if (code.size() < 2)
        return;
    switch (code[1]) {
        case '1':
            direction = BLOCK_ROCKET_DIRECTION::ROW;
            break;
        case '0':
            direction = BLOCK_ROCKET_DIRECTION::COL;
            break;
        case 'r':
            direction =
                BoardRandom::Range(0, 2) == 0 ? BLOCK_ROCKET_DIRECTION::ROW : BLOCK_ROCKET_DIRECTION::COL;
            break;
        default:
            break;
    }
}

void BlockRocket::SetIcon(const std::string& spriteName) {
    // The passed name is ignored. A ROW rocket of colour "x" shows "R1_x"; without a colour the
    // old sprite stays.
    if (_matching_code.empty())
        return;
    Block::SetIcon("R" + std::string(DirectionDigit()) + "_" + _matching_code);
}

void BlockRocket::SetMatchingCode(const std::string& code) {
    _matching_code = code;
    SetIcon({});
}

void BlockRocket::OnDamageBy(Block* block) {
    // A cover takes the hit before the rocket does. A SUPER rocket ignores ordinary hits and waits
    // for OnDamageFromWild.
    if (CheckBlockCoverOnDamage(block) || currentState == BLOCK_STATE::SUPER)
        return;
    Run();
}

void BlockRocket::OnMatching(bool useEffect) {
    if (CheckBlockCoverOnMatching())
        return;
    Run();
}

void BlockRocket::OnDamageFromWild(Block* attacker) {
    // Leaving SUPER comes before the cover check, so if the cover absorbs this hit, a later
    // ordinary hit can still fire the rocket.
    currentState = BLOCK_STATE::IDLE;
    if (CheckBlockCoverOnDamage(attacker))
        return;
    Run();
}

void BlockRocket::OnReturnToPool() {
    SpecialBlock::OnReturnToPool();
    currentState = BLOCK_STATE::IDLE;
    _placeEffect.Reset();
}

void BlockRocket::Run() {
    TileSlot* cell = _connectedSlot;
    if (!cell)
        return;
    // The launch comes before LeaveBoard, so the timers of its hits are already pending when the
    // rocket leaves its cell.
    Attack(cell->col(), cell->row());
    LeaveBoard();
}

void BlockRocket::Run(int32_t c, int32_t r) {
    // Needs no connected cell, which lets combinations fire a pooled rocket that was never put on
    // one.
    Attack(c, r);
    LeaveBoard();
}

void BlockRocket::Attack(int32_t c, int32_t r) {
    // SUPER is accepted as well as IDLE, so a direct Run fires a waiting rocket. ON_ATTACK is
    // refused, so one rocket cannot attack twice through here.
    if (currentState != BLOCK_STATE::IDLE && currentState != BLOCK_STATE::SUPER)
        return;
    currentState = BLOCK_STATE::ON_ATTACK;
    ShakeBoard(ShakeType::ROCKET_LR);
    Launch(c, r);
    // The waves start one cell away, so the launch cell is only locked here and gets no hit.
    if (TileSlot* cell = CellAt(c, r))
        cell->LockByTime(GameDefine::ROCKET_LOCK_TIME);
    BoardSound::Play(SHOOT_SOUND);
}

void BlockRocket::OnCreateAttack() {
    BoardSound::Play(SHOOT_SOUND);
    ShakeBoard(ShakeType::ROCKET_LR);
    // The state is left untouched, so this launch does not use up the rocket: a later Run still
    // passes the check in Attack.
    Launch(col, row);
}

bool BlockRocket::StopsWave(const TileSlot* cell) {
    const Block* block = cell ? cell->connectedBlock() : nullptr;
    // A cushion under a cover does not stop the wave; the cover is what gets hit and the wave goes
    // on.
    return block && block->code() == kCushion && !block->GetBlockCover();
}

BlockRocket::Wave BlockRocket::PlanWave(int32_t c, int32_t r, int32_t dc, int32_t dr, int32_t start) {
    Wave wave;
    for (int32_t k = start;; ++k) {
        const int32_t wc = c + dc * k;
        const int32_t wr = r + dr * k;
        // The count check keeps the write below inside the array of 8 cells. With the default
        // start of 1, a wave from column 2 by (1, 0) takes columns 3, 4, 5 and so on.
        if (!MapDataManager::IsInBoard(wc, wr) || wave.count == static_cast<int32_t>(wave.cells.size()))
            break;
        TileSlot* cell = CellAt(wc, wr);
        if (!cell)
            break;
        cell->Lock();
        // Stored before the stop test, so the cushion itself is still hit.
        wave.cells[static_cast<size_t>(wave.count++)] = cell;
        if (StopsWave(cell))
            break;
    }
    return wave;
}

void BlockRocket::AssignPaint(const TileSlot* launch, Wave& first, Wave& second) {
    // A painted launch cell sets both starts to 0 and skips both searches.
    const bool fromPaint = IsSplashCell(launch);
    bool found = fromPaint;
    if (fromPaint)
        first.paintFrom = 0;
    for (int32_t i = 0; i < first.count && !found; ++i)
        if (IsSplashCell(first.cells[static_cast<size_t>(i)])) {
            // If the cell at index 2 is the first painted one, painting starts at index 3. If it
            // is the last cell of the wave, the start equals the count and nothing is painted.
            first.paintFrom = i + 1;
            found = true;
        }
    if (fromPaint)
        second.paintFrom = 0;
    // Searched only when neither the launch cell nor the first wave had paint, so at most one wave
    // paints in that case.
    for (int32_t i = 0; i < second.count && !found; ++i)
        if (IsSplashCell(second.cells[static_cast<size_t>(i)])) {
            second.paintFrom = i + 1;
            found = true;
        }
}

void BlockRocket::HitWaveCell(const Wave& wave, int32_t k, float lockTime, Block* attacker) {
    // The shorter wave runs out first; its later steps do nothing.
    if (k >= wave.count)
        return;
    TileSlot* cell = wave.cells[static_cast<size_t>(k)];
    cell->LockByTime(lockTime);
    HitCell(cell, attacker, wave.paintFrom >= 0 && k >= wave.paintFrom);
}

void BlockRocket::Launch(int32_t c, int32_t r) {
    StartActionEffect(c, r);
    const bool rowRocket = direction == BLOCK_ROCKET_DIRECTION::ROW;
    // Column waves: down, then up. Row waves: right, then left.
    const int32_t dc = rowRocket ? 1 : 0;
    // Row numbers grow upward, so -1 sends the first column wave down. The order matters to
    // AssignPaint, which searches the first wave before the second.
    const int32_t dr = rowRocket ? 0 : -1;
    Wave first = PlanWave(c, r, dc, dr);
    Wave second = PlanWave(c, r, -dc, -dr);
    // Paint is settled from the board as it stands now, before any hit of this launch can change a
    // cell.
    AssignPaint(CellAt(c, r), first, second);
    HitWaves(first, second);
}

void BlockRocket::HitWaves(Wave first, Wave second) {
    // The timers outlive this call, so they share one heap copy of both waves.
    auto waves = std::make_shared<std::array<Wave, 2>>(std::array<Wave, 2>{first, second});
    // Waves of 3 and 5 cells give 5 steps; step 0 runs with no delay, and both waves advance
    // together.
    const int32_t steps = std::max(first.count, second.count);
    for (int32_t k = 0; k < steps; ++k) {
        After(static_cast<float>(k) * GameDefine::ROCKET_INTERVAL, [this, waves, k] {
            for (const Wave& wave : *waves) HitWaveCell(wave, k, GameDefine::ROCKET_LOCK_TIME, this);
        });
    }
}

void BlockRocket::StartActionEffect(int32_t c, int32_t r) {
    // Taken before the delay, so drops stay held until the effect runs the release. The callback
    // captures values rather than the rocket itself.
    AddDropLock();
    std::function<void()> release = DropLockRelease();
    const std::string trigger = "Block_RAction" + std::string(DirectionDigit()) + "_" + _matching_code;
    After(ACTION_EFFECT_DELAY, [c, r, trigger, release] {
        Effector* fx = SpecialBlockEffects::TakeOnCell(kActionEffect, CellAt(c, r));
        SpecialBlockEffects::PlayAndReturn(kActionEffect, fx, trigger, release);
    });
}

void BlockRocket::PlayPlaceReadyEffect() {
    AddDropLock();
    TileSlot* cell = CellAt(col, row);
    _placeEffect =
        SpecialBlockEffects::TakeHeld(kPlaceEffect, cell ? &cell->gameObject()->transform() : nullptr);
    SpecialBlockEffects::PlayKeep(_placeEffect.Get(), "Block_R_" + _matching_code + "a");
}

void BlockRocket::PlaceOnBoard() {
    BoardSound::Play(RECREATION_SOUND);
    TileSlot* cell = CellAt(col, row);
    // Placing onto a flamingo fires the rocket at once. The lock from PlayPlaceReadyEffect is
    // removed and the held effect returned first, because the normal placing steps that follow are
    // skipped.
    if (cell && PieceAs<BlockFlamingo>(cell->connectedBlock(), PIECE_KIND::FLAMINGO)) {
        RemoveDropLock();
        SpecialBlockEffects::Return(_placeEffect);
        Run(col, row);
        return;
    }
    const std::string trigger = "Block_R" + std::string(DirectionDigit()) + "_" + _matching_code + "b";
    if (Effector* fx = _placeEffect.Get())
        SpecialBlockEffects::PlayAndReturn(kPlaceEffect, fx, trigger);
    // The effect goes back by itself after playing, so the handle is dropped here to keep the
    // rocket from holding it.
    _placeEffect.Reset();
    After(PLACE_DELAY, [this] { PlaceEffectComplete(); });
}

void BlockRocket::PlaceOnBoardByStartItem() {
    Effector* fx = SpecialBlockEffects::TakeOnCell(kPlaceEffect, CellAt(col, row));
    if (fx)
        SpecialBlockEffects::PlayAndReturn(
            kPlaceEffect, fx, "Block_R" + std::string(DirectionDigit()) + "_" + _matching_code + "b");
    After(PLACE_DELAY, [this] { PlaceEffectComplete(); });
}
