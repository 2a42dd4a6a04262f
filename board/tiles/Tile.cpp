/*
 * Carries board tiles from their making out of a pool to their return to it. The factory finds a
 * record, spawns its prefab and sets the tile up; attaching it to a cell then lets a sofa claim
 * its area and splash paint join its vertical neighbours. Hits wear an ice cover down, and a
 * broken cover asks the hidden goal of its cell to check its area. Once no ice is left there, the
 * sofa damages and locks its cells, counts towards the goal and leaves as a flying effect.
 */
#include "board/tiles/Tile.h"

#include "board/content/BlockSpec.h"
#include "board/effects/BlockEffects.h"
#include "board/effects/BoardSound.h"
#include "board/effects/Effector.h"
#include "board/effects/GoalFlights.h"
#include "board/model/BlockBoard.h"
#include "board/model/BlockCode.h"
#include "board/model/IBoardContext.h"
#include "board/model/ILevelPlay.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/PipeEntranceOnOff.h"
#include "board/tiles/TileFactory.h"
#include "board/tiles/TileHideCover.h"
#include "board/tiles/TileHideGoal.h"
#include "board/tiles/TileHideSofa.h"
#include "board/tiles/TilePipe.h"
#include "board/tiles/TileSlot.h"
#include "board/tiles/TileSplash.h"
#include "board/tiles/TileSplashEffectControl.h"
#include "board/turn/LogicDispatcher.h"
#include "data/defines/DefineValues.h"
#include "data/defines/GameDefine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PoolManager.h"
#include "engine/render/SpriteRenderer.h"

namespace {
// Returned by reference from code() for a tile without a record, so it has to outlive the call.
const std::string kEmpty;
}

// ---------------------------------------------------------------- Tile

void Tile::Awake() {
    _icon = gameObject()->GetComponent<engine::SpriteRenderer>();
}

bool Tile::CanBoomerangTarget() const {
    return _specData && _specData->CanBoomerangTarget;
}

void Tile::SetData(const BlockSpec* spec) {
    _specData = spec;
    _atlas = spec ? spec->blockAtlas : std::string();
    // SetIcon is virtual: an ice cover draws its hit points here too, still the 1 from OnFromPool,
    // until SetOriginalCode reads the real number and redraws.
    SetIcon(code());
}

void Tile::SetIcon(const std::string& name) {
    if (_icon)
        _icon->sprite = name;
}

const std::string& Tile::code() const {
    return _specData ? _specData->code : kEmpty;
}

void Tile::HideIcon() {
    if (_icon)
        _icon->set_enabled(false);
}

void Tile::ShowIcon() {
    if (_icon)
        _icon->set_enabled(true);
}

void Tile::ConnecTileSlot(TileSlot* cell) {
    _connectedSlot = cell;
    // Detaching keeps the last column and row.
    if (!cell)
        return;
    col = cell->col();
    row = cell->row();
}

void Tile::ChangeLayer(const std::string& layerName, int32_t order) {
    if (!_icon)
        return;
    prevLayerName = _icon->sortingLayerName();
    prevOrderInLayer = _icon->sortingOrder();
    _icon->SetSorting(layerName, order);
}

void Tile::ChangePrevLayer() {
    // The target is the record's default layer, not prevLayerName; ChangeLayer overwrites that
    // field with the layer being left.
    if (_specData)
        ChangeLayer(_specData->default_layer_name, _specData->default_order_in_layer);
}

// ---------------------------------------------------------------- ice cover

void TileHideCover::SetOriginalCode(const std::string& code) {
    Tile::SetOriginalCode(code);
    _hp = BlockCode::ReadIceHitPoints(code).value_or(1);
    SetIcon(this->code());
}

void TileHideCover::SetIcon(const std::string& name) {
    // The name passed in is ignored, since the picture depends on the hit points left: a record
    // code of "th" with 2 points gives "th2".
    Tile::SetIcon(this->code() + std::to_string(_hp));
}

