/*
 * Wires the testers' scenes, board tools and level service into the game, and drives a whole
 * auto-test run headlessly. RunAutoTest steps the world frame by frame, taps its way through login
 * and lobby, types the range into the panel and then polls the run until it has finished. It uses
 * the same buttons and fields as a tester, so the scenes must be registered and the level service
 * given its host by Install before it is called.
 */
#include "debug/tools/DebugTools.h"

#include <charconv>
#include <cstdio>

#include "data/defines/EnumSceneNames.h"
#include "data/scenes/SceneController.h"
#include "debug/HeadlessDriverStart.h"
#include "debug/SceneWalk.h"
#include "debug/TapDriver.h"
#include "debug/tools/AutoTestPanel.h"
#include "debug/tools/AutoTestRun.h"
#include "debug/tools/DebugUi.h"
#include "debug/tools/IngameCheat.h"
#include "debug/tools/LobbySceneAutoTest.h"
#include "debug/tools/LobbyTestMenu.h"
#include "debug/tools/TestIntro.h"
#include "debug/tools/TestLevelServer.h"
#include "debug/tools/TestLevelService.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/io/Assets.h"
#include "engine/io/HttpClient.h"
#include "engine/render/RenderSystem.h"
#include "meta/lobby/LobbyScene.h"

DebugTools::DebugTools() = default;

// Defined here, where TestLevelServer is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it. The server goes with this object, so keep the
// object while levels are fetched from it.
DebugTools::~DebugTools() = default;

void DebugTools::RegisterScenes() {
    LobbySceneAutoTest::Register();
    TestIntro::Register();
    engine::World::RegisterScene(ToSceneName(EnumSceneNames::_2_Lobby), [](engine::World&) {
        LobbyScene::Build();
        LobbyTestMenu::Build();
    });
}

std::vector<IngameScene::ToolMaker> DebugTools::BoardTools(IngameScene::ToolMaker runner) {
    return {AutoTestRun::BoardTool(std::move(runner)), IngameCheat::Tool()};
}

bool DebugTools::Install(engine::World& world, const std::string& host) {
    world.MakeCurrent();
    std::string base = host;
    if (base.empty()) {
        if (!_levels) {
            _levels = std::make_unique<TestLevelServer>();
            if (!_levels->Start(engine::Assets::ContentPath())) {
                _levels.reset();
                return false;
            }
        }
        base = _levels->BaseUrl();
    }
    TestLevelService::Instance()->host = base;
    return true;
}

// `out` is written only after every check, so a refused text leaves it as it was. Its repeat, seed
// and timeout are not touched at all.
std::string DebugTools::ParseRange(const std::string& text, AutoTestRange& out) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return "is not FROM:TO";
    auto number = [](std::string_view part, int32_t& value) {
        // The whole part must be consumed: "3:7" gives 3 and 7, while "3:7:9" fails because the
        // second part is "7:9". An empty part, a leading space or plus sign and a number too large
        // for 32 bits fail too.
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        return !part.empty() && error == std::errc() && end == part.data() + part.size();
    };
    int32_t from = 0, to = 0;
    if (!number(std::string_view(text).substr(0, colon), from) ||
        !number(std::string_view(text).substr(colon + 1), to))
        return "is not FROM:TO of whole numbers";
    if (from < 1 || to < from)
        return "needs 1 <= FROM <= TO";
    out.from = from;
    out.to = to;
    return {};
}

namespace {

bool Settled(engine::World& world, EnumSceneNames scene) {
    return world.activeSceneName() == ToSceneName(scene) && !world.sceneLoading() &&
           !VexaFramework::SceneController::IsSwitching();
}

}  // namespace

int DebugTools::RunAutoTest(engine::World& world, const AutoTestRange& range, int64_t frameBudget) {
    HeadlessDriverStart start(world);
    engine::HeadlessBackend& headless = start.headless;
    const std::shared_ptr<engine::HttpClient>& http = start.http;
    // Every reply lands in the frame after its request, so that a seed replays the run.
    http->SetSettleEachPump(10.0);
    // The screens are driven as a tester drives them: taps on the named buttons once they can be
    // tapped, the range typed into the panel's fields.
    const char* lobbyTaps[] = {"DebugButton", "AutoTestButton"};
    size_t lobbyTap = 0;
    bool pressed = false, typed = false, started = false;
    float waitingSince = -1;
    std::string lastRefusal;
    for (int64_t frames = 0; frames < frameBudget && !world.quitRequested(); ++frames) {
        headless.Step(1);
        SceneWalk::PressLoginStart(world, pressed, [&](engine::Vector2 p) { headless.Tap(p); });
        AutoTestRun* run = started ? AutoTestRun::Current() : nullptr;
        if (run && run->finished())
            return run->allEnded() ? 0 : 1;
        const char* tap = nullptr;
        // lobbyTap moves on only when a tap was accepted, so the second button is not tried before
        // the first.
        if (!started && lobbyTap < std::size(lobbyTaps) && Settled(world, EnumSceneNames::_2_Lobby))
            tap = lobbyTaps[lobbyTap];
        if (!started && Settled(world, EnumSceneNames::_2_Lobby_AutoTest))
            if (AutoTestPanel* panel = world.FindObjectOfType<AutoTestPanel>()) {
                // EndEdit passes each text through the panel's handler as a typed one. `typed`
                // keeps this to once, while the start button may need several frames to become
                // tappable. A range without a seed types 0, which the panel takes as none.
                if (!typed) {
                    const std::pair<NumberField*, std::string> fields[] = {
                        {panel->txtStartLevel.Get(), std::to_string(range.from)},
                        {panel->txtEndLevel.Get(), std::to_string(range.to)},
                        {panel->txtRepeatCount.Get(), std::to_string(range.repeat)},
                        {panel->inputTimeScale.Get(), "1"},
                        {panel->inputSeed.Get(), std::to_string(range.seed.value_or(0))}};
                    for (const auto& [field, text] : fields)
                        if (field)
                            field->EndEdit(text);
                    typed = true;
                }
                tap = "StartAutoPlayButton";
            }
        if (tap) {
            // Waiting is timed from the first frame a tap is wanted and starts anew after each
            // accepted tap, so one slow button does not use up the allowance of the next.
            if (waitingSince < 0)
                waitingSince = world.time().unscaledTime;
            engine::Vector2 point;
            const std::string refusal = TapDriver::TapPoint(tap, point);
            if (refusal.empty()) {
                headless.Tap(point);
                waitingSince = -1;
                if (std::string(tap) == "StartAutoPlayButton")
                    started = true;
                else
                    ++lobbyTap;
            } else if (world.time().unscaledTime - waitingSince > TapDriver::kEntryPopupSeconds + 20) {
                std::fprintf(stderr, "nestwell: the auto-test run cannot tap %s: it %s\n", tap,
                             refusal.c_str());
                return 1;
            }
        }
        http->WaitForActivity(1);
    }
    // Reached when the frames run out or the world asks to quit.
    std::fprintf(stderr, "nestwell: the auto-test run did not finish within %lld frames (now in \"%s\")\n",
                 static_cast<long long>(frameBudget), world.activeSceneName().c_str());
    return 1;
}
