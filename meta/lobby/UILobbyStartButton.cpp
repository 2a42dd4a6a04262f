/*
 * Switches two decorations of the start button: an arrow that depends on the player's level and
 * placed slots, and a frame that depends on the cached level record. Start sets both, and
 * CheckHardLevel runs again when the server delivers the current level's record.
 */
#include "meta/lobby/UILobbyStartButton.h"

#include "data/DataManager.h"
#include "data/records/GameOptionInfo.h"
#include "engine/core/GameObject.h"
#include "level/flow/LevelCache.h"

namespace {
constexpr int32_t kArrowLastLevel = 15;

void SetShown(const engine::WeakRef<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get())
        o->SetActive(shown);
}
}  // namespace

void UILobbyStartButton::Start() {
    if (!fxArrow.Get())
        return;
    int32_t level = DataManager::MyInfo().GetCurrentGameLevel();
    // The level is capped only when a maximum is known; with a maximum of 0 it stays as it is.
    if (GameOptionInfo::MaxLevel() > 0 && level > GameOptionInfo::MaxLevel())
        level = GameOptionInfo::MaxLevel();
    SetShown(fxArrow, level <= kArrowLastLevel && DataManager::EpisodeProgress().GetPlacedSlotCount() > 0);
    _levelDataArrived =
        DataManager::LevelData().levelDataFromServerSubject.Connect(this, [this](const LevelData& arrived) {
            // The cache is read when the record arrives, so the comparison uses the level that is
            // current then.
            const LevelData* current = LevelCache::GetNowLevelData();
            if (current && current->gid == arrived.gid)
                CheckHardLevel();
        });
    CheckHardLevel();
}

void UILobbyStartButton::ShowStartButtonArrow() {
    SetShown(fxArrow, true);
}

void UILobbyStartButton::HideStartButtonArrow() {
    SetShown(fxArrow, false);
}

void UILobbyStartButton::CheckHardLevel() {
    if (const LevelData* record = LevelCache::GetNowLevelData())
        SetShown(hardLevelFrame, record->isHardLevel);
}
