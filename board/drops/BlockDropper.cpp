/*
 * Turns a free cell below a block into a fall spread over fixed steps. SetDrop claims the target
 * cell when the fall begins, and MoveDrop then runs Advance until the target height is reached.
 * Arrive either chains into another fall at the same velocity or reverses the velocity for Bounce,
 * and CompleteLanding gives up the destination and looks for one more fall. PAUSE, BREAK and
 * BREAK_OWNER interrupt this path and cost the block its velocity. Awake has to run first, since
 * SetDrop and MoveDrop use the block without testing it.
 */
#include "board/drops/BlockDropper.h"

#include <cmath>

#include "board/content/IngameConfig.h"
#include "board/effects/BoardSound.h"
#include "board/model/Block.h"
#include "board/model/BoardRandom.h"
#include "board/model/IBoardContext.h"
#include "board/model/ILevelPlay.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "board/tiles/TileWater.h"
#include "board/turn/LogicDispatcher.h"
#include "data/defines/GameDefine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/services/TimeManager.h"

namespace {

// floor(v) as an integer, for board coordinates (far inside the integer range), without the
// library call that std::floor is on the baseline instruction set.
inline int32_t FloorToInt(float v) {
    // The cast cuts toward zero, which is one too high for negative fractions: -0.3 becomes 0 and
    // is corrected to -1, while 2.7 gives 2 and -2.0 stays -2.
    const int32_t truncated = static_cast<int32_t>(v);
    return v < static_cast<float>(truncated) ? truncated - 1 : truncated;
}

// The landing sound, made once rather than at every landing.
const std::string kDropSound = "zk_sfx_in_block_drop";

// An empty cell (null) does not count as an obstacle here; only a block that is present and may
// not fall does.
bool CannotDrop(const Block* b) {
    return b && !b->IsDropEnableBlock();
}

inline bool DropEnable(const TileSlot* cell) {
    return cell && cell->IsEmpty() && cell->currentState == TILE_SLOT_STATE::OPEN && !cell->blockSpawner;
}

}  // namespace

void BlockDropper::Awake() {
    _connectedBlock = gameObject()->GetComponent<Block>();
}

// The timer's listener captures this component, so it has to be disconnected before the component
// goes away.
void BlockDropper::OnDestroy() {
    RemovePauseTimer();
}

void BlockDropper::SetState(BLOCK_DROP_STATE state) {
    if (currentDropState == state)
        return;
    currentDropState = state;
    if (_connectedBlock)
        _connectedBlock->DropFactsChanged();
}

void BlockDropper::SetDestination(TileSlot* cell) {
    if (_destTileSlot == cell)
        return;
    _destTileSlot = cell;
    if (_connectedBlock)
        _connectedBlock->DropFactsChanged();
}

const IngameConfig* BlockDropper::Config() {
    const uint64_t epoch = engine::LifeEpoch();
    // The stored epoch starts at UINT64_MAX, which makes the first call look the instance up.
    if (_configEpoch != epoch) {
        _config = IngameConfig::Instance();
        _configEpoch = epoch;
    }
    return _config;
}

MapDataManager* BlockDropper::Map() const {
    // The block was made by its scene's factory, which gave it that scene's context: the same
    // registry as the scene's accessor, without finding the current scene on every step.
    if (const IBoardContext* context = _connectedBlock ? _connectedBlock->context : nullptr)
        return context->map();
    return MapDataManager::Instance();
}

engine::Vector3 BlockDropper::position() const {
    return gameObject()->transform().localPosition();
}

void BlockDropper::set_position(engine::Vector3 p) {
    gameObject()->transform().set_localPosition(p);
}

bool BlockDropper::IsDropEnableCell(const TileSlot* cell) {
    return DropEnable(cell);
}

bool BlockDropper::MayFallInto(const TileSlot* below) {
    return below && (below->currentState == TILE_SLOT_STATE::SLEEP || DropEnable(below));
}

bool BlockDropper::CanStartDrop() const {
    // The state first: it is the cheapest test, and a falling block fails it.
    if (!(currentDropState == BLOCK_DROP_STATE::IDLE || currentDropState == BLOCK_DROP_STATE::DROP_END ||
          (currentDropState == BLOCK_DROP_STATE::PAUSE && !_destTileSlot)))
        return false;
    return _connectedBlock && _connectedBlock->getConnectedSlot() && _connectedBlock->IsDropEnableBlock();
}

