/*
 * Pins down how CharacterHealth takes damage, heals, dies and respawns, and what it reports on the
 * way. The fixture gives a robot 30 health and listens on two routes: the component's own onDeath
 * and onDamage, and the death event registered by name on CharacterEvents. Tests call the health
 * directly and compare its value with the recorded deaths, amounts and counter, so a missing or
 * repeated report shows up as a wrong count. No frames are stepped here.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "packages/character/CharacterEvents.h"
#include "packages/character/CharacterHealth.h"
#include "tests/packages/character/CharacterFixture.h"

using namespace engine;

namespace character::testing {
namespace {

class CharacterHealthTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        robot = SceneObject::Create("Robot");
        events = robot->AddComponent<CharacterEvents>();
        health = robot->AddComponent<CharacterHealth>();
        health->health = health->maxHealth = 30.0f;
        health->onDeath.AddListener(Callback<Vector3, Vector3, SceneObject*>::Keyed(
            this, [this](Vector3 p, Vector3 f, SceneObject* a) { deaths.push_back({p, f, a}); }));
        health->onDamage.AddListener(Callback<float, Vector3, Vector3, SceneObject*>::Keyed(
            this, [this](float amount, Vector3, Vector3, SceneObject*) { damage.push_back(amount); }));
        events->Register(CharacterEvents::ON_DEATH, CharacterEvents::DeathHandler::Keyed(this, [this](Vector3, Vector3, SceneObject*) { ++namedDeaths; }));
    }

    struct Death {
        Vector3 position, force;
        SceneObject* attacker;
    };
    SceneObject* robot = nullptr;
    CharacterEvents* events = nullptr;
    CharacterHealth* health = nullptr;
    std::vector<Death> deaths;
    std::vector<float> damage;
    int namedDeaths = 0;
};

TEST_F(CharacterHealthTest, LethalDamageReportsOneDeathWithItsArguments) {
    auto* shooter = SceneObject::Create("Player");
    EXPECT_TRUE(health->Damage(10, Vector3(1, 0, 0), Vector3(0, 0, 1), shooter));
    EXPECT_TRUE(health->IsAlive());
    EXPECT_TRUE(deaths.empty());
    // 30 - 10 leaves 20, so 25 is more than is left; the value stops at 0 instead of -5, while
    // onDamage still reports the full 25.
    EXPECT_TRUE(health->Damage(25, Vector3(2, 0, 0), Vector3(0, 0, 3), shooter));
    EXPECT_FALSE(health->IsAlive());
    EXPECT_EQ(health->Value(), 0.0f);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0].position, Vector3(2, 0, 0));
    EXPECT_EQ(deaths[0].force, Vector3(0, 0, 3));
    EXPECT_EQ(deaths[0].attacker, shooter);
    EXPECT_EQ(namedDeaths, 1);

    // A dead character takes nothing more and does not die again.
    EXPECT_FALSE(health->Damage(10, {}, {}, shooter));
    health->ImmediateDeath({}, {}, nullptr);
    EXPECT_EQ(damage, (std::vector<float>{10, 25}));
    EXPECT_EQ(deaths.size(), 1u);
    EXPECT_EQ(namedDeaths, 1);
}

TEST_F(CharacterHealthTest, NoSecondDeathAfterRespawn) {
    health->ImmediateDeath({}, {}, nullptr);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0].position, Vector3());
    EXPECT_EQ(deaths[0].attacker, nullptr);

    health->Respawn();
    EXPECT_TRUE(health->IsAlive());
    EXPECT_EQ(health->Value(), 30.0f);
    // Respawn restores the health but DeathReported stays true, so a character brought back
    // reports no further death.
    EXPECT_TRUE(health->DeathReported());

    // Lethal damage brings it down to 0 and is reported as damage, but the death is not.
    EXPECT_TRUE(health->Damage(100, {}, {}, nullptr));
    EXPECT_EQ(health->Value(), 0.0f);
    health->ImmediateDeath({}, {}, nullptr);
    health->Damage(5, {}, {}, nullptr);
    EXPECT_EQ(deaths.size(), 1u);
    EXPECT_EQ(namedDeaths, 1);
    EXPECT_EQ(damage, (std::vector<float>{100}));
}

TEST_F(CharacterHealthTest, InvincibilityBlocksDamageButNotImmediateDeath) {
    health->SetInvincible(true);
    EXPECT_FALSE(health->Damage(50, {}, {}, nullptr));
    EXPECT_EQ(health->Value(), 30.0f);
    health->ImmediateDeath({}, {}, nullptr);
    EXPECT_FALSE(health->IsAlive());
    EXPECT_EQ(deaths.size(), 1u);
}

TEST_F(CharacterHealthTest, BadAmountsChangeNothingAndHealStopsAtTheMaximum) {
    // NaN fails every ordered comparison and infinity would pass a plain test for a positive
    // amount, so both are tried beside zero and a negative.
    for (float bad : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_FALSE(health->Damage(bad, {}, {}, nullptr)) << bad;
    EXPECT_EQ(health->Value(), 30.0f);
    health->Damage(20, {}, {}, nullptr);
    // 20 of damage leaves 10; healing 50 would give 60 but is capped at 30. It returns true
    // because the value rose, whereas the next call finds the health full and returns false.
    EXPECT_TRUE(health->Heal(50));
    EXPECT_EQ(health->Value(), 30.0f);
    EXPECT_FALSE(health->Heal(1));
}

TEST_F(CharacterHealthTest, EveryChangeOfTheValueIsReportedOnceWithTheMaximumAndKillDiesInPlace) {
    std::vector<std::pair<float, float>> changes;
    health->onHealthChanged.AddListener(Callback<float, float>::Keyed(this, [&](float value, float max) { changes.emplace_back(value, max); }));
    robot->GetTransform().SetPosition(Vector3(4, 0, -2));
    health->Damage(10, {}, {}, nullptr);
    health->Heal(4);
    health->Heal(50);
    health->Heal(1);  // already full: no change
    health->SetInvincible(true);
    health->Damage(5, {}, {}, nullptr);  // blocked: no change
    health->SetInvincible(false);
    health->Kill();
    health->Kill();  // dead already
    health->Respawn();
    health->Respawn();  // full already
    using Change = std::pair<float, float>;
    // Traced from 30: minus 10 is 20, plus 4 is 24, plus 50 is capped at 30, Kill gives 0 and
    // Respawn 30. The calls that leave the value alone add no pair.
    EXPECT_EQ(changes, (std::vector<Change>{{20, 30}, {24, 30}, {30, 30}, {0, 30}, {30, 30}}));
    ASSERT_EQ(deaths.size(), 1u);
    // Kill takes no position, so the death is reported at the object's own.
    EXPECT_EQ(deaths[0].position, Vector3(4, 0, -2));
}

TEST_F(CharacterHealthTest, DeathReachesNamedEventsOnAParentAndIgnoresMismatchedUse) {
    // The health sits on a child (a hit box object); the events are on the character.
    auto* part = SceneObject::Create("Body", robot);
    auto* partHealth = part->AddComponent<CharacterHealth>();
    int childDeaths = 0;
    // Keyed by the counter's address, so this handler is distinct from the fixture's, which is
    // keyed by the fixture itself, and can be removed alone.
    events->Register(CharacterEvents::ON_DEATH, CharacterEvents::DeathHandler::Keyed(&childDeaths, [&](Vector3, Vector3, SceneObject*) { ++childDeaths; }));
    partHealth->ImmediateDeath({}, {}, nullptr);
    EXPECT_EQ(childDeaths, 1);

    // A name used with other arguments is reported, not run.
    events->Execute(std::string_view(CharacterEvents::ON_DEATH), 5);
    EXPECT_TRUE(log_.Contains("\"OnDeath\" is used with other arguments"));
    EXPECT_EQ(childDeaths, 1);

    // Unregistering stops the handler.
    events->Unregister(CharacterEvents::ON_DEATH, CharacterEvents::DeathHandler::Keyed(&childDeaths, {}));
    // The cast gives the last argument the SceneObject* type the handlers take; a bare nullptr has
    // a type of its own.
    events->Execute(CharacterEvents::ON_DEATH, Vector3(), Vector3(), static_cast<SceneObject*>(nullptr));
    EXPECT_EQ(childDeaths, 1);
    // One from the part's death and one from the last Execute; the mismatched call adds none.
    EXPECT_EQ(namedDeaths, 2);  // the fixture's handler heard both
}

}  // namespace
}  // namespace character::testing
