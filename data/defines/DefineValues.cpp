/*
 * Holds the logic behind the run-time values: parsing and comparing client versions, finding the
 * content server's address and choosing server paths by episode kind. The changing values live in
 * a per-world service reached through Runtime(), so a world must be current before they are read
 * or set. SetApplicationVersion stores the version as text and as a number, and IsClientOlderThan
 * picks one of the two by the form of the server's answer.
 */
#include "data/defines/DefineValues.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/World.h"
#include "framework/services/Settings.h"
#include "platform/DeviceIdentity.h"

namespace {

// The parts of a dotted version text, each without its leading zeros.
std::vector<std::string> VersionParts(std::string_view text) {
    // Starting with one empty part means that even an empty text yields a part.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '.') {
            parts.emplace_back();
        } else if (c >= '0' && c <= '9') {
            // Zeros are dropped only at the start of a part: "010" becomes "10" and "0" becomes
            // empty, which CompareVersionTexts treats like a missing part.
            if (!(parts.back().empty() && c == '0'))
                parts.back().push_back(c);
        }
    }
    return parts;
}

}  // namespace

int32_t DefineValues::ClientVersionFromText(std::string_view versionText) {
    int64_t value = 0;
    for (char c : versionText) {
        if (c < '0' || c > '9')
            continue;
        // The value is within int32 before each step, so ten times it plus a digit fits in 64
        // bits.
        value = value * 10 + (c - '0');
        // A version text long enough to overflow is not a version; keep the value bounded.
        if (value > std::numeric_limits<int32_t>::max())
            return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

void DefineValues::SetApplicationVersion(std::string_view versionText) {
    VersionText() = std::string(versionText);
    Version() = ClientVersionFromText(versionText);
}

int DefineValues::CompareVersionTexts(std::string_view a, std::string_view b) {
    const auto left = VersionParts(a);
    const auto right = VersionParts(b);
    const size_t count = std::max(left.size(), right.size());
    for (size_t i = 0; i < count; ++i) {
        // The conditional makes a temporary string, which the reference keeps alive until the end
        // of the loop pass.
        const std::string& l = i < left.size() ? left[i] : std::string();
        const std::string& r = i < right.size() ? right[i] : std::string();
        // Without leading zeros, a longer number is the larger one; equal lengths compare as text.
        if (l.size() != r.size())
            return l.size() < r.size() ? -1 : 1;
        if (const int c = l.compare(r); c != 0)
            return c < 0 ? -1 : 1;
    }
    return 0;
}

bool DefineValues::IsClientOlderThan(std::string_view answeredVersion) {
    // With "1.2.7" installed, the answer "130" is compared with 127 and gives true. An empty
    // answer counts as zero, so it never makes the client older.
    if (answeredVersion.find('.') != std::string_view::npos)
        return CompareVersionTexts(VersionText(), answeredVersion) < 0;
    return CompareVersionTexts(std::to_string(Version()), answeredVersion) < 0;
}

const std::string& DefineValues::DeviceUniqueID() {
    return engine::World::Current().GetService<platform::DeviceIdentity>()->DeviceUniqueID();
}

std::string DefineValues::S3URL() {
    // The address set at run time wins, then the setting, then the built-in default.
    std::string base = Runtime().s3UrlOverride;
    if (base.empty())
        base = VexaFramework::Settings::GetText("contentServer.url", "NESTWELL_CONTENT_SERVER")
                   .value_or("https://content.nestwell.invalid/Plumvane_A/");
    // The slash lets callers append relative paths; testing for empty first keeps back() off an
    // empty string.
    if (base.empty() || base.back() != '/')
        base.push_back('/');
    return base;
}

void DefineValues::SetS3URL(std::string baseUrl) {
    Runtime().s3UrlOverride = std::move(baseUrl);
}

std::string DefineValues::GetEpisodeMoveURI(EPISODE_TYPE type) {
    return type == EPISODE_TYPE::CAREER ? "/episode/move" : "/episode_special/move";
}

std::string DefineValues::GetEpisodeSaveURI(EPISODE_TYPE type) {
    return type == EPISODE_TYPE::CAREER ? "/episode/save" : "/episode_special/save";
}

std::string DefineValues::GetEpisodeClearURI(EPISODE_TYPE type) {
    return type == EPISODE_TYPE::CAREER ? "/episode/clear" : "/episode_special/clear";
}

DefineRuntimeValues& DefineValues::Runtime() {
    return *engine::World::Current().GetService<DefineRuntimeValues>();
}
