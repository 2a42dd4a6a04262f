#pragma once
// Runs the tweens of one world (one per world, made on first use) in the AfterLateUpdate phase.
// Game code uses Tweens and the Tween handles; this is their engine side.
//
// Records live in a pool that only grows when more tweens run at once than ever before: once
// running, a frame allocates nothing.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/OwnerRef.h"
#include "engine/render/Tween.h"

namespace engine {

class World;

// Up to four floats: a number, a vector or a colour.
struct TweenValue {
    float v[4] = {0, 0, 0, 0};
};

enum class TweenKind : uint8_t { Value = 0, Path = 1, Jump = 2, Punch = 3, Shake = 4, Sequence = 5 };

// Jump: amount = end point, power = height, count = jumps. Punch: amount, count = vibrato,
// elasticity. Shake: amount = strength, count = vibrato, randomness, fadeOut.
struct MotionParams {
    Vector3 amount;
    float power = 0;
    int count = 1;
    float elasticity = 1;
    float randomness = 90;
    bool fadeOut = true;
};

class TweenManager : public std::enable_shared_from_this<TweenManager> {
public:
    static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

    struct SequenceItem {
        double at = 0;
        uint32_t child = kNone;  // a tween, or kNone for a callback
        std::function<void()> callback;
        bool fired = false;
    };

    struct Record {
        uint32_t generation = 0;
        bool inUse = false;
        TweenKind kind = TweenKind::Value;
        OwnerRef target;

        // What is animated: `dims` floats read by getter and written by setter.
        int dims = 1;
        std::function<TweenValue()> getter;
        std::function<void(const TweenValue&)> setter;
        TweenValue start, end;

        // Paths: points[0] is the start (taken when the tween starts), then the waypoints.
        std::vector<Vector3> points;
        std::vector<float> sampleLengths;  // cumulative length at each sample of the curve
        std::vector<float> waypointLengths;
        PathType pathType = PathType::Linear;
        int resolution = 10;
        int nextWaypoint = 0;

        // Jumps, punches and shakes.
        Vector3 amount;
        float power = 0;
        int count = 1;
        float elasticity = 1;
        float randomness = 90;
        bool fadeOut = true;
        std::vector<Vector3> shakeOffsets;

        float duration = 0;
        float delay = 0;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        Ease ease = kDefaultEase;
        bool unscaled = false;
        bool snapping = false;

        double delayElapsed = 0;
        double position = 0;  // played time since the delay, over all loops
        int completedLoops = 0;
        bool delayDone = false, started = false, done = false, killed = false;
        int busy = 0;
        int64_t createdFrame = 0;
        uint32_t parent = kNone;

        std::vector<SequenceItem> items;
        double lastAt = 0;
        double seqPos = 0;

        std::function<void()> onStart, onUpdate, onStepComplete, onComplete;
        std::function<void(int)> onWaypoint;
    };

    explicit TweenManager(World& world);
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // --- making tweens (used by Tweens)
    Tween CreateValue(const OwnerRef& target, int dims, std::function<TweenValue()> getter,
                      std::function<void(const TweenValue&)> setter, TweenValue end, float duration);
    Tween CreatePath(const OwnerRef& target, std::function<TweenValue()> getter,
                     std::function<void(const TweenValue&)> setter, std::vector<Vector3> waypoints,
                     float duration, PathType type, int resolution);
    // A jump, punch or shake.
    Tween CreateMotion(TweenKind kind, const OwnerRef& target, std::function<TweenValue()> getter,
                       std::function<void(const TweenValue&)> setter, const MotionParams& params,
                       float duration);
    Sequence CreateSequence();

    // --- handles
    Record* Find(uint32_t index, uint32_t generation);
    void Kill(uint32_t index, bool complete);
    // Adds a tween to a sequence at `at` (negative: at the end; NaN-free). False when refused.
    bool AddToSequence(uint32_t seq, uint32_t child, double at, bool join);
    bool AddCallback(uint32_t seq, std::function<void()> fn, double at);
    bool AddInterval(uint32_t seq, double seconds, bool prepend);

    // --- whole-world queries
    int KillByTarget(InstanceId target, bool complete);
    int CountByTarget(InstanceId target) const;
    void KillAll(bool complete);
    int ActiveCount() const;
    // Records in the pool (tests: the pool does not grow while tweens are reused).
    size_t PoolSize() const { return records_.size(); }

private:
    uint32_t Allocate(TweenKind kind, const OwnerRef& target);
    Tween Handle(uint32_t index);
    void Update();
    void Free(uint32_t index);
    bool Alive(const Record& r) const;
    bool UsesTarget(const Record& r, InstanceId id) const;
    bool Sealed(const Record& seq) const;

    void Advance(Record& r, double dt);
    void Start(Record& r, Record& root);
    void GoTo(Record& r, double pos, Record& root);
    void ApplyLoop(Record& r, double local, Record& root);
    void ApplyAt(Record& r, float p, bool forward, Record& root);
    void BeginLoop(Record& r, Record& root);
    void Finish(Record& r, Record& root);
    void SeqForward(Record& seq, double to, Record& root);
    void SeqSilent(Record& seq, double local, Record& root);
    void ChildForward(Record& child, double ct, Record& root);
    void ChildSilent(Record& child, double ct, Record& root);
    void Rewind(Record& seq, Record& root);
    void CompleteNow(Record& r);
    double Span(const Record& r) const;
    void BuildPath(Record& r);
    Vector3 PathPoint(const Record& r, float fraction) const;
    Vector3 CurvePoint(const Record& r, int segment, float t) const;
    void BuildShake(Record& r);
    void Call(const std::function<void()>& fn);
    void CallOnce(std::function<void()>& fn);

    World& world_;
    std::vector<std::unique_ptr<Record>> records_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;
};

}  // namespace engine