void TileHideCover::OnDamage(Block* attacker) {
    // A cover already broken takes no more hits, so it cannot leave its cell or go back to the
    // pool twice.
    if (_hp <= 0)
        return;
    --_hp;
    TileSlot* cell = _connectedSlot;
    BoardSound::Play(DefineValues::SFX_ICE);
    if (cell)
        if (engine::Transform* fx =
                BlockEffects::Take("FX_IceTile", &cell->gameObject()->transform(), {0, 0, 0}))
            BlockEffects::ReturnAfter(fx, ICE_EFFECT_TIME);
    if (_hp > 0) {
        SetIcon(code());
        return;
    }
    // Copied while the tile is still in use, because the goal lookup runs after it has gone back
    // to the pool.
    const int32_t c = col, r = row;
    // The cover has to be off its cell before the goal check below, which stops at the first cell
    // that still has one.
    if (cell)
        cell->DisConnectedTileCover();
    _connectedSlot = nullptr;
    MapDataManager* map = context ? context->map() : nullptr;
    if (TileFactory* factory = context ? context->tileFactory() : nullptr)
        factory->ReturnTile(this);
    TileSlot* goalCell = map ? map->getTileSlot(c, r) : nullptr;
    if (goalCell)
        if (TileHideGoal* goal = goalCell->GetTileModeGoalTile())
            goal->CheckAllCoverBroken();
}

// ---------------------------------------------------------------- hidden goal

void TileHideGoal::OnAttchedTile(TileSlot* cell) {
    RegisterArea(cell);
}

void TileHideGoal::RegisterArea(TileSlot* anchor) {
    if (!anchor)
        return;
    MapDataManager* map = context ? context->map() : nullptr;
    if (!map)
        return;
    // The area runs right and down from the anchor, and rows count upwards. An anchor at column 2,
    // row 5 with ranges 3 and 2 covers columns 2 to 4 and rows 5 and 4. Positions without a cell
    // are skipped.
    for (int32_t c = anchor->col(); c <= anchor->col() + ColRange - 1; ++c) {
        for (int32_t r = anchor->row(); r >= anchor->row() - RowRange + 1; --r) {
            TileSlot* cell = map->getTileSlot(c, r);
            if (!cell)
                continue;
            // Keeps a cell from being listed twice if the area is registered again, as the sofa
            // would then damage it twice.
            bool present = false;
            for (TileSlot* x : _connectedAllSlots) present = present || x == cell;
            if (!present)
                _connectedAllSlots.push_back(cell);
            cell->SetTileModeGoalTile(this);
        }
    }
}

void TileHideGoal::CheckAllCoverBroken() {
    for (TileSlot* cell : _connectedAllSlots)
        if (cell->GetConnectedTileCover())
            return;
    Collecting();
}

// ---------------------------------------------------------------- sofa

void TileHideSofa::OnFromPool() {
    // A pooled sofa still has the scale and cell list of its last use.
    gameObject()->transform().set_localScale({1, 1, 1});
    ChangeLayer("Tile", 2);
    _connectedAllSlots.clear();
}

void TileHideSofa::SetOriginalCode(const std::string& code) {
    Tile::SetOriginalCode(code);
    if (std::optional<BlockCode::SofaShape> shape = BlockCode::ReadSofaShape(code)) {
        _w = shape->width;
        _h = shape->height;
        _type = shape->type;
    }
    // Width scales by a half for a square sofa and by a quarter for any other, height by a half
    // for both: 2 by 2 and 4 by 2 both give a scale of 1 by 1.
    const float sx = (_w == _h) ? _w / 2.0f : _w / 4.0f;
    gameObject()->transform().set_localScale({sx, _h * 0.5f, 1});
}

void TileHideSofa::OnAttchedTile(TileSlot* cell) {
    // RegisterArea reads these ranges, so they must be set first.
    ColRange = _w;
    RowRange = _h;
    RegisterArea(cell);
    ReplacePos();
}

void TileHideSofa::ReplacePos() {
    engine::Vector3 p = gameObject()->transform().position();
    // Moves the sofa from the centre of its top-left cell to the centre of its area: 4 by 2 shifts
    // it 1.5 right and 0.5 down. The shift is added to the current position, so a second call
    // would move it again.
    p.x += _w * 0.5f - 0.5f;
    p.y += 0.5f - _h * 0.5f;
    p.z = 0;
    gameObject()->transform().set_position(p);
}

