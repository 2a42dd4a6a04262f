/*
 * Resolves a swap of two combining blocks in one pass. execute takes both blocks from the payload,
 * PairFor turns their kinds into a table row (handling, block code, sound, effect, delay), and the
 * handling picks how the result is built and started. Outside the UFO-with-colour case, the cells
 * are locked, emptied and hit before the new block goes into sel's cell. PlayMergeEffect then
 * needs sel and sub still at hand for icons and position, so they go back to the factory after it.
 * DROP is requested at the end without waiting for a delayed run.
 */
#include "board/drops/MixBlockSpawner.h"

#include "board/drops/BlockSpawner.h"
#include "board/drops/MixBlockMakeData.h"
#include "board/effects/BlockEffects.h"
#include "board/effects/BoardSound.h"
#include "board/effects/Effector.h"
#include "board/effects/MixBlockChangeIcons.h"
#include "board/effects/SpecialBlockEffects.h"
#include "board/model/Block.h"
#include "board/model/BlockFactory.h"
#include "board/model/BoardRandom.h"
#include "board/model/IBoardContext.h"
#include "board/model/ILevelPlay.h"
#include "board/model/MapDataManager.h"
#include "board/model/SpecialBlock.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/LogicDispatcher.h"
#include "board/turn/StepPayload.h"
#include "board/turn/TurnCompleteController.h"
#include "data/defines/GameDefine.h"
#include "engine/core/GameObject.h"
#include "engine/reactive/Observable.h"

namespace {

using Kind = PIECE_KIND;

// A null block counts as OTHER, so it matches no row of the pair table.
Kind KindOf(const Block* b) {
    return b ? b->Kind() : Kind::OTHER;
}

}  // namespace

void MixBlockSpawner::Start() {
    _blockFactory = context->blockFactory();
}

// The rows are tested in turn and the first hit wins. Whatever matches none of them ends in
// UFO_WITH_COLOUR, so callers must pass only pairs that really combine; a rocket with a coloured
// block would also land there.
MixBlockSpawner::Pair MixBlockSpawner::PairFor(const Block* sel, const Block* sub) {
    const Kind a = KindOf(sel), b = KindOf(sub);
    // Tests the pair in both orders. With sel a TNT and sub a rocket, a is TNT and b is ROCKET, so
    // is(ROCKET, TNT) holds through its second half.
    auto is = [&](Kind x, Kind y) { return (a == x && b == y) || (a == y && b == x); };
    using H = Handling;
    // The one pair without a merge effect: it runs at once, so effect, trigger prefix and delay
    // stay empty or zero.
    if (is(Kind::ROCKET, Kind::TNT))
        return {H::DIRECT, GameDefine::TNT_Rocket, "zk_sfx_in_rocket_tnt_shoot", "", "", 0};
    if (is(Kind::ROCKET, Kind::ROCKET))
        return {H::MIX,         GameDefine::RocketX2, "zk_sfx_in_rocket_double_shoot",
                "FX_Block_RxR", "Block_RxR_",         0.717f};
    if (is(Kind::TNT, Kind::TNT))
        return {H::MIX, GameDefine::TNTX2, "zk_sfx_in_tnt_double_shoot", "FX_Block_TxT", "Block_TxT_", 0.8f};
    if (is(Kind::BOOMERANG, Kind::BOOMERANG))
        return {
            H::MIX, GameDefine::BOOMERANG_X2, "zk_sfx_in_boomerang_doble_shoot", "FX_Block_BxB", "Block_BxB_",
            1.05f};
    // Gets its own handling because the result needs the rocket's direction. The pairs that borrow
    // FX_Block_RxR also use its 0.717 delay; change the two together.
    if (is(Kind::ROCKET, Kind::BOOMERANG))
        return {H::ROCKET_BOOMERANG,
                GameDefine::RocketBoomerang,
                "zk_sfx_in_boomerang_rocket_shoot",
                "FX_Block_RxR",
                "Block_RxR_",
                0.717f};
    if (is(Kind::TNT, Kind::BOOMERANG))
        return {
            H::MIX, GameDefine::TNTBoomerang, "zk_sfx_in_tnt_boomerang_shoot", "FX_Block_RxR", "Block_RxR_",
            0.717f};
    if (is(Kind::UFO, Kind::ROCKET))
        return {H::UFO_MIX,     GameDefine::UFO_Rocket, "zk_sfx_in_wild_block_merge",
                "FX_Block_RxR", "Block_RxR_",           0.717f};
    if (is(Kind::UFO, Kind::BOOMERANG))
        return {
            H::UFO_MIX, GameDefine::UFO_Boomerang, "zk_sfx_in_wild_block_merge", "FX_Block_RxR", "Block_RxR_",
            0.717f};
    if (is(Kind::UFO, Kind::TNT))
        return {H::UFO_MIX,     GameDefine::UFO_TNT, "zk_sfx_in_wild_block_merge",
                "FX_Block_RxR", "Block_RxR_",        0.717f};
    if (is(Kind::UFO, Kind::UFO))
        return {H::MIX,         GameDefine::UFOX2, "zk_sfx_in_wild_double_shoot",
                "FX_Block_WxW", "Block_WxW_",      1.183f};
    // No block code here: the UFO itself does the work, and the empty sound keeps execute from
    // playing one.
    return {H::UFO_WITH_COLOUR, "", "", "", "", 0};
}

