#pragma once
// A controller the GameManager ticks once per frame, in registration order.
class IUpdateController {
public:
    virtual ~IUpdateController() = default;
    virtual void OnUpdate() = 0;
};
