/*
 * Plays tweens from a pool of records, once per frame in the AfterLateUpdate phase. Update walks
 * the active list; Advance uses up the delay, Start captures the start value, and GoTo moves
 * through the loops by way of ApplyLoop, which sets a value through ApplyAt or drives the children
 * of a sequence. The `root` passed along is the top-level tween being played, and its `killed`
 * flag is tested between steps because a callback can kill it. Killing and finishing only set
 * flags; records are freed at the end of Update, so indices and references stay valid during
 * callbacks.
 */
#include "engine/render/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// How close to a boundary (a loop's end, a sequence event) counts as reaching it: a few float
// steps, so that frames of 0.1 s finish a 0.3 s tween in the third frame.
double Tolerance(double at) {
    return 1e-6 + 4e-7 * std::fabs(at);
}

TweenValue FromVector(Vector3 v) {
    TweenValue t;
    t.v[0] = v.x;
    t.v[1] = v.y;
    t.v[2] = v.z;
    return t;
}
Vector3 ToVector(const TweenValue& t) {
    return {t.v[0], t.v[1], t.v[2]};
}
}  // namespace

TweenManager::TweenManager(World& world) : world_(world) {
    world_.AddHook(FramePhase::AfterLateUpdate, [this] { Update(); });
}

TweenManager::~TweenManager() = default;

// ---------------------------------------------------------------- pool

uint32_t TweenManager::Allocate(TweenKind kind, const OwnerRef& target) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(records_.size());
        // Records sit behind their own pointers, so a Record& held while a callback makes new
        // tweens survives the growth of `records_`.
        records_.push_back(std::make_unique<Record>());
    }
    Record& r = *records_[index];
    r.inUse = true;
    r.kind = kind;
    r.target = target;
    r.createdFrame = world_.time().frameCount;
    active_.push_back(index);
    return index;
}

void TweenManager::Free(uint32_t index) {
    Record& r = *records_[index];
    if (!r.inUse)
        return;
    r.inUse = false;
    for (auto& item : r.items)
        if (item.child != kNone)
            Free(item.child);
    // Keep the vectors' storage for the next tween that takes this record.
    auto points = std::move(r.points);
    auto samples = std::move(r.sampleLengths);
    auto waypoints = std::move(r.waypointLengths);
    auto offsets = std::move(r.shakeOffsets);
    auto items = std::move(r.items);
    // The raised generation makes old handles to this index stale; resetting the record also drops
    // its callbacks and what they captured.
    const uint32_t generation = r.generation + 1;
    r = Record{};
    r.generation = generation;
    points.clear();
    samples.clear();
    waypoints.clear();
    offsets.clear();
    items.clear();
    r.points = std::move(points);
    r.sampleLengths = std::move(samples);
    r.waypointLengths = std::move(waypoints);
    r.shakeOffsets = std::move(offsets);
    r.items = std::move(items);
    free_.push_back(index);
}

Tween TweenManager::Handle(uint32_t index) {
    // Needs the manager to be owned by a shared_ptr; otherwise the weak pointer is empty and the
    // handle reads inactive.
    return Tween(weak_from_this(), index, records_[index]->generation);
}

TweenManager::Record* TweenManager::Find(uint32_t index, uint32_t generation) {
    if (index >= records_.size())
        return nullptr;
    Record* r = records_[index].get();
    return (r->inUse && r->generation == generation) ? r : nullptr;
}

// ---------------------------------------------------------------- making

Tween TweenManager::CreateValue(const OwnerRef& target, int dims, std::function<TweenValue()> getter,
                                std::function<void(const TweenValue&)> setter, TweenValue end,
                                float duration) {
    uint32_t i = Allocate(TweenKind::Value, target);
    Record& r = *records_[i];
    r.dims = std::clamp(dims, 1, 4);
    // Only stored here: Start calls the getter, so a delayed tween begins from the value found
    // when its delay ends.
    r.getter = std::move(getter);
    r.setter = std::move(setter);
    r.end = end;
    r.duration = std::max(0.f, duration);
    return Handle(i);
}

