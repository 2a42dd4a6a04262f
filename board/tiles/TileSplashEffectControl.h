#pragma once
// The paint animation of a splash tile: a few "FX_FloorTile" strokes 0.15 s apart, by where the
// tile lies in its vertical run of painted cells; then the tile's picture comes back and its
// sprite and its neighbours' are chosen anew.
#include <vector>

#include "board/tiles/TileSplash.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class TileSplashEffectControl : public engine::Component {
public:
    static constexpr float STROKE_INTERVAL = 0.15f;
    static constexpr float CLEAR_DELAY = 0.2f;

    void Play(SPLASH_LOCATION_TYPE type, TileSplash* owner);
    void Clear();
    static const std::vector<const char*>& Triggers(SPLASH_LOCATION_TYPE type);

private:
    engine::WeakRef<TileSplash> _tileSplash;
    std::vector<engine::WeakRef<engine::GameObject>> _createdEffects;
};
