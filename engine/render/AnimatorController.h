#pragma once
// The clips an Animator plays and the triggers that start them. A clip is a length in seconds and
// a few procedural tracks, each moving one property from a value to another between two times of
// the clip:
//   Scale  the object's local scale (absolute, from -> to)
//   Move   an offset added to the local position the object had when the clip started
//   Fade   the alpha of the object's sprite renderers and those of its children (from.x -> to.x)
//   Color  their colour, alpha included (fromColor -> toColor)
// Before its first track a property keeps its value; after its last one it holds the end value.
// Several tracks of one kind follow each other (scale up, then down).
//
// Controllers are data: art names refer to them by name (AnimatorController::Register / Find).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class AnimationTrackKind : uint8_t { Scale = 0, Move = 1, Fade = 2, Color = 3 };
enum class AnimationEase : uint8_t { Linear = 0, InQuad = 1, OutQuad = 2, InOutQuad = 3, OutBack = 4 };

struct AnimationTrack {
    AnimationTrackKind kind = AnimationTrackKind::Scale;
    float start = 0, end = 0;  // seconds within the clip
    Vector3 from, to;
    Color fromColor, toColor;
    AnimationEase ease = AnimationEase::Linear;

    static AnimationTrack Scale(Vector3 from, Vector3 to, float start, float end,
                                AnimationEase ease = AnimationEase::Linear);
    static AnimationTrack Move(Vector3 from, Vector3 to, float start, float end,
                               AnimationEase ease = AnimationEase::Linear);
    static AnimationTrack Fade(float from, float to, float start, float end,
                               AnimationEase ease = AnimationEase::Linear);
    static AnimationTrack Tint(Color from, Color to, float start, float end,
                               AnimationEase ease = AnimationEase::Linear);
    // 0..1 progress of the track at clip time t, eased.
    float Progress(float t) const;
};

struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimationClip> clips;
    std::map<std::string, std::string, std::less<>> triggers;  // trigger -> clip name
    // Played when the animator is enabled, and after a clip that does not loop has ended.
    std::string defaultClip;

    const AnimationClip* FindClip(std::string_view clipName) const;
    // The clip a trigger starts: its row in `triggers`, else the clip of the same name.
    const AnimationClip* ClipForTrigger(std::string_view trigger) const;
    // Adds a clip started by a trigger of its own name; returns it for adding tracks (the
    // reference is good until the next AddClip).
    AnimationClip& AddClip(std::string clipName, float length, bool loop = false);

    static void Register(std::shared_ptr<const AnimatorController> controller);
    static std::shared_ptr<const AnimatorController> Find(std::string_view name);
};

}  // namespace engine
