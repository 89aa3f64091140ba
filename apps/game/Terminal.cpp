#include "apps/game/Terminal.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "engine/Application.h"
#include "engine/Node.h"

namespace Game {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string Trim(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

}  // namespace

Console& Console::instance() {
    // Never destroyed: the reader thread may still be blocked in a read at exit.
    static Console* console = new Console();
    return *console;
}

void Console::SetAnswers(std::vector<std::string> answers) {
    std::lock_guard lock(mutex_);
    for (auto& answer : answers)
        lines_.push_back(std::move(answer));
}

void Console::StartReader() {
    if (readerStarted_)
        return;
    readerStarted_ = true;
    // Detached: a blocked read must not hold up the program's exit.
    std::thread([this] {
        std::string line;
        while (std::getline(std::cin, line)) {
            std::lock_guard lock(mutex_);
            // A flood of lines (yes '' | ...) keeps only what dialogs can use.
            if (lines_.size() < kMaxQueuedLines)
                lines_.push_back(line);
        }
        std::lock_guard lock(mutex_);
        ended_ = true;
    }).detach();
}

std::optional<std::string> Console::TakeLine() {
    std::lock_guard lock(mutex_);
    if (lines_.empty())
        return std::nullopt;
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

bool Console::exhausted() {
    std::lock_guard lock(mutex_);
    return ended_ && lines_.empty();
}

void Console::Open(TerminalDialog* dialog) {
    if (std::find(open_.begin(), open_.end(), dialog) == open_.end())
        open_.push_back(dialog);
}

void Console::Close(TerminalDialog* dialog) {
    open_.erase(std::remove(open_.begin(), open_.end(), dialog), open_.end());
}

void Console::Pump() {
    if (quitRequested.exchange(false)) {
        std::printf("[Console] quit requested\n");
        Engine::Application::Quit();
        return;
    }
    TerminalDialog* dialog = nullptr;
    for (auto it = open_.rbegin(); it != open_.rend(); ++it)
        if ((*it)->waiting()) {
            dialog = *it;
            break;
        }
    if (!dialog) {
        // Without a dialog only the commands are taken; other lines wait for one.
        std::string command;
        {
            std::lock_guard lock(mutex_);
            if (lines_.empty())
                return;
            command = Lower(Trim(lines_.front()));
        }
        if (command == "q") {
            TakeLine();
            std::printf("[Console] quit\n");
            Engine::Application::Quit();
        } else if (command == "r" && canReset && canReset()) {
            TakeLine();
            std::printf("[Console] reset\n");
            reset();
        }
        return;
    }
    std::optional<std::string> line = TakeLine();
    if (!line) {
        if (exhausted()) {
            std::fprintf(stderr, "moorfield: a dialog waits for an answer and the input has ended\n");
            std::fflush(stdout);
            exitCode = 3;
            Engine::Application::Quit();
        }
        return;
    }
    if (Lower(Trim(*line)) == "q") {
        std::printf("[Console] quit\n");
        Engine::Application::Quit();
        return;
    }
    if (!dialog->Answer(*line))
        std::printf("  (no such button: \"%s\")\n", line->c_str());
}

void TerminalDialog::Initialize(const std::string& title, const std::string& content,
                                const std::string& okText, std::function<void()> onCancel,
                                std::function<void()> onOk, bool hideCancel, bool /*useRedButton*/,
                                bool useOkButton) {
    title_ = title;
    content_ = content;
    buttons_.clear();
    if (useOkButton)
        buttons_.push_back({okText.empty() ? "OK" : okText, std::move(onOk)});
    if (!hideCancel)
        buttons_.push_back({"CANCEL", std::move(onCancel)});
    hasContent_ = true;
    dirty_ = true;
    presented_ = false;
}

void TerminalDialog::OnEnable() {
    if (hasContent_)
        dirty_ = true;
}

void TerminalDialog::OnDisable() {
    presented_ = false;
    dirty_ = false;
    Console::instance().Close(this);
}

void TerminalDialog::OnDestroy() {
    Console::instance().Close(this);
}

void TerminalDialog::Update() {
    if (dirty_)
        Present();
}

void TerminalDialog::Present() {
    dirty_ = false;
    std::printf("\n+-- %s\n", title_.c_str());
    std::string text = content_;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t end = text.find('\n', at);
        std::printf("| %s\n",
                    text.substr(at, end == std::string::npos ? std::string::npos : end - at).c_str());
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    if (buttons_.empty()) {
        std::printf("+-- (no buttons)\n");
        std::fflush(stdout);
        return;
    }
    for (size_t i = 0; i < buttons_.size(); ++i)
        std::printf("|  [%zu] %s\n", i + 1, buttons_[i].text.c_str());
    std::printf("+-- answer with a number or a button's text (empty line: %s)\n", buttons_[0].text.c_str());
    std::fflush(stdout);
    presented_ = true;
    Console::instance().Open(this);
}

bool TerminalDialog::Answer(const std::string& raw) {
    const std::string line = Lower(Trim(raw));
    size_t pick = buttons_.size();
    if (line.empty()) {
        pick = 0;
    } else if (std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isdigit(c); }) &&
               line.size() < 4) {
        const size_t n = size_t(std::stoi(line));
        if (n >= 1 && n <= buttons_.size())
            pick = n - 1;
    } else {
        for (size_t i = 0; i < buttons_.size(); ++i)
            if (Lower(buttons_[i].text) == line)
                pick = i;
    }
    if (pick >= buttons_.size())
        return false;
    std::printf("  -> %s\n", buttons_[pick].text.c_str());
    presented_ = false;
    Console::instance().Close(this);
    auto action = buttons_[pick].action;
    if (action)
        action();
    return true;
}

void TerminalLoadingBar::Initialize(int64_t totalBytes) {
    total_ = totalBytes;
    lastPercent_ = -1;
}

void TerminalLoadingBar::SetFileProgress(int64_t bytes) {
    if (total_ > 0)
        Show(int(bytes * 100 / total_), "downloading");
}

void TerminalLoadingBar::SetProgressBar(float fraction, const std::string& text) {
    Show(int(fraction * 100), text);
}

void TerminalLoadingBar::SetFileProgressFull() {
    Show(100, "");
}

void TerminalLoadingBar::Show(int percent, const std::string& text) {
    percent = std::clamp(percent, 0, 100);
    if (percent / 25 == lastPercent_ / 25 && lastPercent_ >= 0)
        return;
    lastPercent_ = percent;
    std::printf("[Loading] %3d%% %s\n", percent, text.c_str());
}

}  // namespace Game
