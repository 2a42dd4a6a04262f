/*
 * Builds a button and a panel of controls over the board and turns presses into changes of speed,
 * moves, goals and pieces. The board scene hands its parts over in OnBoardSceneBuilt, which keeps
 * a copy for later actions and makes the widgets; Start then fills in the level and hides the
 * panel, so it relies on that call having come first. Pieces go through Place and covers through
 * Cover, both drawing on MakePiece, and refusals are reported through Say. An action whose part of
 * the scene is null changes nothing.
 */
#include "debug/tools/IngameCheat.h"

#include <charconv>

#include <fmt/format.h>

#include "board/model/Block.h"
#include "board/model/BlockFactory.h"
#include "board/model/MapDataManager.h"
#include "board/model/SpecialBlock.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/LogicDispatcher.h"
#include "data/DataManager.h"
#include "data/defines/GameDefine.h"
#include "debug/tools/DebugUi.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/services/SharedLog.h"
#include "level/flow/IngameDataStorage.h"

namespace {

// Reads the whole number at the front of the field's text. Parsing stops at the first character
// that does not belong to it, so "12a" gives 12, while empty text, "+5" or a number too large for
// 32 bits leaves the value at its starting 0. A caller therefore cannot tell a typed 0 from
// unreadable text or a missing field.
int32_t FieldNumber(const NumberField* field) {
    int32_t value = 0;
    if (!field)
        return 0;
    const std::string& text = field->text();
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

// Answers a maker, not a tool: nothing is created until it is called, and each call makes a new
// object with this component on it.
IngameScene::ToolMaker IngameCheat::Tool() {
    return []() -> IBoardSceneTool* {
        return engine::GameObject::Create("IngameCheat")->AddComponent<IngameCheat>();
    };
}

std::string IngameCheat::SpeedText(float timeScale) {
    return fmt::format("speed:\n{}", timeScale);
}

void IngameCheat::OnBoardSceneBuilt(BoardScene& scene) {
    // Kept as a copy because the buttons act long after this call has returned; they use the
    // pointers as they were at this moment.
    _scene = scene;
    // Above the board's own screens and popups, so that the tester reaches it at any moment.
    engine::GameObject* root = DebugUi::Canvas("IngameCheatCanvas", 900);
    root->transform().SetParent(&gameObject()->transform(), false);
    // At the left edge, beside the board and below the top bar on every screen shape.
    engine::Button* open = DebugUi::Button(*root, "CheatButton", "Cheat", {-860, 0}, {160, 70});
    open->onClick.AddListener(this, [this] { shown() ? Hide() : Show(); });

    engine::GameObject* panel = DebugUi::Panel(*root, "IngameCheatPanel", {0, 0}, {1180, 840});
    _panel = panel;
    DebugUi::Label(*panel, "Title", "Cheats", {0, 375}, {600, 60}, 44);
    txtCurrentTimeScale = DebugUi::Label(*panel, "CurrentTimeScale", "", {0, 285}, {300, 100}, 34);
    DebugUi::Button(*panel, "GameSpeedDown", "Speed -", {-300, 285}, {220, 80})
        ->onClick.AddListener(this, [this] { GameSpeedDown(); });
    DebugUi::Button(*panel, "GameSpeedUp", "Speed +", {300, 285}, {220, 80})
        ->onClick.AddListener(this, [this] { GameSpeedUp(); });
    inputLevel = NumberField::Build(*panel, "InputLevel", "Level", {-190, 185}, {});
    inputContinueCount = NumberField::Build(*panel, "InputContinueCount", "Streak", {-190, 95}, {});
    // Gives the balancing probe a streak before anything is typed; an empty field would be read as
    // 0.
    inputContinueCount->set_text("1");
    DebugUi::Button(*panel, "SetDynamicMoveCountWhenFail", "Moves (lost)", {400, 185}, {300, 76})
        ->onClick.AddListener(this, [this] { SetDynamicMoveCountWhenFail(); });
    DebugUi::Button(*panel, "SetDynamicMoveCountWhenSuccess", "Moves (won)", {400, 95}, {300, 76})
        ->onClick.AddListener(this, [this] { SetDynamicMoveCountWhenSuccess(); });

    // A row here is enough to get a placed and wired button, as the loop below works out the
    // position from the row's index.
    const struct {
        const char* name;
        const char* label;
        void (IngameCheat::*action)();
    } buttons[] = {{"MoveCountTo3", "Moves to 1", &IngameCheat::MoveCountTo3},
                   {"LevelClear", "Level clear", &IngameCheat::LevelClear},
                   {"CreateRocket", "Rockets", &IngameCheat::CreateRocket},
                   {"CreateTNT", "TNT", &IngameCheat::CreateTNT},
                   {"CreateUFO", "UFO", &IngameCheat::CreateUFO},
                   {"CreateBoomerang", "Boomerangs", &IngameCheat::CreateBoomerang},
                   {"CreateCement", "Bricks", &IngameCheat::CreateCement},
                   {"CreateCushion", "Cushion", &IngameCheat::CreateCushion},
                   {"CreateRope", "Rope", &IngameCheat::CreateRope},
                   {"CreateAcrylic", "Acrylic", &IngameCheat::CreateAcrylic},
                   {"CreatePudding", "Pudding", &IngameCheat::CreatePudding},
                   {"CloseButton", "Close", &IngameCheat::Hide}};
    int index = 0;
    for (const auto& b : buttons) {
        // Three columns 380 apart, with rows 90 apart going down. Index 4 (UFO) has remainder 1
        // and quotient 1, so it sits at x = -380 + 380 = 0 and y = -5 - 90 = -95; index 11 (Close)
        // lands at 380, -275.
        const float x = -380.f + 380.f * static_cast<float>(index % 3);
        const float y = -5.f - 90.f * static_cast<float>(index / 3);
        // The listener holds the member pointer itself, since the table is local and gone by the
        // time a button is pressed.
        const auto action = b.action;
        DebugUi::Button(*panel, b.name, b.label, {x, y}, {340, 78})
            ->onClick.AddListener(this, [this, action] { (this->*action)(); });
        ++index;
    }
    _messageText = DebugUi::Label(*panel, "Message", "", {0, -375}, {1100, 50}, 28);
}

void IngameCheat::Start() {
    // The level being played, once its start has taken the record.
    if (NumberField* level = inputLevel.Get(); level && _scene.storage)
        level->set_text(std::to_string(_scene.storage->loadedLevelData.gid));
    Hide();
    RefreshSpeed();
}

void IngameCheat::Show() {
    if (engine::GameObject* panel = _panel.Get())
        panel->SetActive(true);
    RefreshSpeed();
}

void IngameCheat::Hide() {
    if (engine::GameObject* panel = _panel.Get())
        panel->SetActive(false);
}

bool IngameCheat::shown() const {
    const engine::GameObject* panel = _panel.Get();
    return panel && panel->activeSelf();
}

// Reads the speed back from the engine instead of remembering it, so a change made elsewhere shows
// the next time the panel is opened.
void IngameCheat::RefreshSpeed() {
    if (engine::Text* text = txtCurrentTimeScale.Get())
        text->set_text(SpeedText(engine::Time::timeScale()));
}

// Steps down by 0.5 and stops at kSlowest: 1.5 goes to 1, while 0.5 would come to 0 and is held at
// 0.5. GameSpeedUp has no such limit.
void IngameCheat::GameSpeedDown() {
    const float lower = engine::Time::timeScale() - 0.5f;
    engine::Time::set_timeScale(lower < kSlowest ? kSlowest : lower);
    RefreshSpeed();
}

void IngameCheat::GameSpeedUp() {
    engine::Time::set_timeScale(engine::Time::timeScale() + 0.5f);
    RefreshSpeed();
}

// Both probe buttons end here, and `fail` picks whether the streak counts as losses or wins. The
// result is logged, shown and returned; it is not written to the storage's move count.
int32_t IngameCheat::DynamicMoveCount(bool fail) {
    const int32_t level = FieldNumber(inputLevel.Get());
    const int32_t streak = FieldNumber(inputContinueCount.Get());
    const int32_t moves = DataManager::GameInfo().GetDynamicBalancingMoveCount(level, streak, fail);
    const std::string line = fmt::format("dynamic moves for level {} after {} {} in a row: {}", level, streak,
                                         fail ? "losses" : "wins", moves);
    VexaFramework::SharedLog::Error(line);
    Say(line);
    return moves;
}

int32_t IngameCheat::SetDynamicMoveCountWhenFail() {
    return DynamicMoveCount(true);
}

int32_t IngameCheat::SetDynamicMoveCountWhenSuccess() {
    return DynamicMoveCount(false);
}

void IngameCheat::MoveCountTo3() {
    if (_scene.storage)
        _scene.storage->moveCount.SetValue(1);
}

void IngameCheat::LevelClear() {
    IngameDataStorage* storage = _scene.storage;
    if (!storage)
        return;
    // Only collected goals are counted down here; tiles and items to bring down stay as they are.
    if (storage->IsCollectMode()) {
        std::vector<std::string> codes;
        // The codes are gathered first, so that no count is set while the same collection is being
        // walked.
        for (const auto& [code, count] : storage->collectGoals) codes.push_back(code);
        for (const std::string& code : codes) storage->collectGoals.Set(code, 0);
    }
    // Comes after the goals are set, so that the result check finds them at 0. Outside collect
    // mode it runs on the state as it stands.
    if (LogicDispatcher* dispatcher = LogicDispatcher::Instance())
        dispatcher->executeLogic(LOGIC_SEQUENCE::LEVEL_RESULT_CHECK, {}, true);
}

Block* IngameCheat::MakePiece(const std::string& code) {
    BlockFactory* factory = _scene.blockFactory;
    if (!factory)
        return nullptr;
    // The code is tried as given and then with "1" added: "obr", then "obr1". A candidate that
    // passes CanMake may still throw in GetBlock; that error is swallowed so that the next one
    // gets its turn, and the message appears only when both have failed.
    for (const std::string& candidate : {code, code + "1"}) {
        if (!factory->CanMake(candidate))
            continue;
        try {
            return factory->GetBlock(candidate);
        } catch (const BlockCreationError&) {
        }
    }
    Say("This game has no piece \"" + code + "\".");
    return nullptr;
}

bool IngameCheat::Place(const std::string& code, const std::vector<Coordi>& cells,
                        const std::string& colour) {
    MapDataManager* map = _scene.mapDataManager;
    if (!map)
        return false;
    bool placed = false;
    for (const Coordi& at : cells) {
        TileSlot* cell = map->getTileSlot(at.col, at.row);
        // A cell that is missing or asleep is reported and skipped while the rest of the list goes
        // on, so a true answer means that at least one piece was placed, not that all were.
        if (!cell || cell->IsSleep()) {
            Say(fmt::format("Cell ({}, {}) is not on this board.", at.col, at.row));
            continue;
        }
        // Made before the old block is destroyed: when no piece can be had, the cell keeps what it
        // holds.
        Block* block = MakePiece(code);
        if (!block)
            return false;
        cell->DestroyBlock();
        cell->AddBlock(block);
        // Callers that pass no colour, such as CreateUFO and CreateCushion, skip this step, and
        // their pieces stay as the factory made them.
        if (SpecialBlock* special = SpecialOf(block); special && !colour.empty()) {
            special->SetMatchingCode(colour);
            if (code == GameDefine::ROCKET) {
                special->SetDirection(BLOCK_ROCKET_DIRECTION::ROW);
                special->SetIcon({});
            }
        }
        placed = true;
    }
    return placed;
}

bool IngameCheat::Cover(const std::string& code, Coordi at) {
    MapDataManager* map = _scene.mapDataManager;
    if (!map)
        return false;
    TileSlot* cell = map->getTileSlot(at.col, at.row);
    if (!cell || cell->IsSleep()) {
        Say(fmt::format("Cell ({}, {}) is not on this board.", at.col, at.row));
        return false;
    }
    Block* cover = MakePiece(code);
    if (!cover)
        return false;
    // AddBlockCover can refuse by throwing. The cover is then given back to the factory instead of
    // being lost; the factory cannot be null at that point, as MakePiece has just drawn the cover
    // from it.
    try {
        cell->AddBlockCover(cover);
    } catch (const std::exception& e) {
        _scene.blockFactory->ReturnBlock(cover);
        Say(e.what());
        return false;
    }
    return true;
}

// The boomerang, UFO, TNT and cushion buttons share the cell {5, 5}, so each replaces what another
// put there, while the rope, acrylic and pudding go over whatever stands there at the time. The
// order of presses therefore matters.
void IngameCheat::CreateBoomerang() {
    Place(GameDefine::BOOMERANG, {{5, 5}, {6, 5}}, "b1");
}

void IngameCheat::CreateUFO() {
    Place(GameDefine::UFO, {{5, 5}});
}

void IngameCheat::CreateTNT() {
    Place(GameDefine::TNT, {{5, 5}}, "b1");
}

void IngameCheat::CreateRocket() {
    Place(GameDefine::ROCKET, {{0, 5}, {1, 5}, {2, 5}, {3, 5}}, "b1");
}

void IngameCheat::CreateCement() {
    Place(GameDefine::BLOCK_BRICK_RED_DEFAULT_CODE, {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}});
}

void IngameCheat::CreateCushion() {
    Place("ocu", {{5, 5}});
}

void IngameCheat::CreateRope() {
    Cover("oro", {5, 5});
}

void IngameCheat::CreateAcrylic() {
    Cover(GameDefine::BLOCK_ACRYLIC_DEFAULT_CODE, {5, 5});
}

void IngameCheat::CreatePudding() {
    Cover(GameDefine::BLOCK_PUDDING_DEFAULT_CODE, {5, 5});
}

// The text is stored apart from the label, so lastMessage answers even when the label is gone.
// Each call replaces the message before it: when several cells are refused in one press, the last
// refusal is the one left to read.
void IngameCheat::Say(const std::string& text) {
    _message = text;
    if (engine::Text* message = _messageText.Get())
        message->set_text(text);
}
