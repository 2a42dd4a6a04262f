/*
 * Builds the auto play panel and keeps its five number fields in step with the cross-scene store.
 * Text typed into a field goes to that field's handler, which checks the range and writes the
 * store; a rejected text makes the panel show the stored values again. The start button reads its
 * settings from the store and not from the fields, so a run uses the last accepted numbers. The
 * store has to exist for any of this to take effect.
 */
#include "debug/tools/AutoTestPanel.h"

#include <charconv>
#include <optional>

#include "debug/tools/AutoTestRun.h"
#include "debug/tools/DebugUi.h"
#include "debug/tools/LobbySceneAutoTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "level/flow/NestwellGlobalDataStorage.h"

namespace {

// The whole number `text` holds, when it is one from `low` to `high`.
std::optional<int32_t> WholeNumber(const std::string& text, int32_t low, int32_t high) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must take up the whole text: "12a" parses as 12 but stops before the "a" and is
    // refused. A number too large for int32_t comes back as an error, not as a wrapped value.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low ||
        value > high)
        return std::nullopt;
    return value;
}

constexpr int32_t kLastLevel = 100000;

// The cross-scene store; none once the game has begun to quit.
NestwellGlobalDataStorage* Store() {
    return NestwellGlobalDataStorage::Instance();
}

}  // namespace

AutoTestPanel* AutoTestPanel::Build(engine::GameObject& parent) {
    engine::GameObject* panel = DebugUi::Panel(parent, "AutoTestPanel", {360, 10}, {900, 620});
    auto* made = panel->AddComponent<AutoTestPanel>();
    DebugUi::Label(*panel, "Title", "Auto play", {0, 265}, {800, 60}, 44);
    // Each row ties a field's name and label to its handler and to the member that keeps it, so a
    // new setting needs a row here and an entry in ShowSettings.
    const struct {
        const char* name;
        const char* label;
        bool (AutoTestPanel::*handler)(const std::string&);
        engine::WeakRef<NumberField> AutoTestPanel::*field;
    } fields[] = {
        {"StartLevel", "Start level", &AutoTestPanel::OnInputStartLevel, &AutoTestPanel::txtStartLevel},
        {"EndLevel", "End level", &AutoTestPanel::OnInputEndLevel, &AutoTestPanel::txtEndLevel},
        {"RepeatCount", "Repeat", &AutoTestPanel::OnInputRepeatCount, &AutoTestPanel::txtRepeatCount},
        {"TimeScale", "Speed", &AutoTestPanel::OnInputTimeScale, &AutoTestPanel::inputTimeScale},
        {"Seed", "Seed", &AutoTestPanel::OnInputSeed, &AutoTestPanel::inputSeed}};
    // Rows go down by 90 from 185, which puts the fifth at -175, above the button at -255. A sixth
    // row would land at -265, on the button.
    float y = 185;
    for (const auto& f : fields) {
        const auto handler = f.handler;
        NumberField* field =
            NumberField::Build(*panel, f.name, f.label, {0, y}, [made, handler](const std::string& text) {
                // A handler's false means the text was refused, so the fields are filled again
                // from the store.
                if (!(made->*handler)(text))
                    made->ShowSettings();
            });
        made->*(f.field) = field;
        y -= 90;
    }
    engine::Button* start =
        DebugUi::Button(*panel, "StartAutoPlayButton", "Start auto play", {0, -255}, {520, 80});
    start->onClick.AddListener(made, [made] { made->StartAutoPlay(); });
    return made;
}

void AutoTestPanel::Start() {
    ShowSettings();
}

void AutoTestPanel::ShowSettings() {
    const NestwellGlobalDataStorage* store = NestwellGlobalDataStorage::Instance();
    if (!store)
        return;
    const std::pair<engine::WeakRef<NumberField>*, int32_t> shown[] = {
        {&txtStartLevel, store->AutoPlayStartLevel},
        {&txtEndLevel, store->AutoPlayEndLevel},
        {&txtRepeatCount, store->AutoPlayRepeatCount},
        {&inputTimeScale, store->AutoPlayTimeScale},
        {&inputSeed, store->AutoPlaySeed}};
    // A field that is gone is skipped and the others are still filled.
    for (const auto& [field, value] : shown)
        if (NumberField* f = field->Get())
            f->set_text(std::to_string(value));
}

bool AutoTestPanel::OnInputStartLevel(const std::string& text) {
    const std::optional<int32_t> value = WholeNumber(text, 1, kLastLevel);
    // The answer tells only whether the text was valid. With the store gone a good number is not
    // saved, yet still counts as accepted.
    if (value && Store())
        Store()->AutoPlayStartLevel = *value;
    return value.has_value();
}

bool AutoTestPanel::OnInputEndLevel(const std::string& text) {
    // The end is not compared with the start here, so the two can be typed in either order; the
    // pair is judged when a run begins.
    const std::optional<int32_t> value = WholeNumber(text, 1, kLastLevel);
    if (value && Store())
        Store()->AutoPlayEndLevel = *value;
    return value.has_value();
}

bool AutoTestPanel::OnInputRepeatCount(const std::string& text) {
    const std::optional<int32_t> value = WholeNumber(text, 1, 1000);
    if (value && Store())
        Store()->AutoPlayRepeatCount = *value;
    return value.has_value();
}

bool AutoTestPanel::OnInputTimeScale(const std::string& text) {
    // A speed of 0 would stop the game for good; above 20 the board's fixed steps fall behind.
    const std::optional<int32_t> value = WholeNumber(text, 1, 20);
    if (value && Store())
        Store()->AutoPlayTimeScale = *value;
    return value.has_value();
}

bool AutoTestPanel::OnInputSeed(const std::string& text) {
    // 0 is allowed, unlike in the other fields, and stands for no chosen seed. The upper bound is
    // the largest int32_t.
    const std::optional<int32_t> value = WholeNumber(text, 0, 2147483647);
    if (value && Store())
        Store()->AutoPlaySeed = *value;
    return value.has_value();
}

AutoTestRun* AutoTestPanel::StartAutoPlay() {
    NestwellGlobalDataStorage* store = Store();
    if (!store)
        return nullptr;
    AutoTestRange range;
    range.from = store->AutoPlayStartLevel;
    range.to = store->AutoPlayEndLevel;
    range.repeat = store->AutoPlayRepeatCount;
    // With 0 the range keeps the seed it was made with.
    if (store->AutoPlaySeed > 0)
        range.seed = static_cast<uint32_t>(store->AutoPlaySeed);
    AutoTestRun* run = AutoTestRun::Begin(range);
    if (!run) {
        if (LobbySceneAutoTest* lobby = LobbySceneAutoTest::Find())
            lobby->ShowStatus("The end level comes before the start level.");
        return nullptr;
    }
    // The repeat counter and the game speed are set only once a run exists, so a refused start
    // leaves both as they were. Counting begins at 1, the first round.
    store->AutoCurrentRepeatCount = 1;
    engine::Time::set_timeScale(static_cast<float>(store->AutoPlayTimeScale));
    return run;
}
