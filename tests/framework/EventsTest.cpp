// Listener identity (a delegate names an operation on an object) and the turn steps' payload.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "framework/events/Delegate.h"
#include "framework/events/ObserverData.h"

using namespace engine;
using VexaFramework::Delegate;

namespace {

// Two methods of the same signature on a component let the tests tell apart what makes delegates
// equal: the object together with the method, or with a name given for a lambda. The second test
// covers ObserverData, whose copies refer to one parameter list.
struct Listener : Component {
    void OnEvent(const std::string&) {}
    void OnceOnly(const std::string&) {}
};

class EventsTest : public ::testing::Test {
protected:
    Listener* MakeListener(const std::string& tag) {
        return GameObject::Create("listener-" + tag)->AddComponent<Listener>();
    }
    World world;
};

TEST_F(EventsTest, DelegatesAreEqualWhenTheyNameTheSameOperationOnTheSameObject) {
    Listener* a = MakeListener("a");
    Listener* b = MakeListener("b");
    using D = Delegate<void(const std::string&)>;
    EXPECT_EQ(D(a, &Listener::OnEvent), D(a, &Listener::OnEvent));
    EXPECT_NE(D(a, &Listener::OnEvent), D(b, &Listener::OnEvent));
    EXPECT_NE(D(a, &Listener::OnEvent), D(a, &Listener::OnceOnly));
    // Two lambdas written separately have different types, so equality can only rest on the object
    // and the name.
    EXPECT_EQ(D(a, "x", [](const std::string&) {}), D(a, "x", [](const std::string&) {}));
    EXPECT_NE(D(a, "x", [](const std::string&) {}), D(a, "y", [](const std::string&) {}));
}

TEST_F(EventsTest, ObserverDataCopiesShareTheirParametersAndBadIndexesThrow) {
    ObserverData empty;
    EXPECT_THROW(empty.getParams(0), std::out_of_range);
    ObserverData data;
    data.addParams(7);
    ObserverData copy = data;
    // Added through the copy, this becomes index 1 of the original too.
    copy.addParams(std::string("second"));
    EXPECT_EQ(data.getParams<int>(0), 7);
    EXPECT_EQ(data.getParams<std::string>(1), "second");
    EXPECT_THROW(data.getParams(2), std::out_of_range);
    // Index 0 exists but holds an int, so the failure is the cast and not the range.
    EXPECT_THROW(data.getParams<std::string>(0), std::bad_any_cast);
}

}  // namespace
