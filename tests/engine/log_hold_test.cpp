/*
 * Checks that lines logged under nested LogHold objects reach the capture only once released, in
 * the order they were logged, and are dropped when a hold ends without a release.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/testing/LogCapture.h"

namespace log_hold_test {

namespace {

std::vector<std::string> Messages(const Engine::Testing::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& entry : log.entries())
        out.push_back(entry.message);
    return out;
}

TEST(LogHoldTest, ReleasedLinesComeOutInOrderThroughAnyOuterHoldAndDroppedOnesNever) {
    Engine::Testing::LogCapture log;
    {
        Engine::LogHold outer;
        Engine::Log(Engine::LogType::Warning, "one");
        {
            Engine::LogHold dropped;
            Engine::Log(Engine::LogType::Warning, "lost");
        }
        {
            Engine::LogHold inner;
            Engine::Log(Engine::LogType::Error, "two");
            // Hands "two" to the outer hold, not yet to the capture. "three" then goes to the
            // outer hold directly and so lands behind it.
            inner.Release();
            Engine::Log(Engine::LogType::Warning, "three");  // the inner hold no longer holds
        }
        EXPECT_TRUE(Messages(log).empty()) << "the outer hold still holds everything";
        outer.Release();
    }
    EXPECT_EQ(Messages(log), (std::vector<std::string>{"one", "two", "three"}));
    Engine::Log(Engine::LogType::Warning, "four");
    EXPECT_EQ(Messages(log).back(), "four");
}

}  // namespace

}  // namespace log_hold_test
