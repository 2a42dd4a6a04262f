#include "platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>

extern char** environ;

namespace platform {

namespace {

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
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F || c == '\\' || c == '"' || c == '\'' || c == '`')
            return false;
    if (StartsWithNoCase(url, "https://")) {
        const std::string_view rest = url.substr(8);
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
    if (!IsAllowedUrl(url))
        return false;
    _opened.emplace_back(url);
    if (!_systemOpener)
        return true;
    std::string address(url);
    char program[] = "xdg-open";
    char* argv[] = {program, address.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    // xdg-open hands the address on and ends at once; reap it so that no zombie stays behind.
    int status = 0;
    waitpid(child, &status, 0);
    return true;
}

}  // namespace platform
