#pragma once
// Moorfield::Core::Debug: the one front through which the game logs.
//
// Error-level logging (LogError, LogErrorFormat, LogException), the assertion
// logs and the three properties exist in every build. Everything else —
// information and warning logs, assertions, breaks and debug drawing — is for
// DEV and STAGE builds only, and is called through the DEBUG_* macros below: in
// a PRODUCTION build those calls disappear together with their arguments, which
// are then never evaluated. (The operations are still declared there, so the
// calls keep compiling; they are just never emitted, and a direct call outside
// the macros fails to link in production.)
//
// Area tags ("[AssetManager]", "#RemoteConfig#") are written by callers into the
// message text; the front adds nothing of its own.
//
// Threading: any thread; the engine's log sink serialises lines.

#include <atomic>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "core/BuildFlavour.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Moorfield::Core {

// A message of any value; the log records its text form ("Null" for null).
class LogMessage {
public:
    LogMessage(std::nullptr_t) : text_("Null") {}
    LogMessage(const char* text) : text_(text ? text : "Null") {}
    LogMessage(std::string_view text) : text_(text) {}
    LogMessage(const std::string& text) : text_(text) {}
    // A live object or null.
    LogMessage(const Engine::Object* object) : text_(object ? object->name() : "Null") {}
    template <class T>
    LogMessage(const Engine::Ref<T>& ref) : LogMessage(static_cast<const Engine::Object*>(ref.Get())) {}
    template <class T, std::enable_if_t<std::is_arithmetic_v<T>, int> = 0>
    LogMessage(T value) : text_(Engine::FormatArg(value).ToString()) {}

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

class Debug {
public:
    Debug() = default;

    // --- every build -----------------------------------------------------
    static void LogError(const LogMessage& message);
    static void LogError(const LogMessage& message, const Engine::LogContext& context);
    template <class... A>
    static void LogErrorFormat(std::string_view format, const A&... args) {
        WriteFormat(Engine::LogType::Error, nullptr, format, {Engine::FormatArg(args)...});
    }
    template <class... A>
    static void LogErrorFormat(const Engine::LogContext& context, std::string_view format, const A&... args) {
        WriteFormat(Engine::LogType::Error, context, format, {Engine::FormatArg(args)...});
    }
    static void LogException(const std::exception& exception);
    static void LogException(const std::exception& exception, const Engine::LogContext& context);

    // Assertion logs: recorded only in builds with engine assertions (DEV, STAGE).
    static void LogAssertion(const LogMessage& message);
    static void LogAssertion(const LogMessage& message, const Engine::LogContext& context);
    template <class... A>
    static void LogAssertionFormat(std::string_view format, const A&... args) {
        if constexpr (kDebugLogs)
            WriteFormat(Engine::LogType::Assert, nullptr, format, {Engine::FormatArg(args)...});
    }
    template <class... A>
    static void LogAssertionFormat(const Engine::LogContext& context, std::string_view format,
                                   const A&... args) {
        if constexpr (kDebugLogs)
            WriteFormat(Engine::LogType::Assert, context, format, {Engine::FormatArg(args)...});
    }

    static bool developerConsoleVisible();
    static void SetDeveloperConsoleVisible(bool visible);
    static bool isDebugBuild() { return kDebugLogs; }
    static Engine::Logger& logger() { return Engine::Logger::instance(); }

