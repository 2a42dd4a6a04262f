#pragma once
// The pair of toggles that chooses between the career and the special episode-select windows.
// Opening goes to the window of the episode kind the player is in; the toggle group shows once a
// career episode after the first has been reached, so the special window can be chosen.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/events/Signal.h"

namespace engine {
class GameObject;
class Toggle;
}  // namespace engine
class UICareerEpisodeCoverFlowController;
class UIEpisodeCoverFlowControllerBase;
class UISpecialEpisodeCoverFlowController;

class UIEpisodeWindowBroker : public engine::Component {
public:
    // Builds the broker with its toggles under `parent` (the lobby root) for the two controllers.
    static UIEpisodeWindowBroker* Build(engine::GameObject& parent,
                                        UICareerEpisodeCoverFlowController* career,
                                        UISpecialEpisodeCoverFlowController* special);

    void Start() override;

    void OnEpisodeWindowOpen();
    void CheckCurrentEpisodeType();
    void OnToggleSelet(engine::Toggle* toggle);
    void CheckSpecialEpisodeEnterEnable();
    void closeToggleGroup(const char* = nullptr);
    // The toggles go with the window they chose: closes them when `controller` raises CLOSE.
    void CloseToggleGroupWith(UIEpisodeCoverFlowControllerBase& controller);

    engine::WeakRef<UICareerEpisodeCoverFlowController> careerEpisodeWindowController;
    engine::WeakRef<UISpecialEpisodeCoverFlowController> specialEpisodeWindowController;
    engine::WeakRef<engine::Toggle> careerToggle;
    engine::WeakRef<engine::Toggle> specialToggle;
    engine::WeakRef<engine::GameObject> toggleGroup;

private:
    std::vector<VexaFramework::Connection> _windowClosed;
};