Tween TweenManager::CreatePath(const OwnerRef& target, std::function<TweenValue()> getter,
                               std::function<void(const TweenValue&)> setter, std::vector<Vector3> waypoints,
                               float duration, PathType type, int resolution) {
    uint32_t i = Allocate(TweenKind::Path, target);
    Record& r = *records_[i];
    r.dims = 3;
    r.getter = std::move(getter);
    r.setter = std::move(setter);
    r.points.push_back({});
    r.points.insert(r.points.end(), waypoints.begin(), waypoints.end());
    r.pathType = type;
    r.resolution = std::max(1, resolution);
    r.duration = std::max(0.f, duration);
    r.ease = Ease::Linear;
    return Handle(i);
}

Tween TweenManager::CreateMotion(TweenKind kind, const OwnerRef& target, std::function<TweenValue()> getter,
                                 std::function<void(const TweenValue&)> setter, const MotionParams& params,
                                 float duration) {
    uint32_t i = Allocate(kind, target);
    Record& r = *records_[i];
    r.dims = 3;
    r.getter = std::move(getter);
    r.setter = std::move(setter);
    r.amount = params.amount;
    r.power = params.power;
    r.count = std::max(1, params.count);
    r.elasticity = params.elasticity;
    r.randomness = params.randomness;
    r.fadeOut = params.fadeOut;
    r.duration = std::max(0.f, duration);
    // Jump keeps the record's default ease. Punch and shake ignore the ease in ApplyAt, so SetEase
    // has no effect on them.
    if (kind != TweenKind::Jump)
        r.ease = Ease::Linear;
    return Handle(i);
}

Sequence TweenManager::CreateSequence() {
    uint32_t i = Allocate(TweenKind::Sequence, OwnerRef());
    Record& r = *records_[i];
    r.ease = Ease::Linear;
    return Sequence(weak_from_this(), i, r.generation);
}

// Content is refused as soon as any delay time has run, not only after the start, and also for a
// sequence inside another, whose parent has already counted its length.
bool TweenManager::Sealed(const Record& s) const {
    return s.kind != TweenKind::Sequence || s.started || s.delayDone || s.delayElapsed > 0 ||
           s.parent != kNone || s.killed || s.done;
}

// Time a child takes up in a sequence: delay 0.5, duration 1 and 3 loops give 3.5. An endless
// tween counts as a single loop.
double TweenManager::Span(const Record& r) const {
    return static_cast<double>(r.delay) + static_cast<double>(r.duration) * std::max(1, r.loops);
}

// Places a child on the timeline and lengthens the sequence to hold it. Appending A (1 s) and B (2
// s) puts them at 0 and 1 and makes the duration 3; joining C (0.5 s) puts it at 1 too and leaves
// 3. A sequence with a parent is sealed, so no cycle can form.
bool TweenManager::AddToSequence(uint32_t seq, uint32_t child, double at, bool join) {
    Record& s = *records_[seq];
    Record& c = *records_[child];
    if (Sealed(s) || seq == child || c.parent != kNone || c.started || c.delayElapsed > 0 || c.killed ||
        c.done)
        return false;
    if (c.loops < 0)
        c.loops = 1;
    double pos = join ? s.lastAt : (at < 0 ? static_cast<double>(s.duration) : at);
    c.parent = seq;
    s.items.push_back({pos, child, {}, false});
    s.lastAt = pos;
    s.duration = static_cast<float>(std::max(static_cast<double>(s.duration), pos + Span(c)));
    return true;
}

// An item without a child is a callback. It takes no time, but one placed past the end extends the
// sequence.
bool TweenManager::AddCallback(uint32_t seq, std::function<void()> fn, double at) {
    Record& s = *records_[seq];
    if (Sealed(s))
        return false;
    double pos = at < 0 ? static_cast<double>(s.duration) : at;
    s.items.push_back({pos, kNone, std::move(fn), false});
    s.lastAt = pos;
    s.duration = static_cast<float>(std::max(static_cast<double>(s.duration), pos));
    return true;
}

bool TweenManager::AddInterval(uint32_t seq, double seconds, bool prepend) {
    Record& s = *records_[seq];
    if (Sealed(s) || seconds < 0)
        return false;
    if (prepend) {
        for (auto& item : s.items) item.at += seconds;
        s.lastAt += seconds;
    } else {
        // No item is stored for the gap; only the duration grows. With a duration of 3, appending
        // 0.5 gives 3.5, and a Join right after it starts at 3, where the gap begins.
        s.lastAt = s.duration;
    }
    s.duration = static_cast<float>(s.duration + seconds);
    return true;
}

