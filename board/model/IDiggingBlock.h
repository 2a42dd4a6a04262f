#pragma once
// A TNT that digs after its first blast and fires its second blast when the board settles.
class IDiggingBlock {
public:
    virtual ~IDiggingBlock() = default;
    virtual void BoomDigging() = 0;
};
