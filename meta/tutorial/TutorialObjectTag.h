#pragma once
// Marks a lobby object as a target of a lobby tutorial.
#include "data/defines/TutorialCodes.h"
#include "engine/core/Component.h"

class TutorialObjectTag : public engine::Component {
public:
    Enum_TutorialCode targetTutorialCode = Enum_TutorialCode::None;
};
