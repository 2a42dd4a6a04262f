/*
 * Runs popups on a simulated clock and records what they do. SetUp points the shared event pointer
 * at the fixture's own list, registers the templates and builds world and library. From then on
 * the Recording overrides note each hook before handing it to the real popup. A test calls Show,
 * lets time pass with Frame or Run, and compares events, errors and sounds with what it expects.
 * TearDown goes the other way and clears the pointer last, because destroying the world can still
 * write events.
 */
#pragma once
// A headless world with a popup library, recorded sounds and logs, a back key to press, and
// test popups that write what happens to them into one shared list of events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/io/Audio.h"
#include "engine/io/SilentAudioBackend.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/BackButtonHandler.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/popups/FullScreenPopup.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/services/SharedLog.h"

namespace popup_test {

using VexaFramework::Popup::PopupBase;
using VexaFramework::Popup::PopupLibrary;
using VexaFramework::Popup::PopupManager;
using VexaFramework::Popup::PopupSequence;

// Does not own the list: it points into the running fixture, and is null between tests, when Note
// drops what it is given.
inline std::vector<std::string>* g_events = nullptr;
inline void Note(const std::string& e) {
    if (g_events)
        g_events->push_back(e);
}

// Writes "in:<name>", "out:<name>", "fast:<name>", "closed:<name>", "destroyed:<name>".
template <class Base>
class Recording : public Base {
public:
    // The note is written before the base call, so anything the base sets off lands behind it in
    // the list. The this-> is needed because the base is a template parameter.
    void PlayPopupInAnimation() override {
        Note("in:" + this->gameObject()->name());
        Base::PlayPopupInAnimation();
    }
    // Hands on the base's own sequence, so whoever waits for its end sees the real popup's timing.
    PopupSequence PlayPopupOutAnimation() override {
        Note("out:" + this->gameObject()->name());
        return Base::PlayPopupOutAnimation();
    }
    void PlayPopupOutFast() override {
        Note("fast:" + this->gameObject()->name());
        Base::PlayPopupOutFast();
    }
    void OnPopupClosed() override {
        Note("closed:" + this->gameObject()->name());
        Base::OnPopupClosed();
    }
    void OnDestroy() override { Note("destroyed:" + this->gameObject()->name()); }
};

// Derives from DefaultPopup through Recording, which is what makes the static_casts on Show's
// result valid for templates built with this type.
class TestPopup : public Recording<DefaultPopup> {};
class TestFullScreenPopup : public Recording<FullScreenPopup> {};

// A popup of any kind with one button, sliding in from below like the game's popups.
template <class P>
void BuildTestPopup(engine::GameObject& root) {
    // Anchors from 0 to 1 on both axes stretch the root over its parent.
    engine::RectTransform::Ensure(&root)->SetAnchors({0, 0}, {1, 1});
    engine::GameObject* buttonObject = engine::GameObject::Create("Button", &root);
    engine::RectTransform::Ensure(buttonObject);
    auto* button = buttonObject->AddComponent<engine::Button>();
    auto* popup = root.AddComponent<P>();
    popup->buttons.emplace_back(button);
    // The popup begins 1000 units below its resting place at y 0. Tests recognise an unmoved or
    // reset popup by this value.
    popup->startPos = {0, -1000, 0};
}

// Runs in every SetUp, so the same names are registered again for each test.
inline void RegisterTestTemplates() {
    for (const char* name : {"P", "Q", "R", "W", "OptionPopup", "IngameOptionPopUp", "ExitPopupTest"})
        engine::World::RegisterTemplate(name, BuildTestPopup<TestPopup>);
    for (const char* name : {"Full", "ErrorPopupFull", "ExitPopupFull"})
        engine::World::RegisterTemplate(name, BuildTestPopup<TestFullScreenPopup>);
    // The builder adds no component, so the object comes into being but holds no popup.
    engine::World::RegisterTemplate("NotAPopup", [](engine::GameObject&) {});
}

class PopupWorld : public ::testing::Test {
protected:
    // Audio, input, the quit state and the manager are shared by all tests of the process, so each
    // is reset before use. One frame then runs and its sounds and events are thrown away, so that
    // a test starts with empty lists.
    void SetUp() override {
        g_events = &events;
        engine::Audio::Reset();
        engine::Input::Reset();
        BackButtonHandler::ClearQuittingForNewRun();
        RegisterTestTemplates();
        world = std::make_unique<engine::World>();
        PopupManager::Instance()->ClearAll();
        library = PopupLibrary::Build();
        // Keeps errors only. The handler captures this fixture, so it must be removed before the
        // fixture goes.
        logHandler = VexaFramework::SharedLog::AddMessageHandler(
            [this](const std::string& m, const std::string&, VexaFramework::LogType type) {
                if (type == VexaFramework::LogType::Error)
                    errors.push_back(m);
            });
        Frame();
        sounds().Clear();
        events.clear();
    }
    // The log handler goes first because it points at this object. The popups are cleared while
    // their world still exists, and g_events stays set until the world is gone.
    void TearDown() override {
        VexaFramework::SharedLog::RemoveMessageHandler(logHandler);
        PopupManager::Instance()->ClearAll();
        world.reset();
        g_events = nullptr;
    }

