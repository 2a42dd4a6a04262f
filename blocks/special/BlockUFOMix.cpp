/*
 * Converts every block of the matching colour that IsTargetKind accepts into a special block and
 * then fires the results. Attack scans the board, starts one line per target and takes a drop
 * lock; near the end of each line ConvertTarget replaces the block, and once all lines are counted
 * FireAll fires the listed pieces at intervals. PlayBoomEffect ends the attack by removing the mix
 * and releasing the lock. The counters and lists belong to the object, not to one firing, so they
 * have to be reset between uses.
 */
#include "blocks/special/BlockUFOMix.h"

#include "blocks/special/BlockUFO.h"
#include "board/effects/BoardSound.h"
#include "board/effects/Effector.h"
#include "board/model/BlockBoard.h"
#include "board/model/BlockFactory.h"
#include "board/model/IBoardContext.h"
#include "board/tiles/TileSlot.h"
#include "data/defines/GameDefine.h"
#include "engine/core/GameObject.h"
#include "framework/ui/Follower.h"

namespace {
const std::string kWildEffect = "FX_Block_W";
const std::string kTailEffect = "FX_Block_WActionTail";
const std::string kArriveEffect = "FX_Block_WActionBIlde_saltmere";
constexpr float kTailDuration = GameDefine::WILD_LINE_EFFECT_DURATION - 0.05f;
}  // namespace

void BlockUFOMix::SetFeeds(Block* feedBlock, TileSlot* feedSlot) {
    _feedBlock = feedBlock;
    _feedSlot = feedSlot;
}

void BlockUFOMix::OnReturnToPool() {
    BlockMix::OnReturnToPool();
    _targetBlocks.clear();
    _lineEffects.clear();
    _lineArriveEffects.clear();
    _pieces.clear();
    _layeredPieces.clear();
    _vibrateEffect.Reset();
    _feedBlock.Reset();
    _feedSlot = nullptr;
    _doneLines = 0;
    _firedCount = 0;
    _boomed = false;
}

void BlockUFOMix::Attack() {
    _blockFactory = context ? context->blockFactory() : nullptr;
    // Runs before the scan, so that whatever it changes on the board or in the colour is seen by
    // CollectTargets.
    BeforeScan();
    currentState = BLOCK_STATE::ON_ATTACK;
    _doneLines = 0;
    _firedCount = 0;
    _boomed = false;
    CollectTargets();
    CreateVibrateEffect();
    CreateLineEffects();
    AddDropLock();
    // With no targets no line would ever finish, so the boom step runs at once to end the attack
    // and release the lock.
    if (_targetBlocks.empty())
        PlayBoomEffect();
}

void BlockUFOMix::CollectTargets() {
    _targetBlocks.clear();
    for (int32_t r = GameDefine::CURRENT_MAX_ROW; r >= GameDefine::CURRENT_MIN_ROW; --r)
        for (int32_t c = GameDefine::CURRENT_MIN_COL; c <= GameDefine::CURRENT_MAX_COL; ++c) {
            TileSlot* cell = CellAt(c, r);
            Block* block = cell ? cell->connectedBlock() : nullptr;
            // Here the block's own code is compared, where BlockUFO asks the cell.
            if (block && block->Matching_Code() == _matching_code && IsTargetKind(block))
                _targetBlocks.emplace_back(block);
        }
}

void BlockUFOMix::CreateVibrateEffect() {
    _vibrateEffect = SpecialBlockEffects::TakeHeld(
        kWildEffect, _connectedSlot ? &_connectedSlot->gameObject()->transform() : nullptr);
    if (_vibrateEffect.Get())
        After(0, [this] {
            if (!_boomed)
                SpecialBlockEffects::PlayKeep(_vibrateEffect.Get(), "Block_Wa");
        });
    BoardSound::Play(BlockUFO::LOOP_SOUND);
}

void BlockUFOMix::CreateLineEffects() {
    for (size_t i = 0; i < _targetBlocks.size(); ++i)
        After(static_cast<float>(i) * BlockUFO::LINE_INTERVAL, [this, i] {
            CreateTheLineEffect(i);
            // Runs for a lost or unconverted target too; otherwise _doneLines would never equal
            // the number of targets and FireAll would not start.
            After(GameDefine::WILD_LINE_EFFECT_DURATION, [this] { OnLineDone(); });
        });
}

