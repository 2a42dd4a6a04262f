/*
 * Turns the first touch into swaps. OnFrame sorts it into press, swipe or release; a swipe, or a
 * tap on each of two neighbours, ends in CheckSelectedTiles. SwapBlockData exchanges the pieces in
 * the cells at once, PlaySwapTween moves the pictures after them, and MatchingCheck then hands
 * both cells to the MATCHING step. When MATCHING_FAIL comes back, OnMatchingFail reverses the
 * exchange and ends the turn. Touches count just while the turn is complete and the state is not
 * LOCK.
 */
#include "board/turn/InputController.h"

#include <cmath>

#include "board/drops/MatchingController.h"
#include "board/effects/BlockEffects.h"
#include "board/effects/BoardSound.h"
#include "board/model/Block.h"
#include "board/model/BlockBoard.h"
#include "board/model/BlockCover.h"
#include "board/model/IBoardContext.h"
#include "board/model/ILevelPlay.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/HintController.h"
#include "board/turn/LogicDispatcher.h"
#include "board/turn/TurnCompleteController.h"
#include "data/defines/GameDefine.h"
#include "engine/core/BoxCollider2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Physics2D.h"
#include "engine/reactive/Observable.h"
#include "engine/render/Camera.h"
#include "engine/render/Tweens.h"
#include "framework/popups/PopupManager.h"

namespace {

bool PopupShowing() {
    auto* popups = VexaFramework::Popup::PopupManager::Instance();
    return popups && popups->currentPopup() != nullptr;
}

}  // namespace

// A controller set directly wins over the dispatcher's. May return null, so callers test the
// result.
HintController* InputController::hint() const {
    if (hintController)
        return hintController;
    LogicDispatcher* gm = context ? context->dispatcher() : nullptr;
    return gm ? gm->findController<HintController>() : nullptr;
}

void InputController::LevelStart() {
    // Touches do nothing until ChangeState leaves LOCK.
    CurrentState = INPUT_STATE::LOCK;
    // Ends a subscription left from an earlier start; two of them would handle each touch twice
    // per frame.
    _frameSubscription.Dispose();
    _frameSubscription = engine::Observable::EveryUpdate().Subscribe([this] { OnFrame(); });
    _frameSubscription.AddTo(this);
    LogicDispatcher* gm = context->dispatcher();
    _matching = gm ? gm->findController<MatchingController>() : nullptr;
    if (MatchingController* matching = _matching.Get())
        _matchingFail =
            matching->MATCHING_FAIL.Connect(this, [this](const TileSlotList& p) { OnMatchingFail(p); });
    if (BlockBoard* board = context->board()) {
        // One touch effect is taken for the level and kept inactive; ShowTouchEffect and
        // HideTouchEffect switch it on and off instead of taking a new one for each press.
        engine::Transform* fx =
            BlockEffects::Take("FX_BlockTouch", &board->gameObject()->transform(), {0, 0, 0});
        _touchEffect = fx ? fx->gameObject() : nullptr;
        if (fx)
            fx->gameObject()->SetActive(false);
    }
}

void InputController::LevelFinish() {
    // After this a late MATCHING_FAIL no longer moves pieces.
    _matchingFail.Disconnect();
    _matching.Reset();
    _frameSubscription.Dispose();
}

void InputController::ChangeState(INPUT_STATE state) {
    CurrentState = state;
    // Item mode acts on release, so the mark of a piece picked for a swap is removed.
    if (state == INPUT_STATE::ITEM)
        HideTouchEffect();
}

// Without a current TurnCompleteController the answer is false, so no touch is accepted.
bool InputController::TouchEnable() const {
    const TurnCompleteController* turn = TurnCompleteController::Current();
    return turn && turn->IsTurnComplete() && CurrentState != INPUT_STATE::LOCK;
}

void InputController::HideTouchEffect() {
    if (engine::GameObject* fx = _touchEffect.Get())
        fx->SetActive(false);
    // ShowTouchEffect enlarged this piece; it goes back to normal size here. The reference is weak
    // because the piece may have been destroyed since.
    if (Block* b = _lastSelectedBlock.Get())
        b->gameObject()->transform().set_localScale({1, 1, 1});
}

