#pragma once
// The turn step SPECIAL_BLOCK_MAKE, requested once per match. For the special shapes it makes
// the shape's special block, gives every cell of the match its matching hit and lets copies of
// the matched blocks fly into the key cell; when the last copy arrives a block made by the
// player's swap is queued to be placed when the board settles, one made by a cascade is put on
// the key cell at once. In every case it then requests DROP.
//
// While a shape's special block cannot be made yet (its kind has no template), the shape is
// played as a plain match: every cell gets its matching hit with the break effect.
#include <memory>
#include <string>
#include <vector>

#include "board/drops/SpecialBlockMakeData.h"
#include "board/model/BoardTypes.h"
#include "board/turn/IController.h"
#include "board/turn/IFlowController.h"
#include "engine/core/Component.h"

class SpecialBlock;
class TileSlot;

class SpecialBlockSpawner : public engine::Component, public IController, public IFlowController {
public:
    static constexpr float MERGE_LOCK_TIME = 0.25f;
    static constexpr float MERGE_DELAY = 0.1f;
    static constexpr float MERGE_DURATION = 0.1f;

    LOGIC_SEQUENCE logicSequence() const override { return LOGIC_SEQUENCE::SPECIAL_BLOCK_MAKE; }
    void Init() override {}
    void LevelStart() override {}
    void LevelFinish() override {}
    // Parameter 0: one SpecialBlockMakeData.
    void execute(const ObserverData& data) override;

    // The code of the special block a shape makes ("UFO", "T", "R", "B"), empty for none.
    static const std::string& CodeForShape(MATCHING_TYPE type);
    const SpecialBlockMakeData& lastData() const { return _data; }

private:
    struct Merge;
    SpecialBlock* Check(const SpecialBlockMakeData& data);
    void PlayMergeTween(const SpecialBlockMakeData& data, SpecialBlock* block);
    static void OnCompleteMergeTweenEffect(const std::shared_ptr<Merge>& merge);
    void PlayAsPlainMatch(const SpecialBlockMakeData& data);

    SpecialBlockMakeData _data;
};
