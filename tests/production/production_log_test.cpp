// Built as PRODUCTION whatever the build's flavour: the debug-only calls must
// vanish together with their arguments, and the assertion logs do nothing.
#include <gtest/gtest.h>

#include "core/Debug.h"
#include "core/PlatformUtility.h"
#include "engine/testing/LogCapture.h"

namespace production_log_test {

using Engine::LogType;
using Engine::Testing::LogCapture;
using Moorfield::Core::Debug;

namespace {
int sideEffects = 0;
std::string Bump() {
    ++sideEffects;
    return "evaluated";
}
bool BumpCondition() {
    ++sideEffects;
    return false;
}
}  // namespace

TEST(ProductionLogTest, DebugOnlyCallsDoNotEvaluateTheirArguments) {
    ASSERT_FALSE(Debug::isDebugBuild());
    ASSERT_TRUE(PlatformUtility::isProd);
    LogCapture log;
    sideEffects = 0;
    DEBUG_LOG(Bump());
    DEBUG_LOG(Bump(), nullptr);
    DEBUG_LOG_FORMAT("{0}", Bump());
    DEBUG_LOG_WARNING(Bump());
    DEBUG_LOG_WARNING_FORMAT("{0}", Bump());
    DEBUG_ASSERT(BumpCondition(), Bump());
    DEBUG_ASSERT_FORMAT(BumpCondition(), "{0}", Bump());
    DEBUG_DRAW_LINE(Engine::Vector3{float(sideEffects++), 0, 0}, Engine::Vector3{});
    DEBUG_DRAW_RAY(Engine::Vector3{}, Engine::Vector3{float(sideEffects++), 0, 0});
    EXPECT_EQ(sideEffects, 0);
    EXPECT_TRUE(log.entries().empty());
}

TEST(ProductionLogTest, AssertionLogsRecordNothing) {
    LogCapture log;
    Debug::LogAssertion("not in production");
    Debug::LogAssertionFormat("{0}", 1);
    EXPECT_TRUE(log.entries().empty());
}

// Code that names the development logs directly links in production and writes nothing.
TEST(ProductionLogTest, DirectDevelopmentLogsWriteNothing) {
    LogCapture log;
    Debug::Log("dropped");
    Debug::LogWarning("dropped");
    Debug::LogFormat("{0} dropped", 1);
    Debug::LogWarningFormat("{0} dropped", 2);
    Debug::Assert(false, "dropped");
    EXPECT_TRUE(log.entries().empty());
}

TEST(ProductionLogTest, ErrorsStillReachTheLog) {
    LogCapture log;
    Debug::LogError("kept");
    Debug::LogErrorFormat("{0} kept", "also");
    EXPECT_EQ(log.Count(LogType::Error), 2u);
}

}  // namespace production_log_test