// ---------------------------------------------------------------- pointer

void InputController::OnFrame() {
    if (engine::Input::touchCountForWorld() == 0)
        return;
    const engine::Touch touch = engine::Input::GetTouchForWorld(0);
    if (touch.phase == engine::TouchPhase::Began) {
        if (!PopupShowing() && TouchEnable()) {
            // Set just for an accepted press. A touch that began while input was locked or a popup
            // was open therefore causes no swipe or release later, even if input opens before the
            // finger lifts.
            _pressed = true;
            OnPress(touch.position);
        }
    } else if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
        if (_pressed && !PopupShowing() && TouchEnable())
            OnRelease(touch.position);
        // Cleared even when the release itself was refused, so the next touch starts fresh.
        _pressed = false;
    } else if (_pressed && (touch.deltaPosition.x != 0 || touch.deltaPosition.y != 0)) {
        // ITEM and FINALE take no swipes.
        if ((CurrentState == INPUT_STATE::DEFAULT || CurrentState == INPUT_STATE::TUTORIAL) && TouchEnable())
            OnSwipe(touch.position);
    }
}

TileSlot* InputController::GetTileSlotFromRayCast(engine::Vector2 screen) const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return nullptr;
    engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    // A ray of zero length tests the single point under the finger.
    engine::RaycastHit2D hit = engine::Physics2D::Raycast({world.x, world.y}, engine::Vector2::zero());
    if (!hit)
        return nullptr;
    engine::GameObject* go = hit.collider->gameObject();
    // A collider with another tag hides the cell: the hit is dropped and no further search is
    // made.
    if (go->tag != "tile_slot")
        return nullptr;
    return go->GetComponent<TileSlot>();
}

void InputController::OnPress(engine::Vector2 screen) {
    // In ITEM state the release does the work, and FINALE selects nothing.
    if (CurrentState == INPUT_STATE::ITEM || CurrentState == INPUT_STATE::FINALE)
        return;
    TileSlot* cell = GetTileSlotFromRayCast(screen);
    if (IsSelectableTile(cell))
        SaveDownSelectedTiles(cell);
}

void InputController::OnRelease(engine::Vector2 screen) {
    TileSlot* cell = GetTileSlotFromRayCast(screen);
    // The cell may be null here when the finger lifts off the cells; it is passed on as it is.
    if (CurrentState == INPUT_STATE::ITEM) {
        HardItemInput(cell);
        return;
    }
    // Second half of a swap by two taps. The first tap stores one cell, so its release does
    // nothing; a press on a neighbour stores the second, and this release swaps the first with the
    // cell now under the finger.
    if (_downSelectedTiles.size() >= 2 && cell)
        CheckSelectedTiles(_downSelectedTiles.front(), cell);
}

void InputController::OnSwipe(engine::Vector2 screen) {
    // The cell pressed last. CheckSelectedTiles empties the list when it accepts a swap, so the
    // rest of the same drag finds nothing here and one press gives at most one swap.
    TileSlot* from = GetDownSelectedTile();
    engine::Camera* camera = engine::Camera::main();
    if (!from || !camera)
        return;
    const engine::Vector3 cellWorld = from->gameObject()->transform().position();
    const engine::Vector3 pointerWorld = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    const float distance =
        engine::Vector2::Distance({cellWorld.x, cellWorld.y}, {pointerWorld.x, pointerWorld.y});
    // The finger must leave the middle of the cell by a share of the column spacing, so a shaky
    // tap is no swipe. The upper limit is a plain world distance, not scaled by the spacing.
    if (!(distance > SWIPE_MIN_DISTANCE * GameDefine::TILE_COL_INTERVAL && distance < SWIPE_MAX_DISTANCE))
        return;
    const engine::Vector3 cellScreen = camera->WorldToScreenPoint(cellWorld);
    // With x passed before y, 0 degrees points up the screen and angles grow clockwise. A drag
    // straight right gives 90; one straight left gives -90, which becomes 270.
    float degree = std::atan2(screen.x - cellScreen.x, screen.y - cellScreen.y) * engine::Mathf::Rad2Deg;
    if (degree < 0)
        degree += 360.0f;
    TileSlot* neighbour = GetTileByDegree(from, degree);
    if (CurrentState == INPUT_STATE::TUTORIAL && !CheckTutorialBlockSelect(neighbour))
        return;
    if (neighbour)
        CheckSelectedTiles(from, neighbour);
}

