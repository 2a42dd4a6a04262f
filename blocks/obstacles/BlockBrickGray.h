#pragma once
// The grey brick ("obg" + hit points): draws itself with a shape object chosen from its side
// neighbours (bricks of either colour) and its hit points.
#include "blocks/obstacles/BlockBrick.h"

class BlockBrickGray : public BlockBrick {
public:
    // Only recomputes the shape; the name is ignored.
    void SetIcon(const std::string& spriteName) override { SetLocationType(); }
    // The old shape goes; left and right neighbours give the position (MID, RIGHT, LEFT, ONLY);
    // the new shape hangs under the brick at local zero with scale 1.
    void SetLocationType() override;
    void Die() override;
    void OnReturnToPool() override;
};
