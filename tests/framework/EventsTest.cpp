// Listener identity, one-shot listeners, snapshots during dispatch, and registrations that end
// with their objects.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "framework/events/EventDispatcher.h"
#include "framework/events/EventDispatcherGeneric.h"
#include "framework/events/ObserverData.h"
#include "framework/events/SignalManager.h"
#include "framework/events/SignalTypes.h"

using namespace engine;
using VexaFramework::Delegate;

namespace {

struct Raiser : EventDispatcher {};
struct Cell : EventDispatcherGeneric<Cell*> {};

// A listening object: records every call with its own tag.
struct Listener : Component {
    std::vector<std::string>* log = nullptr;
    std::string tag = "l";
    EventDispatcher* oneShotOn = nullptr;
    void OnEvent(const std::string& type) { log->push_back(tag + ":" + type); }
    void OnceOnly(const std::string& type) {
        oneShotOn->RemoveEventListener(type, {this, &Listener::OnceOnly});
        log->push_back(tag + ":once");
    }
    void OnCell(const std::string& type, Cell* cell) {
        log->push_back(tag + ":" + type + "@" + cell->gameObject()->name());
    }
    void OnGoal(const GoalCollectingData& d) {
        log->push_back(tag + ":" + d.code + std::to_string(d.decreaseCount));
    }
    void OnInt(int v) { log->push_back(tag + ":int" + std::to_string(v)); }
};

class EventsTest : public ::testing::Test {
protected:
    Listener* MakeListener(const std::string& tag) {
        auto* l = GameObject::Create("listener-" + tag)->AddComponent<Listener>();
        l->log = &log;
        l->tag = tag;
        return l;
    }
    World world;
    std::vector<std::string> log;
};

TEST_F(EventsTest, DelegatesAreEqualWhenTheyNameTheSameOperationOnTheSameObject) {
    Listener* a = MakeListener("a");
    Listener* b = MakeListener("b");
    using D = Delegate<void(const std::string&)>;
    EXPECT_EQ(D(a, &Listener::OnEvent), D(a, &Listener::OnEvent));
    EXPECT_NE(D(a, &Listener::OnEvent), D(b, &Listener::OnEvent));
    EXPECT_NE(D(a, &Listener::OnEvent), D(a, &Listener::OnceOnly));
    EXPECT_EQ(D(a, "x", [](const std::string&) {}), D(a, "x", [](const std::string&) {}));
    EXPECT_NE(D(a, "x", [](const std::string&) {}), D(a, "y", [](const std::string&) {}));
}

TEST_F(EventsTest, AddingTwiceKeepsOneAndEachObjectHearsOnlyItsOwnListeners) {
    auto* r1 = GameObject::Create("r1")->AddComponent<Raiser>();
    auto* r2 = GameObject::Create("r2")->AddComponent<Raiser>();
    Listener* a = MakeListener("a");
    Listener* b = MakeListener("b");
    r1->AddEventListener(EventDispatcher::COMPLETE, {a, &Listener::OnEvent});
    r1->AddEventListener(EventDispatcher::COMPLETE, {a, &Listener::OnEvent});
    r2->AddEventListener(EventDispatcher::COMPLETE, {b, &Listener::OnEvent});
    r1->DispatchEvent("complete");
    EXPECT_EQ(log, (std::vector<std::string>{"a:complete"}));
    log.clear();
    r2->DispatchEvent("complete");
    EXPECT_EQ(log, (std::vector<std::string>{"b:complete"}));
    EXPECT_EQ(r1->GetEventType("complete"), "complete" + std::to_string(r1->GetInstanceID()));
}

TEST_F(EventsTest, OneShotListenerRemovesItselfAndOthersOfTheSnapshotStillRun) {
    auto* r = GameObject::Create("r")->AddComponent<Raiser>();
    Listener* once = MakeListener("once");
    Listener* other = MakeListener("other");
    once->oneShotOn = r;
    r->AddEventListener("complete", {once, &Listener::OnceOnly});
    r->AddEventListener("complete", {other, &Listener::OnEvent});
    // A listener added during the dispatch is heard from the next dispatch on.
    Listener* late = MakeListener("late");
    r->AddEventListener("complete", {late, "adder", [&](const std::string&) {
                                         r->AddEventListener("complete", {late, &Listener::OnEvent});
                                     }});
    r->DispatchEvent("complete");
    EXPECT_EQ(log, (std::vector<std::string>{"once:once", "other:complete"}));
    log.clear();
    r->DispatchEvent("complete");
    EXPECT_EQ(log, (std::vector<std::string>{"other:complete", "late:complete"}));
}

TEST_F(EventsTest, RemovingAnUnknownListenerKeepsTheOthersAndTheLastRemovalDeletesTheName) {
    auto* r = GameObject::Create("r")->AddComponent<Raiser>();
    Listener* a = MakeListener("a");
    Listener* b = MakeListener("b");
    std::string key = r->GetEventType("complete");
    r->AddEventListener("complete", {a, &Listener::OnEvent});
    r->RemoveEventListener("complete", {b, &Listener::OnEvent});
    r->RemoveEventListener("other", {a, &Listener::OnEvent});
    EXPECT_EQ(EventDispatcher::ListenerCount(key), 1u);
    r->RemoveEventListener("complete", {a, &Listener::OnEvent});
    EXPECT_FALSE(EventDispatcher::HasKey(key));
    r->DispatchEvent("complete");
    EXPECT_TRUE(log.empty());
}

TEST_F(EventsTest, ListenerOfADestroyedOrRecycledObjectIsNeverCalled) {
    auto* r = GameObject::Create("r")->AddComponent<Raiser>();
    Listener* gone = MakeListener("gone");
    Listener* pooled = MakeListener("pooled");
    Listener* stays = MakeListener("stays");
    r->AddEventListener("complete", {gone, &Listener::OnEvent});
    r->AddEventListener("complete", {pooled, &Listener::OnEvent});
    r->AddEventListener("complete", {stays, &Listener::OnEvent});
    DestroyImmediate(gone->gameObject());
    pooled->gameObject()->BumpGenerationRecursive();  // what a pool does on recycle
    r->DispatchEvent("complete");
    EXPECT_EQ(log, (std::vector<std::string>{"stays:complete"}));
    EXPECT_EQ(EventDispatcher::ListenerCount(r->GetEventType("complete")), 1u);
    // In its new life the pooled object registers afresh and is heard again.
    r->AddEventListener("complete", {pooled, &Listener::OnEvent});
    log.clear();
    r->DispatchEvent("complete");
    EXPECT_EQ(log, (std::vector<std::string>{"stays:complete", "pooled:complete"}));
}

TEST_F(EventsTest, RaiserRecycledOrDestroyedDropsTheListenersRegisteredOnIt) {
    auto* r = GameObject::Create("r")->AddComponent<Raiser>();
    Listener* a = MakeListener("a");
    r->AddEventListener("complete", {a, &Listener::OnEvent});
    r->gameObject()->BumpGenerationRecursive();
    r->DispatchEvent("complete");
    EXPECT_TRUE(log.empty());
    r->AddEventListener("complete", {a, &Listener::OnEvent});
    std::string key = r->GetEventType("complete");
    DestroyImmediate(r->gameObject());
    EXPECT_FALSE(EventDispatcher::HasKey(key));
}

TEST_F(EventsTest, ListenerThatDestroysTheRaiserEndsTheDispatchSafely) {
    auto* r = GameObject::Create("r")->AddComponent<Raiser>();
    Listener* a = MakeListener("a");
    Listener* b = MakeListener("b");
    r->AddEventListener("complete",
                        {a, "kill", [&](const std::string&) { DestroyImmediate(r->gameObject()); }});
    r->AddEventListener("complete", {b, &Listener::OnEvent});
    r->DispatchEvent("complete");
    EXPECT_TRUE(log.empty());
}

TEST_F(EventsTest, ThrowingListenerStopsTheDispatchAndReachesTheRaiser) {
    auto* r = GameObject::Create("r")->AddComponent<Raiser>();
    Listener* a = MakeListener("a");
    Listener* b = MakeListener("b");
    r->AddEventListener("complete",
                        {a, "throw", [](const std::string&) { throw std::runtime_error("boom"); }});
    r->AddEventListener("complete", {b, &Listener::OnEvent});
    EXPECT_THROW(r->DispatchEvent("complete"), std::runtime_error);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventsTest, GenericDispatcherPassesTheEventObjectAndKeepsOneOfEqualListeners) {
    auto* cell = GameObject::Create("3_4")->AddComponent<Cell>();
    Listener* a = MakeListener("a");
    cell->AddEventListener("combo_check_on_drop_arrive", {a, &Listener::OnCell});
    cell->AddEventListener("combo_check_on_drop_arrive", {a, &Listener::OnCell});
    cell->DispatchEvent("combo_check_on_drop_arrive", cell);
    EXPECT_EQ(log, (std::vector<std::string>{"a:combo_check_on_drop_arrive@3_4"}));
    cell->RemoveEventListener("combo_check_on_drop_arrive", {a, &Listener::OnCell});
    EXPECT_FALSE(cell->HasEvent("combo_check_on_drop_arrive"));
    cell->AddEventListener("x", {a, &Listener::OnCell});
    cell->gameObject()->BumpGenerationRecursive();
    EXPECT_FALSE(cell->HasEvent("x"));
}

TEST_F(EventsTest, GenericDispatchWalksTheListItBeganWithWhateverItsListenersChange) {
    // What a listener does to the raiser's table, or to the raiser itself, while a dispatch walks
    // the list: the walk goes on over the list it began with (or ends, when the raiser is gone),
    // and the change shows in the next dispatch.
    const std::string name = "combo_check_on_drop_arrive";
    struct Case {
        const char* what;
        std::vector<std::string> first, second;
    };
    const Case cases[] = {
        {"remove every listener", {"a", "b", "c"}, {}},
        {"remove b, add d and a new name", {"a", "b", "c"}, {"a", "c", "d"}},
        {"dispatch again inside, which removes c", {"a", "a", "b", "c", "b", "c"}, {"a", "b"}},
        {"recycle the raiser", {"a"}, {}},
        {"destroy the raiser at once", {"a"}, {}},
        {"throw", {"a"}, {"a", "b", "c"}},
    };
    for (const Case& k : cases) {
        const std::string what = k.what;
        auto* cell = GameObject::Create("cell")->AddComponent<Cell>();
        WeakRef<Cell> cellRef(cell);
        std::vector<std::string> heard;
        Listener* a = MakeListener("a");
        Listener* b = MakeListener("b");
        Listener* c = MakeListener("c");
        Listener* d = MakeListener("d");
        using D = Cell::ListenerDelegate;
        auto plain = [&](Listener* l) {
            return D(l, "hear", [&heard, l](const std::string&, Cell*) { heard.push_back(l->tag); });
        };
        bool acted = false;
        cell->AddEventListener(name, D(a, "act", [&, cell](const std::string&, Cell*) {
                                   heard.push_back("a");
                                   if (acted)
                                       return;
                                   acted = true;
                                   if (what == "remove every listener") {
                                       for (Listener* l : {b, c}) cell->RemoveEventListener(name, plain(l));
                                       cell->RemoveEventListener(
                                           name, D(a, "act", [](const std::string&, Cell*) {}));
                                   } else if (what == "remove b, add d and a new name") {
                                       cell->RemoveEventListener(name, plain(b));
                                       cell->AddEventListener("other", plain(d));
                                       cell->AddEventListener(name, plain(d));
                                   } else if (what == "dispatch again inside, which removes c") {
                                       cell->DispatchEvent(name, cell);
                                       cell->RemoveEventListener(name, plain(c));
                                   } else if (what == "recycle the raiser") {
                                       cell->gameObject()->BumpGenerationRecursive();
                                   } else if (what == "destroy the raiser at once") {
                                       DestroyImmediate(cell->gameObject());
                                   } else if (what == "throw") {
                                       throw std::runtime_error("boom");
                                   }
                               }));
        cell->AddEventListener(name, plain(b));
        cell->AddEventListener(name, plain(c));
        if (what == "throw")
            EXPECT_THROW(cell->DispatchEvent(name, cell), std::runtime_error);
        else
            cell->DispatchEvent(name, cell);
        EXPECT_EQ(heard, k.first) << what;
        heard.clear();
        if (Cell* alive = cellRef.Get())
            alive->DispatchEvent(name, alive);
        EXPECT_EQ(heard, k.second) << what;
        if (Cell* alive = cellRef.Get())
            DestroyImmediate(alive->gameObject());
    }
}

TEST_F(EventsTest, SignalsRunDuplicatesKeepEmptyNamesAndSeparateBusesPerPayloadType) {
    Listener* a = MakeListener("a");
    const std::string& name = SignalTypes::UPDATE_GOAL_BLOCK_DISPLAY;
    SignalManager<GoalCollectingData>::AddListener(name, {a, &Listener::OnGoal});
    SignalManager<GoalCollectingData>::AddListener(name, {a, &Listener::OnGoal});
    SignalManager<int32_t>::AddListener(name, {a, &Listener::OnInt});
    SignalManager<GoalCollectingData>::Notify(name, {"b1", -1});
    EXPECT_EQ(log, (std::vector<std::string>{"a:b1-1", "a:b1-1"}));
    log.clear();
    SignalManager<GoalCollectingData>::RemoveListener(name, {a, &Listener::OnGoal});
    SignalManager<GoalCollectingData>::Notify(name, {"b2", -1});
    EXPECT_EQ(log, (std::vector<std::string>{"a:b2-1"}));
    log.clear();
    SignalManager<GoalCollectingData>::RemoveAllListener(name);
    EXPECT_TRUE(SignalManager<GoalCollectingData>::IsKnown(name));
    SignalManager<GoalCollectingData>::Notify(name, {"b3", -1});
    SignalManager<GoalCollectingData>::Notify("never-added", {"b3", -1});
    EXPECT_TRUE(log.empty());
    SignalManager<int32_t>::Notify(name, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"a:int4"}));
    SignalManager<int32_t>::RemoveAllListener(name);
}

TEST_F(EventsTest, SignalCallbackOfADestroyedObjectIsDropped) {
    Listener* a = MakeListener("a");
    SignalManager<int32_t>::AddListener("signal_start_create_flamingo", {a, &Listener::OnInt});
    DestroyImmediate(a->gameObject());
    SignalManager<int32_t>::Notify("signal_start_create_flamingo", 3);
    EXPECT_EQ(SignalManager<int32_t>::ListenerCount("signal_start_create_flamingo"), 0u);
}

TEST_F(EventsTest, ObserverDataCopiesShareTheirParametersAndBadIndexesThrow) {
    ObserverData empty;
    EXPECT_THROW(empty.getParams(0), std::out_of_range);
    ObserverData data;
    data.addParams(7);
    ObserverData copy = data;
    copy.addParams(std::string("second"));
    EXPECT_EQ(data.getParams<int>(0), 7);
    EXPECT_EQ(data.getParams<std::string>(1), "second");
    EXPECT_THROW(data.getParams(2), std::out_of_range);
    EXPECT_THROW(data.getParams<std::string>(0), std::bad_any_cast);
}

}  // namespace
