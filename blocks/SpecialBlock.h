#pragma once
// The base of every piece that fires: rocket, TNT, UFO, boomerang and the combinations. It gives
// them a colour of their own and the operations through which the board makes them fire, places
// them and lets them combine. So far it carries the base behaviour of each operation; the kinds
// override them.
#include <string>

#include "board/Block.h"

class SpecialBlock : public Block {
public:
    // Identity of this use of the object (game time + instance id), for the wind-press rule.
    float uniqueID = 0;
    // True while the creation attack still runs; the drop step places no standby block from
    // this one on while it is set.
    bool IsWorkingOnCreateAttack = false;

    const std::string& Matching_Code() const override { return _matching_code; }

    virtual void Run() { currentState = BLOCK_STATE::ON_ATTACK; }
    virtual void Run(int32_t col, int32_t row) { currentState = BLOCK_STATE::ON_ATTACK; }
    virtual void SetMatchingCode(const std::string& code) { _matching_code = code; }
    virtual void PlayCreateEffect() {}
    virtual void PlayPlaceReadyEffect() {}
    virtual void PlaceOnBoardByStartItem() {}
    virtual void PlaceOnBoard();
    virtual void PlaceEffectComplete();
    virtual void OnCreateAttack() {}
    virtual void Attack() { currentState = BLOCK_STATE::ON_ATTACK; }
    virtual void Attack(int32_t col, int32_t row) { Attack(); }

protected:
    std::string _matching_code;
};
