/*
 * Sets up global services and a fresh world for each test, drives them frame by frame, and reads
 * back what they recorded. A test scripts `network`, calls a service, lets time pass with Run(),
 * and then queries the events through Names(), AdSteps(), Last() and Text() or the log through
 * ErrorCount() and LogCount(). Much of the state belongs to singletons that outlive a test, so
 * SetUp resets it and TearDown releases what refers to the fixture or its world.
 */
#pragma once
// A headless world for the ad and analytics services: a popup library, the scripted ad network
// installed behind the facade (initialised), analytics kept in memory, an empty preferences
// store, the device online, and the error log lines collected.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/io/Audio.h"
#include "engine/io/Preferences.h"
#include "engine/io/Reachability.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/services/SharedLog.h"
#include "platform/ScriptedAdProvider.h"
#include "services/AnalyticsService.h"
#include "services/GoogleMobileAdsManager.h"
#include "services/PopupRewardADWait.h"

namespace services_test {

class ServicesWorld : public ::testing::Test {
protected:
    // The order matters: the new world comes before the popup library and the template, because a
    // world for which no library was built cannot open the wait popup.
    void SetUp() override {
        engine::Audio::Reset();
        engine::Input::Reset();
        engine::Reachability::SetReachable(true);
        engine::Preferences::Shared().DeleteAll();
        world = std::make_unique<engine::World>();
        VexaFramework::Popup::PopupManager::Instance()->ClearAll();
        VexaFramework::Popup::PopupLibrary::Build();
        PopupRewardADWait::RegisterTemplate();
        // The handler captures `this`, so it must be removed before the fixture is destroyed. An
        // error goes into both lists, any other message into `logs` alone.
        logHandler = VexaFramework::SharedLog::AddMessageHandler(
            [this](const std::string& m, const std::string&, VexaFramework::LogType type) {
                if (type == VexaFramework::LogType::Error)
                    errors.push_back(m);
                logs.push_back(m);
            });
        auto made = std::make_unique<platform::ScriptedAdProvider>();
        // The raw pointer is taken before the move, after which `made` is null.
        network = made.get();
        ads().SetAdProvider(std::move(made));
        if (initAds) {
            ads().InitAD(MEDIATION_TYPE::APPLOVIN_MAX);
            Run(0.1f);
        }
        // Drops what the start-up recorded, so that a test compares only its own events.
        recorder().Clear();
    }
    void TearDown() override {
        VexaFramework::SharedLog::RemoveMessageHandler(logHandler);
        // Popups are cleared while the world still exists.
        VexaFramework::Popup::PopupManager::Instance()->ClearAll();
        world.reset();
        // Reachability is static, so a test that ends offline would otherwise leave the next one
        // offline.
        engine::Reachability::SetReachable(true);
    }

    // Turns seconds into whole frames of 1/60 s, rounding up, with at least one. Taking off 0.001
    // keeps a product that rounding has pushed just above a whole number from costing an extra
    // frame: 0.5 s gives 30 frames, 0 s gives 1.
    void Run(float seconds) {
        int frames = std::max(1, static_cast<int>(std::ceil(seconds * 60 - 1e-3)));
        for (int i = 0; i < frames; ++i) world->StepFrame(1.0 / 60);
    }

    GoogleMobileAdsManager& ads() { return *GoogleMobileAdsManager::Instance(); }
    platform::AnalyticsRecorder& recorder() { return AnalyticsService::Instance()->recorder(); }

    // The names of the recorded events of one sink, in order.
    std::vector<std::string> Names(const std::string& sink = platform::AnalyticsRecorder::AppEventSink) {
        std::vector<std::string> out;
        for (const auto& e : recorder().events())
            if (e.sink == sink)
                out.push_back(e.name);
        return out;
    }
    // "NAME STEP" for the rewarded-video step events, "NAME" for the others.
    std::vector<std::string> AdSteps() {
        std::vector<std::string> out;
        for (const auto& e : recorder().events()) {
            if (e.sink != platform::AnalyticsRecorder::AppEventSink)
                continue;
            std::string line = e.name;
            // std::get throws when STEP holds something other than a string.
            if (const auto* step = e.Find("STEP"))
                line += " " + std::get<std::string>(*step);
            out.push_back(line);
        }
        return out;
    }
    // Searches from the newest event back, across all sinks. The pointer leads into the recorder's
    // own list, so use it before Clear() or further recording.
    const platform::AnalyticsEvent* Last(const std::string& name) {
        for (auto it = recorder().events().rbegin(); it != recorder().events().rend(); ++it)
            if (it->name == name)
                return &*it;
        return nullptr;
    }
    // Tells a missing event or key ("<absent>") from a key present without a value ("<null>"). A
    // double comes out with six decimals, so 1.5 reads "1.500000".
    static std::string Text(const platform::AnalyticsEvent* e, const std::string& key) {
        if (!e || !e->Find(key))
            return "<absent>";
        const auto& v = *e->Find(key);
        if (const auto* s = std::get_if<std::string>(&v))
            return *s;
        if (const auto* i = std::get_if<int32_t>(&v))
            return std::to_string(*i);
        if (std::holds_alternative<std::monostate>(v))
            return "<null>";
        return std::to_string(std::get<double>(v));
    }
    size_t ErrorCount(const std::string& fragment) {
        return static_cast<size_t>(std::count_if(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find(fragment) != std::string::npos;
        }));
    }

    size_t LogCount(const std::string& fragment) {
        return static_cast<size_t>(std::count_if(logs.begin(), logs.end(), [&](const std::string& e) {
            return e.find(fragment) != std::string::npos;
        }));
    }

    // Read once, in SetUp; a derived fixture changes it before calling the base version.
    bool initAds = true;
    std::unique_ptr<engine::World> world;
    // Not owned: the provider was handed over to ads().
    platform::ScriptedAdProvider* network = nullptr;
    std::vector<std::string> errors;
    std::vector<std::string> logs;
    VexaFramework::SharedLog::HandlerId logHandler = 0;
};

}  // namespace services_test
