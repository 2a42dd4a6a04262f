/*
 * Turns the boosters chosen before a level into special blocks on the board. Run collects the free
 * cells, copies the three tables into one ordered list and starts a placement pass, after the box
 * effect if party time gave any. A pass takes cells from targetSlots and removes placed entries
 * from allBoosters, so what remains there is the leftover queue for later turns. Complete ends a
 * pass and empties the tables, which is possible because allBoosters holds its own copies. Target
 * cells must be collected again before a new pass, since the board has changed by then.
 */
#include "level/items/StartItemController.h"

#include <algorithm>

#include "blocks/GeneralBlock.h"
#include "blocks/special/BlockRocket.h"
#include "board/drops/DropController.h"
#include "board/effects/BoardSound.h"
#include "board/effects/IngameEffectTemplates.h"
#include "board/model/BlockBoard.h"
#include "board/model/BlockFactory.h"
#include "board/model/MapDataManager.h"
#include "board/model/SpecialBlock.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/InputController.h"
#include "data/defines/GameDefine.h"
#include "economy/league/LeagueLevelEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/reactive/Observable.h"
#include "engine/render/Tweens.h"
#include "engine/ui/Image.h"
#include "level/flow/BoardSceneContext.h"
#include "level/flow/GameManager.h"
#include "level/flow/IngameDataStorage.h"
#include "level/flow/IngameScreenPoint.h"

namespace {

// Does nothing when the scene, the game manager or the input controller is missing.
void SetInputState(const BoardSceneContext* scene, INPUT_STATE state) {
    if (GameManager* gm = scene ? scene->game() : nullptr)
        if (InputController* input = gm->findController<InputController>())
            input->ChangeState(state);
}

engine::Transform* BoardTransform(const BoardSceneContext* scene) {
    BlockBoard* board = scene ? scene->board() : nullptr;
    return board ? &board->gameObject()->transform() : nullptr;
}

}  // namespace

void StartItemController::LevelStart() {
    if (engine::Image* icon = IconReadyBooster.Get())
        icon->gameObject()->SetActive(false);
}

void StartItemController::Run() {
    SaveTargetSlots();
    SortBoosters();
    checkPartyTimeBoosters();
}

// Rebuilds the list of cells that may receive a booster: those holding a general piece without a
// cover. With no map the list stays empty, so no booster finds a cell and all of them remain
// waiting.
void StartItemController::SaveTargetSlots() {
    targetSlots.clear();
    MapDataManager* map = sceneContext ? sceneContext->map() : nullptr;
    if (!map)
        return;
    for (TileSlot* cell : map->mapTileSlot1D()) {
        Block* block = cell->connectedBlock();
        if (IsPieceKind(block, PIECE_KIND::GENERAL) && !block->GetBlockCover())
            targetSlots.push_back(cell);
    }
}

// Builds the placement order from the tables. The same kind can appear up to three times, once
// from each table, in the order party time, stock, unlimited period.
void StartItemController::SortBoosters() {
    std::vector<START_BOOSTER_DATA> sorted;
    if (boosterTables) {
        // The order matters when cells run short: with two free cells and one booster of each
        // kind, WILD and TNT are placed and ROCKET waits.
        for (BOOSTER_IID kind : {BOOSTER_IID::WILD, BOOSTER_IID::TNT, BOOSTER_IID::ROCKET}) {
            const std::string name = ToString(kind);
            if (auto it = boosterTables->PartyTimeBoosters().find(kind);
                it != boosterTables->PartyTimeBoosters().end()) {
                _log.Log("파티타임 부스터" + name);
                sorted.push_back(it->second);
            }
            if (auto it = boosterTables->NormalBoosters().find(kind);
                it != boosterTables->NormalBoosters().end()) {
                // The season pass counts the start boosters used here.
                _log.Log("기본 부스터" + name);
                sorted.push_back(it->second);
            }
            if (auto it = boosterTables->LevelStartItemsTimeLimit().find(kind);
                it != boosterTables->LevelStartItemsTimeLimit().end()) {
                _log.Log("기본 부스터" + name);
                sorted.push_back(it->second);
            }
        }
    }
    allBoosters = std::move(sorted);
    std::vector<std::string> names;
    for (const START_BOOSTER_DATA& booster : allBoosters) names.push_back(ToString(booster.iid));
    // The league receives one name per booster, repeats included, before any of them is placed;
    // with nothing chosen it receives an empty list.
    LeagueLevelEvents::SetLevelStartItems(names);
}

// SetItems shortens allBoosters before it returns, so a list that is not empty afterwards means
// leftovers, which then fly to the ready icon.
void StartItemController::checkPartyTimeBoosters() {
    if (boosterTables && boosterTables->HasPartyTimeBooster()) {
        PlayPartyTimeBoosterBoxOpenEffect();
        return;
    }
    SetItems(allBoosters, {0, 0, 0});
    if (!allBoosters.empty())
        PlayRemainBoosterToReadyMode();
}