// ---------------------------------------------------------------- killing and queries

void TweenManager::Kill(uint32_t index, bool complete) {
    Record& r = *records_[index];
    if (!r.inUse || r.parent != kNone || r.killed || r.done)
        return;
    // From inside its own callbacks a tween ends where it stands.
    if (complete && r.busy == 0 && Alive(r))
        CompleteNow(r);
    r.killed = true;
}

// Plays the tween to its end at once through Start and GoTo, so callbacks still due run on the
// way. `busy` stays raised meanwhile, so a Kill(true) from one of them cannot enter here again.
void TweenManager::CompleteNow(Record& r) {
    ++r.busy;
    try {
        r.delayDone = true;
        if (!r.started)
            Start(r, r);
        if (!r.killed && !r.done) {
            // An endless tween stops at the end of its current loop: after 4 completed loops it
            // gets 5.
            if (r.loops < 0)
                r.loops = r.completedLoops + 1;
            GoTo(r, static_cast<double>(r.duration) * std::max(1, r.loops), r);
        }
    } catch (...) {
        world_.ReportException(std::current_exception(), "tween");
    }
    --r.busy;
}

// One dead target anywhere in a sequence ends the whole sequence, even if that child has already
// finished.
bool TweenManager::Alive(const Record& r) const {
    if (r.target.IsSet() && !r.target.IsAlive())
        return false;
    for (auto& item : r.items)
        if (item.child != kNone && !Alive(*records_[item.child]))
            return false;
    return true;
}

// A sequence matches if a child at any depth uses the target, so KillByTarget kills such a
// sequence whole and counts it once.
bool TweenManager::UsesTarget(const Record& r, InstanceId id) const {
    if (r.target.IsSet() && r.target.id() == id)
        return true;
    for (auto& item : r.items)
        if (item.child != kNone && UsesTarget(*records_[item.child], id))
            return true;
    return false;
}

int TweenManager::KillByTarget(InstanceId target, bool complete) {
    if (target == 0)
        return 0;
    int n = 0;
    // Completion callbacks may add tweens and grow the list, so the count is fixed first and
    // entries are read by index.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        Record& r = *records_[active_[i]];
        if (!r.inUse || r.parent != kNone || r.killed || r.done || !UsesTarget(r, target))
            continue;
        Kill(active_[i], complete);
        ++n;
    }
    return n;
}

int TweenManager::CountByTarget(InstanceId target) const {
    int n = 0;
    for (uint32_t i : active_) {
        const Record& r = *records_[i];
        if (r.inUse && r.parent == kNone && !r.killed && !r.done && UsesTarget(r, target))
            ++n;
    }
    return n;
}

void TweenManager::KillAll(bool complete) {
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) Kill(active_[i], complete);
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (uint32_t i : active_) {
        const Record& r = *records_[i];
        if (r.inUse && r.parent == kNone && !r.killed && !r.done)
            ++n;
    }
    return n;
}

// ---------------------------------------------------------------- the frame

void TweenManager::Update() {
    const TimeState& t = world_.time();
    // Tweens made by callbacks during this pass wait for the next frame.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        Record& r = *records_[active_[i]];
        if (!r.inUse || r.parent != kNone || r.killed || r.done || r.createdFrame == t.frameCount)
            continue;
        if (!Alive(r)) {
            r.killed = true;
            continue;
        }
        // Makes a Kill(true) from this tween's own callbacks stop it in place instead of running
        // GoTo inside GoTo.
        ++r.busy;
        try {
            Advance(r, r.unscaled ? t.unscaledDeltaTime : t.deltaTime);
        } catch (...) {
            // Getter and setter errors land here and stop the tween; Call catches callback errors
            // itself, and the tween plays on.
            r.killed = true;
            world_.ReportException(std::current_exception(), "tween");
        }
        --r.busy;
    }
    // Compacts the list in place and keeps its order: with B finished, A B C becomes A C. Freeing
    // waits until the callbacks of this pass have run.
    size_t w = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        const uint32_t index = active_[i];
        Record& r = *records_[index];
        if (!r.inUse || r.parent != kNone)
            continue;  // freed, or now driven by a sequence
        if (r.killed || r.done) {
            Free(index);
            continue;
        }
        active_[w++] = index;
    }
    active_.resize(w);
}

