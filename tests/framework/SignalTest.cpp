// The game's signal: order, scoped connections, slots that change the list while it is being
// emitted, owners that die, and an emit that allocates nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "framework/events/Signal.h"
#include "tests/support/AllocationCount.h"

using namespace engine;
using VexaFramework::Connection;
using VexaFramework::Signal;

namespace {

// Empty on purpose: it only serves as an owner whose life a slot can be tied to.
struct Listener : Component {};

// An object that owns a signal, as every raiser in the game does.
struct Raiser {
    Signal<int> CHANGED{"changed"};
};

// A component raiser: its signal knows it, so the slots of one life end with that life.
struct PooledEffect : Component {
    Signal<> COMPLETE{this, "complete"};
};

// Ends one connection by destroying it and one by assigning over it, then checks that the
// remaining slots keep their order.
TEST(SignalTest, SlotsRunInConnectionOrderAndEndWithTheirConnection) {
    Signal<const std::string&, int> s;
    std::vector<std::string> log;
    Connection a =
        s.Connect([&](const std::string& t, int v) { log.push_back("a:" + t + std::to_string(v)); });
    // The optional lets the test destroy this connection early with reset, while a and c live on.
    std::optional<Connection> b =
        s.Connect([&](const std::string& t, int v) { log.push_back("b:" + t + std::to_string(v)); });
    Connection c = s.Connect([&](const std::string&, int) { log.push_back("c"); });
    s.Emit("x", 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:x1", "b:x1", "c"}));

    log.clear();
    b.reset();                                                             // destroyed: disconnected
    // The right side runs first, so c2 is connected before the assignment drops the old slot. For
    // a moment both exist, and no emit falls in between.
    c = s.Connect([&](const std::string&, int) { log.push_back("c2"); });  // reassigned: old one off
    s.Emit("y", 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:y2", "c2"}));
    EXPECT_EQ(s.SlotCount(), 2u);

    // The move hands the slot over and leaves a empty. The later a.Disconnect() must not reach the
    // slot that moved now holds, so the count stays at 2.
    Connection moved = std::move(a);
    EXPECT_FALSE(a.IsConnected());
    EXPECT_TRUE(moved.IsConnected());
    a.Disconnect();  // an empty connection disconnects nothing
    EXPECT_EQ(s.SlotCount(), 2u);
}

// Lets records with a signal inside be copied as plain data. A copy starts with no slots, and
// assignment takes over the values but leaves the target's slots alone, so coins becomes 7 and the
// listener still hears the next emit.
TEST(SignalTest, CopyingTheOwnerCopiesNoListener) {
    struct Record {
        int coins = 0;
        Signal<> CHANGED;
    };
    Record kept;
    int heard = 0;
    Connection c = kept.CHANGED.Connect([&] { ++heard; });
    Record copy = kept;
    copy.CHANGED.Emit();
    EXPECT_EQ(heard, 0) << "a copy starts with no slots";
    Record read;
    read.coins = 7;
    kept = read;  // the record read anew keeps its listener
    EXPECT_EQ(kept.coins, 7);
    kept.CHANGED.Emit();
    EXPECT_EQ(heard, 1);
}

// The inner braces destroy the signal while the connection lives on. The connection must notice
// this by itself, since both later calls come when there is no signal left to ask.
TEST(SignalTest, ConnectionThatOutlivesItsSignalIsHarmless) {
    Connection kept;
    {
        Signal<> s;
        kept = s.Connect([] {});
        EXPECT_TRUE(kept.IsConnected());
    }
    EXPECT_FALSE(kept.IsConnected());
    kept.Disconnect();
}

// What the middle slot of three (a, b, c) does during the first emit, and what the first and the
// second emit then call.
struct ChangeDuringEmit {
    // Put into the trace of the case, so a failure says which change was being tried.
    const char* what;
    // Gets all three connections plus the empty added, which lives outside the call. A connection
    // kept in a local of act would end with it, and the new slot would be gone before the next
    // emit.
    std::function<void(Signal<>&, Connection& a, Connection& b, Connection& c, Connection& added,
                       std::vector<std::string>& log)>
        act;
    std::vector<std::string> firstEmit;
    std::vector<std::string> secondEmit;
};

// The rules the table sets out: a slot removed before its turn is skipped in the same emit, one
// that has already run is only missing from the next, and a new slot is first heard in the next.
TEST(SignalTest, SlotsMayChangeTheListWhileItIsEmitted) {
    const std::vector<ChangeDuringEmit> cases = {
        {"disconnects itself (one-shot)",
         [](Signal<>&, Connection&, Connection& b, Connection&, Connection&, std::vector<std::string>&) {
             // The slot is removed while its own function is running, so that function has to stay
             // alive until it returns. The slot after it still gets its turn.
             b.Disconnect();
         },
         {"a", "b", "c"},
         {"a", "c"}},
        {"disconnects a slot not yet called",
         [](Signal<>&, Connection&, Connection&, Connection& c, Connection&, std::vector<std::string>&) {
             c.Disconnect();
         },
         {"a", "b"},
         {"a", "b"}},
        {"disconnects a slot already called",
         [](Signal<>&, Connection& a, Connection&, Connection&, Connection&, std::vector<std::string>&) {
             a.Disconnect();
         },
         {"a", "b", "c"},
         {"b", "c"}},
        {"connects a new slot: it hears the next emit",
         [](Signal<>& s, Connection&, Connection&, Connection&, Connection& added,
            std::vector<std::string>& log) { added = s.Connect([&log] { log.push_back("new"); }); },
         {"a", "b", "c"},
         {"a", "b", "c", "new"}},
        {"disconnects every slot",
         [](Signal<>& s, Connection&, Connection&, Connection&, Connection&, std::vector<std::string>&) {
             // b is the one running, so it finishes. c has not been reached and is skipped, which
             // leaves a, b for the first emit and nothing for the second.
             s.DisconnectAll();
         },
         {"a", "b"},
         {}},
    };
    for (const ChangeDuringEmit& k : cases) {
        SCOPED_TRACE(k.what);
        Signal<> s;
        std::vector<std::string> log;
        // Declared after the signal and the log, so they are destroyed before both and no slot
        // outlives what it captures.
        Connection a, b, c, added;
        bool first = true;
        a = s.Connect([&] { log.push_back("a"); });
        b = s.Connect([&] {
            log.push_back("b");
            // True on the first call only. The change happens once, and the second emit shows its
            // lasting effect.
            if (std::exchange(first, false))
                k.act(s, a, b, c, added, log);
        });
        c = s.Connect([&] { log.push_back("c"); });
        s.Emit();
        EXPECT_EQ(log, k.firstEmit);
        log.clear();
        s.Emit();
        EXPECT_EQ(log, k.secondEmit);
    }
}

// Emit(1) calls a, which connects late and emits 2. That inner emit starts after late was added,
// so it calls a, b and late. The outer one then goes on to b but leaves late out, because late was
// not there when it began.
TEST(SignalTest, NestedEmitCallsTheSlotsThatStandThenAndTheOuterEmitGoesOn) {
    Signal<int> s;
    std::vector<std::string> log;
    Connection late;
    Connection a = s.Connect([&](int v) {
        log.push_back("a" + std::to_string(v));
        // Without this guard the inner emit would nest again without end.
        if (v == 1) {
            late = s.Connect([&](int w) { log.push_back("late" + std::to_string(w)); });
            s.Emit(2);
        }
    });
    Connection b = s.Connect([&](int v) { log.push_back("b" + std::to_string(v)); });
    s.Emit(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "b2", "late2", "b1"}));
}

// A slot can be tied to a component or to its game object, and both ways are used here. Three
// owners go in three ways: destroyed at once, recycled by a raised generation, and asked to be
// destroyed at the end of the frame. The last still exists when the signal is emitted, yet its
// slot already counts as dead.
TEST(SignalTest, SlotOfADestroyedOrRecycledOwnerIsNeverCalled) {
    World world;
    Signal<int> s;
    std::vector<std::string> log;
    auto* gone = GameObject::Create("gone")->AddComponent<Listener>();
    auto* pooled = GameObject::Create("pooled")->AddComponent<Listener>();
    auto* asked = GameObject::Create("asked")->AddComponent<Listener>();
    auto* stays = GameObject::Create("stays")->AddComponent<Listener>();
    Connection c1 = s.Connect(gone, [&](int) { log.push_back("gone"); });
    Connection c2 = s.Connect(pooled, [&](int) { log.push_back("pooled"); });
    Connection c3 = s.Connect(asked->gameObject(), [&](int) { log.push_back("asked"); });
    Connection c4 = s.Connect(stays, [&](int) { log.push_back("stays"); });
    DestroyImmediate(gone->gameObject());
    pooled->gameObject()->BumpGenerationRecursive();  // what a pool does on recycle
    Destroy(asked->gameObject());                     // asked to go; the object stays until frame end
    // Counts living slots only: three dead ones are already left out before any emit has run.
    EXPECT_EQ(s.SlotCount(), 1u);
    s.Emit(0);
    EXPECT_EQ(log, (std::vector<std::string>{"stays"}));
    EXPECT_FALSE(c2.IsConnected());  // dropped by the emit that found it dead
    // In its new life the pooled object connects afresh and is heard again.
    c2 = s.Connect(pooled, [&](int) { log.push_back("pooled again"); });
    log.clear();
    s.Emit(0);
    // The new connection goes to the end of the list and does not take back the old place, so
    // stays comes first.
    EXPECT_EQ(log, (std::vector<std::string>{"stays", "pooled again"}));
}

// Here the raiser is recycled, not the listener. Its signal was built with this, so raising the
// object's generation ends all the slots of the old life, even those connected without an owner.
TEST(SignalTest, RaiserRecycledByAPoolStartsItsNextLifeWithNoSlots) {
    World world;
    auto* effect = GameObject::Create("fx")->AddComponent<PooledEffect>();
    int heard = 0;
    Connection old = effect->COMPLETE.Connect([&] { ++heard; });
    effect->gameObject()->BumpGenerationRecursive();  // what a pool does on recycle
    EXPECT_EQ(effect->COMPLETE.SlotCount(), 0u);
    effect->COMPLETE.Emit();
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(old.IsConnected());
    // Adds 10 where the old slot added 1, so a total of exactly 10 proves that only the new one
    // ran.
    Connection fresh = effect->COMPLETE.Connect([&] { heard += 10; });
    effect->COMPLETE.Emit();
    EXPECT_EQ(heard, 10);
}

// The signal dies in the middle of its own emit, which must then end without touching it again.
// That is why b is not called and reports itself disconnected.
TEST(SignalTest, SlotThatDestroysTheRaiserEndsTheEmitSafely) {
    std::unique_ptr<Raiser> raiser = std::make_unique<Raiser>();
    std::vector<std::string> log;
    Connection a = raiser->CHANGED.Connect([&](int) {
        // The log belongs to the test and not to the raiser, and it is written before the raiser
        // goes.
        log.push_back("a");
        raiser.reset();
    });
    Connection b = raiser->CHANGED.Connect([&](int) { log.push_back("b"); });
    raiser->CHANGED.Emit(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(b.IsConnected());
}

// Emit does not catch: the exception goes straight to the raiser, and the slots after the failing
// one miss this emit.
TEST(SignalTest, ThrowingSlotStopsTheEmitReachesTheRaiserAndLeavesTheSignalUsable) {
    Signal<> s;
    std::vector<std::string> log;
    bool doThrow = true;
    Connection a = s.Connect([&] {
        log.push_back("a");
        if (doThrow)
            throw std::runtime_error("slot failed");
    });
    Connection b = s.Connect([&] { log.push_back("b"); });
    EXPECT_THROW(s.Emit(), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    // The failed emit left nothing half-done: a disconnect now takes effect at once.
    a.Disconnect();
    // If the signal still believed it was emitting, the removal could be put off. The count shows
    // the slot is really gone, so the next emit reaches b alone and does not throw.
    EXPECT_EQ(s.SlotCount(), 1u);
    log.clear();
    s.Emit();
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
}

// The a slot adds v plus the text's length and the b slot takes v away again, so only the lengths
// remain: 1000 emits of 42 characters make 42000. Both an owned and an unowned slot are thus known
// to have run each time.
TEST(SignalTest, EmitAllocatesNothingOnceConnected) {
    World world;
    auto* owner = GameObject::Create("owner")->AddComponent<Listener>();
    Signal<const std::string&, int> s;
    int total = 0;
    // Too long to be stored inside the string object, so a copy made on the way to a slot would
    // show up as an allocation.
    std::string payload = "a text longer than any small-string buffer";
    Connection a = s.Connect([&](const std::string& t, int v) { total += v + static_cast<int>(t.size()); });
    Connection b = s.Connect(owner, [&](const std::string&, int v) { total -= v; });
    // Declared on its own line first, because the lambda captures it by reference. It leaves in
    // the first emit, so dropping a slot during an emit is part of what gets counted.
    Connection once;
    once = s.Connect([&](const std::string&, int) { once.Disconnect(); });  // leaves during an emit
    // Starts only now, since connecting slots and building the text may allocate.
    AllocationCount::Start();
    for (int i = 0; i < 1000; ++i) s.Emit(payload, i);
    EXPECT_EQ(AllocationCount::Stop(), 0);
    EXPECT_EQ(total, 1000 * static_cast<int>(payload.size()));
    EXPECT_EQ(s.SlotCount(), 2u);
}

}  // namespace
