// The boot as named steps: prerequisite order, steps side by side, a failed
// prerequisite keeping its followers from running, and an owner that goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot/BootSequence.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"

namespace boot_sequence_test {

namespace {

using Engine::Testing::FrameDriver;
using Outcome = BootSequence::Outcome;

// An empty component that only gives steps an owner on a node of its own. Destroying that node is
// how a test takes a step's owner away.
struct Host : Engine::Component {};

// Holds two owners on separate nodes, so a step owned by `other` can lose its owner while the
// steps of `host` go on.
struct BootSequenceTest : ::testing::Test {
    BootSequenceTest() {
        Engine::SceneManager::Register("boot-steps", [] {});
        driver.LoadScene("boot-steps");
        host = Engine::Node::Create("Host")->AddComponent<Host>();
        other = Engine::Node::Create("Other")->AddComponent<Host>();
    }

    // A step that waits `frames` frames, noting when it began and ended.
    BootStep Waiting(const std::string& name, std::vector<std::string> prerequisites, int frames,
                     Engine::Component* owner = nullptr) {
        // The name and the frame count are captured by value, because the sequence calls this body
        // after Waiting has returned.
        return BootStep{name, std::move(prerequisites),
                        [this, name, frames](BootStepRun&) -> Engine::Routine {
                            // The inner lambda captures nothing and takes what it needs as
                            // parameters. A coroutine copies its parameters into its own frame,
                            // whereas captures would stay in this temporary lambda, which is gone
                            // before the routine is resumed. The log goes in as a pointer so that
                            // every step writes to the same vector.
                            return
                                [](std::vector<std::string>* log, std::string n, int f) -> Engine::Routine {
                                    log->push_back("begin " + n);
                                    // With 0 frames nothing is yielded, so "begin" and "end" are
                                    // noted in one go; with 3 the routine gives control back three
                                    // times in between.
                                    for (int i = 0; i < f; ++i)
                                        co_yield nullptr;
                                    log->push_back("end " + n);
                                }(&log, name, frames);
                        },
                        owner ? owner : host};
    }

    FrameDriver driver;
    Engine::Testing::LogCapture logs;
    Host* host = nullptr;
    Host* other = nullptr;
    std::vector<std::string> log;
};

TEST_F(BootSequenceTest, StepsRunInTheirPrerequisitesOrderAndIndependentOnesSideBySide) {
    auto boot = BootSequence::Make();
    ASSERT_TRUE(boot->Add(Waiting("store", {}, 3)));
    ASSERT_TRUE(boot->Add(Waiting("assets", {}, 1, other)));
    ASSERT_TRUE(boot->Add(Waiting("save", {"store", "assets"}, 0)));
    ASSERT_TRUE(boot->Add(Waiting("scene", {"assets"}, 0)));
    boot->Start();
    // Both first steps began at once; "scene" follows "assets" while "store" still runs.
    driver.Step(2);
    // After two frames "assets", with one yield, is over, while "store", with three, still waits.
    // "save" needs both and so stays Pending, although one of its prerequisites is done.
    EXPECT_EQ(boot->outcome("store"), Outcome::Running);
    EXPECT_EQ(boot->outcome("save"), Outcome::Pending);
    EXPECT_TRUE(boot->IsFinished("scene"));
    driver.Step(3);
    EXPECT_TRUE(boot->IsFinished("save"));
    // The two orders differ on purpose: "store" starts first because it was added first, but its
    // three frames let "assets" and then "scene" finish ahead of it.
    EXPECT_EQ(boot->startOrder(), (std::vector<std::string>{"store", "assets", "scene", "save"}));
    EXPECT_EQ(boot->finishOrder(), (std::vector<std::string>{"assets", "scene", "store", "save"}));
    // A step with nothing to wait for runs its whole body in the frame it is due.
    const auto save = std::find(log.begin(), log.end(), "begin save");
    ASSERT_NE(save, log.end());
    EXPECT_EQ(*(save + 1), "end save");
}

// The failure travels down a chain: "assets" fails, "compatibility" is skipped for it, and "save"
// is skipped for "compatibility" even though its other prerequisite, "connect", finished.
TEST_F(BootSequenceTest, AFailedPrerequisiteSkipsEveryStepThatNeedsItAndSaysWhich) {
    auto boot = BootSequence::Make();
    ASSERT_TRUE(boot->Add(Waiting("connect", {}, 1)));
    ASSERT_TRUE(boot->Add(BootStep{"assets",
                                   {"connect"},
                                   [](BootStepRun& run) -> Engine::Routine {
                                       // The run is passed on as a pointer and used after a yield,
                                       // so this step relies on the sequence keeping the
                                       // BootStepRun alive as long as the routine.
                                       return [](BootStepRun* r) -> Engine::Routine {
                                           co_yield nullptr;
                                           // The yield after Fail hands control back to the
                                           // sequence. The ADD_FAILURE behind it is reached only
                                           // if the failed routine is resumed once more.
                                           r->Fail("the content server answered 503");
                                           co_yield nullptr;
                                           ADD_FAILURE() << "a failed step goes on";
                                       }(&run);
                                   },
                                   host}));
    ASSERT_TRUE(boot->Add(Waiting("compatibility", {"assets"}, 0)));
    ASSERT_TRUE(boot->Add(Waiting("save", {"connect", "compatibility"}, 0)));
    ASSERT_TRUE(boot->Add(Waiting("tips", {"connect"}, 0)));
    boot->Start();
    driver.Step(6);
    EXPECT_EQ(boot->outcome("assets"), Outcome::Failed);
    EXPECT_EQ(boot->reason("assets"), "the content server answered 503");
    EXPECT_EQ(boot->outcome("compatibility"), Outcome::Skipped);
    EXPECT_EQ(boot->reason("compatibility"), "its prerequisite \"assets\" did not finish");
    EXPECT_EQ(boot->outcome("save"), Outcome::Skipped);
    // The reason names the direct prerequisite that stopped the step, not the first cause: "save"
    // points to "compatibility", and only the reason of "compatibility" leads on to "assets".
    EXPECT_EQ(boot->reason("save"), "its prerequisite \"compatibility\" did not finish");
    EXPECT_TRUE(boot->IsFinished("tips"));  // it needs nothing that failed
    EXPECT_EQ(std::count(log.begin(), log.end(), "begin save"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "begin compatibility"), 0);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "step \"save\" skipped"));
}

