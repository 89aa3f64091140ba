/*
 * Runs whole frames and checks what components, nodes and scenes do in them. The Journal tests
 * share one list: a Recorder writes its callbacks through the journal pointer, which the fixture
 * aims at its own lines for the length of a test. A test makes a FrameDriver, builds nodes, calls
 * Step to run a frame and compares the lines. Destroying an object and SceneManager::LoadScene
 * take effect at the end of a frame, so several tests look at the state both before and after
 * Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/host/HostAccess.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"

namespace lifecycle_test {

using namespace Engine;
using Engine::Testing::FrameDriver;

namespace {

// Null outside a Journal test. Note uses it without a check, so a Recorder may only get callbacks
// while that fixture is set up.
std::vector<std::string>* journal = nullptr;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag = "r") : tag_(std::move(tag)) {
        SetUpdateEnabled(true);
        SetLateUpdateEnabled(true);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (recordUpdates)
            Note("Update");
    }
    void LateUpdate() override {
        if (recordUpdates)
            Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus" : "Blur"); }
    void OnApplicationQuit() override { Note("Quit"); }
    // Leaves out only the two lines written in each frame; the callbacks themselves still run,
    // since the constructor has turned them on. Tests about other callbacks set it to false to
    // keep the list short.
    bool recordUpdates = true;

private:
    // Recorder("c") writes "c.Awake", and the default tag gives "r.Awake", so lines of several
    // recorders can be told apart.
    void Note(const std::string& what) { journal->push_back(tag_ + "." + what); }
    std::string tag_;
};

class Journal : public ::testing::Test {
protected:
    void SetUp() override { journal = &lines; }
    // Runs after the test body, when a FrameDriver local to the body is already gone, so the
    // callbacks of its teardown still find the list.
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> lines;
};

using Lines = std::vector<std::string>;

TEST_F(Journal, CallbacksRunInTheDocumentedOrder) {
    {
        // Lives in an inner block so that the lines written by its destructor can be compared
        // after the block.
        FrameDriver driver;
        Node* node = Node::Create("n");
        node->AddComponent<Recorder>();
        EXPECT_EQ(lines, (Lines{"r.Awake", "r.OnEnable"})) << "creation step runs at once";
        driver.Step();
        // The first Step brings Start just before the first Update and does not repeat Awake or
        // OnEnable.
        EXPECT_EQ(lines, (Lines{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
        lines.clear();
        // None of these four calls waits for a Step: pause, focus and activity reach the component
        // at once. Switching the node back on gives OnEnable again but no second Awake.
        driver.host().SetPaused(true);
        driver.host().SetFocused(false);
        node->SetActive(false);
        node->SetActive(true);
        EXPECT_EQ(lines, (Lines{"r.Pause", "r.Blur", "r.OnDisable", "r.OnEnable"}));
        lines.clear();
    }
    // Quit comes while the component is still enabled, and OnDisable comes before OnDestroy.
    EXPECT_EQ(lines, (Lines{"r.Quit", "r.OnDisable", "r.OnDestroy"})) << "tearing the runtime down quits";
}

TEST_F(Journal, InactiveNodeDefersAwakeUntilActivated) {
    FrameDriver driver;
    Node* node = Node::Create("n");
    // The node has to be off before the component is added, because on an active node Awake and
    // OnEnable run inside AddComponent.
    node->SetActive(false);
    node->AddComponent<Recorder>();
    driver.Step();
    EXPECT_TRUE(lines.empty());
    node->SetActive(true);
    driver.Step();
    EXPECT_EQ(lines, (Lines{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(Journal, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        Spawner() { SetUpdateEnabled(true); }
        void Update() override {
            // Without the flag, each frame would add another Recorder.
            if (!spawned) {
                spawned = true;
                AddComponent<Recorder>("child")->recordUpdates = true;
            }
        }
        bool spawned = false;
    };
    FrameDriver driver;
    Node::Create("n")->AddComponent<Spawner>();
    driver.Step();
    // The new component wakes inside the running Update but gets no Start, Update or LateUpdate in
    // this frame, not even the LateUpdate that is still to come.
    EXPECT_EQ(lines, (Lines{"child.Awake", "child.OnEnable"}));
    driver.Step();
    EXPECT_EQ(lines,
              (Lines{"child.Awake", "child.OnEnable", "child.Start", "child.Update", "child.LateUpdate"}));
}

TEST_F(Journal, DestroyIsDeferredToTheEndOfTheFrame) {
    struct Killer : Component {
        Killer() { SetUpdateEnabled(true); }
        void Update() override {
            Node::Destroy(victim.Get());
            // Read within the same frame, right after the call, when the node must still be there.
            stillThereAfterDestroy = victim.Get() != nullptr;
        }
        Ref<Node> victim;
        bool stillThereAfterDestroy = false;
    };
    FrameDriver driver;
    Node* victim = Node::Create("victim");
    Node* child = Node::Create("child", victim);
    child->AddComponent<Recorder>("c")->recordUpdates = false;
    Ref<Node> victimRef(victim);
    Ref<Recorder> childComponent(child->GetComponent<Recorder>());
    auto* killer = Node::Create("killer")->AddComponent<Killer>();
    killer->victim = victim;
    // Drops the c.Awake and c.OnEnable lines written while the nodes were built.
    lines.clear();

    driver.Step();
    EXPECT_TRUE(killer->stillThereAfterDestroy);
    EXPECT_FALSE(victimRef) << "a Ref reads absent once the node is destroyed";
    EXPECT_FALSE(childComponent) << "children go with their parent";
    // Start is there although the destroy was asked for in the same frame: the component lives the
    // frame through and is then disabled and destroyed along with its parent node.
    EXPECT_EQ(lines, (Lines{"c.Start", "c.OnDisable", "c.OnDestroy"}));
    EXPECT_EQ(Node::Find("victim"), nullptr);
}

TEST_F(Journal, DestroyingOneComponentLeavesTheNode) {
    FrameDriver driver;
    Node* node = Node::Create("n");
    auto* a = node->AddComponent<Recorder>("a");
    node->AddComponent<Recorder>("b")->recordUpdates = false;
    a->recordUpdates = false;
    Ref<Recorder> ref(a);
    // Given a component instead of a node, Destroy takes away just that component. The later
    // look-up by type then finds "b", and the count falls from 2 to 1.
    Node::Destroy(a);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    driver.Step();
    EXPECT_FALSE(ref);
    ASSERT_NE(node->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(node->components().size(), 1u);
}

TEST_F(Journal, ThrowingCallbackIsLoggedAndOthersStillRun) {
    struct Thrower : Component {
        Thrower() { SetUpdateEnabled(true); }
        void Update() override { throw std::runtime_error("boom"); }
    };
    Engine::Testing::LogCapture log;
    FrameDriver driver;
    Node::Create("bad")->AddComponent<Thrower>();
    // Created after the throwing node; its Update must still run in the same frame.
    Node::Create("good")->AddComponent<Recorder>("g");
    driver.Step();
    // The logged text joins the exception's type with its message, and the context names the node
    // that holds the component.
    EXPECT_TRUE(log.Contains(LogType::Exception, "std::runtime_error: boom"));
    EXPECT_EQ(log.entries(LogType::Exception).at(0).contextName, "bad");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "g.Update"), lines.end());
}

TEST_F(Journal, SurvivingNodesOutliveASceneLoad) {
    // Registering only stores the function under a name; its nodes appear when the scene is
    // loaded.
    SceneManager::Register("first", [] {
        Node::Create("keeper")->SetSurviveSceneLoads();
        Node::Create("scenery");
    });
    SceneManager::Register("second", [] { Node::Create("second-scenery"); });
    FrameDriver driver;
    std::vector<std::string> loaded;
    const auto subscription =
        SceneManager::sceneLoaded().Subscribe([&](const std::string& name) { loaded.push_back(name); });
    // The driver's own call returns with the scene built, which the Find calls below rely on.
    // SceneManager::LoadScene further down only asks for a load.
    driver.LoadScene("first");
    Ref<Node> keeper(Node::Find("keeper"));
    Ref<Node> scenery(Node::Find("scenery"));
    keeper->AddComponent<Recorder>("k")->recordUpdates = false;

    SceneManager::LoadScene("second");
    EXPECT_EQ(SceneManager::activeSceneName(), "first") << "loads at the end of the frame";
    driver.Step();
    EXPECT_EQ(SceneManager::activeSceneName(), "second");
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(scenery);
    EXPECT_NE(Node::Find("second-scenery"), nullptr);
    EXPECT_EQ(loaded, (Lines{"first", "second"}));
    // Counted while the driver is still alive, because its teardown destroys the keeper as well
    // and would write this line.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "k.OnDestroy"), 0);
}

TEST(SceneManagerTest, UnknownSceneIsLoggedAndIgnored) {
    Engine::Testing::LogCapture log;
    FrameDriver driver;
    SceneManager::LoadScene("nowhere");
    driver.Step();
    EXPECT_TRUE(log.Contains(LogType::Error, "Scene 'nowhere' couldn't be loaded"));
}

TEST(StartupHookTest, RunsOnceAfterTheFirstSceneOfEachRuntime) {
    // Static, so the hook needs no capture and the variables stay valid for as long as it is
    // registered, even after this test ends.
    static int runs = 0;
    static std::string sceneAtHook;
    SceneManager::Register("hooked", [] { Node::Create("hooked-root"); });
    Application::AddAfterFirstSceneLoadHook([] {
        ++runs;
        // Looking for a node of the scene shows whether the scene was already built when the hook
        // ran.
        sceneAtHook = Node::Find("hooked-root") ? "built" : "missing";
    });
    FrameDriver driver;
    EXPECT_EQ(runs, 0);
    driver.LoadScene("hooked");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(sceneAtHook, "built");
    // A second load in the same runtime, even of the same scene, must not run the hook again.
    driver.LoadScene("hooked");
    EXPECT_EQ(runs, 1);
}

TEST(FindTest, FindsActiveComponentsByType) {
    struct Marker : Component {};
    FrameDriver driver;
    Node* parent = Node::Create("parent");
    Node* child = Node::Create("child", parent);
    auto* marker = child->AddComponent<Marker>();
    // The search in children goes down from the parent, while GetComponent looks at the node
    // itself only.
    EXPECT_EQ(parent->GetComponentInChildren<Marker>(), marker);
    EXPECT_EQ(parent->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(Node::Find("child"), child);
    // Only the parent is switched off. The child turns inactive through it, so Find passes over it
    // and its component no longer counts as enabled.
    parent->SetActive(false);
    EXPECT_EQ(Node::Find("child"), nullptr);
    EXPECT_FALSE(marker->isActiveAndEnabled());
}

}  // namespace

}  // namespace lifecycle_test
