/*
 * Builds tracks, turns clip time into eased progress and resolves clips and controllers by name.
 * Triggers lead to clip names, and clip names to entries of the clips vector, so the returned
 * pointers hold only while that vector is unchanged. Registered controllers sit in one table
 * shared by the whole process and are handed out as shared pointers.
 */
#include "engine/render/AnimatorController.h"

#include <unordered_map>

namespace engine {

namespace {
// Every curve gives 0 at t = 0 and 1 at t = 1, but OutBack overshoots in between: t = 0.5 gives
// about 1.09.
float Ease(AnimationEase e, float t) {
    switch (e) {
        case AnimationEase::InQuad:
            return t * t;
        case AnimationEase::OutQuad:
            return t * (2 - t);
        case AnimationEase::InOutQuad:
            // Both halves give 0.5 at t = 0.5, so the curve has no jump.
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case AnimationEase::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case AnimationEase::Linear:
            break;
    }
    return t;
}

std::unordered_map<std::string, std::shared_ptr<const AnimatorController>>& Registry() {
    // Created on first use, so registering during static initialisation works too.
    static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> r;
    return r;
}

AnimationTrack Make(AnimationTrackKind kind, float start, float end, AnimationEase ease) {
    AnimationTrack t;
    t.kind = kind;
    t.start = start;
    t.end = end;
    t.ease = ease;
    return t;
}
}  // namespace

AnimationTrack AnimationTrack::Scale(Vector3 from, Vector3 to, float start, float end, AnimationEase ease) {
    AnimationTrack t = Make(AnimationTrackKind::Scale, start, end, ease);
    t.from = from;
    t.to = to;
    return t;
}

AnimationTrack AnimationTrack::Move(Vector3 from, Vector3 to, float start, float end, AnimationEase ease) {
    AnimationTrack t = Make(AnimationTrackKind::Move, start, end, ease);
    t.from = from;
    t.to = to;
    return t;
}

AnimationTrack AnimationTrack::Fade(float from, float to, float start, float end, AnimationEase ease) {
    AnimationTrack t = Make(AnimationTrackKind::Fade, start, end, ease);
    t.from = {from, 0, 0};
    t.to = {to, 0, 0};
    return t;
}

AnimationTrack AnimationTrack::Tint(Color from, Color to, float start, float end, AnimationEase ease) {
    AnimationTrack t = Make(AnimationTrackKind::Color, start, end, ease);
    t.fromColor = from;
    t.toColor = to;
    return t;
}

float AnimationTrack::Progress(float t) const {
    if (t < start)
        return 0.f;
    // Testing the end first also covers a track with start equal to end: it jumps straight to 1
    // and the division below never sees zero.
    if (t >= end)
        return 1.f;
    return Ease(ease, (t - start) / (end - start));
}

const AnimationClip* AnimatorController::FindClip(std::string_view clipName) const {
    // With duplicate names the first clip added wins.
    for (auto& c : clips)
        if (c.name == clipName)
            return &c;
    return nullptr;
}

const AnimationClip* AnimatorController::ClipForTrigger(std::string_view trigger) const {
    // A row that names a missing clip gives null; the trigger's own name is not tried then.
    if (auto it = triggers.find(trigger); it != triggers.end())
        return FindClip(it->second);
    return FindClip(trigger);
}

AnimationClip& AnimatorController::AddClip(std::string clipName, float length, bool loop) {
    AnimationClip clip;
    clip.name = std::move(clipName);
    clip.length = length;
    clip.loop = loop;
    clips.push_back(std::move(clip));
    return clips.back();
}

void AnimatorController::Register(std::shared_ptr<const AnimatorController> controller) {
    if (!controller)
        return;
    // A later controller of the same name replaces the earlier one; animators already holding that
    // one keep it alive.
    Registry()[controller->name] = std::move(controller);
}

std::shared_ptr<const AnimatorController> AnimatorController::Find(std::string_view name) {
    auto it = Registry().find(std::string(name));
    return it == Registry().end() ? nullptr : it->second;
}

}  // namespace engine
