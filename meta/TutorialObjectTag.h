#pragma once
// Marks a lobby object as a target of a lobby tutorial.
#include "data/TutorialCodes.h"
#include "engine/Component.h"

class TutorialObjectTag : public engine::Component {
public:
    Enum_TutorialCode targetTutorialCode = Enum_TutorialCode::None;
};