void StartItemController::PlayPartyTimeBoosterBoxOpenEffect() {
    engine::GameObject* box = IngameEffectTemplates::InstantiateOrPlaceholder(FXPartyTimeBoosterBoxPrefab,
                                                                              BoardTransform(sceneContext));
    box->transform().set_position({0, 0, 0});
    // Held weakly because the box may already be destroyed when its timer fires.
    engine::WeakRef<engine::GameObject> boxRef(box);
    engine::Observable::Timer(BOX_OPEN_DELAY)
        .Subscribe([this] {
            BoardSound::Play("zk_sfx_in_item_get");
            SetItems(allBoosters, {0, 0, 0});
            if (!allBoosters.empty())
                PlayRemainBoosterToReadyMode();
        })
        .AddTo(this);
    engine::Observable::Timer(BOX_LIFETIME)
        .Subscribe([boxRef] {
            if (engine::GameObject* b = boxRef.Get())
                engine::Destroy(b);
        })
        .AddTo(this);
}

void StartItemController::SetItems(std::vector<START_BOOSTER_DATA>& boosters, engine::Vector3 startPosition) {
    // The loop walks a copy because entries are erased from the real list on the way. `kept`
    // counts the entries left in place so far and is therefore the index of the current entry in
    // the shortened list. For WILD, TNT, ROCKET with only TNT placed: WILD raises kept to 1, TNT
    // is erased at index 1, and ROCKET, now at index 1, raises kept to 2.
    const std::vector<START_BOOSTER_DATA> pass = boosters;
    bool placedAny = false;
    for (size_t i = 0, kept = 0; i < pass.size(); ++i) {
        bool placed = false;
        switch (pass[i].iid) {
            case BOOSTER_IID::ROCKET:
                placed = PlaceRocket(startPosition);
                break;
            case BOOSTER_IID::TNT:
                placed = PlaceTNT(startPosition);
                break;
            case BOOSTER_IID::WILD:
                placed = PlaceWild(startPosition);
                break;
        }
        if (placed) {
            boosters.erase(boosters.begin() + static_cast<std::ptrdiff_t>(kept));
            placedAny = true;
        } else {
            ++kept;
        }
    }
    // With no flight to wait for, Complete runs inside this call, so callers must have set their
    // state before calling SetItems.
    if (!placedAny) {
        Complete();
        return;
    }
    // The trails also fly for FLIGHT_DURATION; the extra frame lets their landing callbacks put
    // the blocks on the board before Complete asks for a drop.
    engine::Observable::Timer(FLIGHT_DURATION)
        .Subscribe(
            [this] { engine::Observable::TimerFrame(1).Subscribe([this] { Complete(); }).AddTo(this); })
        .AddTo(this);
}

// Removing the chosen cell keeps two boosters of one pass from landing on the same block.
TileSlot* StartItemController::GetTargetSlot() {
    if (targetSlots.empty())
        return nullptr;
    // The upper bound is exclusive: with 5 cells the index runs from 0 to 4.
    const int index = engine::Random::Range(0, static_cast<int>(targetSlots.size()));
    TileSlot* cell = targetSlots[static_cast<size_t>(index)];
    targetSlots.erase(targetSlots.begin() + index);
    return cell;
}

bool StartItemController::PlaceRocket(engine::Vector3 startPosition) {
    return Place(GameDefine::ROCKET, startPosition);
}
bool StartItemController::PlaceTNT(engine::Vector3 startPosition) {
    return Place(GameDefine::TNT, startPosition);
}
bool StartItemController::PlaceWild(engine::Vector3 startPosition) {
    return Place(GameDefine::UFO, startPosition);
}

// Makes the special block for `code`, gives it the colour and coordinates of a random target cell
// and sends it on its way. A false result keeps the booster in the caller's list, to be tried
// again in a later pass.
bool StartItemController::Place(const std::string& code, engine::Vector3 startPosition) {
    TileSlot* cell = GetTargetSlot();
    if (!cell)
        return false;
    BlockFactory* factory = sceneContext ? sceneContext->blockFactory() : nullptr;
    if (!factory)
        return false;
    Block* block = factory->GetBlock(code);
    SpecialBlock* special = SpecialOf(block);
    // A piece that is not a special block goes back to the factory, and the booster counts as
    // unplaced.
    if (!special) {
        _log.LogError("a start booster piece is no special block: " + code);
        factory->ReturnBlock(block);
        return false;
    }
    // The new block takes over the matching code of the block it replaces, so the cell keeps its
    // colour.
    const std::string colour = cell->Matching_code();
    special->SetMatchingCode(colour);
    special->col = cell->col();
    special->row = cell->row();
    if (auto* rocket = PieceAs<BlockRocket>(special, PIECE_KIND::ROCKET)) {
        // Either direction is equally likely. The same number goes into the sprite name, so icon
        // and direction agree: 0 is COL, 1 is ROW.
        const int dir = engine::Random::Range(0, 2);
        rocket->direction = dir == 0 ? BLOCK_ROCKET_DIRECTION::COL : BLOCK_ROCKET_DIRECTION::ROW;
        rocket->SetIcon(GameDefine::ROCKET + std::to_string(dir) + "_" + colour);
    }
    // The block stays invisible while the trail flies; it goes onto the board on landing.
    special->HideIcon();
    MoveAndPlaceBooster(special, cell, startPosition);
    // Counted when the flight starts. A booster that had to wait is counted in the pass that
    // places it, not when it was queued.
    if (IngameDataStorage* storage = sceneContext ? sceneContext->state() : nullptr)
        storage->SaveBigqueryData(code == GameDefine::ROCKET ? BIGQUERY_ACTION::USE_BOOSTER_ROCKET
                                  : code == GameDefine::TNT  ? BIGQUERY_ACTION::USE_BOOSTER_TNT
                                                             : BIGQUERY_ACTION::USE_BOOSTER_WILD);
    return true;
}