// The letter gives the side sel is on, seen from sub: sel in column 2 and sub in column 3 of the
// same row give "L". PlayMergeEffect appends it to the trigger and derives the effect's offset
// from it.
std::string MixBlockSpawner::GetDirectionName(const TileSlot* selSlot, const TileSlot* subSlot) {
    if (selSlot->row() == subSlot->row())
        return selSlot->col() < subSlot->col() ? "L" : "R";
    return subSlot->row() < selSlot->row() ? "U" : "D";
}

void MixBlockSpawner::execute(const ObserverData& data) {
    const MixBlockMakeData& mix = StepPayload<MixBlockMakeData>(data, LOGIC_SEQUENCE::MIX_BLOCK_MAKE);
    Block* sel = mix.sel;
    Block* sub = mix.sub;
    // Covers a step that is executed before Start has fetched the factory.
    if (!_blockFactory)
        _blockFactory = context->blockFactory();
    TileSlot* selSlot = sel->getConnectedSlot();
    TileSlot* subSlot = sub->getConnectedSlot();
    ILevelPlay* storage = LogicDispatcher::Level();

    TurnCompleteController* turn = TurnCompleteController::Current();
    // TakeFlamingo stands last in the condition so that it is called only in bring-down mode with
    // a turn controller present. The flamingo then gets the column of one of the two swapped
    // blocks.
    if (storage && storage->IsBringDownMode() && turn && turn->TakeFlamingo()) {
        const int32_t col = BoardRandom::Range(0, 2) == 0 ? sel->col : sub->col;
        if (BoardSignals* signals = LogicDispatcher::Signals())
            signals->SIGNAL_START_CREATE_FLAMINGO.Emit(col);
    }
    // One splash cell is enough to spread the splash to both cells of the swap.
    if (selSlot && subSlot && (selSlot->IsSplashTile() || subSlot->IsSplashTile())) {
        selSlot->AddSplashTile();
        subSlot->AddSplashTile();
    }

    const Pair pair = PairFor(sel, sub);
    if (!pair.sound.empty())
        BoardSound::Play(pair.sound);

    if (pair.handling == Handling::UFO_WITH_COLOUR) {
        // Either block may be the UFO, since the player can drag it or drag the colour onto it.
        // The static_cast relies on one of the two being a UFO.
        Block* ufoBlock = KindOf(sel) == Kind::UFO ? sel : sub;
        Block* other = ufoBlock == sel ? sub : sel;
        auto* ufo = static_cast<SpecialBlock*>(ufoBlock);
        // The colour has to be set before Run, which starts the UFO straight away.
        ufo->SetMatchingCode(other->code());
        ufo->Run();
        // The cell is looked up again after Run and may be null by then. The coloured block is
        // neither hit nor returned here.
        if (TileSlot* cell = ufo->getConnectedSlot())
            cell->OnMatching(true);
    } else if (selSlot && subSlot) {
        // The lock of 1.5 seconds outlasts the longest merge delay in the table, 1.183 for two
        // UFOs, so the delayed run starts while it still holds.
        selSlot->LockByTime(MIX_LOCK_TIME);
        subSlot->LockByTime(MIX_LOCK_TIME);
        // Both blocks leave their cells before the matching hit, so the hit finds cells without
        // them, and before the new block is put into sel's cell.
        selSlot->disconnectBlock();
        subSlot->disconnectBlock();
        selSlot->OnMatching(true);
        subSlot->OnMatching(true);
        auto* made = SpecialOf(_blockFactory->GetBlock(pair.code));
        const std::string selColour = sel->Matching_Code();
        switch (pair.handling) {
            // Runs inside this call, while sel and sub have not yet been returned to the factory.
            case Handling::DIRECT: {
                made->SetMatchingCode(selColour);
                made->SetMixTargetBlocks(sel, sub);
                selSlot->connectBlock(made);
                made->Run();
                break;
            }
            // The targets are handed over now because Run comes later, from the timer in
            // PlayMergeEffect.
            case Handling::MIX: {
                selSlot->AddBlock(made);
                made->SetMatchingCode(selColour);
                made->SetMixTargetBlocks(sel, sub);
                made->SetMixTargetSlots(selSlot, subSlot);
                PlayMergeEffect(sel, sub, selSlot, pair, made);
                break;
            }
            case Handling::ROCKET_BOOMERANG: {
                // The rocket may be either block of the swap, and its direction must be read
                // before it is returned to the factory.
                auto* rocket = static_cast<SpecialBlock*>(KindOf(sel) == Kind::ROCKET ? sel : sub);
                selSlot->connectBlock(made);
                made->SetMatchingCode(selColour);
                made->SetRocketDirection(rocket->GetDirection());
                PlayMergeEffect(sel, sub, selSlot, pair, made);
                break;
            }
            case Handling::UFO_MIX: {
                // The feed is the block that is not the UFO, passed with the cell it came from. If
                // the player drags the UFO onto a rocket, sel is the UFO, so the feed is sub with
                // subSlot.
                Block* ufo = KindOf(sel) == Kind::UFO ? sel : sub;
                Block* feed = ufo == sel ? sub : sel;
                made->SetFeeds(feed, feed == sel ? selSlot : subSlot);
                selSlot->AddBlock(made);
                made->ChangeLayer("Block", 1);
                // The code comes from the feed rather than sel, because sel may be the UFO itself.
                made->SetMatchingCode(feed->Matching_Code());
                PlayMergeEffect(sel, sub, selSlot, pair, made);
                break;
            }
            // Already handled by the first branch above; listed so that the switch covers every
            // Handling value.
            case Handling::UFO_WITH_COLOUR:
                break;
        }
        // Returned last, since the cases above still read their codes, kinds, positions and icons.
        _blockFactory->ReturnBlock(sel);
        _blockFactory->ReturnBlock(sub);
    }
    // Reached even when a slot was missing and nothing was made, so the turn goes on.
    if (LogicDispatcher* gm = context->dispatcher())
        gm->executeLogic(LOGIC_SEQUENCE::DROP, {}, false);
}

