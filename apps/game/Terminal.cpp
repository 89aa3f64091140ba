#include "apps/game/Terminal.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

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

std::string Command(const std::string& line) {
    return Lower(Trim(line));
}

// The length of the UTF-8 sequence that starts at text[at], or 0 when the bytes
// there are not one (overlong forms, surrogates and code points past U+10FFFF
// are not).
size_t Utf8Length(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return (unsigned char)text[i]; };
    const unsigned char lead = byte(at);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto escape = [&out](unsigned char c) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    };
    for (size_t at = 0; at < text.size();) {
        const unsigned char c = (unsigned char)text[at];
        if (c == '\n' || c == '\t' || (c >= 0x20 && c < 0x7F)) {
            out += char(c);
            ++at;
            continue;
        }
        const size_t length = c >= 0x80 ? Utf8Length(text, at) : 0;
        // U+0080 to U+009F are controls too (CSI among them).
        const bool control = length == 2 && c == 0xC2 && (unsigned char)text[at + 1] <= 0x9F;
        if (length == 0 || control) {
            for (size_t i = 0; i < std::max<size_t>(length, 1); ++i)
                escape((unsigned char)text[at + i]);
            at += std::max<size_t>(length, 1);
            continue;
        }
        out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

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
    std::thread([this] { ReadAll(STDIN_FILENO); }).detach();
}

void Console::ReadAll(int fd) {
    std::string line;
    bool tooLong = false;
    const auto endLine = [&] {
        if (tooLong)
            ++droppedLongLines_;
        else
            Push(std::move(line));
        line.clear();
        tooLong = false;
    };
    static constexpr size_t kPiece = 64 * 1024;
    std::vector<char> buffer(kPiece);
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        const char* at = buffer.data();
        const char* const end = at + got;
        while (at < end) {
            const char* newline = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
            const char* stop = newline ? newline : end;
            if (!tooLong) {
                if (line.size() + size_t(stop - at) > kMaxLineBytes) {
                    tooLong = true;
                    line.clear();
                } else {
                    line.append(at, stop);
                }
            }
            if (!newline)
                break;
            endLine();
            at = newline + 1;
        }
    }
    if (tooLong || !line.empty())
        endLine();  // the last line may end without a line break
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
    }
}

void Console::Push(std::string line) {
    if (Command(line) == "q") {
        quitRequested = true;
        return;
    }
    std::unique_lock lock(mutex_);
    // A flood of lines (yes '' | ...) waits here, so the reader stops reading
    // instead of spinning; what is queued is what dialogs can use.
    room_.wait(lock, [this] { return lines_.size() < kMaxQueuedLines; });
    lines_.push_back(std::move(line));
}

std::optional<std::string> Console::TakeLine() {
    std::optional<std::string> line;
    {
        std::lock_guard lock(mutex_);
        if (lines_.empty())
            return std::nullopt;
        line = std::move(lines_.front());
        lines_.pop_front();
    }
    room_.notify_one();
    return line;
}

std::optional<std::string> Console::FrontLine() {
    std::lock_guard lock(mutex_);
    if (lines_.empty())
        return std::nullopt;
    return lines_.front();
}

size_t Console::queuedLines() {
    std::lock_guard lock(mutex_);
    return lines_.size();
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
    if (const size_t dropped = droppedLongLines_; dropped != reportedLongLines_) {
        std::printf("  (%zu line(s) longer than %zu bytes ignored)\n", dropped - reportedLongLines_,
                    kMaxLineBytes);
        reportedLongLines_ = dropped;
    }
    TerminalDialog* dialog = nullptr;
    for (auto it = open_.rbegin(); it != open_.rend(); ++it)
        if ((*it)->waiting()) {
            dialog = *it;
            break;
        }
    const std::optional<std::string> front = FrontLine();
    const std::string command = front ? Command(*front) : std::string();
    if (front && command == "q") {
        TakeLine();
        std::printf("[Console] quit\n");
        Engine::Application::Quit();
        return;
    }
    if (!dialog) {
        if (!front)
            return;
        const bool running = canReset && canReset();
        if (command == "r") {
            if (running) {
                TakeLine();
                resetNoted_ = false;
                std::printf("[Console] reset\n");
                reset();
            } else if (!resetNoted_) {
                resetNoted_ = true;
                std::printf("[Console] r: the game resets once it has started\n");
            }
        } else if (running) {
            // Nothing asks for it and the game runs: it must not hold up the lines behind it.
            TakeLine();
            if (command.empty() && tap)
                tap();
            else if (!command.empty())
                std::printf("  (nothing waits for an answer: \"%s\" ignored; q quits, r resets)\n",
                            Printable(*front).c_str());
        }
        std::fflush(stdout);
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
    if (!dialog->Answer(*line))
        std::printf("  (no such button: \"%s\")\n", Printable(*line).c_str());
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
    std::printf("\n+-- %s\n", Printable(title_).c_str());
    std::string text = content_;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t end = text.find('\n', at);
        std::printf(
            "| %s\n",
            Printable(text.substr(at, end == std::string::npos ? std::string::npos : end - at)).c_str());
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
        std::printf("|  [%zu] %s\n", i + 1, Printable(buttons_[i].text).c_str());
    std::printf("+-- answer with a number or a button's text (empty line: %s)\n",
                Printable(buttons_[0].text).c_str());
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
    std::printf("  -> %s\n", Printable(buttons_[pick].text).c_str());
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
    std::printf("[Loading] %3d%% %s\n", percent, Printable(text).c_str());
}

}  // namespace Game
