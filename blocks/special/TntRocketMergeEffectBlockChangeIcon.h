#pragma once
// The icon component of the TNT-with-rocket merge effect: the two source icons, and the rocket
// sprites of its horizontal and vertical rockets.
#include <string>
#include <vector>

#include "board/effects/MixBlockChangeIcons.h"

class TntRocketMergeEffectBlockChangeIcon : public MixBlockChangeIcons {
public:
    std::vector<VexaFramework::PartRef<engine::SpriteRenderer>> rocketSpritesRenderes;
    std::vector<VexaFramework::PartRef<engine::SpriteRenderer>> rocketSpritesVerticals;
    std::vector<VexaFramework::PartRef<engine::SpriteRenderer>> rocketSpritesHorizontals;

    void SetRocketIconHorizontal(const std::string& sprite) { SetAll(rocketSpritesHorizontals, sprite); }
    void SetRocketIconVertical(const std::string& sprite) { SetAll(rocketSpritesVerticals, sprite); }
};
