/*
 * Plays the strokes of one splash tile on timers and cleans up after the last. Play hides the
 * owner's icon, looks up the trigger names for its location and starts one timer per name, each
 * taking an effect and noting it in _createdEffects. A final timer runs Clear, which hands the
 * effects back and shows the icon again. The timers are tied to this component by AddTo.
 */
#include "board/tiles/TileSplashEffectControl.h"

#include "board/effects/BlockEffects.h"
#include "board/effects/Effector.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "engine/core/GameObject.h"
#include "engine/reactive/Observable.h"

const std::vector<const char*>& TileSplashEffectControl::Triggers(SPLASH_LOCATION_TYPE type) {
    static const std::vector<const char*> kOnly{"FloorTile_R", "FloorTile_U", "FloorTile_D"};
    static const std::vector<const char*> kBridge{"FloorTile_L"};
    static const std::vector<const char*> kTop{"FloorTile_R", "FloorTile_U", "FloorTile_L"};
    static const std::vector<const char*> kMid{"FloorTile_R", "FloorTile_L"};
    static const std::vector<const char*> kBottom{"FloorTile_R", "FloorTile_D"};
    switch (type) {
        case SPLASH_LOCATION_TYPE::ONLY:
            return kOnly;
        case SPLASH_LOCATION_TYPE::BRIDGE:
            return kBridge;
        case SPLASH_LOCATION_TYPE::TOP:
            return kTop;
        case SPLASH_LOCATION_TYPE::MID:
            return kMid;
        case SPLASH_LOCATION_TYPE::BOTTOM:
            return kBottom;
    }
    return kOnly;
}

void TileSplashEffectControl::Play(SPLASH_LOCATION_TYPE type, TileSplash* owner) {
    _tileSplash = owner;
    if (owner)
        owner->HideIcon();
    const std::vector<const char*>& triggers = Triggers(type);
    for (size_t k = 0; k < triggers.size(); ++k) {
        const char* trigger = triggers[k];
        engine::Observable::Timer(static_cast<float>(k) * STROKE_INTERVAL)
            .Subscribe([this, trigger] {
                engine::Transform* fx =
                    BlockEffects::Take("FX_FloorTile", &gameObject()->transform(), {0, 0, 0});
                if (!fx)
                    return;
                _createdEffects.emplace_back(fx->gameObject());
                if (auto* effector = fx->gameObject()->GetComponent<Effector>())
                    effector->Play(trigger);
            })
            .AddTo(this);
    }
    // The last stroke's start plus the clearing delay: MID has two strokes, at 0 and 0.15, so
    // Clear runs at 0.35; ONLY has three and ends at 0.5.
    const float end = static_cast<float>(triggers.size() - 1) * STROKE_INTERVAL + CLEAR_DELAY;
    engine::Observable::Timer(end).Subscribe([this] { Clear(); }).AddTo(this);
}

void TileSplashEffectControl::Clear() {
    std::vector<engine::WeakRef<engine::GameObject>> effects;
    // The list is emptied before the effects go back, so a second Clear cannot return the same
    // ones again.
    effects.swap(_createdEffects);
    for (const auto& fx : effects) BlockEffects::Return(fx.Get());
    TileSplash* owner = _tileSplash.Get();
    if (!owner)
        return;
    owner->ShowIcon();
    owner->RefreshNeighbourhood();
}
