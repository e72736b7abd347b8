// A TypeIndex must answer exactly as the world search it replaces: after every step of a life
// of activations, disabling and destruction, ForEachActive lists what FindObjectsOfType finds, in
// the same order.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/scene/TypeIndex.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Enters the index when it wakes and leaves it when it is destroyed. Disabling it or deactivating
// its object does not touch the entry, so ForEachActive itself has to pass over those on inactive
// objects.
class Indexed : public Behaviour {
public:
    std::string label;

protected:
    void OnWake() override { TypeIndex<Indexed>::Add(this); }
    void OnDestroyed() override { TypeIndex<Indexed>::Remove(this); }
};

class TypeIndexTest : public testsupport::EngineTest {};

std::vector<std::string> Labels(const std::vector<Indexed*>& items) {
    std::vector<std::string> out;
    for (const Indexed* i : items) out.push_back(i->label);
    return out;
}

TEST_F(TypeIndexTest, AnswersAsTheWorldSearchAfterEveryStep) {
    SceneObject* a = SceneObject::Create("A");
    SceneObject* parent = SceneObject::Create("P");
    parent->SetActive(false);
    SceneObject* b = SceneObject::Create("B", parent);
    SceneObject* c = SceneObject::Create("C");
    auto add = [](SceneObject* o, const std::string& label) {
        auto item = std::make_unique<Indexed>();
        item->label = label;
        return static_cast<Indexed*>(o->AddComponent(std::move(item)));
    };
    // Added in an order unlike that of the objects, which were created as A, P, B, C. An index
    // that merely kept the order of arrival would list c1 before a1.
    Indexed* c1 = add(c, "c1");
    add(a, "a1");
    add(b, "b1");
    Indexed* c2 = add(c, "c2");

    // One step of the life: what it is about, the change it makes, and the labels that must be
    // listed right after it.
    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> expected;
    };
    // Each step works on the world the earlier ones left, so neither the order nor the lists can
    // be changed singly. Destroy only marks c2, which stays listed until the Tick of the next
    // step, while DestroyImmediate takes effect before it returns. The later steps must not use
    // c2, parent or a once they are gone.
    const std::vector<Step> steps = {
        {"objects in creation order, then components in theirs", [] {}, {"a1", "c1", "c2"}},
        {"an inactive parent hides its child's", [&] { parent->SetActive(true); }, {"a1", "b1", "c1", "c2"}},
        {"a disabled one still counts", [&] { c1->SetEnabled(false); }, {"a1", "b1", "c1", "c2"}},
        {"an inactive object's does not", [&] { a->SetActive(false); }, {"b1", "c1", "c2"}},
        {"back when active again", [&] { a->SetActive(true); }, {"a1", "b1", "c1", "c2"}},
        {"destroyed at the end of the frame", [&] { World::Get().Destroy(c2); }, {"a1", "b1", "c1", "c2"}},
        {"gone after it", [&] { World::Get().Tick(1.0 / 60.0); }, {"a1", "b1", "c1"}},
        {"a new one on an old object sorts by its object", [&] { add(a, "a2"); }, {"a1", "a2", "b1", "c1"}},
        {"an object destroyed at once", [&] { World::Get().DestroyImmediate(parent); }, {"a1", "a2", "c1"}},
        {"a component destroyed with its object", [&] { World::Get().DestroyImmediate(a); }, {"c1"}},
    };
    // Index and search are compared with each other and with the written list, so a mistake shared
    // by both is caught too. FirstActive is held against the single-object search in the same way.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        std::vector<Indexed*> indexed;
        TypeIndex<Indexed>::ForEachActive([&](Indexed* i) { indexed.push_back(i); });
        EXPECT_EQ(Labels(indexed), Labels(FindObjectsOfType<Indexed>()));
        EXPECT_EQ(Labels(indexed), step.expected);
        EXPECT_EQ(TypeIndex<Indexed>::FirstActive(), FindObjectOfType<Indexed>());
    }
}

// With two listeners the one on the older object wins. Deactivating it hands over to the second,
// and destroying the second leaves none, because the first is still inactive.
TEST_F(TypeIndexTest, TheMixHearsTheListenerTheWorldWouldFind) {
    SceneObject* first = SceneObject::Create("First");
    SceneObject* second = SceneObject::Create("Second");
    first->AddComponent<AudioListener>();
    second->AddComponent<AudioListener>();
    EXPECT_EQ(&AudioListener::Active()->Object(), first);
    first->SetActive(false);
    EXPECT_EQ(&AudioListener::Active()->Object(), second);
    World::Get().DestroyImmediate(second);
    EXPECT_EQ(AudioListener::Active(), nullptr);
}

}  // namespace
