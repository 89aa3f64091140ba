#pragma once
// The sheet the store shows the player before it takes a payment: the
// product's title and price, answered with buy or cancel. The store asks; the
// answer comes back later through the callback, never inside Ask.
//
// - TerminalPurchaseSheet prints the question on stderr and reads the answer
//   from a file descriptor, a line at a time, without ever blocking a frame.
// - ScriptedPurchaseSheet answers as a test tells it.
// The game's window draws its own sheet through the same interface.
//
// A sheet answers each ask at most once. Withdraw drops the asks still open
// (the store that asked is going away); their callbacks are never called.
//
// Threading: main thread only; the answers arrive on the frame loop.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Async.h"
#include "engine/Cancellation.h"

namespace Sdk::Store {

struct SheetRequest {
    std::string productId;
    std::string title;
    std::string description;
    // The price as the player sees it ("$4.99").
    std::string priceText;
};

enum class SheetAnswer { Buy, Cancel };

class PurchaseSheet {
public:
    using AnswerCallback = std::function<void(SheetAnswer)>;
    virtual ~PurchaseSheet() = default;
    virtual void Ask(const SheetRequest& request, AnswerCallback answer) = 0;
    virtual void Withdraw() = 0;
};

// The longest answer line read; a longer line counts as an answer it does not
// understand.
inline constexpr size_t kMaxSheetLineBytes = 256;

class TerminalPurchaseSheet final : public PurchaseSheet {
public:
    // Reads from `fd` (it stays the caller's) and writes to `out` (stderr by default).
    explicit TerminalPurchaseSheet(int fd, std::ostream* out = nullptr);
    ~TerminalPurchaseSheet() override;

    // "b", "buy", "y" or "yes" buys; "c", "cancel", "n" or "no" cancels (any case,
    // spaces around ignored); anything else asks again. The end of the input
    // cancels every open ask. Asks queue: one question at a time.
    void Ask(const SheetRequest& request, AnswerCallback answer) override;
    void Withdraw() override;

private:
    struct Open {
        SheetRequest request;
        AnswerCallback answer;
    };
    Engine::Async<void> Listen(Engine::CancellationToken token);
    // Reads what is there without waiting; true when a whole line (or the end) arrived.
    bool Poll();
    void Prompt(const SheetRequest& request);

    int fd_;
    std::ostream* out_;
    std::deque<Open> open_;
    std::string buffer_;
    bool discarding_ = false;
    bool ended_ = false;
    std::deque<std::string> lines_;
    std::unique_ptr<Engine::CancellationTokenSource> listening_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class ScriptedPurchaseSheet final : public PurchaseSheet {
public:
    // Not held: every ask is answered in the next frame with the next scripted
    // answer, or the default one when none is left.
    void SetDefaultAnswer(SheetAnswer answer) { defaultAnswer_ = answer; }
    void ScriptAnswer(SheetAnswer answer) { script_.push_back(answer); }
    // Held: asks wait until Answer; released, the open ones are answered in the next frame.
    void Hold(bool hold);
    // Answers the oldest open ask; false when none is open.
    bool Answer(SheetAnswer answer);

    const std::vector<SheetRequest>& asked() const { return asked_; }
    size_t openAsks() const { return open_.size(); }

    ~ScriptedPurchaseSheet() override;
    void Ask(const SheetRequest& request, AnswerCallback answer) override;
    void Withdraw() override;

private:
    Engine::Async<void> AnswerLater(Engine::CancellationToken token);

    SheetAnswer defaultAnswer_ = SheetAnswer::Buy;
    std::deque<SheetAnswer> script_;
    bool hold_ = false;
    std::vector<SheetRequest> asked_;
    std::deque<AnswerCallback> open_;
    std::unique_ptr<Engine::CancellationTokenSource> answering_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Sdk::Store