void TileHideSofa::Collecting() {
    for (TileSlot* cell : _connectedAllSlots) {
        // The cell lets go of the goal before it is damaged, so a check started through that cell
        // no longer finds this sofa.
        cell->DisConnectTileModeGoalTile();
        cell->OnDamageBy(static_cast<Tile*>(this));
        cell->LockByTime(0.5f);
    }
    _connectedAllSlots.clear();
    // Counted once for the whole sofa, not once per cell.
    if (ILevelPlay* storage = LogicDispatcher::Level())
        if (_specData)
            storage->CollectGoal(_specData->goal_code, false);
    MoveToGoal();
}

void TileHideSofa::MoveToGoal() {
    // Goal code, anchor and position are read before ReturnTile, after which the object belongs to
    // the pool. The effect hangs on the anchor cell for the same reason.
    const std::string goal = _specData ? _specData->goal_code : std::string();
    TileSlot* anchor = _connectedSlot;
    const engine::Vector3 at = gameObject()->transform().position();
    if (TileFactory* factory = context ? context->tileFactory() : nullptr)
        factory->ReturnTile(this);
    _connectedSlot = nullptr;

    engine::Transform* fx =
        anchor ? BlockEffects::Take(SOFA_EFFECT, &anchor->gameObject()->transform(), {0, 0, 0}) : nullptr;
    BoardSound::Play("zk_sfx_object_collect");
    if (fx) {
        // The effect was taken at the anchor cell; this puts it where the sofa's centre was.
        fx->set_position(at);
        if (auto* effector = fx->gameObject()->GetComponent<Effector>())
            effector->Play(FlightTrigger(_type, _w));
    }
    GoalFlights::FlyEffectToGoal(fx, goal, FLIGHT_DELAY, FLIGHT_SECONDS, FlightScale(_w, _h),
                                 GameDefine::BLOCK_COLLECT_MOVE_LAYER);
}

std::string TileHideSofa::FlightTrigger(char type, int32_t width) {
    if (type == '1')
        return "SofaA_Y" + std::to_string(width);
    // Integer division: width 4 gives "SofaB_G2", whereas type '1' with width 2 gives "SofaA_Y2".
    return "SofaB_G" + std::to_string(width / 2);
}

engine::Vector3 TileHideSofa::FlightScale(int32_t width, int32_t height) {
    // A 4 by 2 sofa shrinks to 0.3 by 0.6, a 1 by 2 sofa to 0.8 by 0.4. Neither side may be 0.
    const float b = (width == 1 || height == 1) ? 0.8f : 1.2f;
    return {b / static_cast<float>(width), b / static_cast<float>(height), 1};
}

// ---------------------------------------------------------------- splash

namespace {
TileSplash* SplashAt(const IBoardContext* context, int32_t c, int32_t r) {
    MapDataManager* map = context ? context->map() : nullptr;
    TileSlot* cell = map ? map->getTileSlot(c, r) : nullptr;
    // A missing scene, map or cell counts as no splash neighbour, just like a tile of another
    // kind.
    return cell ? TileAs<TileSplash>(cell->GetConnectedTile(), TILE_KIND::SPLASH) : nullptr;
}
}  // namespace

void TileSplash::OnAttchedTile(TileSlot* cell) {
    BoardSound::Play("zk_sfx_ob_floor_tile");
    TileSplash* above = SplashAt(context, col, row + 1);
    TileSplash* below = SplashAt(context, col, row - 1);
    SPLASH_LOCATION_TYPE type = SPLASH_LOCATION_TYPE::ONLY;
    // The type tells where this tile sits among its neighbours: with paint only above it, it is
    // the BOTTOM.
    if (above && below)
        type = SPLASH_LOCATION_TYPE::MID;
    else if (above)
        type = SPLASH_LOCATION_TYPE::BOTTOM;
    else if (below)
        type = SPLASH_LOCATION_TYPE::TOP;
    auto* control = gameObject()->GetComponent<TileSplashEffectControl>();
    if (control)
        control->Play(type, this);
    else
        RefreshNeighbourhood();
    lastLocationType = type;
    // A tile above that stood alone has now gained a neighbour below, so it plays the joining
    // effect.
    if (above && above->lastLocationType == SPLASH_LOCATION_TYPE::ONLY)
        if (auto* aboveControl = above->gameObject()->GetComponent<TileSplashEffectControl>())
            aboveControl->Play(SPLASH_LOCATION_TYPE::BRIDGE, above);
}