// Splits the circle into four quarters, each with its lower limit excluded: 45 is still up, 46 is
// right, 315 is still left. Up is the fallback because its quarter spans 0.
Coordi InputController::GetDirectionByDegree(float degree) {
    if (degree > 45 && degree <= 135)
        return {1, 0};
    if (degree > 135 && degree <= 225)
        return {0, -1};
    if (degree > 225 && degree <= 315)
        return {-1, 0};
    return {0, 1};
}

TileSlot* InputController::GetTileByDegree(TileSlot* from, float degree) const {
    const Coordi d = GetDirectionByDegree(degree);
    MapDataManager* map = context ? context->map() : nullptr;
    return map ? map->getTileSlot(from->col() + d.col, from->row() + d.row) : nullptr;
}

// Decides which cells a press may pick. A cover that cannot drop rules the piece out first.
// Matching pieces and UFOs pass without the drop test, but IsSwapEnable still asks it of both
// pieces before a swap.
bool InputController::IsSelectableTile(const TileSlot* cell) const {
    if (!cell)
        return false;
    const Block* block = cell->connectedBlock();
    if (!block)
        return false;
    if (const BlockCover* cover = block->GetBlockCover(); cover && !cover->IsDropEnableBlock())
        return false;
    if (block->IsMatchingBlock())
        return true;
    if (IsPieceKind(block, PIECE_KIND::UFO))
        return true;
    return block->IsDropEnableBlock();
}

// With no level there is nothing to restrict, so any cell is allowed.
bool InputController::CheckTutorialBlockSelect(TileSlot* cell) const {
    ILevelPlay* level = LogicDispatcher::Level();
    return !level || level->CheckTouchEnableTile(cell);
}

// Keeps at most two cells: the first pick in front, the latest press at the back. With (3,3)
// stored, a press on (4,3) is near and gives both cells, ready for the release. A press on (6,3)
// is far, so the selection starts again with that cell alone.
void InputController::SaveDownSelectedTiles(TileSlot* cell) {
    if (!cell)
        return;
    if (CurrentState == INPUT_STATE::TUTORIAL && !CheckTutorialBlockSelect(cell))
        return;
    if (_downSelectedTiles.size() == 1) {
        if (IsFarTile(_downSelectedTiles.front(), cell)) {
            _downSelectedTiles.clear();
            ShowTouchEffect(cell);
        }
    } else {
        ShowTouchEffect(cell);
    }
    if (_downSelectedTiles.size() < 2)
        _downSelectedTiles.push_back(cell);
    else
        _downSelectedTiles.back() = cell;
}

// Near means sharing an edge. A step of (1,0) sums to 1 and is near; the diagonals (1,1) and
// (1,-1) sum to 2 and 0 and are far. The same cell sums to 0, so it counts as far too.
bool InputController::IsFarTile(const TileSlot* a, const TileSlot* b) {
    const int32_t dc = b->col() - a->col();
    const int32_t dr = b->row() - a->row();
    return !(std::abs(dc) <= 1 && std::abs(dr) <= 1 && std::abs(dc + dr) == 1);
}

TileSlot* InputController::GetDownSelectedTile() const {
    return _downSelectedTiles.empty() ? nullptr : _downSelectedTiles.back();
}

void InputController::ShowTouchEffect(TileSlot* cell) {
    // Must come before _lastSelectedBlock changes, or the piece marked earlier would stay
    // enlarged.
    HideTouchEffect();
    Block* block = cell->connectedBlock();
    if (!block)
        return;
    block->gameObject()->transform().set_localScale({TOUCH_SCALE, TOUCH_SCALE, 1});
    if (CurrentState != INPUT_STATE::TUTORIAL)
        block->ChangeLayer("Block", 2);
    _lastSelectedBlock = block;
    if (engine::GameObject* fx = _touchEffect.Get()) {
        fx->SetActive(true);
        fx->transform().set_localPosition(cell->gameObject()->transform().localPosition());
    }
}

