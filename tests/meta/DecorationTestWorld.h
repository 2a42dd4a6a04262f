/*
 * Gives each test its own world and puts back the process-wide state that an earlier test may have
 * changed: audio, input, canvas scale and popups. Derived fixtures call the base SetUp first and
 * then build their screens under the canvas. Time moves only when a test calls Frame or Run, and
 * the results are read from the recorded sounds and the collected error messages.
 */
#pragma once
// A headless lobby-sized world for the decoration screens: a 1920 x 1080 screen with one canvas
// (so UI world positions are screen pixels), a popup library, the effect pool manager, recorded
// sounds and error logs, and frames of 1/60 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/defines/DefineValues.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/io/Audio.h"
#include "engine/io/SilentAudioBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/BackButtonHandler.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/services/SharedLog.h"
#include "meta/room/ParticlePoolManager.h"

namespace meta_test {

class DecorationWorld : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Audio::Reset();
        engine::Input::Reset();
        engine::Input::SetScreenSize({1920, 1080});
        BackButtonHandler::ClearQuittingForNewRun();
        world = std::make_unique<engine::World>();
        // The scale is global and a drag test sets it to 2, so it has to be put back for the next
        // test.
        DefineValues::CanvasScaleFactor() = 1;
        VexaFramework::Popup::PopupManager::Instance()->ClearAll();
        VexaFramework::Popup::PopupLibrary::Build();
        canvas = engine::GameObject::Create("Canvas");
        engine::RectTransform::Ensure(canvas);
        canvas->AddComponent<engine::CanvasScaler>();
        canvas->AddComponent<engine::Canvas>();
        particles = canvas->AddComponent<ParticlePoolManager>();
        // The handler captures this fixture, so TearDown must remove it by the saved id before the
        // fixture is gone.
        logHandler = VexaFramework::SharedLog::AddMessageHandler(
            [this](const std::string& m, const std::string&, VexaFramework::LogType type) {
                if (type == VexaFramework::LogType::Error)
                    errors.push_back(m);
            });
        // One frame lets the new objects start. Clearing the sounds afterwards makes the counts
        // begin at zero.
        Frame();
        sounds().Clear();
    }
    void TearDown() override {
        VexaFramework::SharedLog::RemoveMessageHandler(logHandler);
        // Popups are cleared while the world still exists.
        VexaFramework::Popup::PopupManager::Instance()->ClearAll();
        world.reset();
    }

    static constexpr float kFrame = 1.f / 60;
    void Frame() {
        engine::Input::BeginFrame();
        world->StepFrame(kFrame);
    }
    void Run(float seconds) {
        // Rounds up to whole frames. The small subtraction keeps float error from adding one: 0.45
        // s may divide to just over 27 and must still give 27 frames, while 0.46 s gives 28.
        const int frames = static_cast<int>(std::ceil(seconds / kFrame - 1e-4f));
        for (int i = 0; i < frames; ++i) Frame();
    }

    engine::SilentAudioBackend& sounds() {
        return dynamic_cast<engine::SilentAudioBackend&>(engine::Audio::backend());
    }
    size_t SoundCount(const char* name) { return sounds().Count(engine::AudioEventKind::Sound, name); }
    size_t ErrorCount(const std::string& fragment) {
        // Matches part of the text, case-sensitively, among messages logged as errors. Other log
        // types are not collected.
        return static_cast<size_t>(std::count_if(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find(fragment) != std::string::npos;
        }));
    }

    // A UI element of `size` at anchored `position` in `parent` (centre anchors and pivot).
    engine::RectTransform* Element(engine::GameObject* parent, const char* name, engine::Vector2 position,
                                   engine::Vector2 size = {100, 100}) {
        engine::GameObject* go = engine::GameObject::Create(name, parent);
        auto* rect = engine::RectTransform::Ensure(go);
        rect->set_sizeDelta(size);
        rect->set_anchoredPosition(position);
        return rect;
    }

    std::unique_ptr<engine::World> world;
    engine::GameObject* canvas = nullptr;
    ParticlePoolManager* particles = nullptr;
    std::vector<std::string> errors;
    VexaFramework::SharedLog::HandlerId logHandler = 0;
};

}  // namespace meta_test
