#pragma once
// The base of every floor piece under the blocks (splash paint, sofas, water, pipes) and of the
// ice covers over them. Tiles never move and never match; they come from the "TilePool" pool
// through TileFactory and lie on one cell until they leave it themselves.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

struct BlockSpec;
class Block;
class TileSlot;
namespace engine {
class SpriteRenderer;
}

class Tile : public engine::Component {
public:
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
