/*
 * Turns calls on a tween handle into reads and writes of the record the manager keeps for it. Each
 * call builds a TweenAccess, which locks the weak manager pointer and looks the record up by index
 * and generation, so a handle whose record was freed and reused finds nothing. Setters and
 * sequence builders need a record that is neither killed nor done and otherwise change nothing,
 * while the numeric getters read any record still found. Advancing, killing and timeline layout
 * are left to TweenManager.
 */
#include "engine/render/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/render/TweenManager.h"

namespace engine {

// The record behind a handle, with its manager kept alive for the call; null when the handle is
// empty or its tween is gone.
struct TweenAccess {
    std::shared_ptr<TweenManager> manager;
    TweenManager::Record* record = nullptr;

    explicit TweenAccess(const Tween& t) : manager(t.manager_.lock()) {
        if (manager)
            record = manager->Find(t.index_, t.generation_);
    }
    // Made and not yet completed or killed.
    explicit operator bool() const { return record && !record->killed && !record->done; }
    // Whether `t` is a live tween of the same manager; its record index.
    bool Owns(const Tween& t, uint32_t& index) const {
        // `index` is written only on success, so callers test the result before using their
        // uninitialised `child`. A tween of another manager is refused because an index has
        // meaning only in its own pool.
        if (!manager || t.manager_.lock() != manager || !manager->Find(t.index_, t.generation_))
            return false;
        index = t.index_;
        return true;
    }
};

bool Tween::IsActive() const {
    return static_cast<bool>(TweenAccess(*this));
}

float Tween::Duration() const {
    TweenAccess a(*this);
    // Tests the record, not the access: a killed or finished tween still reports its numbers until
    // the manager frees the record.
    return a.record ? a.record->duration : 0.f;
}

int Tween::Loops() const {
    TweenAccess a(*this);
    return a.record ? a.record->loops : 0;
}

int Tween::CompletedLoops() const {
    TweenAccess a(*this);
    return a.record ? a.record->completedLoops : 0;
}

float Tween::Elapsed() const {
    TweenAccess a(*this);
    return a.record ? static_cast<float>(a.record->position) : 0.f;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenAccess a(*this); a)
        a.record->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Ignored once the delay has run out; a negative or NaN value becomes 0.
    if (TweenAccess a(*this); a && !a.record->delayDone)
        a.record->delay = seconds > 0 ? seconds : 0.f;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenAccess a(*this); a) {
        // Inside a sequence a tween cannot run for ever.
        const bool endless = loops < 0 && a.record->parent == TweenManager::kNone;
        // 0 counts as one loop, and -5 becomes -1 outside a sequence but 1 inside one.
        a.record->loops = endless ? -1 : (loops < 1 ? 1 : loops);
        a.record->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (TweenAccess a(*this); a)
        a.record->unscaled = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    if (TweenAccess a(*this); a)
        a.record->snapping = snapping;
    return *this;
}

Tween& Tween::SetTarget(GameObject* target) {
    if (TweenAccess a(*this); a)
        a.record->target = OwnerRef(target);
    return *this;
}

Tween& Tween::SetTarget(Component* target) {
    if (TweenAccess a(*this); a)
        a.record->target = OwnerRef(target);
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    if (TweenAccess a(*this); a)
        a.record->onStart = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (TweenAccess a(*this); a)
        a.record->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (TweenAccess a(*this); a)
        a.record->onStepComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (TweenAccess a(*this); a)
        a.record->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnWaypointChange(std::function<void(int)> fn) {
    if (TweenAccess a(*this); a)
        a.record->onWaypoint = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    // With `complete` this can run callbacks before it returns; the access keeps the manager alive
    // meanwhile.
    if (TweenAccess a(*this); a)
        a.manager->Kill(index_, complete);
}

// ---------------------------------------------------------------- Sequence

Sequence& Sequence::Append(Tween tween) {
    uint32_t child;
    // Position -1 asks the manager for the current end of the sequence. A tween it refuses, such
    // as one already started or in another sequence, is left as it was and the chain goes on.
    if (TweenAccess a(*this); a && a.Owns(tween, child))
        a.manager->AddToSequence(index_, child, -1, false);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    uint32_t child;
    if (TweenAccess a(*this); a && a.Owns(tween, child))
        a.manager->AddToSequence(index_, child, -1, true);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    uint32_t child;
    // Negative times are raised to 0 because a negative position means "at the end" to the
    // manager: Insert(-2, t) places t at 0.
    if (TweenAccess a(*this); a && a.Owns(tween, child))
        a.manager->AddToSequence(index_, child, atSeconds < 0 ? 0.0 : atSeconds, false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenAccess a(*this); a)
        a.manager->AddInterval(index_, seconds, false);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenAccess a(*this); a)
        a.manager->AddInterval(index_, seconds, true);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (TweenAccess a(*this); a)
        a.manager->AddCallback(index_, std::move(fn), -1);
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (TweenAccess a(*this); a)
        a.manager->AddCallback(index_, std::move(fn), atSeconds < 0 ? 0.0 : atSeconds);
    return *this;
}

}  // namespace engine
