#pragma once
// A fresh temporary folder per test for the persistent data and the temporary cache.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class TestFolders {
public:
    TestFolders() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "framework";
        root = std::filesystem::temp_directory_path() / ("nestwell-fw-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(root);
        data = root / "data";
        cache = root / "cache";
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(cache);
        ::setenv("NESTWELL_DATA_DIR", data.c_str(), 1);
        ::setenv("NESTWELL_CACHE_DIR", cache.c_str(), 1);
    }
    ~TestFolders() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path root, data, cache;
};
