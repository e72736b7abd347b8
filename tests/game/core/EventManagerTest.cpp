/*
 * Exercises the static event dictionary with small behaviours that append their object's name to
 * one shared log, so the log shows who was called and in what order. The dictionary outlives a
 * single test, which is why the set-up empties it before listeners are made. A test then adds
 * listeners, triggers the event and compares the log, clearing it between raises.
 */
#include <gtest/gtest.h>

#include "game/core/EventManager.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

class Hearer : public engine::Behaviour {
public:
    // Borrowed from the fixture and set by Make; Heard dereferences it unchecked, so a Hearer
    // added any other way needs it set first.
    std::vector<std::string>* log = nullptr;
    void Heard() { log->push_back(Object().Name()); }
    void Fails() { throw std::runtime_error("listener error"); }
};

class EventManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventManager::EventDictionary().clear();  // a fresh run
    }
    Hearer* Make(const std::string& name) {
        auto* h = engine::SceneObject::Create(name)->AddComponent<Hearer>();
        h->log = &log;
        return h;
    }
    std::vector<std::string> log;
};

TEST_F(EventManagerTest, RaisingOrStoppingUnheardEventsCreatesNothing) {
    Hearer* a = Make("A");
    EventManager::Trigger(Events::PauseGame);
    EventManager::StopListening(Events::PauseGame, a, &Hearer::Heard);
    EXPECT_EQ(EventManager::EventDictionary().count(Events::PauseGame), 0u);
}

TEST_F(EventManagerTest, OrderTwiceAddedAndFreshCallbackRemoval) {
    Hearer* a = Make("A");
    Hearer* b = Make("B");
    Hearer* c = Make("C");
    EventManager::StartListening(Events::PauseGame, a, &Hearer::Heard);
    EventManager::StartListening(Events::PauseGame, b, &Hearer::Heard);
    EventManager::StartListening(Events::PauseGame, c, &Hearer::Heard);
    // The second entry for B is appended rather than merged, so one raise calls B twice, once at
    // each place.
    EventManager::StartListening(Events::PauseGame, b, &Hearer::Heard);
    EventManager::Trigger(Events::PauseGame);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C", "B"}));
    // A newly built callback with the same object and method matches the stored ones, and this one
    // call drops both entries of B.
    EventManager::StopListening(Events::PauseGame, engine::Callback<>::Make(b, &Hearer::Heard));
    log.clear();
    EventManager::Trigger(Events::PauseGame);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "C"}));
    // The list stays even when emptied.
    EventManager::StopListening(Events::PauseGame, a, &Hearer::Heard);
    EventManager::StopListening(Events::PauseGame, c, &Hearer::Heard);
    EXPECT_EQ(EventManager::EventDictionary().count(Events::PauseGame), 1u);
}

TEST_F(EventManagerTest, DestroyedListenersAreSkippedAndErrorsEndTheRaise) {
    Hearer* a = Make("A");
    Hearer* gone = Make("Gone");
    Hearer* c = Make("C");
    EventManager::StartListening(Events::UnPauseGame, a, &Hearer::Heard);
    EventManager::StartListening(Events::UnPauseGame, gone, &Hearer::Heard);
    EventManager::StartListening(Events::UnPauseGame, c, &Hearer::Heard);
    // Its entry is deliberately not removed with StopListening, so the raise meets a listener
    // whose object is gone and has to pass over it to reach C.
    engine::Destroy(&gone->Object());
    Frames(1);
    EventManager::Trigger(Events::UnPauseGame);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "C"}));

    EventManager::StartListening(Events::HqQuestAccepted, a, &Hearer::Fails);
    EventManager::StartListening(Events::HqQuestAccepted, c, &Hearer::Heard);
    log.clear();
    // A throws before C has its turn; the exception reaches the caller of Trigger and the empty
    // log shows that C was not called.
    EXPECT_THROW(EventManager::Trigger(Events::HqQuestAccepted), std::runtime_error);
    EXPECT_TRUE(log.empty());
}

}  // namespace
