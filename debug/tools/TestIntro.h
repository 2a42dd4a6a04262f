#pragma once
// The test lobby "TestIntro": a button for each of the levels 1 to 151 and a level field. A chosen
// level is asked of the test level service (the status line shows "로딩중" meanwhile, "대기" when
// idle) and, once its record has come, played on the board scene without spending a life; the
// scene changes only in the answer's completion, and a failed answer stays here with its reason.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}
class NumberField;
struct LevelData;

class TestIntro : public engine::Component {
public:
    static constexpr const char* kSceneName = "TestIntro";
    static constexpr int32_t kLevelButtons = 151;

    static void Register();
    static TestIntro* Build();

    void Start() override;

    void CreateLevelButton();
    // The level field's number, when it is not 0.
    void GoLevel();
    // The typed level, or level 1 for a text that reads as 0.
    void EndInputLevel(const std::string& text);
    void LoadGameData(int32_t level);
    // The answer: a record becomes the level to load and the board scene opens.
    void OnLoadComplete(const LevelData* record, const std::string& error);
    void BackToLobby();

    engine::WeakRef<engine::Text> txtLoading;
    engine::WeakRef<NumberField> inputLevel;
    engine::WeakRef<engine::GameObject> levelButtonContainer;

private:
    bool _loading = false;
};