void TweenManager::Advance(Record& r, double dt) {
    if (!r.delayDone) {
        r.delayElapsed += dt;
        if (r.delayElapsed + Tolerance(r.delayElapsed) < r.delay)
            return;
        // Time left over from the delay goes to the motion: a delay of 0.25 with frames of 0.1
        // gives the third frame 0.05 to play.
        dt = std::max(0.0, r.delayElapsed - r.delay);
        r.delayDone = true;
    }
    if (!r.started) {
        Start(r, r);
        if (r.killed)
            return;
    }
    GoTo(r, r.position + dt, r);
}

// `started` is not cleared when a sequence rewinds, so the start value is taken once and later
// loops replay from it. A child starts when the sequence reaches it, so it picks up what earlier
// tweens left.
void TweenManager::Start(Record& r, Record& root) {
    if (r.target.IsSet() && !r.target.IsAlive()) {
        root.killed = true;
        return;
    }
    r.started = true;
    switch (r.kind) {
        case TweenKind::Path:
            if (r.getter)
                r.points[0] = ToVector(r.getter());
            BuildPath(r);
            break;
        case TweenKind::Shake:
            if (r.getter)
                r.start = r.getter();
            BuildShake(r);
            break;
        case TweenKind::Value:
        case TweenKind::Jump:
        case TweenKind::Punch:
            if (r.getter)
                r.start = r.getter();
            break;
        case TweenKind::Sequence:
            break;
    }
    CallOnce(r.onStart);
}

// Moves to `pos`, the time since the delay over all loops, stopping at each loop end on the way.
// With duration 0.3 and 3 loops, a step from 0.2 to 0.7 applies the ends of loops 0 and 1, then
// 0.1 into loop 2. onStepComplete runs at each end crossed, onUpdate once after the last value.
void TweenManager::GoTo(Record& r, double pos, Record& root) {
    const double dur = r.duration;
    const bool infinite = r.loops < 0;
    const int loops = infinite ? 1 : std::max(1, r.loops);
    const double total = dur * loops;
    if (!infinite && pos + Tolerance(pos) >= total)
        pos = total;
    while (!root.killed) {
        const double loopStart = r.completedLoops * dur;
        const double loopEnd = loopStart + dur;
        if (pos + Tolerance(pos) < loopEnd) {
            // A loop end counted as reached slightly early leaves `pos` just under the next loop's
            // start, so the difference is kept from going negative.
            ApplyLoop(r, std::max(0.0, pos - loopStart), root);
            if (root.killed)
                return;
            r.position = pos;
            Call(r.onUpdate);
            return;
        }
        ApplyLoop(r, dur, root);
        if (root.killed)
            return;
        ++r.completedLoops;
        r.position = loopEnd;
        if (!infinite && r.completedLoops >= loops) {
            Call(r.onUpdate);
            if (root.killed)
                return;
            Call(r.onStepComplete);
            if (root.killed)
                return;
            Finish(r, root);
            return;
        }
        Call(r.onStepComplete);
        if (root.killed)
            return;
        BeginLoop(r, root);
        if (dur <= 0) {
            // Endless loops of no length: one per frame.
            Call(r.onUpdate);
            return;
        }
    }
}

void TweenManager::Finish(Record& r, Record& root) {
    r.done = true;
    CallOnce(r.onComplete);
}

void TweenManager::ApplyLoop(Record& r, double local, Record& root) {
    const bool backward = r.loopType == LoopType::Yoyo && (r.completedLoops % 2 == 1);
    if (r.kind == TweenKind::Sequence) {
        if (backward)
            SeqSilent(r, r.duration - local, root);
        else
            SeqForward(r, local, root);
        return;
    }
    float p = r.duration > 0 ? static_cast<float>(local / r.duration) : 1.f;
    p = std::clamp(p, 0.f, 1.f);
    // Backward loops mirror the progress before the ease, so the way back retraces the same curve:
    // 0.25 into loop 1 applies 0.75.
    ApplyAt(r, backward ? 1 - p : p, !backward, root);
}

