#pragma once
// A world for the economy: a fresh data manager (its player record with an item row for each of
// ids 2 to 8, 100 coins, 50 jewels, 10 batteries), the lives service on a manual Unix clock, the
// lives cap at 5, no countdowns, and the error lines collected.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/defines/DefineValues.h"
#include "economy/LifeSystem.h"
#include "engine/core/World.h"
#include "framework/services/SharedLog.h"
#include "framework/services/TimeManager.h"

namespace economy_test {

// 2040-01-01: past the end of 32-bit Unix seconds.
inline constexpr int64_t kAfter2038 = 2208988800;

class EconomyWorld : public ::testing::Test {
protected:
    void SetUp() override {
        VexaFramework::TimeManager::RemoveAll();
        world = std::make_unique<engine::World>();
        world->MakeCurrent();
        UserInfo& me = DataManager::MyInfo();
        me = UserInfo{};
        for (int32_t iid = 2; iid <= 8; ++iid) me.myItemList.emplace_back(iid, 1);
        me.coin = 100;
        me.cash = 50;
        me.battery = 10;
        lives = LifeSystem::Instance();
        lives->clock = [this] { return now; };
        logHandler = VexaFramework::SharedLog::AddMessageHandler(
            [this](const std::string& m, const std::string&, VexaFramework::LogType type) {
                if (type == VexaFramework::LogType::Error)
                    errors.push_back(m);
            });
    }
    void TearDown() override {
        VexaFramework::SharedLog::RemoveMessageHandler(logHandler);
        VexaFramework::TimeManager::RemoveAll();
        world.reset();
    }

    // The lives record, stamped now, handed to the service.
    void StartLives(int32_t count, int32_t remainTime, int64_t unlimitedEnd = -1) {
        record.life_count = count;
        record.remainTime = remainTime;
        record.lastUpdatedDate = now;
        record.unlimitedLifeEndDate = unlimitedEnd;
        lives->Init(record);
    }

    std::unique_ptr<engine::World> world;
    LifeSystem* lives = nullptr;
    LifeInfo record;
    int64_t now = 1700000000;
    std::vector<std::string> errors;
    VexaFramework::SharedLog::HandlerId logHandler{};
};

}  // namespace economy_test
