/*
 * Points the engine at two empty folders for as long as an instance lives, then restores its paths
 * and deletes them.
 */
#pragma once
// A fresh temporary folder per test for the persistent data and the temporary cache.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/io/Assets.h"

class TestFolders {
public:
    TestFolders() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "framework";
        // Process id and test name together keep runs at the same time apart.
        root = std::filesystem::temp_directory_path() /
               ("nestwell-fw-" + std::to_string(::getpid()) + "-" + name);
        // Clears what an earlier run may have left under this name.
        std::filesystem::remove_all(root);
        data = root / "data";
        cache = root / "cache";
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(cache);
        engine::Assets::SetPersistentDataPath(data);
        engine::Assets::SetTemporaryCachePath(cache);
    }
    ~TestFolders() {
        engine::Assets::ResetPaths();
        // With an error code the removal does not throw, which a destructor must not do.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path root, data, cache;
};