    static constexpr float kFrame = 1.f / 60;

    // One frame; with `back` the back key is pressed and released in it.
    void Frame(bool back = false) {
        // Comes before the key events, so that they belong to the frame stepped below.
        engine::Input::BeginFrame();
        if (back) {
            engine::Input::PushKey(engine::KeyCode::Escape, true);
            engine::Input::PushKey(engine::KeyCode::Escape, false);
        }
        world->StepFrame(kFrame);
    }
    void Run(float seconds) {
        // Rounds up to whole frames. The small subtraction absorbs float error: 0.7 s is 42
        // frames, and a quotient a hair above 42 would otherwise give 43.
        int frames = static_cast<int>(std::ceil(seconds / kFrame - 1e-4f));
        for (int i = 0; i < frames; ++i) Frame();
    }

    PopupManager& manager() { return *PopupManager::Instance(); }
    // Asks for the dark background and no pooling. Gives null when the manager made no popup.
    PopupBase* Show(const std::string& name, bool wait = false) {
        engine::GameObject* go = manager().ShowPopup(name, wait, false, false, nullptr, true);
        return go ? go->GetComponent<PopupBase>() : nullptr;
    }
    std::string CurrentName() {
        PopupBase* p = manager().currentPopup();
        return p ? p->gameObject()->name() : "-";
    }
    std::vector<std::string> StackNames() {
        std::vector<std::string> out;
        for (PopupBase* p : manager().StackedPopups()) out.push_back(p->gameObject()->name());
        return out;
    }
    engine::SilentAudioBackend& sounds() {
        // Casting to a reference throws std::bad_cast if another backend is active, so a wrong
        // setup fails loudly.
        return dynamic_cast<engine::SilentAudioBackend&>(engine::Audio::backend());
    }
    size_t SoundCount(const char* name) { return sounds().Count(engine::AudioEventKind::Sound, name); }
    // Matches any part of a message, while EventCount needs the whole text to be equal.
    size_t ErrorCount(const std::string& fragment) {
        return static_cast<size_t>(std::count_if(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find(fragment) != std::string::npos;
        }));
    }
    size_t EventCount(const std::string& e) {
        return static_cast<size_t>(std::count(events.begin(), events.end(), e));
    }
    float BackgroundAlpha() { return library->PopupBackground->color.a; }

    std::vector<std::string> events;
    std::vector<std::string> errors;
    std::unique_ptr<engine::World> world;
    // Null until SetUp has built the library, so BackgroundAlpha may only be called after that.
    PopupLibrary* library = nullptr;
    VexaFramework::SharedLog::HandlerId logHandler = 0;
};

}  // namespace popup_test
