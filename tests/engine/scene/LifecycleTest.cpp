/*
 * Pins down which hooks a behaviour receives, and when, as its object is created, activated,
 * enabled and destroyed, along with object lookup and transform basics. Probes write "label.hook"
 * into a shared event list, and TakeEvents returns what has gathered and empties it. Each step is
 * therefore act, take, compare, and a forgotten take lets old events leak into the next
 * comparison. Waking and enabling happen inside the call that causes them, while first-frame and
 * frame hooks wait for Frames.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace engine;
using testsupport::Probe;

namespace {

using Strings = std::vector<std::string>;

class LifecycleTest : public testsupport::EngineTest {};

// The label must be set before AddComponent: on an active object that call already runs the wake
// hook, which records the label. The object owns the probe afterwards, and the returned pointer is
// only for looking at it.
Probe* AddProbe(SceneObject* o, const std::string& label, bool enabled = true) {
    // Disabled before it is attached, the way content sets the flag.
    auto p = std::make_unique<Probe>();
    p->label = label;
    p->SetEnabled(enabled);
    return static_cast<Probe*>(o->AddComponent(std::move(p)));
}

TEST_F(LifecycleTest, HookOrderForTheWaysAnObjectComesAlive) {
    // Each case lists the events for three moments, so a hook that comes too early or too late
    // fails as surely as a missing one.
    struct Case {
        const char* name;
        std::function<void(LifecycleTest&)> setup;
        Strings atOnce;       // inside the creating call
        Strings firstFrame;   // the next tick
        Strings secondFrame;  // the tick after
    };
    std::vector<Case> cases = {
        {"created active",
         [](LifecycleTest&) { AddProbe(SceneObject::Create("A"), "a"); },
         {"a.wake", "a.enabled"},
         {"a.first", "a.frame"},
         {"a.frame"}},
        {"created inactive, never activated",
         [](LifecycleTest&) {
             auto* o = SceneObject::Create("A");
             o->SetActive(false);
             AddProbe(o, "a");
         },
         {},
         {},
         {}},
        {"created disabled",
         [](LifecycleTest&) { AddProbe(SceneObject::Create("A"), "a", false); },
         {"a.wake"},
         {},
         {}},
        {"child of an inactive parent",
         [](LifecycleTest&) {
             auto* parent = SceneObject::Create("P");
             parent->SetActive(false);
             AddProbe(SceneObject::Create("C", parent), "c");
         },
         {},
         {},
         {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        World::Reset();
        // Throws away whatever the previous case or the reset recorded, so atOnce holds only what
        // the set-up causes.
        TakeEvents();
        c.setup(*this);
        EXPECT_EQ(TakeEvents(), c.atOnce);
        Frames(1);
        EXPECT_EQ(TakeEvents(), c.firstFrame);
        Frames(1);
        EXPECT_EQ(TakeEvents(), c.secondFrame);
    }
}

TEST_F(LifecycleTest, ActivatingLaterWakesInsideTheCallAndFirstFrameRunsOnce) {
    auto* parent = SceneObject::Create("P");
    parent->SetActive(false);
    auto* child = SceneObject::Create("C", parent);
    AddProbe(parent, "p");
    AddProbe(child, "c");
    // Frames alone never wake an inactive object, neither the one switched off nor the child below
    // it.
    Frames(2);
    EXPECT_TRUE(TakeEvents().empty());

    parent->SetActive(true);
    // Each object is woken and enabled before its child is touched, so a child's wake hook can
    // count on a ready parent.
    EXPECT_EQ(TakeEvents(), (Strings{"p.wake", "p.enabled", "c.wake", "c.enabled"}));
    Frames(1);
    // First-frame hooks run for both probes before either frame hook, so a frame hook can rely on
    // the other's first-frame work.
    EXPECT_EQ(TakeEvents(), (Strings{"p.first", "c.first", "p.frame", "c.frame"}));

    parent->SetActive(false);
    EXPECT_EQ(TakeEvents(), (Strings{"p.disabled", "c.disabled"}));
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The child's own flag is untouched by its parent, which is why it comes back by itself when
    // the parent does.
    EXPECT_TRUE(child->ActiveSelf());
    Frames(1);
    EXPECT_TRUE(TakeEvents().empty());

    parent->SetActive(true);  // no second wake, no second first-frame
    EXPECT_EQ(TakeEvents(), (Strings{"p.enabled", "c.enabled"}));
    Frames(1);
    EXPECT_EQ(TakeEvents(), (Strings{"p.frame", "c.frame"}));
}

TEST_F(LifecycleTest, EnablingASingleBehaviour) {
    auto* o = SceneObject::Create("A");
    Probe* p = AddProbe(o, "a", false);
    // Drops the wake event: a disabled behaviour on an active object is still woken when attached.
    // That is why only "a.enabled" follows later.
    TakeEvents();
    Frames(1);
    p->SetEnabled(true);
    EXPECT_EQ(TakeEvents(), (Strings{"a.enabled"}));
    Frames(1);
    // The first-frame hook was held back through the frame spent disabled, and runs once the
    // behaviour is enabled.
    EXPECT_EQ(TakeEvents(), (Strings{"a.first", "a.frame"}));
    p->SetEnabled(false);
    EXPECT_EQ(TakeEvents(), (Strings{"a.disabled"}));
    EXPECT_FALSE(p->IsActiveAndEnabled());
    Frames(1);
    EXPECT_TRUE(TakeEvents().empty());
}

// A behaviour that creates another object from its frame hook.
class Spawner : public Behaviour {
protected:
    void OnFrame() override {
        // Without this guard each later frame would spawn another probe and add its events to the
        // comparison.
        if (spawned) return;
        spawned = true;
        AddProbe(SceneObject::Create("Spawned"), "s");
    }
    bool spawned = false;
};

TEST_F(LifecycleTest, ObjectCreatedDuringAFrameStartsTheNextFrame) {
    SceneObject::Create("Spawner")->AddComponent<Spawner>();
    Frames(1);  // Spawner's first frame: it spawns
    // The new object wakes inside the spawner's frame hook but gets no frame of its own yet, even
    // though it was created during the walk.
    EXPECT_EQ(TakeEvents(), (Strings{"s.wake", "s.enabled"}));
    Frames(1);
    EXPECT_EQ(TakeEvents(), (Strings{"s.first", "s.frame"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrameChildrenFirst) {
    auto* parent = SceneObject::Create("P");
    auto* child = SceneObject::Create("C", parent);
    Probe* pp = AddProbe(parent, "p");
    AddProbe(child, "c");
    // A Ref tests false once its target is destroyed, so it can be asked where the raw pointer
    // would dangle.
    Ref<Probe> ref(pp);
    Ref<SceneObject> childRef(child);
    Frames(1);
    TakeEvents();

    World::Get().Destroy(parent);
    EXPECT_TRUE(ref);  // still there until the frame ends
    EXPECT_TRUE(TakeEvents().empty());
    Frames(1);
    // The condemned objects still get their last frame. Then the child is disabled and destroyed
    // completely before its parent starts, so a child's hooks can still reach the parent.
    EXPECT_EQ(TakeEvents(), (Strings{"p.frame", "c.frame", "c.disabled", "c.destroyed", "p.disabled", "p.destroyed"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(World::Get().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    auto* o = SceneObject::Create("A");
    Probe* p = AddProbe(o, "a");
    Ref<Probe> ref(p);
    Frames(1);
    TakeEvents();
    World::Get().Destroy(p);
    Frames(1);
    // Same delay as for a whole object: the component runs one more frame before it goes.
    EXPECT_EQ(TakeEvents(), (Strings{"a.frame", "a.disabled", "a.destroyed"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(World::Get().FindByPath("A"), o);
}

TEST_F(LifecycleTest, HookErrorsAreLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        // An exception from a hook is caught by the engine and logged with the hook's name, so it
        // does not reach the test.
        void OnFrame() override { throw std::runtime_error("boom"); }
    };
    SceneObject::Create("T")->AddComponent<Thrower>();
    AddProbe(SceneObject::Create("A"), "a");
    Frames(2);
    EXPECT_TRUE(log_.Contains("OnFrame failed: boom"));
    // The thrower was created first, so its hook comes before the probe's in each frame. Two
    // events mean that neither frame was cut short.
    EXPECT_EQ(std::count(testsupport::Events().begin(), testsupport::Events().end(), "a.frame"), 2);
}

TEST_F(LifecycleTest, FindingByTypePathAndHierarchyOrder) {
    auto* root = SceneObject::Create("Root");
    auto* a = SceneObject::Create("A", root);
    auto* a1 = SceneObject::Create("A1", a);
    auto* b = SceneObject::Create("B", root);
    // Attached in an order unlike the hierarchy, so the order checked below can only come from
    // walking the tree.
    AddProbe(b, "b");
    AddProbe(a1, "a1");
    AddProbe(root, "root");
    // A1 is inactive through its parent, so searches that leave out inactive objects find two of
    // the three probes.
    a->SetActive(false);

    auto all = root->GetComponentsInChildren<Probe>(true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->label, "root");  // pre-order: root, A, A1, B
    EXPECT_EQ(all[1]->label, "a1");
    EXPECT_EQ(all[2]->label, "b");
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(false).size(), 2u);

    EXPECT_EQ(World::Get().FindByPath("Root/A/A1"), a1);
    // World paths start at a root's name, whereas Find starts below the object it is called on.
    EXPECT_EQ(root->Find("A/A1"), a1);
    EXPECT_EQ(World::Get().FindByPath("Root/Nope"), nullptr);
    EXPECT_EQ(FindObjectsOfType<Probe>(false).size(), 2u);
    EXPECT_EQ(FindObjectsOfType<Probe>(true).size(), 3u);
    EXPECT_EQ(a1->Path(), "Root/A/A1");
}

TEST_F(LifecycleTest, TransformFollowsParentAndReadsEulerAnglesInRange) {
    auto* parent = SceneObject::Create("P");
    auto* child = SceneObject::Create("C", parent);
    parent->GetTransform().SetPosition(Vector3(10, 0, 0));
    parent->GetTransform().SetEulerAngles(Vector3(0, 90, 0));
    child->GetTransform().SetLocalPosition(Vector3(0, 0, 1));
    // The parent's quarter turn about y carries the child's local +z onto +x, so one unit is added
    // to the parent's 10.
    EXPECT_TRUE(Approximately(child->GetTransform().Position(), Vector3(11, 0, 0), 1e-4f));

    child->GetTransform().SetEulerAngles(Vector3(0, -90, 0));
    Vector3 e = child->GetTransform().EulerAngles();
    // Angles are read back from 0 to 360, so -90 returns as 270. Code that compares angles must
    // expect that.
    EXPECT_NEAR(e.y, 270.0f, 1e-3f);

    child->SetParent(nullptr);  // keeps its world pose
    // Detaching rewrites the local position from (0, 0, 1) to the world position, since there is
    // no parent left to add the rest.
    EXPECT_TRUE(Approximately(child->GetTransform().Position(), Vector3(11, 0, 0), 1e-4f));

    auto* looker = SceneObject::Create("L");
    looker->GetTransform().LookAt(Vector3(0, 0, -5));
    EXPECT_TRUE(Approximately(looker->GetTransform().Forward(), Vector3(0, 0, -1), 1e-4f));
    looker->GetTransform().Rotate(Vector3(0, 1, 0), 90.0f, Space::World);
    // A positive turn about y takes +z to +x, as above, and therefore -z to -x.
    EXPECT_TRUE(Approximately(looker->GetTransform().Forward(), Vector3(-1, 0, 0), 1e-4f));
}

}  // namespace
