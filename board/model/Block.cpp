/*
 * Supplies the default behaviour of a piece by combining its block record, its cover and its drop
 * component, any of which may be absent. The record can rule a behaviour out; where it allows
 * matching or dropping, a cover has the final say. SetData has to come before ShowFromPool,
 * because SetIcon ignores a piece without a record. Changes to the record, cell or cover are
 * reported to the cell through DropFactsChanged, which reaches it by _connectedSlot, so the order
 * of the report and the pointer change matters.
 */
#include "board/model/Block.h"

#include "board/content/BlockSpec.h"
#include "board/drops/BlockDropper.h"
#include "board/effects/GoalFlights.h"
#include "board/model/BlockCover.h"
#include "board/model/BlockFactory.h"
#include "board/model/BlockObstacle.h"
#include "board/model/IBoardContext.h"
#include "board/model/IHPBlock.h"
#include "board/model/ILevelPlay.h"
#include "board/model/IMatchingAroundObs.h"
#include "board/model/IMatchingDirectObs.h"
#include "board/model/SpecialBlock.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/LogicDispatcher.h"
#include "data/defines/GameDefine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace {
// The getters return references, so their empty answer must be an object that outlives the call.
const std::string kEmpty;
}

void Block::Awake() {
    InitOnAwake();
}

void Block::WasBooTargeted(bool value) {
    _wasBooTargeted = value;
    // The mark is already stored here, so a piece that cannot drop is marked too; only the pause
    // and restart are skipped.
    if (!IsDropEnableBlock())
        return;
    if (value)
        DropPause();
    else
        DropReStart();
}

const std::string& Block::GoalCode() const {
    return specData ? specData->goal_code : kEmpty;
}

bool Block::CanBoomerangTarget() const {
    return specData && specData->CanBoomerangTarget;
}

bool Block::IsMatchingBlock() const {
    if (!specData || !specData->ISMatchingBlock)
        return false;
    // The cover is asked only once the record allows matching, so it can forbid a match but not
    // grant one.
    if (BlockCover* cover = GetBlockCover())
        return cover->IsMatchingBlock();
    return true;
}

const std::string& Block::Matching_Code() const {
    return code();
}

const std::string& Block::code() const {
    return specData ? specData->code : kEmpty;
}

void Block::InitOnAwake() {
    _icon = gameObject()->GetComponent<engine::SpriteRenderer>();
}

void Block::ShowFromPool() {
    IsReturnedPool = false;
    gameObject()->SetActive(true);
    ChangeDropState(BLOCK_DROP_STATE::IDLE);
    SetIcon(code());
    ShowIcon();
}

void Block::SetIcon(const std::string& spriteName) {
    if (!_icon || !specData)
        return;
    _icon->sprite = spriteName;
}

void Block::SetData(const BlockSpec* spec) {
    specData = spec;
    // The component is added once and stays through reuse. If a later record does not drop,
    // IsDropEnableBlock answers false although the dropper is still there.
    if (spec && spec->IsDropEnable && !dropper)
        dropper = gameObject()->AddComponent<BlockDropper>();
    DropFactsChanged();
}

void Block::OnDamageByWindPress(Block* block) {
    if (BlockCover* cover = GetBlockCover())
        cover->OnDamageByWindPress(block);
}

void Block::OnDamageBy(Block* block) {
    // A piece that is on no cell keeps its state, so a hit arriving after it has left changes
    // nothing.
    if (_connectedSlot)
        currentState = BLOCK_STATE::ON_DAMAGE;
}

void Block::OnDropArrive() {
    if (_connectedSlot)
        _connectedSlot->ComboCheck();
    if (BlockCover* cover = GetBlockCover())
        cover->OnDropArrive();
}

bool Block::DoDropEndPerform() {
    if (_connectedSlot)
        _connectedSlot->ComboCheck();
    if (BlockCover* cover = GetBlockCover())
        return cover->DoDropEndPerform();
    return false;
}

void Block::DoDropStartPerform() {
    if (BlockCover* cover = GetBlockCover())
        cover->DoDropStartPerform();
}

bool Block::IsDropEnableBlock() const {
    if (!specData || !specData->IsDropEnable)
        return false;
    if (BlockCover* cover = GetBlockCover())
        return cover->IsDropEnableBlock();
    return true;
}

bool Block::CheckBlockCoverOnMatching() {
    BlockCover* cover = GetBlockCover();
    if (!cover)
        return false;
    // A cover that reacts to the match itself is notified here. One that reacts only to matches
    // around it also gives true, but gets no call from this method; a cover with neither
    // capability gives false, as does no cover.
    if (cover->AsMatchingDirectObs()) {
        cover->OnMatching(true);
        return true;
    }
    return cover->AsMatchingAroundObs() != nullptr;
}

bool Block::CheckBlockCoverOnDamage(Block* block) {
    BlockCover* cover = GetBlockCover();
    if (!cover)
        return false;
    // The result says whether a cover was there to receive the hit, not what the hit did to it.
    cover->OnDamageBy(block);
    return true;
}

bool Block::CheckBlockCoverOnDamageByItem(HardItemController* controller) {
    BlockCover* cover = GetBlockCover();
    if (!cover)
        return false;
    cover->OnDamageByItem(controller);
    return true;
}

void Block::CollectGoal(bool isDisplayUpdateRightNow) {
    if (ILevelPlay* storage = LogicDispatcher::Level())
        storage->CollectGoal(code(), isDisplayUpdateRightNow);
}

void Block::MoveToGoalIcon() {
    GoalFlights::FlyToGoal(this);
}