void TweenManager::BeginLoop(Record& r, Record& root) {
    r.nextWaypoint = 0;
    if (r.kind != TweenKind::Sequence)
        return;
    // A backward loop starts from the finished children, so only a forward one needs them reset.
    const bool backward = r.loopType == LoopType::Yoyo && (r.completedLoops % 2 == 1);
    if (!backward)
        Rewind(r, root);
}

void TweenManager::ApplyAt(Record& r, float p, bool forward, Record& root) {
    // Checked again because an earlier callback in the same pass can have destroyed the target.
    if (r.target.IsSet() && !r.target.IsAlive()) {
        root.killed = true;
        return;
    }
    if (!r.setter)
        return;
    const bool plain = r.kind == TweenKind::Punch || r.kind == TweenKind::Shake;
    const float e = plain ? p : EvaluateEase(r.ease, p);
    TweenValue out;
    switch (r.kind) {
        case TweenKind::Value:
            for (int d = 0; d < r.dims; ++d) {
                const float a = r.start.v[d], b = r.end.v[d];
                out.v[d] = p >= 1 ? b : (p <= 0 ? a : a + (b - a) * e);
            }
            break;
        case TweenKind::Path:
            out = FromVector(PathPoint(r, e));
            break;
        case TweenKind::Jump: {
            Vector3 a = ToVector(r.start);
            Vector3 pos = p >= 1 ? r.amount : a + (r.amount - a) * e;
            // `amount` is the landing point. The travel towards it is eased, but the hops follow
            // raw progress, each a parabola of height `power`: 2 hops at p 0.25 give f 0.5, the
            // top of the first.
            const float hops = p * static_cast<float>(std::max(1, r.count));
            const float f = hops - std::floor(hops);
            if (p < 1)
                pos.y += r.power * 4 * f * (1 - f);
            out = FromVector(pos);
            break;
        }
        case TweenKind::Punch: {
            // Makes `count` half swings that shrink towards the end, with the negative ones scaled
            // by `elasticity`. For count 2 and elasticity 0.5, p 0.25 gives k 0.75 and p 0.75
            // gives -0.125.
            float wave = std::sin(Mathf::PI * static_cast<float>(std::max(1, r.count)) * p);
            if (wave < 0)
                wave *= r.elasticity;
            const float k = p >= 1 ? 0.f : wave * (1 - p);
            out = FromVector(ToVector(r.start) + r.amount * k);
            break;
        }
        case TweenKind::Shake: {
            Vector3 offset;
            const size_t n = r.shakeOffsets.size();
            if (n >= 2 && p < 1) {
                const float x = p * static_cast<float>(n - 1);
                const size_t k = std::min(static_cast<size_t>(x), n - 2);
                offset = Vector3::Lerp(r.shakeOffsets[k], r.shakeOffsets[k + 1], x - static_cast<float>(k));
            }
            out = FromVector(ToVector(r.start) + offset);
            break;
        }
        case TweenKind::Sequence:
            return;
    }
    if (r.snapping)
        for (int d = 0; d < r.dims; ++d) out.v[d] = std::round(out.v[d]);
    r.setter(out);
    // Runs after the setter, so the callback sees the new value applied. One frame can pass
    // several waypoints, and `nextWaypoint` only rises within a loop, so an ease that swings back
    // reports none twice.
    if (r.kind == TweenKind::Path && forward && r.onWaypoint && !r.sampleLengths.empty()) {
        const float travelled = std::clamp(e, 0.f, 1.f) * r.sampleLengths.back();
        while (!root.killed && r.nextWaypoint < static_cast<int>(r.waypointLengths.size()) &&
               travelled + Tolerance(travelled) >= r.waypointLengths[static_cast<size_t>(r.nextWaypoint)]) {
            const int index = r.nextWaypoint++;
            try {
                r.onWaypoint(index);
            } catch (...) {
                world_.ReportException(std::current_exception(), "tween callback");
            }
        }
    }
}

// ---------------------------------------------------------------- sequences