// ---------------------------------------------------------------- swap

void InputController::CheckSelectedTiles(TileSlot* first, TileSlot* second) {
    // Refuses a swap of cells that do not share an edge; the selection is kept in that case.
    if (!first || !second || first == second || IsFarTile(first, second))
        return;
    _downSelectedTiles.clear();
    _firstTile = first;
    _secondTile = second;
    SwapBlockData();
}

// Both cells need a piece that can drop, so a swap with an empty cell is refused.
bool InputController::IsSwapEnable() const {
    const Block* a = _firstTile->connectedBlock();
    const Block* b = _secondTile->connectedBlock();
    return a && b && a->IsDropEnableBlock() && b->IsDropEnableBlock();
}

void InputController::SwapBlockData() {
    if (IsSwapEnable()) {
        // The turn starts before the pieces change cells, and TouchEnable refuses touches until it
        // is complete again.
        if (TurnCompleteController* turn = TurnCompleteController::Current())
            turn->StartTurn();
        // Both cells are emptied before either is filled. From here the board's data shows the
        // swapped state, while the pictures are still in their old places.
        Block* a = _firstTile->disconnectBlock();
        Block* b = _secondTile->disconnectBlock();
        _firstTile->connectBlock(b);
        _secondTile->connectBlock(a);
        PlaySwapTween();
    }
    // Runs after a refused swap as well, so no stale pair remains.
    ClearSelectInfo();
}

void InputController::ClearSelectInfo() {
    _firstTile = nullptr;
    _secondTile = nullptr;
    _downSelectedTiles.clear();
}

void InputController::PlaySwapTween() {
    HideTouchEffect();
    if (HintController* h = hint())
        h->StopTimer();
    if (TurnCompleteController* turn = TurnCompleteController::Current())
        turn->MarkPlayerSwap();
    // SwapBlockData clears the members as soon as this method returns. The callback therefore
    // carries its own copies of the cells.
    TileSlot* first = _firstTile;
    TileSlot* second = _secondTile;
    Block* moved = first->connectedBlock();    // the block that was on the second cell
    Block* player = second->connectedBlock();  // the player's block
    engine::Tweens::LocalMove(&moved->gameObject()->transform(),
                              first->gameObject()->transform().localPosition(), GameDefine::SWAP_DURATION);
    // Both pieces are paused for the slide; the callback sets them to IDLE before the match check.
    moved->DropPause();
    player->DropPause();
    // Weak, because a piece may be gone by the time the slide ends.
    engine::WeakRef<Block> movedRef(moved), playerRef(player);
    engine::Tweens::LocalMove(&player->gameObject()->transform(),
                              second->gameObject()->transform().localPosition(), GameDefine::SWAP_DURATION)
        .OnComplete([this, first, second, movedRef, playerRef] {
            Block* p = playerRef.Get();
            if (CurrentState == INPUT_STATE::TUTORIAL) {
                CompleteCurrentTutorial();
            } else if (p) {
                p->ChangeLayer("Block", 0);
            }
            if (Block* m = movedRef.Get())
                m->ChangeDropState(BLOCK_DROP_STATE::IDLE);
            if (p)
                p->ChangeDropState(BLOCK_DROP_STATE::IDLE);
            // MatchingCheck reads the pair from the members, so they are filled for that call and
            // emptied after it.
            _firstTile = first;
            _secondTile = second;
            MatchingCheck();
            _firstTile = nullptr;
            _secondTile = nullptr;
        });
    engine::Transform& pt = player->gameObject()->transform();
    pt.set_localScale({TOUCH_SCALE, TOUCH_SCALE, 1});
    engine::Sequence pulse = engine::Tweens::CreateSequence();
    // The piece already has this scale, so the first half of the slide just holds it large; the
    // second half shrinks it to normal.
    pulse.Append(engine::Tweens::Scale(&pt, engine::Vector3{TOUCH_SCALE, TOUCH_SCALE, 1},
                                       0.5f * GameDefine::SWAP_DURATION));
    pulse.Append(engine::Tweens::Scale(&pt, engine::Vector3{1, 1, 1}, 0.5f * GameDefine::SWAP_DURATION));
    pulse.SetTarget(player->gameObject());
    PlaySwapEffect(player);
    BoardSound::Play("zk_sfx_in_block_switch");
}