void BlockDropper::CheckBasicDirectionDropOnUpdate() {
    if (CanStartDrop())
        CheckBasicDirectionDrop();
}

void BlockDropper::CheckDiaDirectionDropOnUpdate() {
    if (CanStartDrop())
        TrySlides();
}

bool BlockDropper::TrySlides() {
    // Drawn before the cells are tested, so a call takes one number from BoardRandom whether or
    // not a slide is possible.
    const bool rightFirst = BoardRandom::Range(0, 2) == 1;
    // A slide needs a drop-enable cell diagonally below; when neither side has one, both checks
    // would fail at that test (the draw above is made all the same).
    const TileSlot* own = _connectedBlock->getConnectedSlot();
    const MapDataManager* map = Map();
    if (own && map && !DropEnable(map->getTileSlot(own->col() - 1, own->row() - 1)) &&
        !DropEnable(map->getTileSlot(own->col() + 1, own->row() - 1)))
        return false;
    return TrySlidesAfterDraw(rightFirst);
}

bool BlockDropper::TrySlidesAfterDraw(bool rightFirst) {
    if (rightFirst)
        return RightSideDropCheck() || LeftSideDropCheck();
    return LeftSideDropCheck() || RightSideDropCheck();
}

bool BlockDropper::CheckDrop() {
    return CheckBasicDirectionDrop() || TrySlides();
}

// Commits the block to a fall. The destination is connected now, not on arrival, so while the
// block is still in the air the checks of other blocks already find it in that cell.
void BlockDropper::SetDrop(TileSlot* destTile, BLOCK_DROP_DIRECTION direction, float vel) {
    // A paused block receives its destination but stays in PAUSE, so MoveDrop holds it still until
    // DropRestart or the pause timer switches it to DROP.
    if (currentDropState != BLOCK_DROP_STATE::PAUSE)
        SetState(BLOCK_DROP_STATE::DROP);
    if (TileSlot* own = _connectedBlock->getConnectedSlot())
        own->disconnectBlock();
    destTile->connectBlock(_connectedBlock);
    _drop_direction = direction;
    SetDestination(destTile);
    engine::Vector3 p = destTile->gameObject()->transform().localPosition();
    // Advance, Arrive and Bounce measure against this copy, so it has to be renewed together with
    // the destination cell.
    _destPos = {p.x, p.y};
    _connectedBlock->DoDropStartPerform();
    // Zero or a negative value keeps the current velocity. The drop checks pass the block's own
    // velocity, so a chained fall carries on at its speed.
    if (vel > 0)
        velocity = vel;
}

bool BlockDropper::CheckBasicDirectionDrop() {
    if (_foundWater)
        return false;
    TileSlot* own = _connectedBlock->getConnectedSlot();
    MapDataManager* map = Map();
    if (!own || !map)
        return false;
    // Most blocks rest on a block or the bottom: the scan below would end at its first cell.
    if (!MayFallInto(map->getTileSlot(own->col(), own->row() - 1)))
        return false;
    ILevelPlay* storage = LogicDispatcher::Level();
    bool bringDown = storage && storage->IsBringDownMode();
    if (bringDown) {
        if (_flamingoTestedFor != _connectedBlock) {
            _flamingoTestedFor = _connectedBlock;
            _isFlamingo = IsPieceKind(_connectedBlock, PIECE_KIND::FLAMINGO);
        }
        bringDown = _isFlamingo;
    }
    // Scans down for the lowest reachable cell. From row 5, with row 4 free, row 3 asleep, row 2
    // free and row 1 occupied, the candidate goes 4, then 2, and the fall ends in row 2. Sleeping
    // cells are passed but never chosen, so a column with only sleeping cells above an obstacle
    // gives no fall.
    TileSlot* candidate = nullptr;
    for (int32_t r = own->row() - 1; r >= 0; --r) {
        TileSlot* cell = map->getTileSlot(own->col(), r);
        if (cell && cell->currentState == TILE_SLOT_STATE::SLEEP)
            continue;
        if (!DropEnable(cell))
            break;
        candidate = cell;
        if (bringDown && IsTileKind(cell->GetConnectedTile(), TILE_KIND::WATER)) {
            // A flamingo stops at the first free water cell, even with free cells below it. The
            // flag then bars further straight falls until OnReturnToPool clears it.
            _foundWater = true;
            break;
        }
    }
    if (!candidate)
        return false;
    SetDrop(candidate, BLOCK_DROP_DIRECTION::UNDER, velocity);
    return true;
}

