#pragma once
// Sale artwork: "SaleTexture/1" (a fixed version), addresses from the sale record.
#include "data/bundles/DownloadTextureBase.h"

class DownloadTexture_Sale : public DownloadTextureBase {
protected:
    std::string RootFolder() const override { return "SaleTexture"; }
    int32_t CurrentVersion() const override { return 1; }
};
