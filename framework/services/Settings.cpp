/*
 * Looks up text settings, first in the environment and then in a JSON document that is read at the
 * first lookup needing it and kept until Reload. One mutex guards the document for both.
 */
#include "framework/services/Settings.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <mutex>
#include <sstream>

#include "engine/io/Assets.h"
#include "framework/services/SharedLog.h"

namespace VexaFramework {

namespace {

std::mutex g_mutex;
std::optional<nlohmann::json> g_document;

// Call with g_mutex held, and keep it while using the returned reference, since Reload destroys
// the document.
const nlohmann::json& Document() {
    if (!g_document) {
        // Stored before reading, so a missing or malformed file leaves an empty object and is not
        // read or reported again at each lookup.
        g_document = nlohmann::json::object();
        std::filesystem::path path = Settings::FilePath();
        if (auto text = engine::Assets::ReadText(path)) {
            // The false turns parse exceptions off; a syntax error gives a discarded value
            // instead.
            auto parsed = nlohmann::json::parse(text.value(), nullptr, false);
            if (parsed.is_discarded() || !parsed.is_object())
                SharedLog::Error("Settings: " + path.string() + " is not a JSON object; using no settings");
            else
                g_document = std::move(parsed);
        } else {
            SharedLog::Warning("Settings: " + path.string() + " is missing");
        }
    }
    return *g_document;
}

}  // namespace

std::filesystem::path Settings::FilePath() {
    const char* path = std::getenv("NESTWELL_SETTINGS");
    if (path && *path)
        return path;
    return engine::Assets::ContentPath() / "settings.json";
}

std::optional<std::string> Settings::GetText(const std::string& dottedPath, const std::string& envVar) {
    if (!envVar.empty())
        if (const char* v = std::getenv(envVar.c_str()); v && *v)
            return std::string(v);
    std::lock_guard lock(g_mutex);
    const nlohmann::json* node = &Document();
    std::stringstream parts(dottedPath);
    std::string part;
    // "cipher.key" steps into "cipher", then "key". An empty path takes no step and ends at the
    // root object, which is not a string, so it gives nothing.
    while (std::getline(parts, part, '.')) {
        if (!node->is_object())
            return std::nullopt;
        auto it = node->find(part);
        if (it == node->end())
            return std::nullopt;
        node = &*it;
    }
    if (!node->is_string())
        return std::nullopt;
    return node->get<std::string>();
}

void Settings::Reload() {
    std::lock_guard lock(g_mutex);
    g_document.reset();
}

}  // namespace VexaFramework
