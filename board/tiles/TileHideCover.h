#pragma once
// The ice cover ("th" + hit points) lying over a cell's tile. It breaks by hits on its cell
// (the cell's ice rule); at 0 it leaves and lets the hidden goal of its cell check its area.
#include "board/tiles/Tile.h"

class TileHideCover : public Tile {
public:
    TILE_KIND Kind() const override { return TILE_KIND::HIDE_COVER; }
    static constexpr float ICE_EFFECT_TIME = 0.8f;
    void OnFromPool() override { _hp = 1; }
    void SetOriginalCode(const std::string& code) override;
    void SetIcon(const std::string& name) override;
    void OnDamage(Block* attacker) override;
    int32_t hp() const { return _hp; }

private:
    int32_t _hp = 1;
};