void BlockUFOMix::CreateTheLineEffect(size_t index) {
    Block* target = _targetBlocks[index].Get();
    if (!target || target->col < 0)
        return;
    engine::Transform* from = _connectedSlot ? &_connectedSlot->gameObject()->transform() : nullptr;
    engine::WeakRef<Follower> follower;
    if (Effector* tail = SpecialBlockEffects::Take(kTailEffect, from)) {
        Follower* f = tail->gameObject()->GetComponent<Follower>();
        if (!f)
            f = tail->gameObject()->AddComponent<Follower>();
        f->SetTarget(from, &target->gameObject()->transform(), kTailDuration, 1, {});
        follower = f;
        _lineEffects.emplace_back(tail);
    }
    engine::WeakRef<Block> ref = _targetBlocks[index];
    After(kTailDuration, [this, ref, follower] {
        Block* b = ref.Get();
        if (!b)
            return;
        // Conversion comes first because the arrival effect takes its place, kind and colour from
        // the new piece, not from the old target.
        SpecialBlock* piece = ConvertTarget(b);
        if (!piece)
            return;
        // The tail was aimed at the old block, so it is pointed at the piece that replaced it.
        if (Follower* f = follower.Get())
            f->followTarget = piece->gameObject();
        BlockBoard* board = context ? context->board() : nullptr;
        Effector* arrive =
            SpecialBlockEffects::Take(kArriveEffect, board ? &board->gameObject()->transform() : nullptr,
                                      piece->gameObject()->transform().localPosition());
        if (!arrive)
            return;
        SpecialBlockEffects::PlayKeep(
            arrive, "Block_WActionBIlde" + BlockUFO::ArriveKind(piece) + piece->Matching_Code());
        _lineArriveEffects.emplace_back(arrive);
    });
}

void BlockUFOMix::PaintConverted(TileSlot* cell) const {
    if (cell && _connectedSlot && _connectedSlot->IsSplashTile())
        cell->AddSplashTile();
}

void BlockUFOMix::ListPiece(SpecialBlock* piece) {
    if (!piece)
        return;
    // Covered pieces are not fired by FireAll; they wait in _layeredPieces until ReleaseLayered
    // sets them to IDLE.
    if (piece->GetBlockCover())
        _layeredPieces.emplace_back(piece);
    else
        _pieces.emplace_back(piece);
}

void BlockUFOMix::OnLineDone() {
    if (++_doneLines != _targetBlocks.size())
        return;
    After(BlockUFO::HIT_DELAY, [this] {
        for (auto& fx : _lineEffects) SpecialBlockEffects::Return(fx.Get());
        for (auto& fx : _lineArriveEffects) SpecialBlockEffects::Return(fx.Get());
        _lineEffects.clear();
        _lineArriveEffects.clear();
        FireAll();
        // Counts from the call of FireAll, not from the last piece fired.
        After(BlockUFO::BOOM_DELAY, [this] { PlayBoomEffect(); });
    });
}

void BlockUFOMix::FireAll() {
    // A copy, so the loops below keep their count and indices even if a step changes _pieces.
    const std::vector<engine::WeakRef<SpecialBlock>> pieces = _pieces;
    if (pieces.empty()) {
        ReleaseLayered();
        return;
    }
    // All pieces are prepared before the first is fired, since firing is spread over time and
    // later pieces wait for their turn.
    for (const auto& ref : pieces)
        if (SpecialBlock* piece = ref.Get())
            PrepareFire(piece);
    for (size_t i = 0; i < pieces.size(); ++i) {
        engine::WeakRef<SpecialBlock> ref = pieces[i];
        After(static_cast<float>(i) * FIRE_INTERVAL, [this, ref, count = pieces.size()] {
            if (SpecialBlock* piece = ref.Get())
                FirePiece(piece);
            // Counted even if the piece is gone, so ReleaseLayered is still reached. With 4 pieces
            // the fourth callback, at 3 * FIRE_INTERVAL, does it.
            if (++_firedCount == count)
                ReleaseLayered();
        });
    }
}

void BlockUFOMix::ReleaseLayered() {
    for (const auto& ref : _layeredPieces)
        if (SpecialBlock* piece = ref.Get())
            piece->currentState = BLOCK_STATE::IDLE;
    _layeredPieces.clear();
}

void BlockUFOMix::PlayBoomEffect() {
    if (_boomed)
        return;
    _boomed = true;
    // Weak, because the mix may be gone when the closing animation ends; the release is a separate
    // function, so the lock is freed in that case too.
    engine::WeakRef<BlockUFOMix> self(this);
    std::function<void()> release = DropLockRelease();
    Effector* vibrate = _vibrateEffect.Get();
    _vibrateEffect.effector.Reset();
    SpecialBlockEffects::PlayAndReturn(kWildEffect, vibrate, "Block_Wc", [self, release] {
        // The mix is destroyed before the lock is released, so drops do not resume while it still
        // holds its cell.
        if (BlockUFOMix* piece = self.Get())
            piece->DestroyFromTile();
        release();
    });
    BoardSound::Play(BlockUFO::SHOOT_SOUND);
}