// Tries a slide to one side (-1 left, +1 right), into the cell one row down. The target must be
// free, and the neighbouring column must not be about to fill that cell itself. A neighbour cell
// that is BLOCKING or holds an immovable block settles this at once; otherwise both column checks
// must agree.
bool BlockDropper::SideDropCheck(int32_t side) {
    TileSlot* own = _connectedBlock->getConnectedSlot();
    MapDataManager* map = Map();
    if (!own || !map)
        return false;
    TileSlot* sideCell = map->getTileSlot(own->col() + side, own->row());
    if (!sideCell)
        return false;
    TileSlot* target = map->getTileSlot(own->col() + side, own->row() - 1);
    if (!DropEnable(target))
        return false;
    const bool blockedSide =
        CannotDrop(sideCell->connectedBlock()) || sideCell->currentState == TILE_SLOT_STATE::BLOCKING;
    if (!blockedSide && !(CheckOnMyLine(own) && CheckOnNextToLine(sideCell)))
        return false;
    SetDrop(target, side < 0 ? BLOCK_DROP_DIRECTION::LEFT : BLOCK_DROP_DIRECTION::RIGHT, velocity);
    target->connectBlock(_connectedBlock);
    return true;
}

// True when something above in the block's own column stops falls: a BLOCKING cell or a block that
// may not drop. Missing cells are skipped, and a column without such an obstacle gives false.
bool BlockDropper::CheckOnMyLine(const TileSlot* own) const {
    MapDataManager* map = Map();
    for (int32_t r = own->row() + 1; r < GameDefine::MAX_ROW; ++r) {
        TileSlot* cell = map->getTileSlot(own->col(), r);
        if (!cell)
            continue;
        if (cell->currentState == TILE_SLOT_STATE::BLOCKING || CannotDrop(cell->connectedBlock()))
            return true;
    }
    return false;
}

// True when nothing in the neighbouring column can still fall into the slide's target, judged
// first below the block's row and then from that row upward.
bool BlockDropper::CheckOnNextToLine(const TileSlot* side) const {
    MapDataManager* map = Map();
    const float myY = position().y;
    // Blocks belong to their destination cell while still in the air, so the actual height counts.
    // At height 5, a block assigned to row 2 but still at 4.5 refuses the slide (5 <= 5.5); once
    // it is down at 3 it no longer does (5 > 4).
    for (int32_t r = 0; r < side->row(); ++r) {
        TileSlot* cell = map->getTileSlot(side->col(), r);
        Block* b = cell ? cell->connectedBlock() : nullptr;
        if (b && myY <= b->gameObject()->transform().localPosition().y + 1)
            return false;
    }
    // The first thing met going up decides. A BLOCKING cell or an immovable block shuts the column
    // off and allows the slide; a movable block or a spawner would supply the column from above
    // and refuses it.
    for (int32_t r = side->row(); r < GameDefine::MAX_ROW; ++r) {
        TileSlot* cell = map->getTileSlot(side->col(), r);
        if (!cell)
            continue;
        if (cell->currentState == TILE_SLOT_STATE::BLOCKING)
            return true;
        if (Block* b = cell->connectedBlock())
            return !b->IsDropEnableBlock();
        if (cell->blockSpawner)
            return false;
    }
    return true;
}

