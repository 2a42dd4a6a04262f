#pragma once
// Deployment settings: the settings file shipped in the read-only data ("settings.json", or the
// file named by NESTWELL_SETTINGS), with any value overridable by an environment variable.
//
//   std::optional<std::string> key = Settings::GetText("cipher.key", "NESTWELL_CIPHER_KEY");
//
// Values may be secrets (cipher keys): nothing here ever logs a value, only setting names.
#include <filesystem>
#include <optional>
#include <string>

namespace VexaFramework {

class Settings {
public:
    // The text at the dotted path ("cipher.key"); the environment variable, when named and set,
    // wins over the file. Empty when neither gives a text.
    static std::optional<std::string> GetText(const std::string& dottedPath, const std::string& envVar = {});
    static std::filesystem::path FilePath();
    // Reads the file again at the next lookup (after a test changed it or the environment).
    static void Reload();
};

}  // namespace VexaFramework
