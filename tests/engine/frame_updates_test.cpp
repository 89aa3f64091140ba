// The per-frame Update and LateUpdate walks: only the components that asked,
// in creation order, and a walk that neither skips nor repeats anyone while
// members join, leave, are destroyed or freed during it.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Documents.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"

namespace frame_updates_test {

using namespace Engine;
using Engine::Testing::FrameDriver;

namespace {

// Points at a string local to the running test and is null between tests. Note reads it without a
// null check, so a test sets it before any component can be called and clears it only after its
// FrameDriver is gone.
std::string* journal = nullptr;

void Note(const std::string& what) {
    // The space goes between entries, not after them. The test clears the string after each step,
    // so a frame reads "a.U b.U" with no blank at either end.
    if (!journal->empty())
        *journal += ' ';
    *journal += what;
}

// When a probe first asks for its Update.
enum class AskAt { Idle, Constructor, Awake, OnEnable, Start };

// Writes its tag to the journal on every call, and can run a script in a chosen frame to change
// the walk from the inside.
class Probe final : public Component {
public:
    Probe(std::string tag, AskAt at, bool late) : tag_(std::move(tag)), at_(at) {
        // Both setters are called even when the answer is false. An explicit false counts as an
        // answer, as StartsIdle shows further down, so an idle probe does not set off the DEV
        // check.
        SetUpdateEnabled(at_ == AskAt::Constructor);
        SetLateUpdateEnabled(late);
    }
    void Want(bool on) { SetUpdateEnabled(on); }
    void WantLate(bool on) { SetLateUpdateEnabled(on); }
    // Run inside this probe's Update / LateUpdate of the given frame.
    std::map<int64_t, std::function<void()>> onUpdate, onLateUpdate;

protected:
    void Awake() override { AskIf(AskAt::Awake); }
    void OnEnable() override { AskIf(AskAt::OnEnable); }
    void Start() override { AskIf(AskAt::Start); }
    void Update() override {
        // Noted before the script runs, so whatever the script sets off is written after this
        // call.
        Note(tag_ + ".U");
        Run(onUpdate);
    }
    void LateUpdate() override {
        Note(tag_ + ".L");
        Run(onLateUpdate);
    }

private:
    // Called from Awake, OnEnable and Start with their own moment, so at most one of them matches.
    // Constructor was dealt with in the constructor, and Idle matches nowhere.
    void AskIf(AskAt when) {
        if (at_ == when)
            SetUpdateEnabled(true);
    }
    static void Run(const std::map<int64_t, std::function<void()>>& script) {
        // The key is the frame number, and each case has its own driver, so key 1 is that driver's
        // first Step. In a frame without an entry the probe only writes its tag.
        if (auto it = script.find(Time::frameCount()); it != script.end())
            it->second();
    }
    std::string tag_;
    AskAt at_;
};

struct World {
    FrameDriver& driver;
    std::map<std::string, Probe*> probes;

