/*
 * Pins down the order in which the engine calls component hooks. Recorder appends its tag and hook
 * name to the shared events list, small helper components change the world from inside their own
 * hooks, and each test steps frames and compares the list exactly. Tests often clear the list
 * after setup so that only the calls under study remain. Awake and OnEnable run within the
 * activating call, while Start and Update wait for the frame's passes, with the start pass
 * finishing before the updates begin.
 */
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "support/EngineFixture.h"

using engine::Component;
using engine::GameObject;

namespace {

// Shared by all the tests here, so SetUp empties it before each one.
std::vector<std::string> events;
std::string nextTag = "?"; // the tag the next Recorder takes, so Awake already knows it

class Recorder : public Component {
public:
    // Read from nextTag while the object is constructed, which is before AddComponent can call
    // Awake.
    std::string tag = nextTag;
    void Awake() override { events.push_back(tag + ".Awake"); }
    void OnEnable() override { events.push_back(tag + ".OnEnable"); }
    void Start() override { events.push_back(tag + ".Start"); }
    void Update() override { events.push_back(tag + ".Update"); }
    void OnDisable() override { events.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { events.push_back(tag + ".OnDestroy"); }
};

class Early : public Recorder {
public:
    // Components of this type update ahead of plain Recorders, even those created earlier.
    static constexpr int ExecutionOrder = 10;
};

// Deactivates another object from inside its own update.
class Deactivator : public Component {
public:
    GameObject* victim = nullptr;
    void Update() override {
        events.push_back("Deactivator.Update");
        victim->SetActive(false);
    }
};

// Creates and activates objects from inside its own update.
class Spawner : public Component {
public:
    void Update() override {
        // Spawns once only; otherwise each later frame would add another Recorder and its events.
        if (spawned) return;
        spawned = true;
        nextTag = "S";
        GameObject::Create("spawned")->AddComponent<Recorder>();
    }
    bool spawned = false;
};

class LifecycleTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        events.clear();
    }
    // Sets nextTag before adding the component, because on an active object Awake runs inside
    // AddComponent and already logs the tag.
    Recorder* Make(const std::string& tag, engine::Transform* parent = nullptr) {
        auto* go = GameObject::Create(tag, parent);
        nextTag = tag;
        return go->AddComponent<Recorder>();
    }
};

TEST_F(LifecycleTest, AwakeAndEnableRunAtOnceStartBeforeFirstUpdate) {
    auto* a = Make("A");
    EXPECT_EQ(events, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    Step();
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.Update"}));
    EXPECT_TRUE(a->isActiveAndEnabled());
}

TEST_F(LifecycleTest, InactiveObjectWaitsForFirstActivation) {
    auto* go = GameObject::Create("A");
    go->SetActive(false);
    // The tag can be set afterwards here because the object is inactive and Awake has not run yet.
    go->AddComponent<Recorder>()->tag = "A";
    Step();
    EXPECT_TRUE(events.empty());
    go->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
}

// Activates another object from inside its own Start.
class StartActivator : public Component {
public:
    GameObject* sleeper = nullptr;
    void Start() override {
        events.push_back("Activator.Start");
        sleeper->SetActive(true);
    }
};

TEST_F(LifecycleTest, LongInactiveComponentsStartInCreationOrderOnceActivated) {
    std::vector<GameObject*> sleepers;
    for (const char* tag : {"A", "B", "C"}) {
        sleepers.push_back(GameObject::Create(tag));
        sleepers.back()->SetActive(false);
        nextTag = tag;
        sleepers.back()->AddComponent<Recorder>();
    }
    Step(3);
    ASSERT_TRUE(events.empty());
    // Woken in the order C, A, yet the starts below come as A, C: creation order decides, not
    // activation order. B stays asleep throughout.
    sleepers[2]->SetActive(true);
    sleepers[0]->SetActive(true);
    events.clear();
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"A.Start", "C.Start", "A.Update", "C.Update"}));

    // One woken from inside the start pass by a component before it in the list starts in that same pass.
    GameObject* activatorObject = GameObject::Create("activator");
    activatorObject->SetActive(false);
    auto* activator = activatorObject->AddComponent<StartActivator>();
    GameObject* late = GameObject::Create("D");
    late->SetActive(false);
    nextTag = "D";
    late->AddComponent<Recorder>();
    activator->sleeper = late;
    Step(2);
    activatorObject->SetActive(true);
    events.clear();
    Step();
    // D wakes, starts and updates within one frame, because the whole start pass runs before the
    // first update.
    EXPECT_EQ(events, (std::vector<std::string>{"Activator.Start", "D.Awake", "D.OnEnable", "D.Start",
                                                "A.Update", "C.Update", "D.Update"}));
}

