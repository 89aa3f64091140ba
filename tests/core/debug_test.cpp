/*
 * Exercises a logging facade and its debug macros by catching the emitted entries in a LogCapture
 * and reading them back by log type. The capture has to be opened before the calls it is meant to
 * see. Drawing and console calls are checked through the engine's own records instead: a line list
 * that is cleared first, and a clear counter that is compared with its earlier value. The last
 * test covers call sites that log once and then stay quiet, so it rearms them before it counts
 * anything.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/Debug.h"
#include "engine/DebugTools.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"

namespace debug_test {

using Engine::LogType;
using Engine::Testing::LogCapture;
using Moorfield::Core::Debug;

TEST(DebugTest, ErrorLevelCallsForwardTextAndContext) {
    Engine::Testing::FrameDriver driver;
    Engine::Node* node = Engine::Node::Create("Formula");
    LogCapture log;
    Debug::LogError("[AssetManager] missing bundle");
    Debug::LogError("bad token", node);
    Debug::LogErrorFormat("#RemoteConfig# {0} failed {1} times", "fetch", 3);
    Debug::LogErrorFormat(node, "{0}", 1.5);
    Debug::LogException(std::invalid_argument("no such card"));
    // Five calls but four entries: LogException files its entry under LogType::Exception, which is
    // read separately at the end.
    const auto errors = log.entries(LogType::Error);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0].message, "[AssetManager] missing bundle");
    EXPECT_EQ(errors[0].context, nullptr);
    EXPECT_EQ(errors[1].contextName, "Formula");
    EXPECT_EQ(errors[2].message, "#RemoteConfig# fetch failed 3 times");
    EXPECT_EQ(errors[3].message, "1.5");
    EXPECT_EQ(log.entries(LogType::Exception).at(0).message, "std::invalid_argument: no such card");
}

TEST(DebugTest, NullMessageAndContextPassThrough) {
    LogCapture log;
    const char* nothing = nullptr;
    Debug::LogError(nothing);
    Debug::LogError("x", nullptr);
    const auto errors = log.entries(LogType::Error);
    ASSERT_EQ(errors.size(), 2u);
    // A null message is logged as the text Null, whereas a null context stays a null pointer.
    EXPECT_EQ(errors[0].message, "Null");
    EXPECT_EQ(errors[1].context, nullptr);
}

TEST(DebugTest, DebugOnlyCallsWorkInDevBuilds) {
    ASSERT_TRUE(Debug::isDebugBuild());
    LogCapture log;
    int evaluated = 0;
    // The argument has a side effect, so the count checked below shows that the macro evaluated it
    // exactly once.
    DEBUG_LOG(std::to_string(++evaluated));
    DEBUG_LOG_FORMAT("{0} and {1}", "a", 2);
    DEBUG_LOG_WARNING("careful");
    DEBUG_LOG_WARNING_FORMAT("{0}%", 50);
    DEBUG_ASSERT(true, "never");
    DEBUG_ASSERT(false, "broken invariant");
    DEBUG_ASSERT_FORMAT(false, "index {0}", 4);
    Debug::LogAssertion("assertion log");
    EXPECT_EQ(evaluated, 1);
    EXPECT_TRUE(log.Contains(LogType::Log, "1"));
    EXPECT_TRUE(log.Contains(LogType::Log, "a and 2"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "careful"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "50%"));
    // Two failed assertions and the LogAssertion call make three; the assertion that held adds
    // nothing.
    EXPECT_EQ(log.Count(LogType::Assert), 3u);
    EXPECT_FALSE(log.Contains(LogType::Assert, "never"));
}

TEST(DebugTest, DebugDrawingAndConsole) {
    Engine::DebugDraw::Clear();
    DEBUG_DRAW_LINE(Engine::Vector3{0, 0, 0}, Engine::Vector3{1, 2, 3});
    DEBUG_DRAW_RAY(Engine::Vector3{1, 1, 1}, Engine::Vector3{0, 1, 0}, Engine::Color{1, 0, 0, 1}, 2.0f);
    ASSERT_EQ(Engine::DebugDraw::lines().size(), 2u);
    // A ray is kept as a line whose end is origin plus direction: (1, 1, 1) + (0, 1, 0) = (1, 2,
    // 1).
    EXPECT_EQ(Engine::DebugDraw::lines()[1].end, (Engine::Vector3{1, 2, 1}));
    EXPECT_EQ(Engine::DebugDraw::lines()[1].duration, 2.0f);
    const size_t clears = Engine::DeveloperConsole::clearCount();
    DEBUG_CLEAR_DEVELOPER_CONSOLE();
    EXPECT_EQ(Engine::DeveloperConsole::clearCount(), clears + 1);
    Debug::SetDeveloperConsoleVisible(true);
    EXPECT_TRUE(Debug::developerConsoleVisible());
    EXPECT_EQ(&Debug::logger(), &Engine::Logger::instance());
}

namespace {
// A look-up that misses at two lines, as a payout and a save might.
void MissTwoSites(int& messagesBuilt) {
    // The counter is raised inside the message expression, so it counts the messages built and not
    // the calls made.
    LOG_ERROR_ONCE("[Wallet] " + std::to_string(++messagesBuilt) + " not booked");
    LOG_ERROR_ONCE("[Store] not saved");
}
}  // namespace

TEST(DebugTest, ALogOnceSiteLogsItsFirstMissOnlyUntilRearmed) {
    Moorfield::Core::LogOnceSite::RearmAll();
    LogCapture log;
    int messagesBuilt = 0;
    for (int frame = 0; frame < 3; ++frame)
        MissTwoSites(messagesBuilt);
    const auto errors = log.entries(LogType::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].message, "[Wallet] 1 not booked");
    EXPECT_EQ(errors[1].message, "[Store] not saved");
    EXPECT_EQ(messagesBuilt, 1);  // the quiet calls do not build their message
    Moorfield::Core::LogOnceSite::RearmAll();
    MissTwoSites(messagesBuilt);
    // The capture is still the same one, so the two entries from the loop are joined by one more
    // from each rearmed site.
    EXPECT_EQ(log.Count(LogType::Error), 4u);
}

}  // namespace debug_test
