#pragma once
// A fresh temporary persistent folder and, when asked, a content folder of the test's own (for
// shipped copies that are missing or broken); both are reset when the test ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/Assets.h"
#include "engine/io/Preferences.h"

class DataTestFolders {
public:
    DataTestFolders() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "data";
        root = std::filesystem::temp_directory_path() /
               ("nestwell-data-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(root);
        data = root / "data";
        std::filesystem::create_directories(data);
        engine::Assets::SetPersistentDataPath(data);
        engine::Assets::SetTemporaryCachePath(root / "cache");
        engine::Preferences::ResetShared();
    }
    ~DataTestFolders() {
        engine::Preferences::ResetShared();
        engine::Assets::ResetPaths();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // Switches to an empty content folder of this test.
    std::filesystem::path OwnContent() {
        content = root / "content";
        std::filesystem::create_directories(content / "Plumvane");
        engine::Assets::SetContentPath(content);
        return content;
    }
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path root, data, content;
};