void TweenManager::SeqForward(Record& seq, double to, Record& root) {
    double t = seq.seqPos;
    // Step from one event (an item's start or end, a callback) to the next, so that callbacks and
    // completions run in the order of their times even when one frame passes several.
    while (!root.killed) {
        double next = to;
        for (const auto& item : seq.items) {
            if (item.at > t + Tolerance(item.at) && item.at < next)
                next = item.at;
            if (item.child != kNone) {
                const double end = item.at + Span(*records_[item.child]);
                if (end > t + Tolerance(end) && end < next)
                    next = end;
            }
        }
        for (size_t i = 0; i < seq.items.size() && !root.killed; ++i) {
            SequenceItem& item = seq.items[i];
            if (item.at > next + Tolerance(next))
                continue;
            if (item.child == kNone) {
                // `fired` holds until Rewind clears it, so a callback runs once per forward pass.
                if (!item.fired) {
                    item.fired = true;
                    Call(item.callback);
                }
            } else {
                ChildForward(*records_[item.child], next - item.at, root);
            }
        }
        seq.seqPos = next;
        if (next + Tolerance(next) >= to)
            return;
        t = next;
    }
}

// `ct` counts from the child's place in the sequence and includes its delay. A finished child is
// left alone, so it does not overwrite a later tween of the same property.
void TweenManager::ChildForward(Record& c, double ct, Record& root) {
    if (c.done)
        return;
    if (!c.delayDone) {
        if (ct + Tolerance(ct) < c.delay)
            return;
        c.delayDone = true;
    }
    if (!c.started) {
        Start(c, root);
        if (root.killed)
            return;
    }
    GoTo(c, std::max(c.position, ct - c.delay), root);
}

// Poses the children for time `local` without playing them: no tween callback runs, and their
// `position` and `done` stay as the forward pass left them.
void TweenManager::SeqSilent(Record& seq, double local, Record& root) {
    for (size_t i = seq.items.size(); i-- > 0 && !root.killed;) {
        const SequenceItem& item = seq.items[i];
        if (item.child != kNone)
            ChildSilent(*records_[item.child], local - item.at, root);
    }
    seq.seqPos = local;
}

void TweenManager::ChildSilent(Record& c, double ct, Record& root) {
    if (!c.started)
        return;
    const double dur = c.duration;
    const int loops = std::max(1, c.loops);
    const double pos = std::clamp(ct - c.delay, 0.0, dur * loops);
    const int k = dur > 0 ? std::min(static_cast<int>(pos / dur), loops - 1) : loops - 1;
    const double local = pos - k * dur;
    const bool backward = c.loopType == LoopType::Yoyo && (k % 2 == 1);
    if (c.kind == TweenKind::Sequence) {
        SeqSilent(c, backward ? dur - local : local, root);
        return;
    }
    const float p = dur > 0 ? std::clamp(static_cast<float>(local / dur), 0.f, 1.f) : 1.f;
    ApplyAt(c, backward ? 1 - p : p, false, root);
}

// Puts the children back to their start values for another forward pass. It goes from last to
// first, so where several tweens drive one property, the start value of the first one added is
// applied last and stays.
void TweenManager::Rewind(Record& seq, Record& root) {
    for (size_t i = seq.items.size(); i-- > 0 && !root.killed;) {
        SequenceItem& item = seq.items[i];
        item.fired = false;
        if (item.child == kNone)
            continue;
        Record& c = *records_[item.child];
        ChildSilent(c, c.delay, root);
        if (c.kind == TweenKind::Sequence)
            Rewind(c, root);
        // `started` is left set, so onStart does not run again, while the delay is played anew.
        c.position = 0;
        c.completedLoops = 0;
        c.done = false;
        c.delayDone = false;
        c.delayElapsed = 0;
        c.nextWaypoint = 0;
    }
    seq.seqPos = 0;
}

// ---------------------------------------------------------------- paths and shakes

void TweenManager::BuildPath(Record& r) {
    r.sampleLengths.clear();
    r.waypointLengths.clear();
    const size_t n = r.points.size();
    int segments = 0;
    if (r.pathType == PathType::CubicBezier)
        segments = static_cast<int>((n - 1) / 3);
    else
        segments = static_cast<int>(n) - 1;
    if (segments <= 0)
        return;
    const int res = r.pathType == PathType::Linear ? 1 : r.resolution;
    r.sampleLengths.reserve(static_cast<size_t>(segments * res + 1));
    r.sampleLengths.push_back(0);
    Vector3 prev = CurvePoint(r, 0, 0);
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= res; ++k) {
            Vector3 p = CurvePoint(r, s, static_cast<float>(k) / static_cast<float>(res));
            r.sampleLengths.push_back(r.sampleLengths.back() + Vector3::Distance(prev, p));
            prev = p;
        }
        r.waypointLengths.push_back(r.sampleLengths.back());
    }
}

