#pragma once
// A cover that reacts to a match of the block under it (through the block's OnMatching hook).
class IMatchingDirectObs {
public:
    virtual ~IMatchingDirectObs() = default;
};
