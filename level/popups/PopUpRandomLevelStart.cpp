/*
 * Draws one level from the cached records and feeds it to the level-start popup it derives from.
 * SetRandomLevel keeps the record in `targetLevelData` and copies it to the places the start flow
 * reads, then SetLevelInfo turns the goal text into icon codes with counts. An empty
 * `targetLevelData` means that nothing was drawn; the start button, OnStartLevel and Answer each
 * check for it.
 */
#include "level/popups/PopUpRandomLevelStart.h"

#include <set>
#include <vector>

#include "data/DataManager.h"
#include "data/defines/GameDefine.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "framework/popups/PopupManager.h"
#include "level/flow/NestwellGlobalDataStorage.h"

void PopUpRandomLevelStart::RegisterTemplate() {
    if (engine::World::HasTemplate(TEMPLATE))
        return;
    engine::World::RegisterTemplate(TEMPLATE, [](engine::GameObject& root) {
        Build(root, root.AddComponent<PopUpRandomLevelStart>(), false);
    });
}

PopUpRandomLevelStart* PopUpRandomLevelStart::Open() {
    RegisterTemplate();
    return VexaFramework::Popup::PopupManager::Instance()->ShowPopup<PopUpRandomLevelStart>(TEMPLATE);
}

void PopUpRandomLevelStart::SetRandomLevel() {
    // Only levels the cache really holds: a gid between its lowest and highest may be missing.
    std::set<int32_t> gids;
    // The set drops repeated gids, so a level listed twice is no likelier to be drawn: 3, 3, 7
    // becomes 3, 7.
    for (const LevelData& record : DataManager::LevelData().levelDataList) gids.insert(record.gid);
    // Cleared before the early returns, so a failed draw can't leave the level of an earlier one
    // startable.
    targetLevelData.reset();
    if (gids.empty()) {
        myLog.LogError("No level in the level cache to draw from");
        return;
    }
    const std::vector<int32_t> drawable(gids.begin(), gids.end());
    const int32_t gid =
        drawable[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(drawable.size())))];
    const LevelData* record = DataManager::LevelData().GetLevelData(gid);
    if (!record)
        return;
    targetLevelData = *record;
    levelData = *record;
    if (NestwellGlobalDataStorage* store = NestwellGlobalDataStorage::Instance())
        store->loadLevelData = *record;
    SetLevelInfo(*record);
}

void PopUpRandomLevelStart::PlayPopupInAnimation() {
    LevelStartPopup::PlayPopupInAnimation();
    // The in-animation turns every button on; with no level the start button stays off.
    _inAnimation.AppendCallback([this] {
        if (engine::Button* start = btnStart.Get(); start && !targetLevelData)
            start->set_enabled(false);
    });
    // The callback above acts only when the animation reaches it; this covers the time until then.
    if (engine::Button* start = btnStart.Get(); start && !targetLevelData)
        start->set_enabled(false);
}

void PopUpRandomLevelStart::SetLevelInfo(const LevelData& level) {
    ParseGoalData(level.goal_data);
    UISetGoalIcons();
}

bool PopUpRandomLevelStart::CheckPudding(const std::string& code) {
    return code.size() >= 3 && code.compare(0, 3, GameDefine::BLOCK_PUDDING_DEFAULT_CODE) == 0;
}
bool PopUpRandomLevelStart::CheckToaster(const std::string& code) {
    return code.size() >= 3 && code.compare(0, 3, GameDefine::BLOCK_TOASTER_DEFAULT_CODE) == 0;
}
bool PopUpRandomLevelStart::CheckWood(const std::string& code) {
    // Wood is matched on two characters, but the code must have at least three, so the bare prefix
    // fails the test and IconCode passes it on to the later ones.
    return code.size() >= 3 && code.compare(0, 2, GameDefine::BLOCK_WOOD_DEFAULT_CODE) == 0;
}
bool PopUpRandomLevelStart::CheckRope(const std::string& code) {
    return code.size() >= 3 && code.compare(0, 3, GameDefine::BLOCK_ROPE_DEFAULT_CODE) == 0;
}

// Variants of one kind share an icon: for pudding, whatever follows the prefix is replaced by "1".
// A sofa code keeps its first four characters and gets a "g", so its icon still depends on them.
std::string PopUpRandomLevelStart::IconCode(const std::string& code) {
    if (CheckPudding(code))
        return GameDefine::BLOCK_PUDDING_DEFAULT_CODE + "1";
    if (CheckToaster(code))
        return GameDefine::BLOCK_TOASTER_DEFAULT_CODE + "b";
    if (CheckWood(code))
        return GameDefine::BLOCK_WOOD_DEFAULT_CODE;
    if (CheckRope(code))
        return GameDefine::BLOCK_ROPE_DEFAULT_CODE + "1";
    if (CheckSofa(code))
        return code.substr(0, 4) + "g";
    return code;
}

void PopUpRandomLevelStart::ParseGoalData(const std::string& goalData) {
    dicGoalData.clear();
    for (const auto& [written, count] : SplitGoalData(goalData)) {
        const std::string code = IconCode(written);
        myLog.Log("block:{0}, count:{1}", code, count);
        SetGoal(dicGoalData, code, count);
    }
}

void PopUpRandomLevelStart::OnStartLevel() {
    if (!targetLevelData || _closing)
        return;
    // Set before Close, so a second tap during the closing returns above instead of starting the
    // level again.
    _closing = true;
    Close();
    StartLevel(targetLevelData->gid);
}

void PopUpRandomLevelStart::Answer(bool acceptOffers) {
    // Without a level either answer just closes, because OnStartLevel would return without closing
    // and automatic play would be stuck on this popup.
    if (!targetLevelData) {
        Close();
        return;
    }
    LevelStartPopup::Answer(acceptOffers);
}
