/*
 * Looks up a translation by key and substitutes the caller's text when the lookup returns an empty
 * string, before any arguments are filled in.
 */
#include "level/flow/IngameText.h"

#include "framework/ui/UILocalization.h"

std::string IngameText::Get(const std::string& key, const std::string& fallback) {
    std::string text = UILocalization::Translate(key);
    return text.empty() ? fallback : text;
}

std::string IngameText::Format(const std::string& key, const std::string& fallback,
                               const std::vector<engine::FormatArg>& args) {
    return engine::TextFormat::Format(Get(key, fallback), std::span<const engine::FormatArg>(args));
}