// Two more ways to fail without calling Fail. "preloader" would wait 100 frames and only four are
// driven, so it cannot have finished by itself.
TEST_F(BootSequenceTest, AStepStoppedWithItsOwnerFailsAndAThrowingStepToo) {
    auto boot = BootSequence::Make();
    ASSERT_TRUE(boot->Add(Waiting("preloader", {}, 100, other)));
    ASSERT_TRUE(boot->Add(Waiting("after-preloader", {"preloader"}, 0)));
    ASSERT_TRUE(boot->Add(BootStep{"throws",
                                   {},
                                   [](BootStepRun&) -> Engine::Routine {
                                       // The exception comes after a yield, so it leaves a routine
                                       // that is already under way and not the call that creates
                                       // it.
                                       return []() -> Engine::Routine {
                                           co_yield nullptr;
                                           throw std::runtime_error("no disk");
                                       }();
                                   },
                                   host}));
    ASSERT_TRUE(boot->Add(Waiting("after-throw", {"throws"}, 0)));
    boot->Start();
    // One frame passes first, so that the owner is taken from a step that is already running.
    driver.Step();
    Engine::Node::Destroy(other->node());
    driver.Step(3);
    EXPECT_EQ(boot->outcome("preloader"), Outcome::Failed);
    EXPECT_EQ(boot->reason("preloader"), "it was stopped before it finished");
    EXPECT_EQ(boot->outcome("after-preloader"), Outcome::Skipped);
    EXPECT_EQ(boot->outcome("throws"), Outcome::Failed);
    EXPECT_EQ(boot->reason("throws"), "it threw: no disk");
    EXPECT_EQ(boot->outcome("after-throw"), Outcome::Skipped);
}

// Since a step may only name steps that were added before it, a circle of prerequisites cannot be
// built, and the order of adding is already a valid order to run in.
TEST_F(BootSequenceTest, AStepNeedsAPrerequisiteAddedBeforeItAndAFreshName) {
    auto boot = BootSequence::Make();
    EXPECT_FALSE(boot->Add(Waiting("save", {"store"}, 0)));  // "store" is not a step yet
    EXPECT_TRUE(boot->Add(Waiting("store", {}, 0)));
    EXPECT_FALSE(boot->Add(Waiting("store", {}, 0)));
    EXPECT_FALSE(boot->Add(Waiting("", {}, 0)));
    boot->Start();
    // "late" has a fresh name and no prerequisites, so it is refused only because the sequence has
    // started.
    EXPECT_FALSE(boot->Add(Waiting("late", {}, 0)));
    // A step without a yield is done within Start itself; no frame has been driven here.
    EXPECT_TRUE(boot->IsFinished("store"));
    EXPECT_FALSE(boot->Has("save"));
}

// Both bodies do their work in the call and return an empty routine, so Start completes the whole
// chain without a frame. The second step reads the flag first and would note "not loaded" if it
// ran too early.
TEST_F(BootSequenceTest, StepsShareOneStateAndAFollowerReadsWhatItsPrerequisiteLeft) {
    auto boot = BootSequence::Make();
    std::string seen;
    boot->Add(BootStep{"asset-version",
                       {},
                       [](BootStepRun& run) -> Engine::Routine {
                           run.state.assetVersion = "1.2.0.0";
                           run.state.Raise(run.state.assetsLoaded);
                           return {};
                       },
                       host});
    boot->Add(BootStep{"compatibility",
                       {"asset-version"},
                       [&seen](BootStepRun& run) -> Engine::Routine {
                           seen = run.state.assetsLoaded ? run.state.assetVersion : "not loaded";
                           return {};
                       },
                       host});
    boot->Start();
    EXPECT_EQ(seen, "1.2.0.0");
    EXPECT_EQ(boot->state().assetVersion, "1.2.0.0");
}

}  // namespace

}  // namespace boot_sequence_test
