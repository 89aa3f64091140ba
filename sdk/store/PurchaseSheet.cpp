/*
 * Turns each purchase question into a later buy or cancel answer, read from a terminal descriptor
 * or taken from a script. Both sheets queue asks in open_ and start one coroutine when none is
 * running; it waits a frame, answers from the front and ends once the queue is empty. A callback
 * may withdraw or destroy its sheet, so each coroutine holds its own reference to alive_ and
 * checks it, then its token, before it touches a member again.
 */
#include "sdk/store/PurchaseSheet.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <optional>

namespace Sdk::Store {

namespace {

// Trims and lowercases first, so " BUY\r" reads as "buy". The unsigned char casts are needed
// because isspace and tolower are undefined for negative values.
std::optional<SheetAnswer> SheetAnswerOf(const std::string& line) {
    size_t first = 0;
    size_t last = line.size();
    while (first < last && std::isspace(static_cast<unsigned char>(line[first])))
        ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(line[last - 1])))
        --last;
    std::string word = line.substr(first, last - first);
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (word == "b" || word == "buy" || word == "y" || word == "yes")
        return SheetAnswer::Buy;
    if (word == "c" || word == "cancel" || word == "n" || word == "no")
        return SheetAnswer::Cancel;
    return std::nullopt;
}

// Marks a line that was too long to keep: no answer reads as it.
constexpr const char* kSheetOverlongLine = "\x01";

}  // namespace

// --- the terminal sheet ------------------------------------------------------

TerminalPurchaseSheet::TerminalPurchaseSheet(int fd, std::ostream* out)
    : fd_(fd), out_(out ? out : &std::cerr) {}

// Clears the flag first: when a callback destroys the sheet, the coroutine that called it finds
// out through its shared reference.
TerminalPurchaseSheet::~TerminalPurchaseSheet() {
    *alive_ = false;
    Withdraw();
}

void TerminalPurchaseSheet::Prompt(const SheetRequest& request) {
    *out_ << "[store] Buy \"" << request.title << "\" (" << request.productId << ") for " << request.priceText
          << "? [b]uy / [c]ancel" << std::endl;
}

void TerminalPurchaseSheet::Ask(const SheetRequest& request, AnswerCallback answer) {
    open_.push_back(Open{request, std::move(answer)});
    // A later ask stays unprinted until Listen brings it to the front.
    if (open_.size() == 1)
        Prompt(request);
    if (!listening_) {
        listening_ = std::make_unique<Engine::CancellationTokenSource>();
        Listen(listening_->Token()).Forget();
    }
}

void TerminalPurchaseSheet::Withdraw() {
    open_.clear();
    if (listening_) {
        listening_->Cancel();
        listening_.reset();
    }
}

bool TerminalPurchaseSheet::Poll() {
    while (!ended_) {
        pollfd request{fd_, POLLIN, 0};
        // With a timeout of 0 this returns at once; nothing ready, or an interrupted call, ends
        // this pass until WaitUntil tries again.
        if (::poll(&request, 1, 0) <= 0)
            break;
        if (request.revents & POLLNVAL) {
            // Not an open descriptor: no answer can ever come.
            ended_ = true;
            break;
        }
        // A closed pipe can report POLLHUP without POLLIN; read then returns 0, which marks the
        // end.
        if ((request.revents & (POLLIN | POLLHUP | POLLERR)) == 0)
            break;
        char bytes[512];
        const ssize_t got = ::read(fd_, bytes, sizeof bytes);
        if (got <= 0) {
            ended_ = true;
            break;
        }
        for (ssize_t i = 0; i < got; ++i) {
            if (bytes[i] == '\n') {
                lines_.push_back(discarding_ ? std::string(kSheetOverlongLine) : buffer_);
                buffer_.clear();
                discarding_ = false;
            } else if (!discarding_) {
                buffer_ += bytes[i];
                // A line of 256 bytes is kept. Byte 257 drops the buffer and skips the rest up to
                // the newline, where one marker is queued, so a long line costs one repeated
                // question.
                if (buffer_.size() > kMaxSheetLineBytes) {
                    buffer_.clear();
                    discarding_ = true;
                }
            }
        }
    }
    return !lines_.empty() || ended_;
}