void MixBlockSpawner::PlayMergeEffect(Block* sel, Block* sub, TileSlot* selSlot, const Pair& pair,
                                      SpecialBlock* action) {
    // Both blocks have left their cells already; sub's last column and row name its cell.
    MapDataManager* map = context->map();
    TileSlot* subSlot = map ? map->getTileSlot(sub->col, sub->row) : nullptr;
    // Without a cell for sub the letter falls back to "L", so the trigger name stays complete.
    const std::string letter = subSlot ? GetDirectionName(selSlot, subSlot) : "L";
    // One unit from sel's cell towards sub: "L" means sel is on the left, so the effect shifts by
    // +1 in x.
    engine::Vector3 offset{0, 0, 0};
    if (letter == "U")
        offset = {0, -1, 0};
    else if (letter == "D")
        offset = {0, 1, 0};
    else if (letter == "L")
        offset = {1, 0, 0};
    else
        offset = {-1, 0, 0};
    if (!pair.effect.empty()) {
        Effector* fx = SpecialBlockEffects::Take(pair.effect, &selSlot->gameObject()->transform(), offset);
        if (fx)
            if (auto* icons = fx->gameObject()->GetComponent<MixBlockChangeIcons>())
                icons->SetIcons(sel, sub);
        // The prefix and the letter form the trigger, for example "Block_RxR_" and "L" give
        // "Block_RxR_L". The icons are set before this so that the effect starts with them.
        SpecialBlockEffects::PlayAndReturn(pair.effect, fx, pair.triggerPrefix + letter);
    }
    // Held weakly because the block may be gone when the delay ends; the run is then skipped.
    // AddTo ties the timer to this spawner, so it ends with it.
    engine::WeakRef<SpecialBlock> ref(action);
    engine::Observable::Timer(pair.delay)
        .Subscribe([ref] {
            if (SpecialBlock* block = ref.Get())
                block->Run();
        })
        .AddTo(this);
}
