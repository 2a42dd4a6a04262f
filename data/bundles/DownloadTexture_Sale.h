#pragma once
// Sale artwork: "SaleTexture/1" (a fixed version), addresses from the sale record. Each picture
// is kept under a name of our own made from its whole address ("sale_<hash>.png"), never from the
// address's text: two sales whose pictures share a last path segment never read each other's
// file, and no address can name a file outside the folder.
#include <optional>
#include <string>
#include <string_view>

#include "data/bundles/DownloadTextureBase.h"

class DownloadTexture_Sale : public DownloadTextureBase {
public:
    // "sale_" + 16 hex digits of the address's 64-bit FNV-1a hash + ".png" or ".jpg" (from the
    // address's path; ".img" for any other); none for an empty address.
    static std::optional<std::string> SaleFileName(std::string_view uri);

protected:
    std::string RootFolder() const override { return "SaleTexture"; }
    int32_t CurrentVersion() const override { return 1; }
    std::optional<std::string> LocalFileName(std::string_view uri) const override {
        return SaleFileName(uri);
    }
};
