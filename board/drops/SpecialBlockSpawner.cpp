/*
 * Turns one classified match into a special block. execute copies the payload, Check creates the
 * block hidden, and PlayMergeTween hits the cells and sends copies of their blocks to the key
 * cell. The merges overlap in time, so each keeps its state in a shared Merge that its tween
 * callbacks hold. OnCompleteMergeTweenEffect is called once per cell and acts when the count is
 * full. DROP is requested right after the tweens start, not when they end.
 */
#include "board/drops/SpecialBlockSpawner.h"

#include "board/drops/DropController.h"
#include "board/effects/BoardSound.h"
#include "board/model/Block.h"
#include "board/model/BlockBoard.h"
#include "board/model/BlockCover.h"
#include "board/model/BlockFactory.h"
#include "board/model/IBoardContext.h"
#include "board/model/SpecialBlock.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/LogicDispatcher.h"
#include "board/turn/StepPayload.h"
#include "data/defines/GameDefine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Tweens.h"

// Lives as long as a tween callback still holds it, independent of _data, which the next match
// overwrites. The block is a weak reference, so a merge does not keep it alive.
struct SpecialBlockSpawner::Merge {
    SpecialBlockMakeData data;
    std::vector<TileSlot*> cells;  // this merge's own copy of the match
    engine::WeakRef<SpecialBlock> block;
    size_t total = 0;
    size_t done = 0;
};

const std::string& SpecialBlockSpawner::CodeForShape(MATCHING_TYPE type) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    switch (type) {
        case MATCHING_TYPE::M_5_BY_1:
        case MATCHING_TYPE::M_1_BY_5:
            return GameDefine::UFO;
        case MATCHING_TYPE::M_3_BY_3:
            return GameDefine::TNT;
        case MATCHING_TYPE::M_4_BY_1:
        case MATCHING_TYPE::M_1_BY_4:
            return GameDefine::ROCKET;
        case MATCHING_TYPE::M_2_BY_2:
            return GameDefine::BOOMERANG;
        default:
            return kNone;
    }
}

void SpecialBlockSpawner::execute(const ObserverData& data) {
    _data = StepPayload<SpecialBlockMakeData>(data, LOGIC_SEQUENCE::SPECIAL_BLOCK_MAKE);
    // A local copy, so a further execute that replaces _data cannot change the match being worked
    // on.
    const SpecialBlockMakeData payload = _data;
    // DEFAULT and FAIL make no block and go straight to DROP.
    if (payload.match_type != MATCHING_TYPE::DEFAULT && payload.match_type != MATCHING_TYPE::FAIL) {
        BlockFactory* factory = context->blockFactory();
        if (factory && factory->CanMake(CodeForShape(payload.match_type))) {
            SpecialBlock* block = Check(payload);
            PlayMergeTween(payload, block);
        } else {
            PlayAsPlainMatch(payload);
        }
    }
    if (LogicDispatcher* gm = context->dispatcher())
        gm->executeLogic(LOGIC_SEQUENCE::DROP, {}, false);
}

void SpecialBlockSpawner::PlayAsPlainMatch(const SpecialBlockMakeData& data) {
    const std::vector<TileSlot*> cells = data.matchingSlots;
    // Passes true for the break effect; the merge passes false, as flying copies take its place.
    for (TileSlot* cell : cells) cell->OnMatching(true);
}

// Prepares the block without putting it in a cell. A null result is allowed: the merge still plays
// and nothing is placed at the end.
SpecialBlock* SpecialBlockSpawner::Check(const SpecialBlockMakeData& data) {
    BlockFactory* factory = context->blockFactory();
    auto* block = SpecialOf(factory->GetBlock(CodeForShape(data.match_type)));
    if (!block)
        return nullptr;
    if (block->Kind() == PIECE_KIND::ROCKET) {
        block->SetMatchingCode(data.matchingCode);
        // Only the two four-in-line shapes make a rocket, so whatever is not M_4_BY_1 is M_1_BY_4
        // here.
        block->SetDirection(data.match_type == MATCHING_TYPE::M_4_BY_1 ? BLOCK_ROCKET_DIRECTION::COL
                                                                       : BLOCK_ROCKET_DIRECTION::ROW);
        block->SetIcon({});
    }
    block->SetMatchingCode(data.matchingCode);
    // Stays hidden while the copies fly; a combo block is shown again once it is on the key cell.
    block->gameObject()->SetActive(false);
    // The block has no cell yet, so it borrows the key cell's position before OnCreateAttack is
    // called.
    if (!data.isCombo && data.keySlot) {
        block->col = data.keySlot->col();
        block->row = data.keySlot->row();
        block->OnCreateAttack();
    }
    return block;
}

