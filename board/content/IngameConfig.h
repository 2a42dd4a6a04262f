#pragma once
// The fall and bounce tunables that every drop component reads on each use.
#include "framework/services/Singleton.h"

class IngameConfig : public Singleton<IngameConfig> {
public:
    float Drop_ACC = 0.6f;
    float DROP_MAX_SPEED = 17.0f;
    float Block_Collision_Distance = 1.0f;
    float COLLISION_VELOCITY = -0.2f;
    float BOUNCE_VALUE = -0.3f;
    float BOUNCE_ACC = 0.3f;
    float BOUNCE_COUNT = 7.0f;
};
