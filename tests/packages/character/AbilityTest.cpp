/*
 * Checks how abilities start, stop and update on a character, mostly by comparing one shared log
 * of steps with the expected order. Recorder writes its own set-up, start and stop entries, and
 * the fixture's listener on the locomotion adds on and off entries to the same list, so one vector
 * shows how the two sources interleave. Tests configure an ability after adding it, clear the log
 * where earlier entries would get in the way, then drive starts, stops, deaths or frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packages/character/Ability.h"
#include "packages/character/AnimationParameters.h"
#include "packages/character/CharacterEvents.h"
#include "packages/character/DieAbility.h"
#include "tests/packages/character/CharacterFixture.h"

using namespace engine;

namespace character::testing {
namespace {

// The function-local static outlives a test, so AbilityTest::SetUp has to empty it; otherwise
// entries of one test would show up in the next one's comparison.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// An ability as the game writes one: it logs its steps.
class Recorder : public Ability {
public:
    std::string label = "a";
    // Counted rather than logged, so stepping frames leaves the expected logs unchanged.
    int updates = 0;
    bool allowStart = true;
    void Update() override { ++updates; }
    bool CanStartAbility() const override { return allowStart; }

protected:
    void OnSetUp() override { Log().push_back(label + ".setup"); }
    void OnAbilityStarted() override { Log().push_back(label + ".start"); }
    void OnAbilityStopped() override { Log().push_back(label + ".stop"); }
};

// Starts itself from the character's named death event, as death reactions do.
class StartOnDeath : public Recorder {
protected:
    void OnSetUp() override {
        Recorder::OnSetUp();
        // The result of Find is used unchecked, so the character needs its CharacterEvents before
        // this ability is set up; the fixture adds that component first.
        CharacterEvents::Find(Object())->Register(CharacterEvents::ON_DEATH, this, &StartOnDeath::OnDeath);
    }
    void OnDeath(Vector3, Vector3, SceneObject*) { StartAbility(); }
};

class AbilityTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        Log().clear();
        character = SceneObject::Create("Robot");
        character->AddComponent<CharacterEvents>();
        health = character->AddComponent<CharacterHealth>();
        locomotion = character->AddComponent<CharacterLocomotion>();
        // An ability that is not a Recorder has no label, so the failed cast makes it appear as
        // die; in these tests that is the DieAbility.
        locomotion->onAbilityActive.AddListener(Callback<Ability*, bool>::Keyed(this, [](Ability* a, bool active) {
            auto* r = dynamic_cast<Recorder*>(a);
            Log().push_back(std::string(active ? "on " : "off ") + (r ? r->label : "die"));
        }));
    }
    template <class T>
    T* Add(const std::string& label) {
        auto* a = character->AddComponent<T>();
        // The label arrives after AddComponent returns, so an entry written while the component is
        // being added carries the default a, whatever label is passed.
        a->label = label;
        return a;
    }

    SceneObject* character = nullptr;
    CharacterHealth* health = nullptr;
    CharacterLocomotion* locomotion = nullptr;
};

TEST_F(AbilityTest, StartAndStopRaiseTheirNotificationsInOrder) {
    auto* a = Add<Recorder>("a");
    int started = 0;
    a->started.AddListener(Callback<>::Keyed(&started, [&] {
        ++started;
        Log().push_back("a.started");
    }));
    EXPECT_EQ(locomotion->FindAbility<Recorder>(), a);

    EXPECT_TRUE(a->StartAbility());
    EXPECT_TRUE(a->IsActive());
    EXPECT_FALSE(a->StartAbility());  // already active
    Step(3);
    EXPECT_EQ(a->updates, 3);
    EXPECT_TRUE(a->StopAbility());
    Step(1);
    EXPECT_EQ(a->updates, 3);
    EXPECT_EQ(started, 1);
    // OnAbilityStarted runs before the started listeners, and the locomotion reports last; a stop
    // likewise runs the ability's own hook before the locomotion reports it.
    EXPECT_EQ(Log(), (std::vector<std::string>{"a.setup", "a.start", "a.started", "on a", "a.stop", "off a"}));
}

TEST_F(AbilityTest, ExclusiveAbilitiesBlockEachOtherAndRefusalsStartNothing) {
    auto* walk = Add<Recorder>("walk");
    auto* swim = Add<Recorder>("swim");
    auto* sound = Add<Recorder>("sound");
    sound->canRunWithOthers = true;
    Log().clear();

    EXPECT_TRUE(walk->StartAbility());
    EXPECT_FALSE(swim->StartAbility());
    EXPECT_TRUE(sound->StartAbility());
    // With walk gone, sound is still active but does not hold swim back, so the next two refusals
    // come from allowStart and from being disabled.
    walk->StopAbility();
    swim->allowStart = false;
    EXPECT_FALSE(swim->StartAbility());
    swim->allowStart = true;
    swim->SetEnabled(false);
    EXPECT_FALSE(swim->StartAbility());
    swim->SetEnabled(true);
    EXPECT_TRUE(swim->StartAbility());
    // Disabling an active ability stops it.
    swim->SetEnabled(false);
    EXPECT_FALSE(swim->IsActive());
    EXPECT_EQ(Log(), (std::vector<std::string>{"walk.start", "on walk", "sound.start", "on sound", "walk.stop", "off walk", "swim.start",
                                               "on swim", "swim.stop", "off swim"}));
}

TEST_F(AbilityTest, DeathStopsAbilitiesStartsDieAndOnlyDeathProofAbilitiesMayStart) {
    auto* walk = Add<Recorder>("walk");
    auto* cure = Add<StartOnDeath>("cure");
    // die is already active when the death event runs, so cure needs canRunWithOthers to start
    // beside it and staysActiveOnDeath to start on a dead character.
    cure->canRunWithOthers = true;
    cure->staysActiveOnDeath = true;
    auto* late = Add<Recorder>("late");
    late->canRunWithOthers = true;
    auto* die = character->AddComponent<DieAbility>();
    auto* table = character->AddComponent<AnimationParameterTable>();
    walk->StartAbility();
    Log().clear();

    health->ImmediateDeath(Vector3(1, 2, 3), Vector3(0, 0, 5), nullptr);
    EXPECT_FALSE(walk->IsActive());
    EXPECT_TRUE(die->IsActive());
    EXPECT_TRUE(cure->IsActive());
    EXPECT_EQ(die->DeathPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(die->DeathForce(), Vector3(0, 0, 5));
    EXPECT_TRUE(table->GetBool("Dead"));
    // The character settles (abilities stop, die starts) before its named death event runs.
    EXPECT_EQ(Log(), (std::vector<std::string>{"walk.stop", "off walk", "on die", "cure.start", "on cure"}));

    // late may run beside others, so it is the death that refuses it; the same call succeeds after
    // Respawn while cure is still active.
    EXPECT_FALSE(late->StartAbility());
    EXPECT_FALSE(walk->StartAbility());
    EXPECT_FALSE(die->StartAbility());  // only a death starts it

    health->Respawn();
    EXPECT_FALSE(die->IsActive());
    EXPECT_FALSE(table->GetBool("Dead"));
    EXPECT_TRUE(cure->IsActive());
    EXPECT_TRUE(late->StartAbility());
}

TEST_F(AbilityTest, AutomaticAbilitiesStartOnTheirOwnAndAbilitiesMadeBeforeTheLocomotionAreTakenOn) {
    auto* other = SceneObject::Create("Other");
    auto* early = other->AddComponent<Recorder>();
    early->label = "early";
    early->startAutomatically = true;
    EXPECT_FALSE(early->IsSetUp());
    auto* otherLocomotion = other->AddComponent<CharacterLocomotion>();
    EXPECT_EQ(early->Locomotion(), otherLocomotion);
    // One frame is enough to start the ability and also run its first update.
    Step(1);
    EXPECT_TRUE(early->IsActive());
    EXPECT_EQ(early->updates, 1);
}

}  // namespace
}  // namespace character::testing