void SpecialBlockSpawner::PlayMergeTween(const SpecialBlockMakeData& data, SpecialBlock* block) {
    auto merge = std::make_shared<Merge>();
    merge->data = data;
    merge->cells = data.matchingSlots;
    merge->block = block;
    // Fixed before the loop because some cells complete inside it. For four cells of which one is
    // covered, done reaches 1 in the loop and 4 with the last of three tweens; a total that grew
    // along the way could match too early.
    merge->total = merge->cells.size();
    BoardSound::Play("zk_sfx_in_block_common_creation");
    BlockFactory* factory = context->blockFactory();
    BlockBoard* board = context->board();
    const engine::Vector3 target =
        data.keySlot ? data.keySlot->gameObject()->transform().localPosition() : engine::Vector3{};
    for (TileSlot* cell : merge->cells) {
        // 0.25 seconds covers the tween's delay and duration, 0.1 + 0.1 = 0.2.
        cell->LockByTime(MERGE_LOCK_TIME);
        Block* b = cell->connectedBlock();
        // The code and the direct test are taken before OnMatching, which may change what the cell
        // holds.
        const std::string code = b ? b->code() : std::string();
        // Empty cells, special blocks and covered blocks send no copy; they count as arrived at
        // once.
        const bool direct = !b || SpecialOf(b) || b->GetBlockCover();
        cell->OnMatching(false);
        if (direct) {
            ++merge->done;
            OnCompleteMergeTweenEffect(merge);
            continue;
        }
        Block* copy = factory->GetBlock(code);
        if (board)
            copy->gameObject()->transform().SetParent(&board->gameObject()->transform(), false);
        // The copy sits under the board but uses the cell's local position, which relies on cells
        // and board sharing the same local space.
        copy->gameObject()->transform().set_localPosition(cell->gameObject()->transform().localPosition());
        engine::WeakRef<Block> copyRef(copy);
        engine::Tweens::LocalMove(&copy->gameObject()->transform(), target, MERGE_DURATION)
            .SetDelay(MERGE_DELAY)
            .SetEase(engine::Ease::InSine)
            .OnComplete([merge, copyRef, factoryRef = engine::WeakRef<BlockFactory>(factory)]() {
                // Counted even if the copy or the factory is gone, otherwise the merge would never
                // complete.
                ++merge->done;
                if (Block* c = copyRef.Get())
                    if (BlockFactory* f = factoryRef.Get())
                        f->ReturnBlock(c);
                OnCompleteMergeTweenEffect(merge);
            });
    }
}

void SpecialBlockSpawner::OnCompleteMergeTweenEffect(const std::shared_ptr<Merge>& merge) {
    // Equality is reached once, with the last cell, so the block is placed a single time.
    if (merge->done != merge->total)
        return;
    SpecialBlock* block = merge->block.Get();
    if (!block)
        return;
    // A block from the player's swap is left to the DropController to place; the rest of the
    // method serves cascades.
    if (!merge->data.isCombo) {
        if (DropController* drop = block->context ? block->context->drop() : nullptr)
            drop->AddPlaceReadySpecialBlock(block);
        return;
    }
    TileSlot* key = merge->data.keySlot;
    if (!key)
        return;
    // Must be read before AddBlock, while the key cell still reports its old block. A TNT found
    // there is set off first.
    if (Block* there = key->connectedBlock(); IsPieceKind(there, PIECE_KIND::TNT))
        static_cast<SpecialBlock*>(there)->ForceBoomWhenSuper();
    key->AddBlock(block);
    key->ComboCheck();
    block->gameObject()->SetActive(true);
}