// One fixed step of movement. The order matters: a broken fall is eased first, then the states
// that stand still leave, and only then does the block fall or bounce.
void BlockDropper::MoveDrop() {
    // A block at rest stays at rest: every path below would leave it IDLE.
    if (currentDropState == BLOCK_DROP_STATE::IDLE && !_destTileSlot)
        return;
    if (currentDropState == BLOCK_DROP_STATE::BREAK_OWNER || currentDropState == BLOCK_DROP_STATE::BREAK) {
        engine::Vector3 p = position();
        const engine::Vector3 q(static_cast<float>(_currentCoordiOnDrop.col) * GameDefine::TILE_COL_INTERVAL,
                                static_cast<float>(_currentCoordiOnDrop.row) * GameDefine::TILE_ROW_INTERVAL,
                                p.z);
        if (p.y > q.y) {
            // Eases a stopped block down to the cell it was last recorded in. Straight above it by
            // 0.4 with lastVelocity 0, t is 0.6 and 0.16 remains after the step; at a distance of
            // 1 or more the base share is 0.1. A lastVelocity of 1 or more puts it there at once.
            const float d = 1.0f - engine::Vector3::Distance(p, q);
            const float t = engine::Mathf::Clamp01((d > 0 ? d : 0.1f) + lastVelocity);
            set_position(engine::Vector3::Lerp(p, q, t));
        }
    }
    // BREAK_OWNER is left out on purpose: such a block has to reach the lock test below again to
    // find out when it may go on.
    if (currentDropState == BLOCK_DROP_STATE::PAUSE || currentDropState == BLOCK_DROP_STATE::BREAK ||
        !_connectedBlock->IsDropEnableBlock())
        return;
    // Also ends a finished landing: CompleteLanding clears the destination but leaves DROP_END,
    // and the next step turns that into IDLE here.
    if (_connectedBlock->IsReturnedPool || !_connectedBlock->getConnectedSlot() || !_destTileSlot) {
        SetState(BLOCK_DROP_STATE::IDLE);
        return;
    }
    const engine::Vector3 p = position();
    // The cell the block is in now, not the one it is heading for: at height 3.4 it is row 3, so
    // the lock test looks at row 2.
    _currentCoordiOnDrop = {FloorToInt(p.x / GameDefine::TILE_COL_INTERVAL),
                            FloorToInt(p.y / GameDefine::TILE_ROW_INTERVAL)};
    if (currentDropState == BLOCK_DROP_STATE::DROP || currentDropState == BLOCK_DROP_STATE::BREAK_OWNER) {
        const int32_t dc = _drop_direction == BLOCK_DROP_DIRECTION::RIGHT  ? 1
                           : _drop_direction == BLOCK_DROP_DIRECTION::LEFT ? -1
                                                                           : 0;
        TileSlot* next = Map()->getTileSlot(_currentCoordiOnDrop.col + dc, _currentCoordiOnDrop.row - 1);
        if (next && next->currentState == TILE_SLOT_STATE::LOCK) {
            // Cleared before the state change, so ChangeDropState records a lastVelocity of 0 and
            // the easing above works from the distance alone.
            velocity = 0;
            ChangeDropState(BLOCK_DROP_STATE::BREAK_OWNER);
            return;
        }
        // The lock ahead is gone, so the fall resumes toward the same destination, building up
        // speed from 0.
        if (currentDropState == BLOCK_DROP_STATE::BREAK_OWNER)
            SetState(BLOCK_DROP_STATE::DROP);
        Advance();
        if (position().y <= _destPos.y)
            Arrive();
        return;
    }
    if (currentDropState == BLOCK_DROP_STATE::DROP_END)
        Bounce();
}