Vector3 TweenManager::CurvePoint(const Record& r, int s, float t) const {
    const auto& p = r.points;
    const size_t i = static_cast<size_t>(s);
    switch (r.pathType) {
        case PathType::Linear:
            return Vector3::Lerp(p[i], p[i + 1], t);
        case PathType::CatmullRom: {
            const Vector3 p1 = p[i], p2 = p[i + 1];
            // A missing neighbour at either end is mirrored: with p1 at 0 and p2 at 10, p0 becomes
            // -10.
            const Vector3 p0 = i > 0 ? p[i - 1] : p1 * 2 - p2;
            const Vector3 p3 = i + 2 < p.size() ? p[i + 2] : p2 * 2 - p1;
            const float t2 = t * t, t3 = t2 * t;
            return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
                    (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
                   0.5f;
        }
        case PathType::CubicBezier: {
            const Vector3 a = p[3 * i], b = p[3 * i + 1], c = p[3 * i + 2], d = p[3 * i + 3];
            const float u = 1 - t;
            return a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t);
        }
    }
    return p[i];
}

Vector3 TweenManager::PathPoint(const Record& r, float fraction) const {
    if (r.sampleLengths.size() < 2)
        return r.points.empty() ? Vector3{} : r.points.back();
    const float total = r.sampleLengths.back();
    const int segments = static_cast<int>(r.waypointLengths.size());
    const int res = r.pathType == PathType::Linear ? 1 : r.resolution;
    if (fraction >= 1 || total <= 0)
        return CurvePoint(r, segments - 1, 1);
    if (fraction <= 0)
        return r.points[0];
    const float target = fraction * total;
    auto it = std::upper_bound(r.sampleLengths.begin(), r.sampleLengths.end(), target);
    size_t j = static_cast<size_t>(std::max<std::ptrdiff_t>(0, (it - r.sampleLengths.begin()) - 1));
    j = std::min(j, r.sampleLengths.size() - 2);
    const float a = r.sampleLengths[j], b = r.sampleLengths[j + 1];
    const float local = b > a ? (target - a) / (b - a) : 0.f;
    const float u = (static_cast<float>(j) + local) / static_cast<float>(res);
    const int s = std::min(static_cast<int>(u), segments - 1);
    return CurvePoint(r, s, std::clamp(u - static_cast<float>(s), 0.f, 1.f));
}

void TweenManager::BuildShake(Record& r) {
    r.shakeOffsets.clear();
    // `count` is shakes per second here: 10 over 0.5 s gives 5 shakes and, with the zero offsets
    // at both ends, 7 entries.
    const int shakes = std::max(2, static_cast<int>(std::lround(static_cast<float>(r.count) * r.duration)));
    r.shakeOffsets.reserve(static_cast<size_t>(shakes + 2));
    r.shakeOffsets.push_back({});
    float angle = Random::Range(0.f, 360.f);
    for (int k = 1; k <= shakes; ++k) {
        const float strength = r.fadeOut ? 1 - static_cast<float>(k - 1) / static_cast<float>(shakes) : 1.f;
        const float rad = angle * Mathf::Deg2Rad;
        r.shakeOffsets.push_back(
            {std::cos(rad) * r.amount.x * strength, std::sin(rad) * r.amount.y * strength, 0});
        // Swings to about the opposite side each time, off by up to `randomness` degrees.
        angle += 180 + Random::Range(-r.randomness, r.randomness);
    }
    r.shakeOffsets.push_back({});
}

// ---------------------------------------------------------------- callbacks

void TweenManager::Call(const std::function<void()>& fn) {
    if (!fn)
        return;
    try {
        fn();
    } catch (...) {
        world_.ReportException(std::current_exception(), "tween callback");
    }
}

void TweenManager::CallOnce(std::function<void()>& fn) {
    if (!fn)
        return;
    // Emptied before the call, so it cannot run twice even if it throws or leads back here. The
    // explicit null is needed because a moved-from std::function has no promised state.
    auto f = std::move(fn);
    fn = nullptr;
    Call(f);
}

}  // namespace engine