Engine::Async<void> TerminalPurchaseSheet::Listen(Engine::CancellationToken token) {
    const std::shared_ptr<bool> alive = alive_;
    while (!open_.empty()) {
        // Never in the frame of the ask.
        co_await Engine::NextFrame(token);
        co_await Engine::WaitUntil([this] { return Poll(); }, token);
        // Lines already read are used before the end of input counts: with three asks open and
        // "b", "c" and then the end, the answers are buy, cancel, cancel.
        while (!open_.empty() && (!lines_.empty() || ended_)) {
            std::optional<SheetAnswer> answer;
            if (!lines_.empty()) {
                answer = SheetAnswerOf(lines_.front());
                lines_.pop_front();
            } else {
                answer = SheetAnswer::Cancel;
            }
            if (!answer) {
                *out_ << "[store] Please answer b (buy) or c (cancel)." << std::endl;
                Prompt(open_.front().request);
                continue;
            }
            // The ask leaves the queue, and the next question is printed, before the callback
            // runs, because the callback may itself ask or withdraw.
            AnswerCallback callback = std::move(open_.front().answer);
            open_.pop_front();
            if (!open_.empty())
                Prompt(open_.front().request);
            callback(*answer);
            // Returns without resetting listening_: Withdraw has already done so, and a new Ask
            // may have put another coroutine's source there.
            if (!*alive || token.IsCancellationRequested())
                co_return;
        }
    }
    // Nothing is awaited since the queue was found empty, so no ask slips in between; the next one
    // starts a new coroutine.
    listening_.reset();
}

// --- the scripted sheet ------------------------------------------------------

ScriptedPurchaseSheet::~ScriptedPurchaseSheet() {
    *alive_ = false;
    Withdraw();
}

void ScriptedPurchaseSheet::Ask(const SheetRequest& request, AnswerCallback answer) {
    asked_.push_back(request);
    open_.push_back(std::move(answer));
    if (!hold_ && !answering_) {
        answering_ = std::make_unique<Engine::CancellationTokenSource>();
        AnswerLater(answering_->Token()).Forget();
    }
}

// Holding does not cancel a running coroutine; it stops at its next look at hold_. If the hold is
// released before that, the same coroutine carries on and no second one starts.
void ScriptedPurchaseSheet::Hold(bool hold) {
    hold_ = hold;
    if (!hold_ && !open_.empty() && !answering_) {
        answering_ = std::make_unique<Engine::CancellationTokenSource>();
        AnswerLater(answering_->Token()).Forget();
    }
}

bool ScriptedPurchaseSheet::Answer(SheetAnswer answer) {
    if (open_.empty())
        return false;
    AnswerCallback callback = std::move(open_.front());
    open_.pop_front();
    // Comes last because the callback may destroy the sheet; no member is used after it.
    callback(answer);
    return true;
}

void ScriptedPurchaseSheet::Withdraw() {
    open_.clear();
    if (answering_) {
        answering_->Cancel();
        answering_.reset();
    }
}

Engine::Async<void> ScriptedPurchaseSheet::AnswerLater(Engine::CancellationToken token) {
    const std::shared_ptr<bool> alive = alive_;
    co_await Engine::NextFrame(token);
    while (!hold_ && !open_.empty()) {
        SheetAnswer answer = defaultAnswer_;
        if (!script_.empty()) {
            answer = script_.front();
            script_.pop_front();
        }
        AnswerCallback callback = std::move(open_.front());
        open_.pop_front();
        callback(answer);
        if (!*alive || token.IsCancellationRequested())
            co_return;
    }
    answering_.reset();
}

}  // namespace Sdk::Store
