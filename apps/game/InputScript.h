#pragma once
// The program's scripted input (--input FILE): one command a line, played on
// the program's clock, so a session runs the same on the virtual clock, off
// screen and in a window.
//
//   wait SECONDS                 let that much game time pass
//   tap X Y                      press and release at a point
//   tap-node NAME                tap the centre of the first active node of that name
//                                (looked for once a frame for up to kTapNodeWaitSeconds)
//   drag X1 Y1 X2 Y2 SECONDS     press at the first point, move to the second over
//                                that time, release
//   tap-business N PART          tap the centre of a part (a child node: BuyButton,
//                                CollectButton, LevelBubble, AutomateButton) of the
//                                map panel of the season's business N (0: the first),
//                                looked for as tap-node looks
//   tap-tutorial                 tap the centre of the control the tutorial lifts above its
//                                dim (the latest lifted, while it is active), looked for as
//                                tap-node looks
//   hud                          print the HUD's currency texts (one "[Hud]" line)
//   layout                       print what a tap can reach on the drawn frame: each
//                                button's drawn middle, size and text, the tutorial's
//                                finger and what it says ("[Layout]" lines, then
//                                "[Layout] end")
//   panel N                      print the payout text of the map panel of the
//                                season's business N (one "[Panel]" line)
//   back                         the back key
//   type TEXT                    typed into the field that has the keyboard
//   type-backspace               the keyboard's backspace there
//   screenshot FILE              write the next drawn frame as a PNG
//   quit                         end the program as a closed window does
//
// Points are in the 720 × 1280 logical screen as a screenshot shows it:
// origin top-left, y down. Blank lines and lines starting with "#" are
// skipped; words are separated by spaces or tabs.
//
// The file comes from outside: it is read bounded (kMaxFileBytes, lines of
// kMaxLineBytes, kMaxCommands), every number must be finite and in range, and
// a bad line is refused with its line number before anything runs.
//
// Followed (--input-follow FILE, a pipe a driver writes to): the lines are
// read as they come, each when the one before has been played, and the game
// waits for the next line (its clock stands still meanwhile), so a driver can
// read what a "layout" printed before it writes its tap. A bad line stops the
// script there; the end of the file ends the script (the game runs on).
//
// Threading: any thread (values); the player is a main-thread component.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Game {

struct InputCommand {
    enum class Kind {
        Wait,
        Tap,
        TapNode,
        TapBusiness,
        TapTutorial,
        Hud,
        Layout,
        Panel,
        Drag,
        Back,
        Type,
        Backspace,
        Screenshot,
        Quit,
        Console
    };
    Kind kind = Kind::Wait;
    double seconds = 0;
    // Logical screen points, origin top-left.
    float x = 0, y = 0, toX = 0, toY = 0;
    // The node's name, the business panel's part or the screenshot's path.
    std::string text;
    // The season's business of a tap-business or a panel.
    int business = 0;
    int line = 0;
};

struct InputLine {
    // None for a blank line or a comment.
    std::optional<InputCommand> command;
    // Why the line is refused; empty when it is not.
    std::string error;
};

constexpr size_t kMaxInputFileBytes = 1 << 20;
constexpr size_t kMaxInputLineBytes = 1024;
constexpr size_t kMaxInputCommands = 100000;
// The highest business index a tap-business may name.
constexpr int kMaxInputBusiness = 999;
// The longest wait or drag a script may ask for.
constexpr double kMaxInputSeconds = 24 * 3600;
// How long a tap-node looks for its node before the script fails.
constexpr double kTapNodeWaitSeconds = 10;

InputLine ParseInputLine(std::string_view line);

// The whole script; false with "FILE:LINE: why" in *error when it cannot be
// read or a line is refused (then no command is returned).
bool ParseInputScript(std::string_view text, const std::string& name, std::vector<InputCommand>& commands,
                      std::string* error);
bool LoadInputScript(const std::string& path, std::vector<InputCommand>& commands, std::string* error);

// Plays a script on the running game's clock, one step a frame at most:
// survives scene loads and ends the program (Application::Quit) after a
// "quit". A "tap-node" whose node does not come fails the script: the player
// reports it through onFailed and stops.
class InputPlayer final : public Engine::Component {
public:
    InputPlayer() { SetUpdateEnabled(true); }

    void Play(std::vector<InputCommand> commands) { commands_ = std::move(commands); }
    // Plays the lines `readLine` gives after the commands, one when the
    // command before has been played; it may block until a line comes, and
    // answers none at the end of its file.
    void Follow(std::function<std::optional<std::string>()> readLine) { follow_ = std::move(readLine); }
    bool finished() const { return next_ >= commands_.size() && phase_ == Phase::Idle && !follow_; }

    // Asked to write the next drawn frame to the path; none: screenshots are refused.
    std::function<void(const std::string& path)> screenshot;
    std::function<void(const std::string& why)> onFailed;
    // The world centre of a part of a business's map panel; none or false: not there (yet).
    std::function<bool(int business, const std::string& part, Engine::Vector2& world)> findBusinessPart;
    // The world centre of the control the tutorial points at; none or false:
    // no tutorial control (yet).
    std::function<bool(Engine::Vector2& world)> findTutorialTarget;
    // Prints the HUD; none: "hud" does nothing.
    std::function<void()> printHud;
    // Prints the drawn layout; none: "layout" does nothing.
    std::function<void()> printLayout;
    // Prints the panel of the season's business N; none: "panel" does nothing.
    std::function<void(int)> printPanel;
    // Runs a console command line (a `console` line's text).
    std::function<void(const std::string&)> runConsole;
    // "quit": the game's quit (which saves, online to the cloud too); the
    // application's end without one.
    std::function<void()> quit;

    // The logical screen point (origin top-left) as the UI's world point.
    static Engine::Vector2 ToWorld(float x, float y);
    // The centre of the first active node of that name, in world points.
    static bool FindNodeCentre(const std::string& name, Engine::Vector2& world);

protected:
    void Update() override;

private:
    enum class Phase { Idle, Waiting, Seeking, Releasing, Dragging };
    void Begin(const InputCommand& command, double now);
    void Fail(const InputCommand& command, const std::string& why);
    // Whether the seeking command's target is there; its point in point_.
    bool Found();

    // The next followed line as a command; false when there is none (the
    // file ended, or a bad line stopped the script).
    bool TakeFollowed();

    std::vector<InputCommand> commands_;
    std::function<std::optional<std::string>()> follow_;
    int followedLines_ = 0;
    size_t next_ = 0;
    Phase phase_ = Phase::Idle;
    double until_ = 0, began_ = 0;
    InputCommand current_;
    Engine::Vector2 point_{};
};

}  // namespace Game
