/*
 * Judges an address by fixed rules and, if it passes, records it and announces it on screen or on
 * stderr. OpenURL leaves the whole decision to IsAllowedUrl; a refused address is not recorded,
 * and the refusal message does not repeat it.
 */
#include "platform/UrlOpener.h"

#include <cctype>
#include <cstdio>

#include "engine/core/World.h"
#include "platform/ScreenNotice.h"

namespace platform {

namespace {

// Only text is lowered, so prefix has to be given in lower case. The cast matters because
// std::tolower is undefined for negative char values.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

}  // namespace

bool UrlOpener::IsAllowedUrl(std::string_view url) {
    if (url.empty() || url.size() > 2048)
        return false;
    // Quotes, backticks and backslashes are refused as well; bytes above 0x7F pass.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F || c == '\\' || c == '"' || c == '\'' || c == '`')
            return false;
    if (StartsWithNoCase(url, "https://")) {
        const std::string_view rest = url.substr(8);
        // The host ends at the first of these characters, or runs to the end when there is none:
        // "shop/item?x=1" gives "shop". An @ in it is refused, so no user name can stand before
        // the real host.
        const size_t hostEnd = rest.find_first_of("/?#");
        const std::string_view host = rest.substr(0, hostEnd);
        return !host.empty() && host.find('@') == std::string_view::npos;
    }
    for (std::string_view store : {"market://", "itms-apps://"})
        if (StartsWithNoCase(url, store))
            return url.size() > store.size();
    return false;
}

bool UrlOpener::OpenURL(std::string_view url) {
    if (!IsAllowedUrl(url)) {
        std::fprintf(stderr,
                     "nestwell: url opener: refused an address that is neither https nor a store link\n");
        return false;
    }
    _opened.emplace_back(url);
    const std::string line = "Opening outside the game: " + std::string(url);
    if (_showInWindow)
        _world.GetService<ScreenNotice>()->Show(line);
    else
        std::fprintf(stderr, "nestwell: %s\n", line.c_str());
    return true;
}

}  // namespace platform
