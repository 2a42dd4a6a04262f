#pragma once
// On a merge-effect template: the renderers that show the two source blocks' icons while the
// merge plays (block1Icons the selected block's, block2Icons the other's).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "framework/util/PartRef.h"

class Block;
namespace engine {
class SpriteRenderer;
}

class MixBlockChangeIcons : public engine::Component {
public:
    std::vector<VexaFramework::PartRef<engine::SpriteRenderer>> block1Icons;
    std::vector<VexaFramework::PartRef<engine::SpriteRenderer>> block2Icons;

    // Every renderer of block1Icons gets block1's current icon sprite, of block2Icons block2's.
    void SetIcons(const Block* block1, const Block* block2);
    void SetIcons(const std::string& block1Sprite, const std::string& block2Sprite);

protected:
    static void SetAll(const std::vector<VexaFramework::PartRef<engine::SpriteRenderer>>& renderers,
                       const std::string& sprite);
};
