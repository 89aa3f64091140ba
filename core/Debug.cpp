/*
 * Turns the logging front's calls into engine log lines, developer console calls and debug
 * drawing. Errors, exceptions and the console's visibility work in every build; the block under
 * MOORFIELD_DEBUG_LOGS holds the working debug operations, and its #else twin repeats their
 * signatures with empty bodies, so the two lists must change together. Formatted calls come from
 * the header's templates with their arguments already packed and end in WriteFormat, either
 * directly or by way of DebugFormat.
 */
#include "core/Debug.h"

#include "engine/DebugTools.h"
#include "engine/Demangle.h"

namespace Moorfield::Core {

using Engine::LogType;

void Debug::LogError(const LogMessage& message) {
    Engine::Log(LogType::Error, message.text());
}
void Debug::LogError(const LogMessage& message, const Engine::LogContext& context) {
    Engine::Log(LogType::Error, message.text(), context);
}

void Debug::LogException(const std::exception& exception) {
    LogException(exception, nullptr);
}
void Debug::LogException(const std::exception& exception, const Engine::LogContext& context) {
    // typeid on a reference to a polymorphic class gives the thrown object's own type, so a
    // std::runtime_error("disk full") held as std::exception is logged under its own type name,
    // followed by ": disk full".
    Engine::Log(LogType::Exception, Engine::DemangledName(typeid(exception)) + ": " + exception.what(),
                context);
}

void Debug::LogAssertion(const LogMessage& message) {
    LogAssertion(message, nullptr);
}
void Debug::LogAssertion(const LogMessage& message, const Engine::LogContext& context) {
    // The write is dropped at compile time in production, but the caller has already built the
    // message by then.
    if constexpr (kDebugLogs)
        Engine::Log(LogType::Assert, message.text(), context);
}

bool Debug::developerConsoleVisible() {
    return Engine::DeveloperConsole::visible();
}
void Debug::SetDeveloperConsoleVisible(bool visible) {
    Engine::DeveloperConsole::SetVisible(visible);
}

// Must stay outside the conditional block: LogErrorFormat calls it directly in every build.
void Debug::WriteFormat(LogType type, const Engine::LogContext& context, std::string_view format,
                        const std::vector<Engine::FormatArg>& args) {
    Engine::Log(type, Engine::FormatComposite(format, args), context);
}

#if MOORFIELD_DEBUG_LOGS

// A separate step from WriteFormat so that production can empty it: LogFormat, LogWarningFormat
// and AssertFormat then write nothing, while LogErrorFormat still does.
void Debug::DebugFormat(LogType type, const Engine::LogContext& context, std::string_view format,
                        const std::vector<Engine::FormatArg>& args) {
    WriteFormat(type, context, format, args);
}

void Debug::Log(const LogMessage& message) {
    Engine::Log(LogType::Log, message.text());
}
void Debug::Log(const LogMessage& message, const Engine::LogContext& context) {
    Engine::Log(LogType::Log, message.text(), context);
}
void Debug::LogWarning(const LogMessage& message) {
    Engine::Log(LogType::Warning, message.text());
}
void Debug::LogWarning(const LogMessage& message, const Engine::LogContext& context) {
    Engine::Log(LogType::Warning, message.text(), context);
}

void Debug::Assert(bool condition) {
    Assert(condition, "Assertion failed", nullptr);
}
void Debug::Assert(bool condition, const Engine::LogContext& context) {
    Assert(condition, "Assertion failed", context);
}
void Debug::Assert(bool condition, const LogMessage& message) {
    Assert(condition, message, nullptr);
}
// The other overloads end here, so the condition is tested in one place. A failure is only logged
// and execution goes on, so the code after an assertion still runs with the bad state.
void Debug::Assert(bool condition, const LogMessage& message, const Engine::LogContext& context) {
    if (!condition)
        Engine::Log(LogType::Assert, message.text(), context);
}

// Outside an editor there is no paused play mode to enter.
void Debug::Break() {}
void Debug::DebugBreak() {
    Engine::BreakIntoDebugger();
}
void Debug::ClearDeveloperConsole() {
    Engine::DeveloperConsole::Clear();
}

// Each overload passes on just what it was given, which leaves the defaults for colour, duration
// and depth test to the engine.
void Debug::DrawLine(Engine::Vector3 start, Engine::Vector3 end) {
    Engine::DebugDraw::Line(start, end);
}
void Debug::DrawLine(Engine::Vector3 start, Engine::Vector3 end, Engine::Color color) {
    Engine::DebugDraw::Line(start, end, color);
}
void Debug::DrawLine(Engine::Vector3 start, Engine::Vector3 end, Engine::Color color, float duration) {
    Engine::DebugDraw::Line(start, end, color, duration);
}
void Debug::DrawLine(Engine::Vector3 start, Engine::Vector3 end, Engine::Color color, float duration,
                     bool depthTest) {
    Engine::DebugDraw::Line(start, end, color, duration, depthTest);
}

// The direction is an offset that also sets the ray's length, not a unit vector: start (1, 2, 3)
// with direction (0, 5, 0) ends at (1, 7, 3).
static Engine::Vector3 Tip(Engine::Vector3 start, Engine::Vector3 direction) {
    return {start.x + direction.x, start.y + direction.y, start.z + direction.z};
}
void Debug::DrawRay(Engine::Vector3 start, Engine::Vector3 direction) {
    DrawLine(start, Tip(start, direction));
}
void Debug::DrawRay(Engine::Vector3 start, Engine::Vector3 direction, Engine::Color color) {
    DrawLine(start, Tip(start, direction), color);
}
void Debug::DrawRay(Engine::Vector3 start, Engine::Vector3 direction, Engine::Color color, float duration) {
    DrawLine(start, Tip(start, direction), color, duration);
}
void Debug::DrawRay(Engine::Vector3 start, Engine::Vector3 direction, Engine::Color color, float duration,
                    bool depthTest) {
    DrawLine(start, Tip(start, direction), color, duration, depthTest);
}

#else

// The production build keeps the calls that name these directly (rather than
// through the DEBUG_* macros) linking: they write nothing.
void Debug::DebugFormat(LogType, const Engine::LogContext&, std::string_view,
                        const std::vector<Engine::FormatArg>&) {}
// A direct call to one of these empty bodies still evaluates its arguments and builds the
// LogMessage; only the macros discard them.
void Debug::Log(const LogMessage&) {}
void Debug::Log(const LogMessage&, const Engine::LogContext&) {}
void Debug::LogWarning(const LogMessage&) {}
void Debug::LogWarning(const LogMessage&, const Engine::LogContext&) {}
// A false condition passes silently here.
void Debug::Assert(bool) {}
void Debug::Assert(bool, const Engine::LogContext&) {}
void Debug::Assert(bool, const LogMessage&) {}
void Debug::Assert(bool, const LogMessage&, const Engine::LogContext&) {}
void Debug::Break() {}
void Debug::DebugBreak() {}
void Debug::ClearDeveloperConsole() {}
void Debug::DrawLine(Engine::Vector3, Engine::Vector3) {}
void Debug::DrawLine(Engine::Vector3, Engine::Vector3, Engine::Color) {}
void Debug::DrawLine(Engine::Vector3, Engine::Vector3, Engine::Color, float) {}
void Debug::DrawLine(Engine::Vector3, Engine::Vector3, Engine::Color, float, bool) {}
void Debug::DrawRay(Engine::Vector3, Engine::Vector3) {}
void Debug::DrawRay(Engine::Vector3, Engine::Vector3, Engine::Color) {}
void Debug::DrawRay(Engine::Vector3, Engine::Vector3, Engine::Color, float) {}
void Debug::DrawRay(Engine::Vector3, Engine::Vector3, Engine::Color, float, bool) {}

#endif

}  // namespace Moorfield::Core
