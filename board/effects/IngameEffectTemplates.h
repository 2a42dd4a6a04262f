#pragma once
// Templates of the board scene's effect objects. Pooled effects (EffectFactory) are built from
// the effect run-time table: a sprite of the effect's name on the "Effect" layer (a generated
// placeholder until the art exists), an animator whose clips "FX_" + trigger last the table's
// times, and an Effector with the table's end times, so that every effect completes on the
// table's clock. One-shot scene effects (booster trails, item effects) are made by template name
// too, falling back to a placeholder object.
#include <string>
#include <vector>

#include "board/content/EffectDurationTable.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class IngameEffectTemplates {
public:
    // Registers the named effects of the table; a name the table does not know is registered
    // with a play time of `fallbackDuration` and no triggers.
    static void Register(const EffectDurationTable& table, const std::vector<std::string>& names,
                         float fallbackDuration = 0.5f);
    static void RegisterOne(const std::string& name, const EffectDurationTable::EffectTiming& timing);
    // The object of a template under `parent`, or, with no template of that name, an object of
    // that name carrying a placeholder sprite on the "Effect" layer.
    static engine::GameObject* InstantiateOrPlaceholder(const std::string& templateName,
                                                        engine::Transform* parent);
};