// The neighbours look for this tile through its cell, so the cell must already hold it for them to
// draw themselves as joined.
void TileSplash::RefreshNeighbourhood() {
    if (TileSplash* above = SplashAt(context, col, row + 1))
        above->RefreshSprite();
    if (TileSplash* below = SplashAt(context, col, row - 1))
        below->RefreshSprite();
    RefreshSprite();
}

void TileSplash::RefreshSprite() {
    const bool above = SplashAt(context, col, row + 1) != nullptr;
    const bool below = SplashAt(context, col, row - 1) != nullptr;
    if (above && below)
        Tile::SetIcon("tsp4");
    else if (above)
        Tile::SetIcon("tsp2");
    else if (below)
        Tile::SetIcon("tsp3");
    else
        Tile::SetIcon("tsp");
}

// ---------------------------------------------------------------- pipe

void TilePipe::SetVerticalPosition(TILE_PIPE_POS pos) {
    verticalPosition = pos;
    // Hands back effects from an earlier call, which would otherwise stay on the tile once the
    // references are replaced.
    ReturnEffects();
    engine::Transform* self = &gameObject()->transform();
    if (engine::Transform* pipe = BlockEffects::Take("FX_Pipe", self, {0, 0, 0}))
        _pipe = pipe->gameObject();
    if (engine::Transform* entrance = BlockEffects::Take("FX_PipeB", self, {0, 0, 0})) {
        _entrance = entrance->gameObject();
        PipeEntranceOnOff::On(entrance->gameObject())->SetType(pos);
    }
}

void TilePipe::OnReturnToPool() {
    ReturnEffects();
}

void TilePipe::ReturnEffects() {
    BlockEffects::Return(_pipe.Get());
    BlockEffects::Return(_entrance.Get());
    // Emptied so that a second call does not return an effect that may by then serve another tile.
    _pipe.Reset();
    _entrance.Reset();
}

// ---------------------------------------------------------------- factory

std::string TileFactory::GetCode(const std::string& code) {
    return BlockCode::GetTileSpecCode(code);
}

Tile* TileFactory::GetTileByName(const std::string& code) {
    const BlockSpec* spec = blockSpecDB.getBlockSpec(GetCode(code));
    if (!spec)
        throw std::invalid_argument("TileFactory: no tile record for " + code);
    engine::GameObject* go = engine::PoolManager::Current().GetPool(TILE_POOL_NAME).Spawn(spec->prefab);
    Tile* tile = go ? go->GetComponent<Tile>() : nullptr;
    if (!tile)
        throw std::invalid_argument("TileFactory: no tile template " + spec->prefab);
    // Without a scene the tile is still made, with a null context that the tile methods check for.
    if (!context)
        IBoardContext::MissingOptional("board scene for the tiles of a tile factory made on its own",
                                       _reportedNoScene);
    // The order matters: OnFromPool clears the last use, SetData supplies the record that code()
    // reads, and SetOriginalCode comes last because it sets hit points or size from the full code
    // and redraws the ice icon.
    tile->context = context;
    tile->OnFromPool();
    tile->SetData(spec);
    tile->SetOriginalCode(code);
    return tile;
}

void TileFactory::ReturnTile(Tile* tile) {
    if (!tile)
        return;
    // Runs before the despawn so that a pipe can give back the effects attached to it first.
    tile->OnReturnToPool();
    engine::PoolManager::Current().GetPool(TILE_POOL_NAME).Despawn(tile->gameObject());
}