// Moves the block by the velocity of the previous step and raises the velocity afterwards, so a
// fall that starts at 0 does not move in its first step. With steps of 0.02 s, a velocity of 10
// and defaultSpeed 1.2 give 0.24 cells.
void BlockDropper::Advance() {
    const IngameConfig* config = Config();
    const engine::Vector3 p = position();
    const float delta = velocity * engine::Time::fixedDeltaTime() * defaultSpeed;
    engine::Vector3 candidate(p.x, p.y - delta, p.z);
    if (_drop_direction == BLOCK_DROP_DIRECTION::RIGHT) {
        candidate.x = p.x + delta;
        // Reaching the target on either axis snaps both, so a slide neither overshoots sideways
        // nor ends beside its cell.
        if (p.x + delta >= _destPos.x || p.y - delta <= _destPos.y)
            candidate = {_destPos.x, _destPos.y, p.z};
    } else if (_drop_direction == BLOCK_DROP_DIRECTION::LEFT) {
        candidate.x = p.x - delta;
        if (p.x - delta <= _destPos.x || p.y - delta <= _destPos.y)
            candidate = {_destPos.x, _destPos.y, p.z};
    }

    bool collided = false;
    MapDataManager* map = Map();
    const int32_t dcol = _destTileSlot->col(), drow = _destTileSlot->row();
    if (_drop_direction == BLOCK_DROP_DIRECTION::UNDER) {
        TileSlot* below = map->getTileSlot(dcol, drow - 1);
        Block* b = below ? below->connectedBlock() : nullptr;
        // A block in DROP_END is ignored, so the small hops of a bouncing block do not hold up the
        // one above.
        if (b && b != _connectedBlock && b->currentDropState() != BLOCK_DROP_STATE::DROP_END) {
            const engine::Vector3 bp = b->gameObject()->transform().localPosition();
            if (engine::Vector3::Distance(bp, candidate) < config->Block_Collision_Distance) {
                // Sets the block on top of the one below instead of moving it by the full step.
                // The sideways offset shortens the gap: a dx of 0.6 takes 0.36 off
                // BLOCK_DROP_DISTANCE before the root, and fabs keeps the root's argument from
                // going negative.
                const float dx = p.x - bp.x;
                set_position(
                    {p.x, bp.y + std::sqrt(std::fabs(GameDefine::BLOCK_DROP_DISTANCE - dx * dx)), p.z});
                collided = true;
            }
        }
    } else {
        for (int32_t dc : {1, -1}) {
            TileSlot* diag = map->getTileSlot(dcol + dc, drow - 1);
            Block* b = diag ? diag->connectedBlock() : nullptr;
            if (!b || b == _connectedBlock || b->currentDropState() == BLOCK_DROP_STATE::DROP_END)
                continue;
            if (engine::Vector3::Distance(b->gameObject()->transform().localPosition(), candidate) <
                config->Block_Collision_Distance) {
                // A sliding block stays where it is for this step and starts again from 0, while a
                // straight fall that collides keeps its velocity.
                velocity = 0;
                collided = true;
                break;
            }
        }
    }
    if (!collided)
        set_position(candidate);

    velocity += config->Drop_ACC;
    // With the default tunables a straight fall is capped at 17 and a slide at 11.9; from rest, 29
    // steps of 0.6 reach the straight cap.
    const float limit = _drop_direction == BLOCK_DROP_DIRECTION::UNDER ? config->DROP_MAX_SPEED
                                                                       : 0.7f * config->DROP_MAX_SPEED;
    if (velocity >= limit)
        velocity = limit;
}

void BlockDropper::Arrive() {
    const engine::Vector3 p = position();
    set_position({_destPos.x, _destPos.y, p.z});
    // Must come before CheckDrop: a further fall sets DROP through SetDrop, and setting DROP_END
    // afterwards would overwrite it.
    SetState(BLOCK_DROP_STATE::DROP_END);
    if (CheckDrop())
        return;
    if (_connectedBlock->IsReturnedPool)
        return;
    // Reached only when the block has nowhere further to fall. The negative factor turns the
    // velocity upward: 17 becomes -3.4, and Bounce, which subtracts velocity from the height,
    // lifts the block.
    velocity *= Config()->COLLISION_VELOCITY;
    BoardSound::Play(kDropSound);
}

void BlockDropper::Bounce() {
    if (_connectedBlock->DoDropEndPerform()) {
        CompleteLanding();
        return;
    }
    // MoveDrop has just tested both conditions, so this applies only if DoDropEndPerform changed
    // the state or the destination.
    if (currentDropState == BLOCK_DROP_STATE::IDLE || !_destTileSlot)
        return;
    const IngameConfig* config = Config();
    engine::Vector3 p = position();
    p.y -= velocity * engine::Time::fixedDeltaTime();
    set_position(p);
    if (p.y <= _destPos.y) {
        set_position({_destPos.x, _destPos.y, p.z});
        ++_bounceCount;
        // With the default count of 7, the seventh touch of the cell ends the bounce.
        if (config->BOUNCE_COUNT <= static_cast<float>(_bounceCount)) {
            CompleteLanding();
            return;
        }
        // Turns the block upward again with less speed: touching down at 2.0 gives -0.6, and the
        // pull added below makes it -0.3 for the next step.
        velocity *= config->BOUNCE_VALUE;
    }
    velocity += config->BOUNCE_ACC;
}

