#pragma once
// The program's terminal front: the open UI dialogs as text (each dialog on
// screen prints its title, text and numbered buttons once, and again when it
// changes; one answer line presses a button: its number or text, an empty
// line the first one), the loading bar, and the console reader (answers
// given up front, then standard input; "q" quits, "r" resets, "help" lists
// what can be typed, and the game's own commands run once it has started).
//
// Lines are taken in order. A "q" from standard input quits at once, wherever
// it is in the queue. A line at the front waits for a dialog to answer while
// the game starts; once it runs (canReset holds) and no dialog waits, a line
// that is no command answers nothing and is dropped, so it cannot hold up the
// lines behind it. "r" waits until the game runs.
// Input is read in bounded pieces: a line longer than kMaxLineBytes is dropped
// whole, and the reader waits (without spinning) while kMaxQueuedLines lines
// are queued. Everything printed goes through Printable.
//
// Threading: main thread, except the reader thread, which only fills the
// line queue.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/Component.h"
#include "ui/ports/LoadingBar.h"

class DialogBase;
namespace Engine {
class Node;
}

namespace Game {

// What the terminal shows of a dialog on screen, and how it presses a button.
struct DialogView {
    // The dialog itself: a dialog counts as the same while it lives.
    const void* identity = nullptr;
    std::string title, text;
    struct Button {
        std::string label;
        std::function<void()> press;
        // A share button: listed after the others, never the empty line's
        // answer, and alone it does not make the dialog wait for an answer.
        bool share = false;
    };
    std::vector<Button> buttons;
    // The buttons an answer is waited for: all but the share buttons.
    size_t answerable() const;
    // Title, text and labels: a dialog is printed again when they change.
    std::string Signature() const;
};

// The dialogs on screen now, the newest last: first the dialogs no screen
// manager opens (the boot's screen, the intro's next box), found under the
// roots handed to WatchDialogsUnder while those live, in the scene's order;
// then the screen manager's open dialogs in the order they opened, but those
// that let every tap through to the game (a tutorial's). Nothing
// else of the scene is looked at, so a frame with no dialog and no watched
// root costs next to nothing however large the scene.
std::vector<DialogView> ReadOpenDialogs();
// Dialogs that no screen manager opens are looked for under this node (and
// the node itself) until it goes or the watch ends. Watching a root twice is
// watching it once.
void WatchDialogsUnder(Engine::Node* root);
// Ends every watch (the boot is over: what it left behind, hidden, is not
// looked through every frame).
void EndDialogWatches();
// The dialog as the terminal shows it, or none while it is not on screen (not
// active, disabled, closed, or under a canvas that is off).
// Its texts outside its buttons give the title (the first) and the text; its
// active, interactable buttons in the scene's order, each labelled by its
// first text, except that buttons without a text (a tap area) come after the
// labelled ones, labelled "tap", and share buttons (a picture only) last,
// labelled "share": the first labelled button stays the empty line's answer
// and its number stays as it was without the others.
std::optional<DialogView> ReadDialog(const DialogBase& dialog);

// The text with every byte a terminal would act on written out instead: C0 and
// C1 controls and DEL as "\xNN" (line breaks and tabs kept), and bytes that are
// not UTF-8 the same way.
std::string Printable(std::string_view text);

// A command that can be typed, as "help" lists it.
struct TypedCommand {
    std::string syntax, what;
};

// Whether a status line is printed now: only when what it shows has changed
// since the line printed last (the first time, always), and at most once in
// minGapSeconds; a change inside the gap is printed when the gap is over, as
// it then stands, so the last state is always shown.
class ChangeGate {
public:
    explicit ChangeGate(double minGapSeconds = 1.0) : gap_(minGapSeconds) {}
    // `shown` is what the line shows that counts (no frame counter, no
    // seconds ticking down); `now` in seconds.
    bool ShouldPrint(const std::string& shown, double now);

private:
    double gap_;
    bool printed_ = false;
    std::string last_;
    double lastAt_ = 0;
};

class Console {
public:
    static constexpr size_t kMaxQueuedLines = 1000;
    static constexpr size_t kMaxLineBytes = 4096;

    static Console& instance();

    // Lines answered before standard input is read.
    void SetAnswers(std::vector<std::string> answers);
    // Reads standard input on a thread of its own.
    void StartReader();
    // Reads the descriptor until it ends, on the calling thread (StartReader's
    // thread; tests call it directly).
    void ReadAll(int fd);
    // The next line, if one has arrived.
    std::optional<std::string> TakeLine();
    // Standard input has ended and no line is left.
    bool exhausted();
    size_t queuedLines();
    // Lines dropped for being longer than kMaxLineBytes.
    size_t droppedLongLines() const { return droppedLongLines_; }

    // Handles a quit, prints the dialogs on screen that are new or changed,
    // then runs the command at the front or answers the newest dialog from
    // the next line.
    void Pump();
    // Presses the button of the view the line names (a number, a label, an
    // empty line the first); false when it names none.
    static bool Answer(const DialogView& view, const std::string& line);

    // What "help" prints: every command, one a line, the game's among them.
    std::string HelpText() const;

    // The dialogs on screen; by default ReadOpenDialogs.
    std::function<std::vector<DialogView>()> dialogs;

    // The game runs: "r" is taken, and lines that answer nothing are dropped.
    std::function<bool()> canReset;
    std::function<void()> reset;
    // An empty line while the game runs and no dialog waits: the player's tap on the map.
    std::function<void()> tap;
    // A dialog is on its way (loading, or a presentation that opens one):
    // the next line waits for it instead of being taken as a tap or a command.
    std::function<bool()> dialogComing;
    // An input script is still playing: a dialog may wait for it after the lines have ended.
    std::function<bool()> scriptPlaying;
    // The game's own commands while it runs (and no dialog waits): the answer
    // to print for a typed line, or none when the line is none of them; and
    // how "help" lists them.
    std::function<std::optional<std::string>(const std::string& line)> gameCommand;
    std::vector<TypedCommand> commandHelp;
    // What the tutorial asks for now, as a line to type; printed once each
    // time it changes (empty: nothing asked).
    std::function<std::string()> tutorialHint;
    // What "q" does: the game's quit (which saves, online to the cloud too);
    // the application's end without one.
    std::function<void()> quit;
    std::atomic<bool> quitRequested{false};
    int exitCode = 0;

private:
    // Queues one whole line, waiting while the queue is full.
    void Push(std::string line);
    std::optional<std::string> FrontLine();

    std::mutex mutex_;
    std::condition_variable room_;
    std::deque<std::string> lines_;  // under mutex_
    bool ended_ = false;             // under mutex_
    bool readerStarted_ = false;
    bool resetNoted_ = false;
    std::atomic<size_t> droppedLongLines_{0};
    size_t reportedLongLines_ = 0;
    // The dialogs printed and not answered since, by identity and signature.
    struct Shown {
        const void* identity;
        std::string signature;
        bool answered;
    };
    std::vector<Shown> shown_;
    std::string lastHint_;
};

class TerminalLoadingBar final : public LoadingBar {
public:
    void Initialize(int64_t totalBytes) override;
    void SetFileProgress(int64_t bytes) override;
    void SetProgressBar(float fraction, const std::string& text) override;
    void SetFileProgressFull() override;
    void SetFileProgressEmpty() override {}

private:
    void Show(int percent, const std::string& text);
    int64_t total_ = 0;
    int lastPercent_ = -1;
};

}  // namespace Game
