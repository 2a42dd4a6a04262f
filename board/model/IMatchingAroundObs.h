#pragma once
// A piece that reacts to a match in a cell beside it.
class IMatchingAroundObs {
public:
    virtual ~IMatchingAroundObs() = default;
    virtual void OnMatchingAround() = 0;
};
