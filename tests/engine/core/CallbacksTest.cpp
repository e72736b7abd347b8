/*
 * Checks how listener lists run, compare and drop their entries. Listeners made by the fixture
 * write their names to one shared log, so the order and number of calls can be read from it after
 * a Raise. Tests clear that log between raises to look at one raise at a time. Two of the listener
 * methods change the list while it is being raised, and one throws.
 */
#include <gtest/gtest.h>

#include "engine/core/Callbacks.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Listener : public Behaviour {
public:
    // Points at the fixture's vector and isn't owned. Make sets it, and it must be set before a
    // raise reaches a method that logs.
    std::vector<std::string>* log = nullptr;
    std::string name;
    // The list that the two self-changing methods edit. It stays null for listeners that don't use
    // those methods, so pass it to Make when adding either of them.
    Notification<>* list = nullptr;
    void Heard() { log->push_back(name); }
    void HeardAndAddsAnother() {
        log->push_back(name);
        list->AddListener(this, &Listener::Heard);
    }
    void HeardAndRemovesItself() {
        log->push_back(name);
        list->RemoveListener(this, &Listener::HeardAndRemovesItself);
    }
    void Throws() { throw std::runtime_error("listener failed"); }
    void Value(int v) { log->push_back(name + std::to_string(v)); }
};

class CallbacksTest : public testsupport::EngineTest {
protected:
    std::vector<std::string> log;
    Listener* Make(const std::string& name, Notification<>* list = nullptr) {
        auto* l = SceneObject::Create(name)->AddComponent<Listener>();
        l->log = &log;
        l->name = name;
        l->list = list;
        return l;
    }
};

TEST_F(CallbacksTest, OrderIdentityAndRemoval) {
    Notification<> n;
    Listener* a = Make("A");
    Listener* b = Make("B");
    Listener* c = Make("C");
    n.AddListener(a, &Listener::Heard);
    n.AddListener(b, &Listener::Heard);
    n.AddListener(c, &Listener::Heard);
    n.AddListener(a, &Listener::Heard);  // twice: runs twice
    n.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C", "A"}));

    // A freshly built entry for the same object and method removes every copy.
    n.RemoveListener(Callback<>::Make(a, &Listener::Heard));
    log.clear();
    n.Raise();
    // The one RemoveListener call took out both of A's entries, the first and the fourth, and left
    // B and C in their order.
    EXPECT_EQ(log, (std::vector<std::string>{"B", "C"}));

    // Same object, other method, or same method, other object: not equal.
    EXPECT_FALSE(Callback<>::Make(b, &Listener::Heard) == Callback<>::Make(b, &Listener::Throws));
    EXPECT_FALSE(Callback<>::Make(b, &Listener::Heard) == Callback<>::Make(c, &Listener::Heard));
    n.RemoveListener(b, &Listener::Throws);  // absent: nothing happens
    EXPECT_EQ(n.ListenerCount(), 2u);
}

TEST_F(CallbacksTest, ARaiseRunsASnapshot) {
    Notification<> n;
    Listener* adder = Make("Adder", &n);
    Listener* remover = Make("Remover", &n);
    n.AddListener(adder, &Listener::HeardAndAddsAnother);
    n.AddListener(remover, &Listener::HeardAndRemovesItself);
    n.Raise();
    // Each change is made during this raise without affecting it: the Heard entry that Adder
    // appends isn't run yet, or the log would have a third name.
    EXPECT_EQ(log, (std::vector<std::string>{"Adder", "Remover"}));
    log.clear();
    n.Raise();  // the added entry runs from now on; the removed one no longer
    // Both names come from one object: first HeardAndAddsAnother, then the Heard entry it added
    // last time. This raise adds one more Heard, which would run in a third raise.
    EXPECT_EQ(log, (std::vector<std::string>{"Adder", "Adder"}));
}

TEST_F(CallbacksTest, DestroyedTargetsAreSkippedAndErrorsStopTheRaise) {
    Notification<> n;
    Listener* a = Make("A");
    Listener* gone = Make("Gone");
    Listener* c = Make("C");
    n.AddListener(a, &Listener::Heard);
    n.AddListener(gone, &Listener::Heard);
    n.AddListener(c, &Listener::Heard);
    World::Get().Destroy(&gone->Object());
    Frames(1);
    n.Raise();
    // The entry for gone was not removed from the list, so its absence from the log shows that the
    // raise skips a destroyed target and goes on to C.
    EXPECT_EQ(log, (std::vector<std::string>{"A", "C"}));

    Notification<> failing;
    failing.AddListener(a, &Listener::Heard);
    failing.AddListener(a, &Listener::Throws);
    failing.AddListener(c, &Listener::Heard);
    log.clear();
    EXPECT_THROW(failing.Raise(), std::runtime_error);
    // Throws logs nothing itself. The missing C shows that the exception left the raise before the
    // third entry ran.
    EXPECT_EQ(log, (std::vector<std::string>{"A"}));
}

TEST_F(CallbacksTest, DesignerBoundEntriesRunFirstAndSurviveRemoveAll) {
    Callbacks<int> cb;
    Listener* a = Make("A");
    Listener* b = Make("B");
    Callbacks<int>::Bound bound;
    bound.target = Ref<EngineObject>(b);
    // This call ignores the raised value and passes its own fixed 7, so Raise(1) logs B7 for the
    // bound entry but A1 for the listener.
    bound.call = [b](int) { b->Value(7); };
    cb.AddBound(bound);
    cb.AddListener(a, &Listener::Value);
    cb.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"B7", "A1"}));
    cb.RemoveAllListeners();
    log.clear();
    cb.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"B7"}));
}

TEST_F(CallbacksTest, FreeFunctionsAndKeyedEntries) {
    // Static because a lambda that converts to a plain function pointer can't capture. It is set
    // to 0 again below as a static keeps its value if the test is repeated in one process.
    static int calls = 0;
    calls = 0;
    Notification<> n;
    void (*f)() = [] { ++calls; };
    n.AddListener(f);
    int key = 0;
    int keyed = 0;
    n.AddListener(Callback<>::Keyed(&key, [&] { ++keyed; }));
    n.Raise();
    // The entry is found by the key's address alone: an empty function is enough to remove it,
    // where a lambda could not be compared.
    n.RemoveListener(Callback<>::Keyed(&key, {}));
    n.RemoveListener(f);
    n.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(keyed, 1);
    EXPECT_EQ(n.ListenerCount(), 0u);
}

}  // namespace
