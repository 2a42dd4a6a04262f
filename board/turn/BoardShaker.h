#pragma once
// Shakes the board when a special block fires. On the board root: it takes the root's local
// position as its rest position when it wakes and makes itself the board's `boardShaker`. A new
// shake first ends the running one with the board back at rest; every shake ends at rest.
//
//   context->board()->boardShaker->Shake(ShakeType::TNT);
#include <vector>

#include "board/turn/ShakeBoardData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}

class BoardShaker : public engine::Component {
public:
    // The parts of the board that move together. Empty when it wakes: the board root itself.
    std::vector<engine::WeakRef<engine::GameObject>> listShakeTargets;
    ShakeBoardData shakeData = ShakeBoardData::Default();
    engine::Vector2 _initPos;

    // Stops a running shake (the board back at rest), then starts the first entry of the type;
    // a type with no entry leaves the board at rest.
    void Shake(ShakeType type);
    void InitPos(engine::Vector2 restPoint) { _initPos = restPoint; }
    // Every target's local position becomes (x, y, its own z).
    void SetPosition(float x, float y);
    bool IsShaking() const { return static_cast<bool>(_shakeRoutine); }

    void Awake() override;

private:
    engine::Routine shaking(ShakeInfo info);

    engine::RoutineHandle _shakeRoutine;
};
