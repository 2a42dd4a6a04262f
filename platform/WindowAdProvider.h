#pragma once
// The ad network stand-in in the window. Loads follow the script like the scripted provider's
// (by default an ad loads 1.5 s after it is asked for), and a shown ad is a full-screen panel on
// a canvas above every other one: a rewarded video counts down 5 s with "skip" (closes without
// a reward) and, once the count is over, "close" (closes with the reward); an interstitial counts
// down and then offers "close".
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "platform/ScriptedAdProvider.h"

namespace platform {

class WindowAdProvider : public ScriptedAdProvider {
public:
    static constexpr int CountdownSeconds = 5;
    static constexpr int SortingOrder = 5000;
    static constexpr float DefaultLoadSeconds = 1.5f;

    WindowAdProvider();
    ~WindowAdProvider() override;

    // The panel on screen now, or nullptr; tests press its buttons by name ("Skip", "Close").
    engine::GameObject* overlay() const { return overlay_.Get(); }

protected:
    void Present(AdKind kind, ShowOutcome scripted) override;

private:
    void Leave(AdKind kind, ShowOutcome outcome);

    engine::WeakRef<engine::GameObject> overlay_;
};

}  // namespace platform
