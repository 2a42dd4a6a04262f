/*
 * Plays one clip at a time on the component's object by writing scale, position and sprite colours
 * from the clip's tracks. SetTrigger, Play and OnEnable look a clip up in the controller and hand
 * it to Start, which records rest values, fixes the origin for moves and applies the first values.
 * Update then advances time_ and applies the tracks again until the clip ends or is stopped. clip_
 * points into the controller that controller_ keeps alive, so replacing the controller clears
 * clip_ too.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
const std::string kNoClip;
constexpr float kEndEpsilon = 1e-5f;

// Picks the track of this kind with the latest start that t has reached, so an ended track stays
// in force until the next begins. With tracks at 0..1 and 2..3, t = 1.5 gives the first, at
// progress 1. Null before the first track starts.
const AnimationTrack* ActiveTrack(const AnimationClip& clip, AnimationTrackKind kind, float t) {
    const AnimationTrack* best = nullptr;
    for (auto& tr : clip.tracks) {
        if (tr.kind != kind || tr.start > t + kEndEpsilon)
            continue;
        // With equal starts, the track later in the list wins.
        if (!best || tr.start >= best->start)
            best = &tr;
    }
    return best;
}
}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    clip_ = nullptr;
    playing_ = false;
}

bool Animator::SetController(std::string_view name) {
    SetController(AnimatorController::Find(name));
    return controller_ != nullptr;
}

bool Animator::HasTrigger(std::string_view trigger) const {
    return controller_ && controller_->ClipForTrigger(trigger) != nullptr;
}

void Animator::SetTrigger(std::string_view trigger) {
    // Only the latest trigger waits; an earlier one is overwritten.
    if (!isActiveAndEnabled()) {
        pending_.assign(trigger);
        return;
    }
    pending_.clear();
    if (!controller_)
        return;
    if (const AnimationClip* clip = controller_->ClipForTrigger(trigger))
        Start(clip, 0);
}

bool Animator::Play(std::string_view clipName, float normalizedTime) {
    const AnimationClip* clip = controller_ ? controller_->FindClip(clipName) : nullptr;
    if (!clip)
        return false;
    Start(clip, Mathf::Clamp01(normalizedTime) * clip->length);
    return true;
}

void Animator::Stop() {
    playing_ = false;
}

void Animator::Rebind() {
    playing_ = false;
    clip_ = nullptr;
    pending_.clear();
    if (!restCaptured_)
        return;
    Transform& t = *transform();
    t.set_localScale(restScale_);
    t.set_localPosition(t.localPosition() - appliedMove_);
    appliedMove_ = {};
    for (auto& [ref, color] : renderers_)
        if (SpriteRenderer* r = ref.Get())
            r->color = color;
    renderers_.clear();
    restCaptured_ = false;
}

const std::string& Animator::currentClipName() const {
    return clip_ ? clip_->name : kNoClip;
}

float Animator::normalizedTime() const {
    // A clip without length counts as finished, which also keeps the division below from dividing
    // by zero.
    if (!clip_ || clip_->length <= 0)
        return clip_ ? 1.f : 0.f;
    return time_ / clip_->length;
}

float Animator::GetClipLength(std::string_view triggerOrClip) const {
    if (!controller_)
        return 0;
    const AnimationClip* clip = controller_->ClipForTrigger(triggerOrClip);
    return clip ? clip->length : 0;
}

void Animator::CaptureRest() {
    Transform& t = *transform();
    if (!restCaptured_) {
        restScale_ = t.localScale();
        restCaptured_ = true;
    }
    // The renderers may have changed since the last clip; keep the rest colours of those we know.
    std::vector<std::pair<WeakRef<SpriteRenderer>, Color>> now;
    for (SpriteRenderer* r : gameObject()->GetComponentsInChildren<SpriteRenderer>(true)) {
        // A renderer already known may be tinted by a clip right now, so its stored colour is
        // kept; only a new one gives its current colour as rest.
        Color rest = r->color;
        for (auto& [ref, color] : renderers_)
            if (ref.Get() == r)
                rest = color;
        now.emplace_back(r, rest);
    }
    renderers_ = std::move(now);
}

void Animator::Start(const AnimationClip* clip, float at) {
    CaptureRest();
    Transform& t = *transform();
    // Takes off what an interrupted clip had added, so moves do not pile up: at x = 7 with an
    // offset of 2 applied, the new origin is x = 5.
    moveOrigin_ = t.localPosition() - appliedMove_;
    appliedMove_ = {};
    clip_ = clip;
    time_ = at;
    playing_ = true;
    Apply();
}

void Animator::Apply() {
    if (!clip_)
        return;
    const AnimationClip& clip = *clip_;
    Transform& t = *transform();
    if (const AnimationTrack* tr = ActiveTrack(clip, AnimationTrackKind::Scale, time_))
        t.set_localScale(Vector3::Lerp(tr->from, tr->to, tr->Progress(time_)));
    if (const AnimationTrack* tr = ActiveTrack(clip, AnimationTrackKind::Move, time_)) {
        Vector3 offset = Vector3::Lerp(tr->from, tr->to, tr->Progress(time_));
        // Set from the fixed origin, not added to the current position, so repeated calls do not
        // accumulate.
        t.set_localPosition(moveOrigin_ + offset);
        appliedMove_ = offset;
    }
    const AnimationTrack* tint = ActiveTrack(clip, AnimationTrackKind::Color, time_);
    const AnimationTrack* fade = ActiveTrack(clip, AnimationTrackKind::Fade, time_);
    if (!tint && !fade)
        return;
    for (auto& [ref, rest] : renderers_) {
        SpriteRenderer* r = ref.Get();
        if (!r)
            continue;
        if (tint)
            r->color = Color::Lerp(tint->fromColor, tint->toColor, tint->Progress(time_));
        // Must follow the tint, which writes alpha as well; with both active the fade decides the
        // alpha.
        if (fade)
            r->color.a = Mathf::LerpUnclamped(fade->from.x, fade->to.x, fade->Progress(time_));
    }
}

void Animator::OnEnable() {
    if (!controller_)
        return;
    // A waiting trigger goes before the default clip, even when it names no clip.
    if (!pending_.empty()) {
        std::string trigger = std::move(pending_);
        pending_.clear();
        if (const AnimationClip* clip = controller_->ClipForTrigger(trigger))
            Start(clip, 0);
    } else if (!clip_ && !controller_->defaultClip.empty()) {
        // Reached only without a current clip, so enabling again does not restart or replace one.
        if (const AnimationClip* clip = controller_->FindClip(controller_->defaultClip))
            Start(clip, 0);
    }
}

void Animator::Update() {
    if (!playing_ || !clip_)
        return;
    float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    time_ += dt * speed;
    const AnimationClip& clip = *clip_;
    if (clip.loop) {
        // Keeps the overshoot so the loop stays in step: length 2 and time 2.25 continue at 0.25.
        if (clip.length > 0 && time_ >= clip.length)
            time_ = std::fmod(time_, clip.length);
        Apply();
        return;
    }
    if (time_ + kEndEpsilon < clip.length) {
        Apply();
        return;
    }
    // A long frame may overshoot, so time is pinned to make the end values exact.
    time_ = clip.length;
    Apply();
    playing_ = false;
    appliedMove_ = {};  // the end position is where the object now stands
    // Copied because the callback may replace the controller and with it free the clip.
    std::string finished = clip.name;
    if (onClipFinished)
        onClipFinished(finished);
    // If the callback started another clip, playing_ is true again and the default must not cut
    // in. The name check keeps a default clip that does not loop from restarting itself endlessly.
    if (!playing_ && controller_ && !controller_->defaultClip.empty() && controller_->defaultClip != finished)
        if (const AnimationClip* idle = controller_->FindClip(controller_->defaultClip))
            Start(idle, 0);
}

}  // namespace engine
