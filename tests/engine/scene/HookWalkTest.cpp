// The world walks each frame hook only over behaviours whose class has it. These cases pin the
// order rules that game code relies on: creation order across behaviours with different hooks,
// and what a hook may do to behaviours later in the same walk.
#include <gtest/gtest.h>

#include <functional>

#include "support/EngineFixture.h"

using namespace engine;

namespace {

using Strings = std::vector<std::string>;
using testsupport::Events;

void Record(const std::string& label, const char* hook) { Events().push_back(label + "." + hook); }

// Every frame hook; the frame hook runs an optional action after recording itself.
class Walker : public Behaviour {
public:
    std::string label;
    std::function<void()> onFrame;
    void Pause() { PauseFrameHook(); }
    void Resume() { ResumeFrameHook(); }

protected:
    void OnFixedStep() override { Record(label, "fixed"); }
    void OnFrame() override {
        Record(label, "frame");
        if (onFrame) onFrame();
    }
    void OnLateFrame() override { Record(label, "late"); }
    void OnEnabled() override { Record(label, "enabled"); }
    void OnDisabled() override { Record(label, "disabled"); }
    void OnDestroyed() override { Record(label, "destroyed"); }
};

class FrameOnly : public Behaviour {
public:
    std::string label;

protected:
    void OnFrame() override { Record(label, "frame"); }
};

// The hook comes from a base class of the game's, not from the class itself.
class InheritsFrame : public FrameOnly {};

class LateOnly : public Behaviour {
public:
    std::string label;

protected:
    void OnLateFrame() override { Record(label, "late"); }
};

class NoHooks : public Behaviour {};

// Destroys its object at once, the last thing its frame hook does.
class SelfDestroyer : public Walker {
protected:
    void OnFrame() override {
        Record(label, "frame");
        World::Get().DestroyImmediate(&Object());
    }
};

template <class T>
T* Add(const std::string& label) {
    auto b = std::make_unique<T>();
    b->label = label;  // before it is attached, which enables it
    return static_cast<T*>(SceneObject::Create(label)->AddComponent(std::move(b)));
}

class HookWalkTest : public testsupport::EngineTest {
protected:
    // The events of the frame and late walks (fixed steps come as the frame times add up).
    Strings FrameEvents() {
        Strings out;
        for (std::string& e : TakeEvents())
            if (!e.ends_with(".fixed")) out.push_back(std::move(e));
        return out;
    }
};

TEST_F(HookWalkTest, EachHookKeepsCreationOrderAndSkipsClassesWithoutIt) {
    SceneObject::Create("q1")->AddComponent<NoHooks>();
    Add<FrameOnly>("a");
    SceneObject::Create("q2")->AddComponent<NoHooks>();
    Add<LateOnly>("b");
    Add<Walker>("c");
    Add<InheritsFrame>("d");
    SceneObject::Create("q3")->AddComponent<NoHooks>();
    Add<Walker>("e");
    TakeEvents();
    // A frame of 1/60 s runs no fixed step; the second frame's 2/60 s hold one.
    const Strings first = {"a.frame", "c.frame", "d.frame", "e.frame", "b.late", "c.late", "e.late"};
    const Strings second = {"c.fixed", "e.fixed", "a.frame", "c.frame", "d.frame", "e.frame", "b.late", "c.late", "e.late"};
    Frames(1);
    EXPECT_EQ(TakeEvents(), first);
    Frames(1);
    EXPECT_EQ(TakeEvents(), second);
    Frames(1);  // after the walks have dropped what has no hook; 3/60 s hold a second step
    EXPECT_EQ(TakeEvents(), second);
}

TEST_F(HookWalkTest, WhatAHookDoesToBehavioursLaterInTheSameWalk) {
    struct Case {
        const char* name;
        bool bStartsDisabled;
        // a, b, c are walkers in creation order that have had their first frame; the action
        // runs in a's frame hook, once.
        std::function<void(Walker& b)> action;
        Strings frame;
    };
    const std::vector<Case> cases = {
        {"disabling a later one skips it in both walks", false, [](Walker& b) { b.SetEnabled(false); },
         {"a.frame", "b.disabled", "c.frame", "a.late", "c.late"}},
        {"enabling a later one visits it in this very walk", true, [](Walker& b) { b.SetEnabled(true); },
         {"a.frame", "b.enabled", "b.frame", "c.frame", "a.late", "b.late", "c.late"}},
        {"destroying a later one at once leaves it out", false, [](Walker& b) { World::Get().DestroyImmediate(&b.Object()); },
         {"a.frame", "b.disabled", "b.destroyed", "c.frame", "a.late", "c.late"}},
        {"destroying a later one at the end of the frame still walks it", false, [](Walker& b) { World::Get().Destroy(&b.Object()); },
         {"a.frame", "b.frame", "c.frame", "a.late", "b.late", "c.late", "b.disabled", "b.destroyed"}},
        {"a new behaviour waits for the next frame", false, [](Walker&) { Add<Walker>("n"); },
         {"a.frame", "n.enabled", "b.frame", "c.frame", "a.late", "b.late", "c.late"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Reset();
        Walker* a = Add<Walker>("a");
        Walker* b = Add<Walker>("b");
        Add<Walker>("c");
        Frames(1);
        if (c.bStartsDisabled) b->SetEnabled(false);
        a->onFrame = [&c, b, done = false]() mutable {
            if (!std::exchange(done, true)) c.action(*b);
        };
        TakeEvents();
        Frames(1);
        EXPECT_EQ(FrameEvents(), c.frame);
    }
}

TEST_F(HookWalkTest, APausedFrameHookIsPassedByAndResumesInItsPlace) {
    struct Case {
        const char* name;
        // a, b, c are walkers in creation order; b is paused before the frame, then the
        // resuming walker (none, a or c) resumes it in its frame hook.
        char resumer;
        Strings frame, next;
    };
    const Strings all = {"a.frame", "b.frame", "c.frame", "a.late", "b.late", "c.late"};
    const Strings withoutB = {"a.frame", "c.frame", "a.late", "b.late", "c.late"};
    const std::vector<Case> cases = {
        {"paused: only the frame walk passes it by, frame after frame", ' ', withoutB, withoutB},
        {"resumed by an earlier one: visited in this very walk", 'a', all, all},
        {"resumed by a later one: visited from the next frame", 'c', withoutB, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Reset();
        Walker* a = Add<Walker>("a");
        Walker* b = Add<Walker>("b");
        Walker* w = Add<Walker>("c");
        Frames(1);
        b->Pause();
        if (c.resumer != ' ') (c.resumer == 'a' ? a : w)->onFrame = [b] { b->Resume(); };
        TakeEvents();
        Frames(1);
        EXPECT_EQ(FrameEvents(), c.frame);
        Frames(1);
        EXPECT_EQ(FrameEvents(), c.next);
    }

    // The mark moves with the behaviour when the lists are squeezed.
    World::Reset();
    std::vector<Walker*> gone;
    Add<Walker>("a");
    for (int i = 0; i < 6; ++i) gone.push_back(Add<Walker>("g" + std::to_string(i)));
    Walker* b = Add<Walker>("b");  // squeezed down to the slot after a's
    Add<Walker>("c");
    Frames(1);
    b->Pause();
    for (Walker* g : gone) World::Get().Destroy(&g->Object());
    Frames(1);
    TakeEvents();
    Frames(1);
    EXPECT_EQ(FrameEvents(), withoutB);
    b->Resume();
    Frames(1);
    EXPECT_EQ(FrameEvents(), all);
}

TEST_F(HookWalkTest, AHookThatDestroysItsOwnObjectAtOnceEndsTheWalkSafely) {
    Add<Walker>("a");
    Add<SelfDestroyer>("s");
    Add<Walker>("b");
    TakeEvents();
    Frames(1);
    EXPECT_EQ(FrameEvents(), (Strings{"a.frame", "s.frame", "s.disabled", "s.destroyed", "b.frame", "a.late", "b.late"}));
    Frames(1);
    EXPECT_EQ(FrameEvents(), (Strings{"a.frame", "b.frame", "a.late", "b.late"}));
}

TEST_F(HookWalkTest, OrderHoldsWhileManyComeAndGo) {
    // Enough destruction to squeeze the lists, then destruction after the squeeze: each
    // behaviour must still be found in its new slot.
    std::vector<Walker*> walkers;
    for (int i = 0; i < 12; ++i) {
        Add<FrameOnly>(std::to_string(i));
        walkers.push_back(Add<Walker>("w" + std::to_string(i)));
    }
    Frames(1);
    for (int i = 0; i < 12; i += 2) World::Get().Destroy(&walkers[static_cast<size_t>(i)]->Object());
    Frames(1);
    World::Get().Destroy(&walkers[3]->Object());
    World::Get().DestroyImmediate(&walkers[7]->Object());
    Add<Walker>("late");
    Frames(1);
    TakeEvents();
    Frames(1);
    Strings frames, lates;
    for (const std::string& e : FrameEvents()) (e.ends_with(".late") ? lates : frames).push_back(e);
    EXPECT_EQ(frames, (Strings{"0.frame", "1.frame", "w1.frame", "2.frame", "3.frame", "4.frame", "5.frame", "w5.frame", "6.frame",
                               "7.frame", "8.frame", "9.frame", "w9.frame", "10.frame", "11.frame", "w11.frame", "late.frame"}));
    EXPECT_EQ(lates, (Strings{"w1.late", "w5.late", "w9.late", "w11.late", "late.late"}));
}

}  // namespace
