#pragma once
// The world's SDK provider: the one the services layer installed, or a quiet stand-in.
#include <memory>

#include "platform/ISdkServices.h"

namespace engine {
class World;
}

namespace platform {

class SdkServices {
public:
    explicit SdkServices(engine::World& world);

    void SetProvider(std::shared_ptr<ISdkServices> provider);
    ISdkServices& Provider();

private:
    std::shared_ptr<ISdkServices> _provider;
};

}  // namespace platform
