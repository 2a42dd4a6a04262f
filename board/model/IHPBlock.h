#pragma once
// A piece with hit points. SetHP stores the value and redraws the piece.
#include <cstdint>

class IHPBlock {
public:
    virtual ~IHPBlock() = default;
    virtual void SetHP(int32_t hp) = 0;
    virtual int32_t GetHP() const = 0;
};