void InputController::PlaySwapEffect(Block* block) {
    engine::Transform* fx = BlockEffects::Take("FX_BlockSwap", &block->gameObject()->transform(), {0, 0, 0});
    if (!fx)
        return;
    fx->set_localScale({0.8f, 0.8f, 0.8f});
    BlockEffects::ReturnAfter(fx, GameDefine::SWAP_DURATION);
}

// Has an effect just while the tutorial waits for an action, which the swap has now supplied.
void InputController::CompleteCurrentTutorial() {
    ILevelPlay* level = LogicDispatcher::Level();
    if (level && level->IsTutorialActionStep())
        level->CompleteCurrentTutorial(true);
}

// Passes the pair on in the order first, second.
void InputController::MatchingCheck() {
    ObserverData data;
    data.addParams(TileSlotList{_firstTile, _secondTile});
    if (LogicDispatcher* gm = context->dispatcher())
        gm->executeLogic(LOGIC_SEQUENCE::MATCHING, data, false);
}

// Undoes the swap: the data goes back at once and the pictures follow. A list with fewer than two
// cells is ignored.
void InputController::OnMatchingFail(const TileSlotList& p) {
    if (p.size() < 2)
        return;
    TileSlot* first = p[0];
    TileSlot* second = p[1];
    Block* a = first->disconnectBlock();
    Block* b = second->disconnectBlock();
    first->connectBlock(b);
    second->connectBlock(a);
    // With a piece missing there is no slide whose end could close the turn, so it is closed here.
    if (!a || !b) {
        if (TurnCompleteController* turn = TurnCompleteController::Current())
            turn->EndTurnWithoutSteps();
        return;
    }
    engine::Tweens::LocalMove(&b->gameObject()->transform(), first->gameObject()->transform().localPosition(),
                              SWAP_BACK_DURATION);
    // Drawn in front while the two pieces cross. Both slides last equally long, so the callback on
    // the other piece's slide can put this layer back.
    b->ChangeLayer("Block", 2);
    engine::WeakRef<Block> bRef(b);
    engine::Tweens::LocalMove(&a->gameObject()->transform(),
                              second->gameObject()->transform().localPosition(), SWAP_BACK_DURATION)
        .OnComplete([bRef] {
            if (Block* back = bRef.Get())
                back->ChangeLayer("Block", 0);
            // Ending the turn after the slide keeps touches refused while the pieces are still
            // moving.
            if (TurnCompleteController* turn = TurnCompleteController::Current())
                turn->EndTurnWithoutSteps();
        });
    engine::Transform& bt = b->gameObject()->transform();
    engine::Sequence pulse = engine::Tweens::CreateSequence();
    // Unlike in PlaySwapTween the scale is not set beforehand, so the piece grows in the first
    // half and shrinks in the second.
    pulse.Append(engine::Tweens::Scale(&bt, engine::Vector3{TOUCH_SCALE, TOUCH_SCALE, 1},
                                       0.5f * GameDefine::SWAP_DURATION));
    pulse.Append(engine::Tweens::Scale(&bt, engine::Vector3{1, 1, 1}, 0.5f * GameDefine::SWAP_DURATION));
    pulse.SetTarget(b->gameObject());
    PlaySwapFailEffect(a);
    BoardSound::Play("zk_sfx_in_block_mismatch");
    // The swap paused the countdown; with the board unchanged, the wait for a hint begins anew.
    if (HintController* h = hint())
        h->StartTimer();
}

void InputController::PlaySwapFailEffect(Block* block) {
    engine::Transform* fx =
        BlockEffects::Take("FX_BlockSwapmis", &block->gameObject()->transform(), {0, 0, 0});
    BlockEffects::ReturnAfter(fx, GameDefine::SWAP_DURATION);
}

// The level decides what the item does with the cell; a release that hit no cell passes null.
void InputController::HardItemInput(TileSlot* cell) {
    if (ILevelPlay* level = LogicDispatcher::Level())
        level->UseItem(cell);
}
