/*
 * Builds the test lobby in code and carries a chosen level to the board scene. The level grid, the
 * Go button and the level field all end in LoadGameData, which lets one request run at a time and
 * asks the test level service. OnLoadComplete then stores the record and switches scenes, or
 * writes the error on the status line and leaves the screen ready for another choice.
 */
#include "debug/tools/TestIntro.h"

#include <charconv>

#include "data/defines/EnumSceneNames.h"
#include "data/scenes/SceneController.h"
#include "debug/tools/DebugUi.h"
#include "debug/tools/TestLevelService.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/UILoadingBlocker.h"
#include "level/flow/NestwellGlobalDataStorage.h"

namespace {

constexpr const char* kIdle = "대기";
constexpr const char* kLoading = "로딩중";

// The whole text has to be a positive int32, because from_chars must succeed and stop exactly at
// the end. "12" gives 12, while "", "12a", " 12", "-3" and "99999999999" give 0, so 0 means "no
// level" to the callers.
int32_t ParseLevel(const std::string& text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0 ? value : 0;
}

}  // namespace

void TestIntro::Register() {
    engine::World::RegisterScene(kSceneName, [](engine::World&) { Build(); });
}

TestIntro* TestIntro::Build() {
    engine::GameObject* root = DebugUi::Canvas("TestIntroCanvas", 0);
    VexaFramework::Popup::BuildImage(*root, "Background", "", {0, 0}, {4000, 2000}, {0.22f, 0.25f, 0.30f, 1});
    auto* intro = root->AddComponent<TestIntro>();
    DebugUi::Label(*root, "Title", "Test lobby", {0, 395}, {800, 70}, 50);
    intro->txtLoading = DebugUi::Label(*root, "txtLoading", "", {0, 340}, {1600, 44}, 30);
    engine::GameObject* container = engine::GameObject::Create("LevelButtonContainer", &root->transform());
    engine::RectTransform::Ensure(container)->set_sizeDelta({1800, 700});
    intro->levelButtonContainer = container;
    intro->inputLevel = NumberField::Build(*root, "InputLevel", "Level", {-400, -385},
                                           [intro](const std::string& text) { intro->EndInputLevel(text); });
    intro->inputLevel->set_text("1");
    DebugUi::Button(*root, "GoLevel", "Go", {150, -385}, {200, 76})->onClick.AddListener(intro, [intro] {
        intro->GoLevel();
    });
    DebugUi::Button(*root, "LobbyButton", "Lobby", {650, -385}, {240, 76})
        ->onClick.AddListener(intro, [intro] { intro->BackToLobby(); });
    // Comes after levelButtonContainer is set, since CreateLevelButton adds nothing without it.
    intro->CreateLevelButton();
    return intro;
}

void TestIntro::Start() {
    if (engine::Text* loading = txtLoading.Get())
        loading->set_text(kIdle);
    if (UILoadingBlocker::HasInstance())
        UILoadingBlocker::Instance()->CloseLoadingBlocker();
}

void TestIntro::CreateLevelButton() {
    engine::GameObject* container = levelButtonContainer.Get();
    if (!container)
        return;
    // Columns run from x -825 to 825, rows downwards from y 280. Level 17 has index 16, so it
    // opens the second row at (-825, 215); level 151 has index 150, column 6 of row 9, at (-165,
    // -305), still inside the 700 high container.
    constexpr int kColumns = 16;
    for (int32_t level = 1; level <= kLevelButtons; ++level) {
        const int index = level - 1;
        const float x = -825.f + 110.f * static_cast<float>(index % kColumns);
        const float y = 280.f - 65.f * static_cast<float>(index / kColumns);
        DebugUi::Button(*container, "LevelButton_" + std::to_string(level), std::to_string(level), {x, y},
                        {100, 56})
            ->onClick.AddListener(this, [this, level] { LoadGameData(level); });
    }
}

// A missing field and an unreadable text both count as 0 and do nothing, where EndInputLevel falls
// back to level 1.
void TestIntro::GoLevel() {
    const NumberField* field = inputLevel.Get();
    if (const int32_t level = field ? ParseLevel(field->text()) : 0; level != 0)
        LoadGameData(level);
}

void TestIntro::EndInputLevel(const std::string& text) {
    const int32_t level = ParseLevel(text);
    LoadGameData(level == 0 ? 1 : level);
}

void TestIntro::LoadGameData(int32_t level) {
    if (_loading)
        return;
    // Set before Fetch, which without an HTTP client runs the callback before it returns; set
    // afterwards, the flag would stay true and block further choices.
    _loading = true;
    if (engine::Text* loading = txtLoading.Get())
        loading->set_text(kLoading);
    // The answer may come after the tester has gone back to the lobby; the weak reference then
    // drops it, and no scene is switched.
    engine::WeakRef<TestIntro> self(this);
    TestLevelService::Instance()->Fetch(
        level,
        [self](const TestLevelService::Reply& reply) {
            if (TestIntro* intro = self.Get())
                intro->OnLoadComplete(reply.level ? &*reply.level : nullptr, reply.error);
        },
        true);
}

void TestIntro::OnLoadComplete(const LevelData* record, const std::string& error) {
    _loading = false;
    if (!record) {
        if (engine::Text* loading = txtLoading.Get())
            loading->set_text(std::string(kIdle) + ": " + error);
        return;
    }
    // Copied, because `record` points into a reply that lives only for the callback, and stored
    // before the switch so that it is in place when the board scene starts.
    NestwellGlobalDataStorage::Instance()->loadLevelData = *record;
    if (UILoadingBlocker::HasInstance())
        UILoadingBlocker::Instance()->IsGameStartEffectEnd = true;
    VexaFramework::SceneController::SwitchScene(EnumSceneNames::Ingame_LandScape);
}

void TestIntro::BackToLobby() {
    // The test lobby is entered from the lobby past the scene controller, which still holds the
    // lobby as its scene (and would refuse to switch to it): the way back is the same.
    engine::World::Current().LoadScene(ToSceneName(EnumSceneNames::_2_Lobby));
}