    // --- DEV and STAGE only: call through the DEBUG_* macros ---------------
    static void Log(const LogMessage& message);
    static void Log(const LogMessage& message, const Engine::LogContext& context);
    template <class... A>
    static void LogFormat(std::string_view format, const A&... args) {
        DebugFormat(Engine::LogType::Log, nullptr, format, {Engine::FormatArg(args)...});
    }
    template <class... A>
    static void LogFormat(const Engine::LogContext& context, std::string_view format, const A&... args) {
        DebugFormat(Engine::LogType::Log, context, format, {Engine::FormatArg(args)...});
    }
    static void LogWarning(const LogMessage& message);
    static void LogWarning(const LogMessage& message, const Engine::LogContext& context);
    template <class... A>
    static void LogWarningFormat(std::string_view format, const A&... args) {
        DebugFormat(Engine::LogType::Warning, nullptr, format, {Engine::FormatArg(args)...});
    }
    template <class... A>
    static void LogWarningFormat(const Engine::LogContext& context, std::string_view format,
                                 const A&... args) {
        DebugFormat(Engine::LogType::Warning, context, format, {Engine::FormatArg(args)...});
    }
    static void Assert(bool condition);
    static void Assert(bool condition, const Engine::LogContext& context);
    static void Assert(bool condition, const LogMessage& message);
    static void Assert(bool condition, const LogMessage& message, const Engine::LogContext& context);
    template <class... A>
    static void AssertFormat(bool condition, std::string_view format, const A&... args) {
        if (!condition)
            DebugFormat(Engine::LogType::Assert, nullptr, format, {Engine::FormatArg(args)...});
    }
    template <class... A>
    static void AssertFormat(bool condition, const Engine::LogContext& context, std::string_view format,
                             const A&... args) {
        if (!condition)
            DebugFormat(Engine::LogType::Assert, context, format, {Engine::FormatArg(args)...});
    }
    static void Break();
    static void DebugBreak();
    static void ClearDeveloperConsole();
    static void DrawLine(Engine::Vector3 start, Engine::Vector3 end);
    static void DrawLine(Engine::Vector3 start, Engine::Vector3 end, Engine::Color color);
    static void DrawLine(Engine::Vector3 start, Engine::Vector3 end, Engine::Color color, float duration);
    static void DrawLine(Engine::Vector3 start, Engine::Vector3 end, Engine::Color color, float duration,
                         bool depthTest);
    static void DrawRay(Engine::Vector3 start, Engine::Vector3 direction);
    static void DrawRay(Engine::Vector3 start, Engine::Vector3 direction, Engine::Color color);
    static void DrawRay(Engine::Vector3 start, Engine::Vector3 direction, Engine::Color color,
                        float duration);
    static void DrawRay(Engine::Vector3 start, Engine::Vector3 direction, Engine::Color color, float duration,
                        bool depthTest);

private:
    static void WriteFormat(Engine::LogType type, const Engine::LogContext& context, std::string_view format,
                            const std::vector<Engine::FormatArg>& args);
    // Defined in DEV and STAGE builds only.
    static void DebugFormat(Engine::LogType type, const Engine::LogContext& context, std::string_view format,
                            const std::vector<Engine::FormatArg>& args);
};

// One call site's memory for LOG_ERROR_ONCE.
class LogOnceSite {
public:
    // True the first time it is asked since the last RearmAll.
    bool First() {
        const uint32_t epoch = s_epoch.load(std::memory_order_relaxed);
        return _loggedIn.exchange(epoch, std::memory_order_relaxed) != epoch;
    }
    // Every site logs its next miss again (tests, so that each sees a site's first miss).
    static void RearmAll() { s_epoch.fetch_add(1, std::memory_order_relaxed); }

private:
    std::atomic<uint32_t> _loggedIn{0};
    static inline std::atomic<uint32_t> s_epoch{1};
};

}  // namespace Moorfield::Core

// Logs an error the first time this line runs and stays quiet after: for a
// service look-up that finds nothing where the caller's work (a payout, a save,
// a reward, a progress change) is lost, and which may come again every frame.
// The message is evaluated only when it is logged. Every build; any thread.
#define LOG_ERROR_ONCE(...)                                         \
    do {                                                            \
        static ::Moorfield::Core::LogOnceSite moorfieldLogOnceSite; \
        if (moorfieldLogOnceSite.First())                           \
            ::Moorfield::Core::Debug::LogError(__VA_ARGS__);        \
    } while (0)

#if MOORFIELD_DEBUG_LOGS
#define MOORFIELD_DEBUG_CALL(op, ...) ::Moorfield::Core::Debug::op(__VA_ARGS__)
#else
// The call is type-checked but discarded: no code, no evaluated arguments.
#define MOORFIELD_DEBUG_CALL(op, ...)                  \
    do {                                               \
        if constexpr (false) {                         \
            ::Moorfield::Core::Debug::op(__VA_ARGS__); \
        }                                              \
    } while (0)
#endif

#define DEBUG_LOG(...) MOORFIELD_DEBUG_CALL(Log, __VA_ARGS__)
#define DEBUG_LOG_FORMAT(...) MOORFIELD_DEBUG_CALL(LogFormat, __VA_ARGS__)
#define DEBUG_LOG_WARNING(...) MOORFIELD_DEBUG_CALL(LogWarning, __VA_ARGS__)
#define DEBUG_LOG_WARNING_FORMAT(...) MOORFIELD_DEBUG_CALL(LogWarningFormat, __VA_ARGS__)
#define DEBUG_ASSERT(...) MOORFIELD_DEBUG_CALL(Assert, __VA_ARGS__)
#define DEBUG_ASSERT_FORMAT(...) MOORFIELD_DEBUG_CALL(AssertFormat, __VA_ARGS__)
#define DEBUG_BREAK() MOORFIELD_DEBUG_CALL(Break)
#define DEBUG_DEBUG_BREAK() MOORFIELD_DEBUG_CALL(DebugBreak)
#define DEBUG_CLEAR_DEVELOPER_CONSOLE() MOORFIELD_DEBUG_CALL(ClearDeveloperConsole)
#define DEBUG_DRAW_LINE(...) MOORFIELD_DEBUG_CALL(DrawLine, __VA_ARGS__)
#define DEBUG_DRAW_RAY(...) MOORFIELD_DEBUG_CALL(DrawRay, __VA_ARGS__)