void BlockDropper::CompleteLanding() {
    if (!_destTileSlot) {
        SetState(BLOCK_DROP_STATE::IDLE);
        return;
    }
    _bounceCount = 0;
    velocity = 0;
    const engine::Vector3 p = position();
    set_position({_destPos.x, _destPos.y, p.z});
    // Cleared before CheckDrop, which may set a new destination; clearing it later would lose that
    // one.
    SetDestination(nullptr);
    CheckDrop();
}

const std::string& BlockDropper::pauseKey() {
    if (_pauseKey.empty())
        _pauseKey = std::to_string(GetInstanceID());
    return _pauseKey;
}

// This pause has no timer of its own, so it lasts until DropRestart or another state change ends
// it.
void BlockDropper::DropPause() {
    ChangeDropState(BLOCK_DROP_STATE::PAUSE);
}

void BlockDropper::DropPause(float duration) {
    ChangeDropState(BLOCK_DROP_STATE::PAUSE);
    const std::string& key = pauseKey();
    if (!VexaFramework::TimeManager::Contain(key)) {
        VexaFramework::TimeManager::Add(key, duration, 0.1f);
        _pauseTimerTick = VexaFramework::TimeManager::AddTickListener(
            key, this, [this](float remain) { OnTickLockTimer(remain); });
        _hasPauseTimer = true;
    } else if (duration > VexaFramework::TimeManager::getRemainTime(key)) {
        // A running pause is only ever lengthened: with 2 s left, a request for 1 s changes
        // nothing, while one for 3 s sets the remaining time to 3 s.
        VexaFramework::TimeManager::RefreshTime(key, duration);
    }
}

void BlockDropper::OnTickLockTimer(float remain) {
    if (remain > 0)
        return;
    // The block may have left PAUSE before the timer ran out, and that newer state must stand. A
    // released block without a destination goes from DROP to IDLE in its next MoveDrop.
    if (currentDropState == BLOCK_DROP_STATE::PAUSE)
        SetState(BLOCK_DROP_STATE::DROP);
    RemovePauseTimer();
}

void BlockDropper::RemovePauseTimer() {
    if (!_hasPauseTimer)
        return;
    _hasPauseTimer = false;
    _pauseTimerTick.Disconnect();
    VexaFramework::TimeManager::Remove(pauseKey());
}

// A timed pause takes precedence: while its time is running this call does nothing, and the timer
// releases the block itself.
void BlockDropper::DropRestart() {
    if (_hasPauseTimer && VexaFramework::TimeManager::Contain(pauseKey()) &&
        VexaFramework::TimeManager::getRemainTime(pauseKey()) > 0)
        return;
    if (currentDropState != BLOCK_DROP_STATE::PAUSE || !_connectedBlock->IsDropEnableBlock())
        return;
    SetState(BLOCK_DROP_STATE::DROP);
}

void BlockDropper::ChangeDropState(BLOCK_DROP_STATE state) {
    SetState(state);
    if (state == BLOCK_DROP_STATE::PAUSE || state == BLOCK_DROP_STATE::BREAK ||
        state == BLOCK_DROP_STATE::BREAK_OWNER) {
        // The interrupted speed is kept only for the easing in MoveDrop; a fall that resumes
        // starts from 0. Stopping a block that already stands still overwrites the saved value
        // with 0.
        lastVelocity = velocity;
        velocity = 0;
    }
}

// Leaves nothing for the block's next use. A timer left running would release a later pause too
// early, since the key belongs to the instance, and a kept _foundWater would stop its straight
// falls.
void BlockDropper::OnReturnToPool() {
    velocity = 0;
    _foundWater = false;
    _bounceCount = 0;
    SetDestination(nullptr);
    RemovePauseTimer();
    SetState(BLOCK_DROP_STATE::IDLE);
}