// The trail lives 1.8 s against a flight of 1 s, so its tail can fade for 0.8 s after landing.
engine::GameObject* StartItemController::MakeTrail(engine::Vector3 worldPosition) {
    engine::GameObject* trail = IngameEffectTemplates::InstantiateOrPlaceholder(FXPartyTimeBoosterTailPrefab,
                                                                                BoardTransform(sceneContext));
    trail->transform().set_position(worldPosition);
    engine::WeakRef<engine::GameObject> ref(trail);
    engine::Observable::Timer(TRAIL_LIFETIME)
        .Subscribe([ref] {
            if (engine::GameObject* t = ref.Get())
                engine::Destroy(t);
        })
        .AddTo(this);
    return trail;
}

// The trail is what moves; the block itself is placed when the trail arrives. The weak reference
// skips that step if the block was destroyed during the flight.
void StartItemController::MoveAndPlaceBooster(SpecialBlock* special, TileSlot* cell,
                                              engine::Vector3 startPosition) {
    engine::GameObject* trail = MakeTrail(startPosition);
    engine::WeakRef<SpecialBlock> ref(special);
    engine::Tweens::Move(&trail->transform(), cell->gameObject()->transform().position(), FLIGHT_DURATION)
        .OnComplete([ref] {
            if (SpecialBlock* s = ref.Get())
                s->PlaceOnBoardByStartItem();
        });
}

// The icon is a UI element, so its place is converted to a world point for the trails. Without an
// icon they start or end at the origin.
engine::Vector3 StartItemController::ReadyIconPosition() const {
    engine::Image* icon = IconReadyBooster.Get();
    return icon ? IngameScreenPoint::WorldPointOf(icon->gameObject()) : engine::Vector3{0, 0, 0};
}

// One trail stands for all leftovers, however many there are. The icon is refreshed when it lands.
void StartItemController::PlayRemainBoosterToReadyMode() {
    _log.LogError("대기모드로 진입하는 부스터들 연출 넣을 것");
    engine::GameObject* trail = MakeTrail({0, 0, 0});
    engine::Tweens::Move(&trail->transform(), ReadyIconPosition(), FLIGHT_DURATION).OnComplete([this] {
        SetRemainBoosters();
    });
}

// Shows the first leftover, which is also the first tried in the next pass, or hides the icon when
// none is left.
void StartItemController::SetRemainBoosters() {
    engine::Image* icon = IconReadyBooster.Get();
    if (!icon)
        return;
    if (allBoosters.empty()) {
        icon->gameObject()->SetActive(false);
        return;
    }
    // The sprite map is keyed by the id as text: WILD is 8, so "8" gives booster_wild. An id
    // without an entry keeps the previous sprite.
    auto it = IconBoosters.find(std::to_string(static_cast<int32_t>(allBoosters.front().iid)));
    if (it != IconBoosters.end())
        icon->sprite = it->second;
    icon->gameObject()->SetActive(true);
}

void StartItemController::RunRemainBoostersOnTurnComplete() {
    if (allBoosters.empty())
        return;
    // The flag and the lock come before SetItems because a pass that places nothing calls Complete
    // at once; set later, they would leave the input locked.
    IsRunBoosterByTurnComplete = true;
    SetInputState(sceneContext, INPUT_STATE::LOCK);
    SaveTargetSlots();
    SetItems(allBoosters, ReadyIconPosition());
    // Runs right after the flights start, so the icon already shows the next leftover, or
    // disappears, while they are in the air.
    SetRemainBoosters();
}

// Input is released only if this pass locked it: a pass at level start leaves the input state
// alone.
void StartItemController::Complete() {
    if (IsRunBoosterByTurnComplete) {
        IsRunBoosterByTurnComplete = false;
        SetInputState(sceneContext, INPUT_STATE::DEFAULT);
    }
    if (boosterTables)
        boosterTables->AllClearBooster();
    // The drop is requested before the signal, so listeners hear of the completion after the board
    // has been told to refill.
    if (GameManager* gm = sceneContext ? sceneContext->game() : nullptr)
        if (DropController* drop = gm->findController<DropController>())
            drop->execute({});
    START_ITEM_COMPLETE.Emit();
}