void Block::OnReturnToPool() {
    currentState = BLOCK_STATE::IDLE;
    // A boomerang's mark belongs to this life of the piece: a piece taken again from the pool
    // must not start out as a target nobody aims at any more.
    _wasBooTargeted = false;
    ChangeDropState(BLOCK_DROP_STATE::IDLE);
    ChangeLayer("Block", 0);
    IsReturnedPool = true;
    gameObject()->transform().set_localScale({1, 1, 1});
    // The piece may come back without having left its cell, so the link is undone here; after
    // OnDamageComplete it is normally gone already.
    if (_connectedSlot)
        _connectedSlot->disconnectBlock();
    if (dropper)
        dropper->OnReturnToPool();
    // DisConnectSlot leaves col and row as they were, so they are put back to the -1 of a new
    // piece here.
    col = -1;
    row = -1;
}

void Block::GiveWayToPlacedPiece(TileSlot* cell, Block* placed) {
    cell->OnDamageBy(placed);
}

void Block::OnDamageComplete() {
    // The cell is released before the piece is handed to the factory, and also when there is no
    // context or factory to take it.
    if (_connectedSlot)
        _connectedSlot->disconnectBlock();
    if (BlockFactory* factory = context ? context->blockFactory() : nullptr)
        factory->ReturnBlock(this);
}

void Block::ConnectSlot(TileSlot* slot) {
    // Both the cell left and the cell taken see another owner.
    DropFactsChanged();
    _connectedSlot = slot;
    // With no cell given, col, row and the object's name keep the values of the last cell.
    if (!slot)
        return;
    // The call at the top went to the old cell, as the pointer had not changed yet; the new one is
    // told directly.
    slot->DropFactsChanged();
    col = slot->col();
    row = slot->row();
    gameObject()->set_name(slot->gameObject()->name());
}

void Block::DisConnectSlot() {
    // Must precede the clearing: once _connectedSlot is null, the report no longer reaches the
    // cell.
    DropFactsChanged();
    _connectedSlot = nullptr;
}

void Block::DropFactsChanged() const {
    if (_connectedSlot)
        _connectedSlot->DropFactsChanged();
}

void Block::ChangeLayer(const std::string& layerName, int32_t order) {
    if (!_icon)
        return;
    _icon->SetSorting(layerName, order);
}

void Block::ChangePrevLayer() {
    if (specData)
        ChangeLayer(specData->default_layer_name, specData->default_order_in_layer);
}

void Block::ShowIcon() {
    if (_icon)
        _icon->set_enabled(true);
}

void Block::HideIcon() {
    if (_icon)
        _icon->set_enabled(false);
}

const std::string& Block::GetIconSprite() const {
    return _icon ? _icon->sprite : kEmpty;
}

void Block::AddBlockCover(BlockCover* blockCover) {
    _blockCover = blockCover;
    DropFactsChanged();
    if (!blockCover)
        return;
    // As a child at local zero the cover sits exactly on the block and moves with it while it
    // drops.
    blockCover->gameObject()->transform().SetParent(&gameObject()->transform(), false);
    blockCover->gameObject()->transform().set_localPosition({0, 0, 0});
    blockCover->ConnectedParentBlock(this);
}

void Block::DisconnectBlockCover() {
    _blockCover.Reset();
    DropFactsChanged();
}

void Block::DestroyBlockCover() {
    BlockCover* cover = GetBlockCover();
    if (!cover)
        return;
    if (BlockFactory* factory = context ? context->blockFactory() : nullptr)
        factory->ReturnBlock(cover);
    // The link is cleared even without a factory, and before the report, so the cell sees the
    // block as uncovered.
    _blockCover.Reset();
    DropFactsChanged();
}

float Block::getGoalMoveScale() const {
    ILevelPlay* storage = LogicDispatcher::Level();
    size_t goals = storage ? storage->goalBlocks().size() : 0;
    // Three goals give 0.7, for example; no level, no goals or more than four give full size.
    switch (goals) {
        case 1:
        case 2:
            return 0.8f;
        case 3:
            return 0.7f;
        case 4:
            return 0.6f;
        default:
            return 1.0f;
    }
}

BLOCK_DROP_STATE Block::currentDropState() const {
    return dropper ? dropper->currentDropState : BLOCK_DROP_STATE::IDLE;
}

void Block::ChangeDropState(BLOCK_DROP_STATE state) {
    if (dropper)
        dropper->ChangeDropState(state);
}

void Block::DropPause() {
    if (dropper && IsDropEnableBlock())
        dropper->DropPause();
}

void Block::DropPause(float duration) {
    if (dropper && IsDropEnableBlock())
        dropper->DropPause(duration);
}

void Block::DropReStart() {
    // Only a paused drop is restarted, so clearing a boomerang mark does not disturb a piece that
    // is idle or already falling.
    if (dropper && IsDropEnableBlock() && dropper->currentDropState == BLOCK_DROP_STATE::PAUSE)
        dropper->DropRestart();
}

float Block::velocity() const {
    return dropper ? dropper->velocity : 0.0f;
}

void Block::OnDropUpdate() {
    if (dropper)
        dropper->MoveDrop();
}

void Block::CheckBasicDirectionDropUpdate() {
    // Only this step asks CanStartDrop first; the diagonal check and MoveDrop are forwarded
    // without that test.
    if (dropper && dropper->CanStartDrop())
        dropper->CheckBasicDirectionDrop();
}

void Block::CheckDiaDiretionDropOnUpdate() {
    if (dropper)
        dropper->CheckDiaDirectionDropOnUpdate();
}
