/*
 * Turns typed lines into button presses, commands and taps, and turns the dialogs on screen into
 * text. Two threads share a locked queue: the reader cuts input into lines and appends them, and
 * the main thread removes them in Console::Pump. Each Pump handles a quit first, then takes a
 * fresh snapshot of the open dialogs, prints what is new, and gives at most one queued line to the
 * newest unanswered dialog or, without one, to the game. Snapshots hold text and press callbacks,
 * so a press has to cope with a button that has gone since.
 */
#include "apps/game/Terminal.h"
#include "apps/game/LowerCase.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/Application.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLayout.h"
#include "story/sharing/ShareButton.h"
#include "ui/GameScreenManager.h"
#include "ui/ports/DialogBase.h"

namespace Game {

namespace {

std::string Trim(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    // Cannot be npos here: the search above already found a character that is kept.
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// The form in which commands and labels are compared: "  HELP\r" gives "help", so input with CRLF
// line ends works too. It is for comparing only; the game's commands get the line as it was typed.
std::string Command(const std::string& line) {
    return Lower(Trim(line));
}

void Present(const DialogView& view) {
    std::printf("\n+-- %s\n", Printable(view.title).c_str());
    size_t at = 0;
    const std::string& text = view.text;
    // The test is <= so that an empty text still prints one bare "| " line, and a text ending in a
    // line break prints an empty last line. The loop ends through the break, when no further line
    // break is found.
    while (at <= text.size()) {
        const size_t end = text.find('\n', at);
        std::printf(
            "| %s\n",
            Printable(text.substr(at, end == std::string::npos ? std::string::npos : end - at)).c_str());
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    for (size_t i = 0; i < view.buttons.size(); ++i)
        std::printf("|  [%zu] %s\n", i + 1, Printable(view.buttons[i].label).c_str());
    // Counts without share buttons, so a dialog that has only those lists them above and still
    // says it has no buttons. In the other branch buttons[0] is an answerable one, because Read
    // puts the share buttons last.
    if (view.answerable() == 0)
        std::printf("+-- (no buttons)\n");
    else
        std::printf("+-- answer with a number or a button's text (empty line: %s)\n",
                    Printable(view.buttons[0].label).c_str());
    std::fflush(stdout);
}

// The length of the UTF-8 sequence that starts at text[at], or 0 when the bytes
// there are not one (overlong forms, surrogates and code points past U+10FFFF
// are not).
size_t Utf8Length(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return (unsigned char)text[i]; };
    const unsigned char lead = byte(at);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    // Leads C0 and C1 are left out because they could only spell code points below 0x80, which
    // have a one-byte form.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The second byte's range is narrowed for four leads. E0 80 80 would be an overlong
        // U+0000, ED A0 80 is the surrogate U+D800, and F4 90 80 80 would be U+110000; each fails
        // on its second byte.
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
    // The length test must come first: it keeps byte(at + 1) and the loop below from reading past
    // the end when the text stops in the middle of a sequence.
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

}  // namespace

// Copies printable ASCII and whole UTF-8 sequences, and escapes the rest byte by byte. ESC comes
// out as "\x1B", so a title or a typed line that is echoed cannot move the cursor or change
// colours.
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
        // Zero stands for both an ASCII control and a broken sequence; the branch below treats
        // them alike.
        const size_t length = c >= 0x80 ? Utf8Length(text, at) : 0;
        // U+0080 to U+009F are controls too (CSI among them).
        const bool control = length == 2 && c == 0xC2 && (unsigned char)text[at + 1] <= 0x9F;
        if (length == 0 || control) {
            // A bad byte is escaped alone and the scan resumes at the next one, so a broken lead
            // does not swallow the good text after it. A C1 control is escaped as both its bytes:
            // U+009B becomes "\xC2\x9B".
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

// Goes straight to the queue, not through Push: the queue limit does not hold the caller up, and a
// "q" among the answers keeps its turn instead of quitting at once. Call it before StartReader, or
// typed lines may get in ahead of the answers.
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

// Both `line` and `tooLong` live across reads, since a line may be split over several pieces or
// one piece may hold many lines. Once a line is too long its bytes are skipped up to the next line
// break, so memory stays bounded however long it runs.
void Console::ReadAll(int fd) {
    std::string line;
    bool tooLong = false;
    const auto endLine = [&] {
        if (tooLong)
            ++droppedLongLines_;
        else
            Push(std::move(line));
        // Push may have moved the string away, which leaves its content unspecified; clearing
        // makes it surely empty for the next line.
        line.clear();
        tooLong = false;
    };
    static constexpr size_t kPiece = 64 * 1024;
    std::vector<char> buffer(kPiece);
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        // A read interrupted by a signal is tried again; any other error ends the input just as
        // its end does.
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
                // Tested before appending, so the buffer never grows past the limit: a line of
                // 4096 bytes is kept, one of 4097 is dropped and counted once.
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
        // Set only after the last line has been pushed. Were it set earlier, exhausted() could
        // hold for a moment with a line still to come, and Pump would end the run with a dialog
        // unanswered.
        std::lock_guard lock(mutex_);
        ended_ = true;
    }
}

// Runs on the reader's thread. The "q" test comes before the lock and the wait, so a "q" just read
// raises the flag even when the queue is full.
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
    // Wakes the reader if it waits in Push for room. The lock is already released, so the reader
    // can take it at once.
    room_.notify_one();
    return line;
}

// Looks without taking, so a line that cannot be used yet keeps its place. Other code only appends
// at the back, so the front seen here is still the one TakeLine removes afterwards on the main
// thread.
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

// Both conditions are read under one lock, so the answer fits a single moment. Answers given up
// front count as lines left.
bool Console::exhausted() {
    std::lock_guard lock(mutex_);
    return ended_ && lines_.empty();
}

void Console::Pump() {
    // The exchange reads and clears the flag in one step, so one request quits once, and a second
    // "q" raises it anew and calls quit again.
    if (quitRequested.exchange(false)) {
        std::printf("[Console] quit requested\n");
        std::fflush(stdout);
        quit ? quit() : Engine::Application::Quit();
        return;
    }
    // The reader's counter is read once into `dropped`, so the number printed and the number
    // remembered agree even if another line is dropped meanwhile.
    if (const size_t dropped = droppedLongLines_; dropped != reportedLongLines_) {
        std::printf("  (%zu line(s) longer than %zu bytes ignored)\n", dropped - reportedLongLines_,
                    kMaxLineBytes);
        reportedLongLines_ = dropped;
    }
    if (tutorialHint) {
        std::string hint = tutorialHint();
        if (hint != lastHint_) {
            if (!hint.empty())
                std::printf("[Tutorial] in the terminal: %s\n", Printable(hint).c_str());
            // The empty hint is remembered too, so a hint that goes away and comes back is printed
            // again.
            lastHint_ = std::move(hint);
        }
    }
    // Must stay alive and unchanged to the end of the call: `dialog` below points into it.
    const std::vector<DialogView> views = dialogs ? dialogs() : ReadOpenDialogs();
    std::vector<Shown> still;
    const DialogView* dialog = nullptr;
    // Rebuilds the list of known dialogs from those on screen now. One that has left is forgotten
    // and is printed afresh if it returns; one whose text changes gets a new signature, so it is
    // printed and waits for an answer again.
    for (const DialogView& view : views) {
        const std::string signature = view.Signature();
        auto known = std::find_if(shown_.begin(), shown_.end(), [&](const Shown& s) {
            return s.identity == view.identity && s.signature == signature;
        });
        if (known == shown_.end()) {
            Present(view);
            // A dialog without answerable buttons starts as answered, so it is shown but never
            // chosen to take a line.
            still.push_back({view.identity, signature, view.answerable() == 0});
        } else {
            still.push_back(*known);
        }
        // Later views overwrite earlier ones, so the newest unanswered dialog gets the line.
        if (!still.back().answered)
            dialog = &view;
    }
    shown_ = std::move(still);
    const std::optional<std::string> front = FrontLine();
    const std::string command = front ? Command(*front) : std::string();
    if (front && command == "q") {
        TakeLine();
        std::printf("[Console] quit\n");
        std::fflush(stdout);
        quit ? quit() : Engine::Application::Quit();
        return;
    }
    // "help" is answered at once, booting or not, unless the waiting dialog has a button of that name.
    if (front && command == "help" &&
        !(dialog && std::any_of(dialog->buttons.begin(), dialog->buttons.end(),
                                [](const DialogView::Button& b) { return Command(b.label) == "help"; }))) {
        TakeLine();
        std::fputs(HelpText().c_str(), stdout);
        std::fflush(stdout);
        return;
    }
    if (!dialog) {
        // Returning without TakeLine leaves the line queued, to be looked at again at the next
        // call.
        if (!front || (dialogComing && dialogComing()))
            return;
        // A dialog without buttons (a reveal playing) covers the map: a tap waits until it has gone.
        if (command.empty() && !views.empty())
            return;
        // Without a canReset callback the game counts as not running, and lines then stay queued.
        const bool running = canReset && canReset();
        if (command == "r") {
            if (running) {
                TakeLine();
                // Lets the notice below be printed again for an "r" typed too early after this
                // reset. Until the game runs, the "r" stays at the front and the flag keeps the
                // notice from repeating at every call.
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
            if (command.empty() && tap) {
                tap();
            } else if (!command.empty()) {
                // Gets the line as typed, not the lowered form, so names and capitals in it
                // survive.
                if (const std::optional<std::string> answer =
                        gameCommand ? gameCommand(*front) : std::nullopt)
                    std::printf("%s\n", Printable(*answer).c_str());
                else
                    std::printf("  (\"%s\" is no command: help lists what can be typed)\n",
                                Printable(*front).c_str());
            }
        }
        std::fflush(stdout);
        return;
    }
    std::optional<std::string> line = TakeLine();
    if (!line) {
        // An input script still playing may answer it with a tap; a run that is
        // already ending does not wait for it.
        if (exhausted() && !(scriptPlaying && scriptPlaying()) && !Engine::Application::isQuitting()) {
            std::fprintf(stderr, "moorfield: a dialog waits for an answer and the input has ended\n");
            std::fflush(stdout);
            exitCode = 3;
            // Ends the application directly, not through the `quit` callback, with exit code 3
            // telling the caller why.
            Engine::Application::Quit();
        }
        return;
    }
    // Marked before the press, so a dialog that stays on screen unchanged for a while, closing for
    // example, does not take the next line as a second answer. A line that names no button undoes
    // the mark, and the dialog waits on.
    const std::string signature = dialog->Signature();
    for (Shown& s : shown_)
        if (s.identity == dialog->identity && s.signature == signature)
            s.answered = true;
    if (!Answer(*dialog, *line)) {
        for (Shown& s : shown_)
            if (s.identity == dialog->identity && s.signature == signature)
                s.answered = false;
        std::printf("  (no such button: \"%s\")\n", Printable(*line).c_str());
    }
}

namespace {

// Every canvas at or above the node is on.
bool CanvasesOn(const Engine::Node* node) {
    // Begins at the node itself; a null node gives true, which ReadUnder relies on for a root
    // without a parent.
    for (const Engine::Node* at = node; at != nullptr; at = at->parent())
        if (const auto* canvas = at->GetComponent<Engine::Canvas>(); canvas != nullptr && !canvas->enabled())
            return false;
    return true;
}

// A label's text as the screen shows it: its markup tags are drawn, not printed.
std::string ShownText(const Engine::RichText& label) {
    return Engine::ParseRichText(label.text(), {}, label.richText()).plain;
}

std::string FirstText(const Engine::Node* node) {
    std::vector<const Engine::Node*> stack{node};
    while (!stack.empty()) {
        const Engine::Node* at = stack.back();
        stack.pop_back();
        if (!at->activeSelf())
            continue;
        if (const auto* label = at->GetComponent<Engine::RichText>(); label && label->enabled())
            if (std::string shown = ShownText(*label); !shown.empty())
                return shown;
        // Pushed last to first, so the first child is popped first: children A, B, C are visited
        // as A, B, C, each with its whole subtree before the next.
        for (size_t i = at->childCount(); i-- > 0;)
            stack.push_back(at->GetChild(i));
    }
    return {};
}

// Does not check whether the dialog itself is on screen: ReadDialog and ReadUnder do that before
// calling. Buttons are gathered in three lists and joined at the end, which fixes the numbers the
// player types.
DialogView Read(const DialogBase& dialog) {
    DialogView view;
    view.identity = &dialog;
    std::vector<std::string> texts;
    std::vector<DialogView::Button> shares, pictures;
    // Depth first in the scene's order, without recursion; a button's texts are its label.
    std::vector<const Engine::Node*> stack{dialog.node()};
    while (!stack.empty()) {
        const Engine::Node* at = stack.back();
        stack.pop_back();
        if (!at->activeSelf())
            continue;
        if (auto* button = at->GetComponent<Engine::Button>()) {
            if (button->enabled() && button->interactable()) {
                // The press may run after the button has been destroyed, so it holds a Ref and
                // looks it up again; if the button has gone, the press does nothing.
                Engine::Ref<Engine::Button> ref(button);
                const bool share = at->GetComponent<ShareButton>() != nullptr;
                std::string label = FirstText(at);
                // A button with no text of its own (a tap area, a picture) is
                // a tap on the screen: it comes after the labelled ones.
                const bool picture = !share && label.empty();
                if (share && label.empty())
                    label = "share";
                if (picture)
                    label = "tap";
                (share     ? shares
                 : picture ? pictures
                           : view.buttons)
                    .push_back({std::move(label),
                                [ref] {
                                    if (Engine::Button* b = ref.Get())
                                        b->onClick.Invoke();
                                },
                                share});
            }
            // Skips the button's subtree, even for a disabled button, so its label does not show
            // up again in the dialog's text.
            continue;
        }
        if (const auto* label = at->GetComponent<Engine::RichText>(); label && label->enabled())
            if (std::string shown = ShownText(*label); !shown.empty())
                texts.push_back(std::move(shown));
        for (size_t i = at->childCount(); i-- > 0;)
            stack.push_back(at->GetChild(i));
    }
    for (DialogView::Button& picture : pictures)
        view.buttons.push_back(std::move(picture));
    for (DialogView::Button& share : shares)
        view.buttons.push_back(std::move(share));
    // Texts "A", "B", "C" give the title "A" and the text "B\nC". With no text at all, title and
    // text stay empty.
    if (!texts.empty()) {
        view.title = texts.front();
        for (size_t i = 1; i < texts.size(); ++i)
            view.text += (i > 1 ? "\n" : "") + texts[i];
    }
    return view;
}

// The roots of the dialogs no screen manager opens (main thread only).
std::vector<Engine::Ref<Engine::Node>>& WatchedRoots() {
    static std::vector<Engine::Ref<Engine::Node>> roots;
    return roots;
}

// Every dialog on screen at or under the node, in the scene's order. The
// caller has checked that the node is active in the scene.
void ReadUnder(const Engine::Node* root, std::vector<DialogView>& views) {
    // The walk below starts at the root, so the canvases above it are checked once here; those
    // further down are checked on the way.
    if (!CanvasesOn(root->parent()))
        return;
    std::vector<const Engine::Node*> stack{root};
    while (!stack.empty()) {
        const Engine::Node* at = stack.back();
        stack.pop_back();
        // Leaving a node out leaves out everything under it, so no node reached needs its parents
        // checked again.
        if (!at->activeSelf() || at->IsDestroyRequested())
            continue;
        if (const auto* canvas = at->GetComponent<Engine::Canvas>(); canvas != nullptr && !canvas->enabled())
            continue;
        if (const auto* dialog = at->GetComponent<DialogBase>();
            dialog && dialog->enabled() && !dialog->isClosed()) {
            views.push_back(Read(*dialog));
            continue;  // a dialog's own parts are not dialogs of their own
        }
        for (size_t i = at->childCount(); i-- > 0;)
            stack.push_back(at->GetChild(i));
    }
}

}  // namespace

// The dialog is reached directly here, not by a walk from above, so its whole chain of parents is
// checked for being active and for canvases that are off.
std::optional<DialogView> ReadDialog(const DialogBase& dialog) {
    const Engine::Node* node = dialog.node();
    if (node == nullptr || !dialog.enabled() || dialog.isClosed() || node->IsDestroyRequested() ||
        !node->activeInHierarchy() || !CanvasesOn(node))
        return std::nullopt;
    return Read(dialog);
}

void WatchDialogsUnder(Engine::Node* root) {
    if (root == nullptr)
        return;
    std::vector<Engine::Ref<Engine::Node>>& roots = WatchedRoots();
    // Roots that have been destroyed are dropped first, so the list does not grow with nodes that
    // came and went.
    std::erase_if(roots, [](const Engine::Ref<Engine::Node>& at) { return at.Get() == nullptr; });
    for (const Engine::Ref<Engine::Node>& at : roots)
        if (at.Get() == root)
            return;
    roots.emplace_back(root);
}

void EndDialogWatches() {
    WatchedRoots().clear();
}

// The order matters to Pump, which answers the last waiting view: a manager's dialog goes before a
// watched one when both wait.
std::vector<DialogView> ReadOpenDialogs() {
    std::vector<DialogView> views;
    std::vector<Engine::Ref<Engine::Node>>& roots = WatchedRoots();
    std::erase_if(roots, [](const Engine::Ref<Engine::Node>& at) { return at.Get() == nullptr; });
    for (const Engine::Ref<Engine::Node>& root : roots)
        if (const Engine::Node* at = root.Get(); at != nullptr && at->activeInHierarchy())
            ReadUnder(at, views);
    if (const GameScreenManager* screens = GameScreenManager::instance())
        for (const DialogBase* dialog : screens->openDialogs()) {
            // A tutorial's dialog lets every tap through to the game: it stands between the player and
            // nothing.
            if (screens->hooks.passesTapsThrough && screens->hooks.passesTapsThrough(*dialog))
                continue;
            if (std::optional<DialogView> view = ReadDialog(*dialog))
                views.push_back(std::move(*view));
        }
    return views;
}

size_t DialogView::answerable() const {
    return size_t(std::count_if(buttons.begin(), buttons.end(), [](const Button& b) { return !b.share; }));
}

// The separator keeps the parts apart: title "A" with text "BC" differs from title "AB" with text
// "C". Labels count as well, so a button that is enabled or renamed prints the dialog again.
std::string DialogView::Signature() const {
    std::string out = title + '\x1f' + text;
    for (const Button& button : buttons)
        out += '\x1f' + button.label;
    return out;
}

std::string Console::HelpText() const {
    std::vector<TypedCommand> commands{{"help", "lists what can be typed (this list)"}};
    commands.insert(commands.end(), commandHelp.begin(), commandHelp.end());
    commands.push_back({"(empty line)", "taps the first business: buys it, or collects its cash"});
    commands.push_back({"r", "resets the game (once it has started)"});
    commands.push_back({"q", "quits (the game saves first)"});
    size_t width = 0;
    for (const TypedCommand& c : commands)
        width = std::max(width, c.syntax.size());
    // Pads each syntax to the longest plus two spaces. With a longest of 12, "help" gets 12 + 2 -
    // 4 = 10 spaces, so all descriptions start in one column.
    std::string text = "[Console] what can be typed, one command a line:\n";
    for (const TypedCommand& c : commands)
        text += "  " + c.syntax + std::string(width + 2 - c.syntax.size(), ' ') + c.what + "\n";
    text +=
        "  While a dialog waits, a line answers it: a button's number or text (an empty line: the first).\n";
    return text;
}

bool ChangeGate::ShouldPrint(const std::string& shown, double now) {
    if (printed_ && shown == last_)
        return false;
    // A refused change is not stored, so it stays pending. With a gap of 1 second, "A" printed at
    // 10.0 and "B" seen at 10.4 prints nothing; "B" is printed from 11.0 on. If it is "A" again by
    // then, nothing is printed.
    if (printed_ && now - lastAt_ < gap_)
        return false;
    printed_ = true;
    last_ = shown;
    lastAt_ = now;
    return true;
}

bool Console::Answer(const DialogView& view, const std::string& raw) {
    const std::string line = Lower(Trim(raw));
    // One past the last index means no button picked; every branch that finds nothing leaves it
    // so.
    size_t pick = view.buttons.size();
    if (line.empty()) {
        if (view.answerable() > 0)
            pick = 0;
    } else if (std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isdigit(c); }) &&
               line.size() < 4) {
        // At most three digits get here, so stoi cannot overflow. "2" picks index 1; "0" or a
        // number past the last button picks none. A label that is itself such a short number
        // cannot be chosen by its text.
        const size_t n = size_t(std::stoi(line));
        if (n >= 1 && n <= view.buttons.size())
            pick = n - 1;
    } else {
        // The first of several equal labels wins; the others can be reached only by number.
        for (size_t i = 0; i < view.buttons.size(); ++i)
            if (Lower(Trim(view.buttons[i].label)) == line) {
                pick = i;
                break;
            }
    }
    if (pick >= view.buttons.size())
        return false;
    std::printf("  -> %s\n", Printable(view.buttons[pick].label).c_str());
    std::fflush(stdout);
    // Copied: pressing may close or destroy the dialog the view was read from.
    const std::function<void()> press = view.buttons[pick].press;
    if (press)
        press();
    return true;
}

void TerminalLoadingBar::Initialize(int64_t totalBytes) {
    total_ = totalBytes;
    // Makes the next Show print whatever its percentage, so a second download starts its own
    // lines.
    lastPercent_ = -1;
}

void TerminalLoadingBar::SetFileProgress(int64_t bytes) {
    // A total of zero or less is unknown: nothing is shown and nothing is divided by it.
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
    // Prints only when the percentage enters another quarter: after 10, 24 is silent, 25 prints
    // and 40 is silent again. The second test is needed because -1 / 25 is 0 in C++, which would
    // silence a first value below 25.
    if (percent / 25 == lastPercent_ / 25 && lastPercent_ >= 0)
        return;
    lastPercent_ = percent;
    std::printf("[Loading] %3d%% %s\n", percent, Printable(text).c_str());
}

}  // namespace Game