    // The order of Make calls is the creation order the expected frames rely on. The map keeps a
    // plain pointer that does not own the probe, so a case must not use a tag again once its probe
    // is destroyed.
    Probe* Make(const std::string& tag, AskAt at = AskAt::Constructor, bool late = false,
                Node* parent = nullptr) {
        Node* node = Node::Create(tag, parent);
        // Lets the probe outlive the scene load that one case starts in the middle of a walk.
        node->SetSurviveSceneLoads();
        return probes[tag] = node->AddComponent<Probe>(tag, at, late);
    }
    // at() throws on an unknown tag, where the map's own operator[] would add a null pointer.
    Probe& operator[](const std::string& tag) { return *probes.at(tag); }
};

struct Case {
    const char* name;
    std::function<void(World&)> arrange;
    // One string per frame; the number of strings is also the number of steps the test runs.
    std::vector<std::string> frames;  // what the first frames called, in order
};

TEST(FrameUpdatesTest, TheWalksCallTheMembersTheyBeganWithInCreationOrder) {
    SceneManager::Register("frame-updates-empty", [] {});
    const std::vector<Case> cases = {
        {"asked for from the constructor, Awake, OnEnable or Start: from the first frame, in creation order",
         [](World& w) {
             // The probe created first asks at the latest of the four moments and still leads the
             // walk: its place comes from creation, not from when it asked.
             w.Make("a", AskAt::Start);
             w.Make("b", AskAt::OnEnable);
             w.Make("c", AskAt::Awake);
             w.Make("d", AskAt::Constructor);
         },
         {"a.U b.U c.U d.U", "a.U b.U c.U d.U"}},
        {"never asked for: never called",
         [](World& w) {
             w.Make("a");
             w.Make("b", AskAt::Idle);
             w.Make("c");
         },
         {"a.U c.U", "a.U c.U"}},
        {"joining late keeps creation order",
         [](World& w) {
             w.Make("a", AskAt::Idle);
             w.Make("b");
             // a is created before b, so its place has already been passed when b asks on its
             // behalf. It is left out of frame 1 and goes ahead of b in frame 2.
             w["b"].onUpdate[1] = [&w] { w["a"].Want(true); };
         },
         {"b.U", "a.U b.U"}},
        {"joining during the walk: first called in the next walk",
         [](World& w) {
             w.Make("a");
             w.Make("c", AskAt::Idle);
             // Here the place of c is still ahead of the walk, yet c waits for frame 2: the
             // members are settled when the walk begins.
             w["a"].onUpdate[1] = [&w] { w["c"].Want(true); };
         },
         {"a.U", "a.U c.U"}},
        {"leaving during the walk: still called in it",
         [](World& w) {
             w.Make("a");
             w.Make("c");
             w["a"].onUpdate[1] = [&w] { w["c"].Want(false); };
         },
         {"a.U c.U", "a.U"}},
        {"leaving in its own Update",
         [](World& w) {
             w.Make("a");
             w.Make("b");
             w.Make("c");
             // c comes right after the one that leaves. A walk that closed the gap at once and
             // then stepped on would miss it.
             w["b"].onUpdate[1] = [&w] { w["b"].Want(false); };
         },
         {"a.U b.U c.U", "a.U c.U"}},
        {"leaving and joining again in one walk: called once in each",
         [](World& w) {
             w.Make("a");
             w.Make("c");
             // c was a member when the walk began and is one again when it ends. It must not be
             // lost as a leaver, nor be called twice as a newcomer.
             w["a"].onUpdate[1] = [&w] {
                 w["c"].Want(false);
                 w["c"].Want(true);
             };
         },
         {"a.U c.U", "a.U c.U"}},
        {"destroyed during the walk: not called",
         [](World& w) {
             w.Make("a");
             w.Make("c");
             // Unlike leaving, destruction counts at once: c began the walk as a member and is
             // still not called in frame 1.
             w["a"].onUpdate[1] = [&w] { Node::Destroy(&w["c"]); };
         },
         {"a.U", "a.U"}},
        {"its node destroyed during the walk: not called",
         [](World& w) {
             w.Make("a");
             Node* parent = Node::Create("parent");
             w.Make("c", AskAt::Constructor, false, parent);
             // Only the parent is destroyed; c sits on a child node and must fall silent with it.
             w["a"].onUpdate[1] = [parent] { Node::Destroy(parent); };
         },
         {"a.U", "a.U"}},
        {"freed during the walk: the rest still called once",
         [](World& w) {
             w.Make("a");
             // Made without World::Make, so its node does not survive scene loads. The load
             // started by a takes b away before its turn, with c still to come behind it.
             Node::Create("scenery")->AddComponent<Probe>("b", AskAt::Constructor, false);
             w.Make("c");
             w["a"].onUpdate[1] = [&w] { w.driver.LoadScene("frame-updates-empty"); };
         },
         {"a.U c.U", "a.U c.U"}},
        {"added during the walk: called from the next frame, after its Start",
         [](World& w) {
             w.Make("a");
             // d asks in its Start, so being called in frame 2 shows that its Start ran before
             // that frame's Update walk.
             w["a"].onUpdate[1] = [&w] { w.Make("d", AskAt::Start); };
         },
         {"a.U", "a.U d.U"}},
        {"disabled: keeps its place and is called again once enabled",
         [](World& w) {
             w.Make("a");
             w.Make("b");
             w.Make("c");
             // Disabling works within the walk, unlike Want(false): b is skipped in frame 1.
             // Enabling does too: a runs first in frame 2, and b is called right after it, before
             // c.
             w["a"].onUpdate[1] = [&w] { w["b"].SetEnabled(false); };
             w["a"].onUpdate[2] = [&w] { w["b"].SetEnabled(true); };
         },
         {"a.U c.U", "a.U b.U c.U"}},
        {"LateUpdate asked for during Update: called in the same frame",
         [](World& w) {
             w.Make("a");
             w.Make("c", AskAt::Idle);
             // The LateUpdate walk begins after the Update walk has ended, so it finds c among its
             // members in frame 1.
             w["a"].onUpdate[1] = [&w] { w["c"].WantLate(true); };
         },
         {"a.U c.L", "a.U c.L"}},
        {"Update asked for during LateUpdate: called from the next frame",
         [](World& w) {
             w.Make("c", AskAt::Idle, true);
             // The other way round, the Update walk of frame 1 is already over, so c has to wait
             // for frame 2.
             w["c"].onLateUpdate[1] = [&w] { w["c"].Want(true); };
         },
         {"c.L", "c.U c.L"}},
        {"LateUpdate left during the LateUpdate walk: still called in it",
         [](World& w) {
             w.Make("a", AskAt::Idle, true);
             w.Make("c", AskAt::Idle, true);
             w["a"].onLateUpdate[1] = [&w] { w["c"].WantLate(false); };
         },
         {"a.L c.L", "a.L"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::string lines;
        journal = &lines;
        {
            // The inner block destroys the driver while the journal is still set, so a callback
            // run during the teardown would still have a string to write to.
            FrameDriver driver;
            World world{driver, {}};
            test.arrange(world);
            std::vector<std::string> frames;
            for (size_t i = 0; i < test.frames.size(); ++i) {
                driver.Step();
                frames.push_back(lines);
                // Cleared after the copy, so each entry of frames holds one step only.
                lines.clear();
            }
            EXPECT_EQ(frames, test.frames);
        }
        journal = nullptr;
    }
}

// A class that overrides a per-frame callback and never asks for it would sit
// silent; DEV builds say so, once per class.
class Forgetful final : public Component {
protected:
    // Would leave a trace in the journal if it were called; the test expects the journal to stay
    // empty.
    void Update() override { Note("Forgetful.U"); }
};
class ForgetfulLate final : public Component {
    void LateUpdate() override { Note("ForgetfulLate.L"); }  // private: still found
};
// Overrides Update but has answered, if only with false, so it must not be logged.
class StartsIdle final : public Component {
public:
    StartsIdle() { SetUpdateEnabled(false); }

protected:
    void Update() override {}
};
// Overrides nothing, so there is nothing to report about it.
class QuietMarker final : public Component {};
class ForgetfulDocumentPart final : public SerializableComponent {
protected:
    void Update() override {}
};

TEST(FrameUpdatesTest, AClassThatOverridesAnUpdateItNeverAskedForIsLoggedOncePerClass) {
#if !MOORFIELD_ENGINE_CHECKS
    GTEST_SKIP() << "a DEV-build check";
#endif
    std::string lines;
    journal = &lines;
    Testing::LogCapture log;
    {
        FrameDriver driver;
        Node::Create("one")->AddComponent<Forgetful>();
        // The second of the same class adds no error; the one error names the node "one".
        Node::Create("two")->AddComponent<Forgetful>();
        Node::Create("late")->AddComponent<ForgetfulLate>();
        Node::Create("idle")->AddComponent<StartsIdle>();
        Node::Create("plain")->AddComponent<QuietMarker>();
        // Two frames, so that a report repeated in every frame would push the count past two.
        driver.Step(2);
    }
    journal = nullptr;
    EXPECT_EQ(lines, "") << "nothing that did not ask is called";
    const auto errors = log.entries(LogType::Error);
    // ASSERT rather than EXPECT, because the lines below index both entries.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].message.find("Forgetful overrides Update but never called SetUpdateEnabled"),
              std::string::npos)
        << errors[0].message;
    EXPECT_EQ(errors[0].contextName, "one");
    EXPECT_NE(
        errors[1].message.find("ForgetfulLate overrides LateUpdate but never called SetLateUpdateEnabled"),
        std::string::npos)
        << errors[1].message;
}

TEST(FrameUpdatesTest, ADocumentsComponentThatForgetsToAskIsLoggedToo) {
#if !MOORFIELD_ENGINE_CHECKS
    GTEST_SKIP() << "a DEV-build check";
#endif
    RegisterDocumentTypes();
    Fields::Register<ForgetfulDocumentPart, SerializableComponent>("ForgetfulDocumentPart", {});
    Testing::LogCapture log;
    FrameDriver driver;
    Node* node = Node::Create("from-a-document");
    // Made by its registered name, so no template argument tells the node which class it gets.
    // Ownership goes from the created pointer through release() and the cast into a new
    // unique_ptr<Component>.
    node->AddComponent(std::unique_ptr<Component>(
        dynamic_cast<Component*>(Fields::Create("ForgetfulDocumentPart").release())));
    driver.Step();
    EXPECT_TRUE(log.Contains(LogType::Error, "ForgetfulDocumentPart overrides Update"));
}

}  // namespace

}  // namespace frame_updates_test
