#pragma once
// Running the game program and the backend program as child processes: start
// one with its output in a file (and, when asked, its standard input a pipe
// the test writes to), wait for its output to say something, read what it
// said, stop it. The backend program restarts on the same port and database,
// as a server that went down and came back does.
//
// Threading: the test's thread. Header-only.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace ProgramRuns {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

// A child process with its output (both streams) in `log`.
struct Child {
    pid_t pid = -1;
    int input = -1;  // the write end of its standard input, when it has a pipe

    // Writes a line to its standard input (when it has a pipe).
    void Say(const std::string& line) const {
        if (input < 0)
            return;
        const std::string text = line + "\n";
        (void)!::write(input, text.data(), text.size());
    }
    void Signal(int signal) const {
        if (pid > 0)
            ::kill(pid, signal);
    }
    // Waits for it to end, at most `seconds` (then it is killed); its status, or none when it was killed.
    std::optional<int> Wait(double seconds = 120) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (std::chrono::steady_clock::now() < limit) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                Close();
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        Close();
        return std::nullopt;
    }
    void Close() {
        if (input >= 0)
            ::close(input);
        input = -1;
        pid = -1;
    }
};

// Starts a program with its output in `log`; its standard input is /dev/null,
// or a pipe (Child::Say) with `withInput`.
inline Child Spawn(const std::vector<std::string>& arguments, const std::filesystem::path& log,
                   bool withInput = false) {
    Child child;
    int pipeFds[2] = {-1, -1};
    if (withInput && ::pipe2(pipeFds, O_CLOEXEC) != 0)
        return child;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (withInput)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (withInput) {
        ::close(pipeFds[0]);
        child.input = pipeFds[1];
    }
    return child;
}

// Waits for the child's output to satisfy `done`, at most `seconds`; false if
// it ended first or the time passed.
inline bool WaitForOutput(pid_t child, const std::filesystem::path& log,
                          const std::function<bool(const std::string&)>& done, double seconds = 60) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < limit) {
        if (done(ReadFile(log)))
            return true;
        // Ended (not reaped: the caller waits for it itself)?
        siginfo_t info{};
        if (::waitid(P_PID, id_t(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child)
            return done(ReadFile(log));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The backend program on loopback, its database kept across restarts.
struct BackendProgram {
    std::string program;
    std::filesystem::path database, keyFile, adminKeyFile, folder;
    // More arguments of every start ("--no-default-promos").
    std::vector<std::string> extraArguments;
    int port = 0;  // 0 before the first start: a free one is taken, and kept
    Child child;
    int starts = 0;

    // Starts it (on its port once it has one); false when it does not say it listens.
    bool Start() {
        const std::filesystem::path log = folder / ("server-" + std::to_string(++starts) + ".log");
        std::vector<std::string> arguments = {program,           "--port",     std::to_string(port), "--db",
                                              database.string(), "--key-file", keyFile.string()};
        if (!adminKeyFile.empty()) {
            arguments.push_back("--admin-key-file");
            arguments.push_back(adminKeyFile.string());
        }
        arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
        child = Spawn(arguments, log);
        if (child.pid <= 0 || !WaitForOutput(child.pid, log, [](const std::string& text) {
                return text.find('\n') != std::string::npos;
            }))
            return false;
        const std::string first = ReadFile(log);
        const std::string prefix = "listening on 127.0.0.1:";
        if (first.rfind(prefix, 0) != 0)
            return false;
        port = std::stoi(first.substr(prefix.size()));
        return true;
    }
    void Stop() {
        if (child.pid <= 0)
            return;
        child.Signal(SIGTERM);
        child.Wait(30);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
};

}  // namespace ProgramRuns
