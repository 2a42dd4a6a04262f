#pragma once
// Plays the clips of an AnimatorController on its object: SetTrigger starts the clip the trigger
// names (from its start, also when it is playing already), Play starts a clip by name. A clip that
// does not loop holds its end values when it ends, calls onClipFinished and then goes on with the
// controller's default clip, if any. Triggers set while the animator is disabled or inactive wait
// for it to be enabled.
//
//   auto* a = go->AddComponent<Animator>();
//   a->SetController("FX_Block_R");
//   a->SetTrigger("Block_RAction1_b3");
//   float t = a->GetClipLength("Block_RAction1_b3");
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/AnimatorController.h"

namespace engine {

class SpriteRenderer;

class Animator : public Component {
public:
    void SetController(std::shared_ptr<const AnimatorController> controller);
    // A registered controller by name; false (and no controller) when none has the name.
    bool SetController(std::string_view name);
    const AnimatorController* controller() const { return controller_.get(); }

    void SetTrigger(std::string_view trigger);
    void ResetTrigger() { pending_.clear(); }
    bool HasTrigger(std::string_view trigger) const;
    // Starts the clip at `normalizedTime` (0..1) of its length; false when no clip has the name.
    bool Play(std::string_view clipName, float normalizedTime = 0);
    // Stops where it is (values stay as they are).
    void Stop();
    // Stops and puts the object back as it was before the first clip started (scale, position,
    // colours).
    void Rebind();

    // The clip playing (or held at its end); nullptr before any clip.
    const AnimationClip* currentClip() const { return clip_; }
    const std::string& currentClipName() const;
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }
    float normalizedTime() const;
    // Length in seconds of the clip a trigger starts, or of the clip of that name; 0 if none.
    float GetClipLength(std::string_view triggerOrClip) const;

    float speed = 1;
    bool useUnscaledTime = false;
    std::function<void(const std::string& clipName)> onClipFinished;

    void OnEnable() override;
    void Update() override;

private:
    void Start(const AnimationClip* clip, float at);
    void Apply();
    void CaptureRest();

    std::shared_ptr<const AnimatorController> controller_;
    const AnimationClip* clip_ = nullptr;
    std::string pending_;
    float time_ = 0;
    bool playing_ = false;

    // What the clips change, taken when the first clip starts.
    bool restCaptured_ = false;
    Vector3 restScale_{1, 1, 1};
    Vector3 moveOrigin_;   // local position the current clip's moves are added to
    Vector3 appliedMove_;  // offset the current clip has added so far
    std::vector<std::pair<WeakRef<SpriteRenderer>, Color>> renderers_;
};

}  // namespace engine
