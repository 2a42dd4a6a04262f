/*
 * Builds a sale picture's cache file name from a hash of the whole address and an extension taken
 * from its path. The query counts in the hash but not in the extension.
 */
#include "data/bundles/DownloadTexture_Sale.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

std::optional<std::string> DownloadTexture_Sale::SaleFileName(std::string_view uri) {
    if (uri.empty())
        return std::nullopt;
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : uri) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    std::string_view path = uri.substr(0, uri.find_first_of("?#"));
    std::string extension = ".img";
    // The dot must lie in the last segment: in "v1.2/pic" a slash follows it, so ".img" stays.
    if (const size_t dot = path.rfind('.');
        dot != std::string_view::npos && path.find('/', dot) == std::string_view::npos) {
        std::string ext;
        for (char c : path.substr(dot))
            ext.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        if (ext == ".png")
            extension = ".png";
        else if (ext == ".jpg" || ext == ".jpeg")
            extension = ".jpg";
    }
    // Sixteen digits and the terminating zero.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return "sale_" + std::string(digits) + extension;
}
