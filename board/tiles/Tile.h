#pragma once
// The base of every floor piece under the blocks (splash paint, sofas, water, pipes) and of the
// ice covers over them. Tiles never move and never match; they come from the "TilePool" pool
// through TileFactory and lie on one cell until they leave it themselves.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

struct BlockSpec;
class Block;
class IBoardContext;
class TileSlot;
namespace engine {
class SpriteRenderer;
}

// The tile kinds the board's rules tell apart (Tile::Kind()). Each kind is one class, with the
// subclasses that keep its kind (the sofa is a hidden goal).
enum class TILE_KIND : int32_t {
    OTHER = 0,
    SPLASH,      // the paint of splash mode
    WATER,       // where bring-down items leave the board
    PIPE,        // a sleeping cell blocks fall through
    HIDE_GOAL,   // a hidden goal of tile mode (the sofa)
    HIDE_COVER,  // the ice over a cell's tile
};

class Tile : public engine::Component {
public:
    // The board scene the tile lies in; handed over by the factory that makes it.
    IBoardContext* context = nullptr;
    int32_t col = -1;
    int32_t row = -1;
    std::string prevLayerName;
    int32_t prevOrderInLayer = 0;
    std::string originalCode;

    virtual void OnFromPool() {}
    virtual void OnAttchedTile(TileSlot* cell) {}
    virtual bool CanBoomerangTarget() const;
    virtual void SetOriginalCode(const std::string& code) { originalCode = code; }
    virtual void SetData(const BlockSpec* spec);
    virtual void SetIcon(const std::string& name);
    virtual void OnDamage(Block* attacker) {}
    virtual void OnReturnToPool() {}
    // The kind of tile, for the rules that treat kinds differently.
    virtual TILE_KIND Kind() const { return TILE_KIND::OTHER; }

    const std::string& code() const;
    void HideIcon();
    void ShowIcon();
    void ConnecTileSlot(TileSlot* cell);
    TileSlot* connectedSlot() const { return _connectedSlot; }
    const BlockSpec* GetSpecData() const { return _specData; }
    void ChangeLayer(const std::string& layerName, int32_t order);
    void ChangePrevLayer();
    engine::SpriteRenderer* icon() const { return _icon; }

    void Awake() override;

protected:
    const BlockSpec* _specData = nullptr;
    std::string _atlas;
    TileSlot* _connectedSlot = nullptr;
    engine::SpriteRenderer* _icon = nullptr;
};

// The tile as the class of its kind, or none (also for no tile).
template <class T>
T* TileAs(Tile* tile, TILE_KIND kind) {
    return tile && tile->Kind() == kind ? static_cast<T*>(tile) : nullptr;
}
inline bool IsTileKind(const Tile* tile, TILE_KIND kind) {
    return tile && tile->Kind() == kind;
}
