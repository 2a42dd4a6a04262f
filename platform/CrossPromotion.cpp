#include "platform/CrossPromotion.h"

#include "engine/core/World.h"
#include "engine/reactive/Observable.h"

namespace platform {

void CrossPromotion::Show(ShowCallback done) {
    if (!done)
        return;
    // A one-frame timer ends by itself after it fired; nothing to keep.
    engine::Observable::TimerFrame(1).Subscribe(
        [done = std::move(done)](int64_t) { done(false, "not ready"); });
}

}  // namespace platform