TEST_F(LifecycleTest, DisableCascadeIsSynchronousAndRecursive) {
    auto* parent = Make("P");
    auto* child = Make("C", parent->transform());
    Make("G", child->transform());
    Step();
    events.clear();
    parent->gameObject()->SetActive(false);
    EXPECT_EQ(events, (std::vector<std::string>{"P.OnDisable", "C.OnDisable", "G.OnDisable"}));
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    // Switching the parent off changes whether the child is active in the hierarchy but not the
    // child's own flag, which is what lets it come back with the parent.
    EXPECT_TRUE(child->gameObject()->activeSelf());

    // A child switched off on its own while the parent is off changes nothing visible.
    events.clear();
    child->gameObject()->SetActive(false);
    EXPECT_TRUE(events.empty());
    parent->gameObject()->SetActive(true);
    // C's own flag is now off, so it stays disabled and so does G beneath it; only P comes back.
    EXPECT_EQ(events, (std::vector<std::string>{"P.OnEnable"}));
}

TEST_F(LifecycleTest, SetActiveWithoutChangeCallsNothing) {
    auto* a = Make("A");
    events.clear();
    a->gameObject()->SetActive(true);
    EXPECT_TRUE(events.empty());
}

TEST_F(LifecycleTest, UpdateFollowsExecutionOrderThenCreationOrder) {
    Make("late1");
    auto* go = GameObject::Create("early");
    nextTag = "early";
    go->AddComponent<Early>();
    Make("late2");
    Step();
    // Drops the first frame's Awake and Start entries, leaving a frame of updates only.
    events.clear();
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"early.Update", "late1.Update", "late2.Update"}));
}

TEST_F(LifecycleTest, DeactivatedDuringPassIsSkippedCreatedDuringPassWaits) {
    // Created before the victim, so its update runs first and the victim's update in the same pass
    // is still to come.
    auto* killer = GameObject::Create("killer")->AddComponent<Deactivator>();
    auto* victim = Make("V");
    killer->victim = victim->gameObject();
    GameObject::Create("spawner")->AddComponent<Spawner>();
    Step();
    // Victim disabled by the first update; the spawned object awakes now, starts and updates next frame.
    EXPECT_EQ(events, (std::vector<std::string>{"V.Awake", "V.OnEnable", "V.Start", "Deactivator.Update",
                                                "V.OnDisable", "S.Awake", "S.OnEnable"}));
    events.clear();
    Step();
    // The spawned Recorder joins the start pass of this frame and updates last, being the newest.
    // V is disabled and absent.
    EXPECT_EQ(events, (std::vector<std::string>{"S.Start", "Deactivator.Update", "S.Update"}));
}

TEST_F(LifecycleTest, ReactivatedDuringPassUpdatesNextFrame) {
    auto* victim = Make("V");
    Step();
    victim->gameObject()->SetActive(false);
    struct Reviver : Component {
        GameObject* target = nullptr;
        void Update() override { target->SetActive(true); }
    };
    // Created after V, so by the time it wakes V the pass has already gone by V's place.
    auto* reviver = GameObject::Create("r")->AddComponent<Reviver>();
    reviver->target = victim->gameObject();
    Step(); // reviver starts and reactivates the victim, whose update waits a frame
    events.clear();
    Step();
    // V started in its first frame, and being enabled again does not bring a second V.Start.
    EXPECT_EQ(events, (std::vector<std::string>{"V.Update"}));
}

TEST_F(LifecycleTest, DestroyRunsDisableAndDestroyAndHandlesReadAbsent) {
    auto* parent = Make("P");
    auto* child = Make("C", parent->transform());
    engine::Ref<Recorder> handle(child);
    engine::Ref<GameObject> objectHandle(parent->gameObject());
    events.clear();
    GameObject::Destroy(parent->gameObject());
    // Each object gets OnDisable and then OnDestroy before its child is handled, all inside the
    // Destroy call.
    EXPECT_EQ(events, (std::vector<std::string>{"P.OnDisable", "P.OnDestroy", "C.OnDisable", "C.OnDestroy"}));
    // Both handles read as absent before any frame is stepped, including the one to the child,
    // which was destroyed only through its parent.
    EXPECT_FALSE(handle);
    EXPECT_FALSE(objectHandle);
    Step();
    EXPECT_EQ(engine::World::Get().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingFromInsideOnDisableIsSafe) {
    auto* a = Make("A");
    auto* b = Make("B", a->transform());
    struct DestroyOnDisable : Component {
        GameObject* other = nullptr;
        void OnDisable() override { GameObject::Destroy(other); }
    };
    auto* d = a->gameObject()->AddComponent<DestroyOnDisable>();
    // Set before the deactivation below, which calls OnDisable on A's components. B is then
    // destroyed while the disable cascade is still under way from its parent.
    d->other = b->gameObject();
    a->gameObject()->SetActive(false);
    Step();
    // After the frame, B must also be gone from its parent's child list.
    EXPECT_EQ(a->transform()->childCount(), 0);
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveUnlessAsked) {
    auto* a = Make("A");
    a->gameObject()->SetActive(false);
    EXPECT_EQ(engine::World::Get().FindObjectOfType<Recorder>(), nullptr);
    // Passing true widens the search to inactive objects, so the same component is found again.
    EXPECT_EQ(engine::World::Get().FindObjectOfType<Recorder>(true), a);
}

} // namespace
