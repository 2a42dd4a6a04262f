#pragma once
// An in-level controller, registered with the level's GameManager by its exact run-time type.
// Init runs once when the GameManager registers it, LevelStart and LevelFinish at the start and
// the end of the level, in the order of the GameManager's list of controllers.
class IBoardContext;

class IController {
public:
    virtual ~IController() = default;
    virtual void Init() = 0;
    virtual void LevelStart() = 0;
    virtual void LevelFinish() = 0;

    // The board scene the controller plays in: handed over when the GameManager registers it,
    // before Init; null for a controller registered outside a board scene.
    IBoardContext* context = nullptr;
};
