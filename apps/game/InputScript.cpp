/*
 * Turns lines of text into input commands and plays them against the UI's event system. Parsing
 * comes first: a line gives a command, nothing or an error, and a script reaches the caller only
 * when all its lines pass. During play, Update first moves the running command on by its phase,
 * then starts further commands while the phase is idle. A command that needs time leaves another
 * phase behind, which is what ends that loop until a later frame. Fail drops the remaining
 * commands and the followed source together, so the player counts as finished afterwards.
 */
#include "engine/StringCopyWarnings.h"  // first: GCC 12 reports std::string's own copies here

#include "apps/game/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "engine/Application.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/render/Letterbox.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"

namespace Game {

namespace {

// The words are views into the caller's buffer and must not outlive it. Runs of blanks make no
// empty words: "tap  10\t20 " gives "tap", "10" and "20".
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        const size_t begin = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t')
            ++at;
        if (at > begin)
            words.push_back(line.substr(begin, at - begin));
    }
    return words;
}

// A finite number written whole ("1.5", "-3", "2e1"); nothing else.
std::optional<double> Number(std::string_view word) {
    if (word.empty() || word.size() > 64)
        return std::nullopt;
    // strtod needs a terminated string, which a view into a longer line does not have.
    const std::string text(word);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an ERANGE left by an earlier
    // call would refuse a good number.
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // The end check refuses trailing characters, as in "1.5x", and the range check refuses
    // "1e999".
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value))
        return std::nullopt;
    // strtod also reads hexadecimal and "nan"/"inf"; a script writes decimals.
    for (char c : text)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' ||
              c == 'E'))
            return std::nullopt;
    return value;
}

// The command stays unset, so a result carries an error or a command but not both.
InputLine Refuse(std::string why) {
    InputLine out;
    out.error = std::move(why);
    return out;
}

}  // namespace

// While `why` is empty the line is still good. Each check runs only if the ones before it passed,
// so the first problem is the one reported, and words[n] is read only after the word count is
// known to fit.
InputLine ParseInputLine(std::string_view line) {
    // Splitting at '\n' leaves the '\r' of a CRLF file on the line. It has to go before the
    // control character check, which would refuse it.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.size() > kMaxInputLineBytes)
        return Refuse("the line is longer than " + std::to_string(kMaxInputLineBytes) + " bytes");
    // The cast matters where char is signed: bytes of UTF-8 text above 0x7f would be negative and
    // pass for control characters. Tabs are let through because they separate words.
    for (char c : line)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
            return Refuse("the line holds a control character");
    const std::vector<std::string_view> words = Words(line);
    // A word has at least one character, so words[0][0] exists. A "#" counts only at the start of
    // the first word; after a "tap 1 2" it would be an extra word and fail the count.
    if (words.empty() || words[0][0] == '#')
        return {};
    const std::string_view verb = words[0];
    InputCommand command;
    // `n` counts the words after the verb, hence the n + 1: "tap 10 20" has three words for n = 2.
    const auto arity = [&](size_t n, const char* usage) -> std::string {
        return words.size() == n + 1 ? std::string() : std::string("usage: ") + usage;
    };
    // Both ends are allowed, so "wait 0" and "wait 86400" pass. `out` is written only on success.
    const auto seconds = [&](std::string_view word, double& out) -> std::string {
        const auto value = Number(word);
        if (!value || *value < 0 || *value > kMaxInputSeconds)
            return "\"" + std::string(word) + "\" is not a number of seconds from 0 to " +
                   std::to_string(int(kMaxInputSeconds));
        out = *value;
        return {};
    };
    // The comparison with floor refuses "1.5" but takes "2e1" as 20. The range is tested before
    // the conversion, because converting a double that does not fit an int is undefined.
    const auto business = [&](std::string_view word) -> std::string {
        const auto index = Number(word);
        if (!index || *index < 0 || *index > kMaxInputBusiness || *index != std::floor(*index))
            return "\"" + std::string(word) + "\" is not a business number from 0 to " +
                   std::to_string(kMaxInputBusiness);
        command.business = int(*index);
        return {};
    };
    // The edges belong to the screen, so "720 1280" is still a point. Both numbers are checked
    // before either coordinate is written.
    const auto point = [&](std::string_view wx, std::string_view wy, float& x, float& y) -> std::string {
        const auto vx = Number(wx), vy = Number(wy);
        if (!vx || !vy || *vx < 0 || *vy < 0 || *vx > Engine::Letterbox::kLogicalWidth ||
            *vy > Engine::Letterbox::kLogicalHeight)
            return "\"" + std::string(wx) + " " + std::string(wy) + "\" is not a point of the " +
                   std::to_string(Engine::Letterbox::kLogicalWidth) + " x " +
                   std::to_string(Engine::Letterbox::kLogicalHeight) + " screen";
        x = float(*vx);
        y = float(*vy);
        return {};
    };
    std::string why;
    if (verb == "wait") {
        command.kind = InputCommand::Kind::Wait;
        why = arity(1, "wait SECONDS");
        if (why.empty())
            why = seconds(words[1], command.seconds);
    } else if (verb == "tap") {
        command.kind = InputCommand::Kind::Tap;
        why = arity(2, "tap X Y");
        if (why.empty())
            why = point(words[1], words[2], command.x, command.y);
    } else if (verb == "tap-node") {
        command.kind = InputCommand::Kind::TapNode;
        why = arity(1, "tap-node NAME");
        if (why.empty())
            command.text = words[1];
    } else if (verb == "tap-business") {
        command.kind = InputCommand::Kind::TapBusiness;
        why = arity(2, "tap-business N PART");
        if (why.empty())
            why = business(words[1]);
        if (why.empty())
            command.text = words[2];
    } else if (verb == "tap-tutorial") {
        command.kind = InputCommand::Kind::TapTutorial;
        why = arity(0, "tap-tutorial");
    } else if (verb == "panel") {
        command.kind = InputCommand::Kind::Panel;
        why = arity(1, "panel N");
        if (why.empty())
            why = business(words[1]);
    } else if (verb == "hud") {
        command.kind = InputCommand::Kind::Hud;
        why = arity(0, "hud");
    } else if (verb == "layout") {
        command.kind = InputCommand::Kind::Layout;
        why = arity(0, "layout");
    } else if (verb == "drag") {
        command.kind = InputCommand::Kind::Drag;
        why = arity(5, "drag X1 Y1 X2 Y2 SECONDS");
        if (why.empty())
            why = point(words[1], words[2], command.x, command.y);
        if (why.empty())
            why = point(words[3], words[4], command.toX, command.toY);
        if (why.empty())
            why = seconds(words[5], command.seconds);
    } else if (verb == "back") {
        command.kind = InputCommand::Kind::Back;
        why = arity(0, "back");
    } else if (verb == "type") {
        command.kind = InputCommand::Kind::Type;
        if (words.size() < 2)
            why = "usage: type TEXT";
        // The words are joined again with single spaces, so "type a   b" types "a b": runs of
        // blanks and tabs are not kept.
        for (size_t i = 1; i < words.size(); ++i)
            command.text += (i > 1 ? " " : "") + std::string(words[i]);
    } else if (verb == "type-backspace") {
        command.kind = InputCommand::Kind::Backspace;
        why = arity(0, "type-backspace");
    } else if (verb == "screenshot") {
        command.kind = InputCommand::Kind::Screenshot;
        why = arity(1, "screenshot FILE");
        if (why.empty())
            command.text = words[1];
    } else if (verb == "quit") {
        command.kind = InputCommand::Kind::Quit;
        why = arity(0, "quit");
    } else if (verb == "console") {
        command.kind = InputCommand::Kind::Console;
        if (words.size() < 2)
            why = "usage: console COMMAND";
        for (size_t i = 1; i < words.size(); ++i)
            command.text += (i > 1 ? " " : "") + std::string(words[i]);
    } else {
        // The echoed verb is cut to 40 bytes, since a line without blanks could otherwise put 1024
        // bytes into the message.
        why = "unknown command \"" + std::string(verb.substr(0, 40)) + "\"";
    }
    if (!why.empty())
        return Refuse(std::move(why));
    InputLine out;
    out.command = std::move(command);
    return out;
}

// Commands are gathered in a local vector and handed over at the very end, so on failure the
// caller's vector keeps what it held.
bool ParseInputScript(std::string_view text, const std::string& name, std::vector<InputCommand>& commands,
                      std::string* error) {
    std::vector<InputCommand> parsed;
    const auto fail = [&](int line, const std::string& why) {
        if (error)
            *error = name + ":" + std::to_string(line) + ": " + why;
        return false;
    };
    if (text.size() > kMaxInputFileBytes)
        return fail(0, "longer than " + std::to_string(kMaxInputFileBytes) + " bytes");
    int number = 0;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        const std::string_view line =
            text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        // A last line without a newline is still played, and a final newline adds no empty line:
        // "a\nb" and "a\nb\n" both give two lines.
        at = end == std::string_view::npos ? text.size() : end + 1;
        // Blank lines and comments are counted too, so the number in a message matches the one an
        // editor shows.
        ++number;
        InputLine result = ParseInputLine(line);
        if (!result.error.empty())
            return fail(number, result.error);
        if (!result.command)
            continue;
        // Tested before the push, so exactly kMaxInputCommands commands fit and the next one is
        // refused.
        if (parsed.size() >= kMaxInputCommands)
            return fail(number, "more than " + std::to_string(kMaxInputCommands) + " commands");
        result.command->line = number;
        parsed.push_back(std::move(*result.command));
    }
    commands = std::move(parsed);
    return true;
}

bool LoadInputScript(const std::string& path, std::vector<InputCommand>& commands, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error)
            *error = path + ": cannot be read";
        return false;
    }
    std::string text;
    // One byte more than allowed: a file over the limit fills it and ParseInputScript refuses the
    // size, while a file of exactly the limit passes. The size need not be asked for beforehand.
    text.resize(kMaxInputFileBytes + 1);
    file.read(text.data(), std::streamsize(text.size()));
    // A file shorter than the buffer makes read set the stream's fail state, which is expected
    // here; gcount tells how much arrived.
    text.resize(size_t(file.gcount()));
    return ParseInputScript(text, path, commands, error);
}

// Script points count y downwards and world points upwards, so only y is turned over: with a
// height of 1280, (100, 200) becomes (100, 1080).
Engine::Vector2 InputPlayer::ToWorld(float x, float y) {
    return {x, float(Engine::Letterbox::kLogicalHeight) - y};
}

// On false, `world` is left as it was.
bool InputPlayer::FindNodeCentre(const std::string& name, Engine::Vector2& world) {
    const Engine::Runtime* runtime = Engine::Runtime::current();
    if (runtime == nullptr)
        return false;
    // Depth first in drawing order, without recursion: scenes may be deep.
    std::vector<Engine::Node*> stack;
    // The stack hands back the last node pushed, so roots go on in reverse to be visited in order.
    // The children below are pushed the same way.
    for (auto it = runtime->roots().rbegin(); it != runtime->roots().rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        Engine::Node* node = stack.back();
        stack.pop_back();
        // An inactive node is dropped before its children are pushed, so its whole subtree is left
        // out.
        if (node == nullptr || !node->activeSelf())
            continue;
        if (node->name() == name) {
            // A node with the right name but no RectTransform does not end the search, which goes
            // on into its children and the nodes after it.
            if (const auto* rect = node->GetComponent<Engine::RectTransform>()) {
                const Engine::Vector2 c = rect->rect().center();
                const Engine::Vector3 point = rect->TransformPoint({c.x, c.y, 0});
                world = {point.x, point.y};
                return true;
            }
        }
        for (size_t i = node->childCount(); i-- > 0;)
            stack.push_back(node->GetChild(i));
    }
    return false;
}

// The point goes into point_, which the press and the later release both use. An unset finder
// counts as "not there", so such a tap fails once the seeking time is over.
bool InputPlayer::Found() {
    switch (current_.kind) {
        case InputCommand::Kind::TapBusiness:
            return findBusinessPart && findBusinessPart(current_.business, current_.text, point_);
        case InputCommand::Kind::TapTutorial:
            return findTutorialTarget && findTutorialTarget(point_);
        default:
            return FindNodeCentre(current_.text, point_);
    }
}

// `command` must not refer to an element of commands_, which is cleared before the line number is
// read. The state is reset before onFailed runs, so the callback already sees finished() as true.
void InputPlayer::Fail(const InputCommand& command, const std::string& why) {
    commands_.clear();
    follow_ = nullptr;
    next_ = 0;
    phase_ = Phase::Idle;
    if (onFailed)
        onFailed("line " + std::to_string(command.line) + ": " + why);
}

// Expects the idle phase. Commands done at once leave it idle and Update goes on to the next; the
// others set a phase and rely on current_ in later frames.
void InputPlayer::Begin(const InputCommand& command, double now) {
    Engine::EventSystem& events = Engine::EventSystem::Get();
    current_ = command;
    switch (command.kind) {
        case InputCommand::Kind::Wait:
            phase_ = Phase::Waiting;
            until_ = now + command.seconds;
            break;
        case InputCommand::Kind::Tap:
            point_ = ToWorld(command.x, command.y);
            // Only the press happens now. The release comes with the next Update, so the UI has
            // the pointer down between two updates.
            events.PointerDown(point_);
            phase_ = Phase::Releasing;
            break;
        case InputCommand::Kind::Hud:
            if (printHud)
                printHud();
            break;
        case InputCommand::Kind::Layout:
            if (printLayout)
                printLayout();
            break;
        case InputCommand::Kind::Panel:
            if (printPanel)
                printPanel(command.business);
            break;
        case InputCommand::Kind::TapNode:
        case InputCommand::Kind::TapBusiness:
        case InputCommand::Kind::TapTutorial:
            // The node may still be coming (a dialog opening): looked for once a frame.
            until_ = now + kTapNodeWaitSeconds;
            phase_ = Phase::Seeking;
            break;
        case InputCommand::Kind::Drag:
            point_ = ToWorld(command.x, command.y);
            events.PointerDown(point_);
            // began_ and until_ give Update the share of the drag that has passed.
            began_ = now;
            until_ = now + command.seconds;
            phase_ = Phase::Dragging;
            break;
        case InputCommand::Kind::Back:
            Engine::Input::PressKey(Engine::KeyCode::Escape);
            break;
        case InputCommand::Kind::Type:
            Engine::InputField::TypeText(command.text);
            break;
        case InputCommand::Kind::Backspace:
            Engine::InputField::Backspace();
            break;
        case InputCommand::Kind::Screenshot:
            // A missing printing hook is passed over silently, but a missing screenshot hook stops
            // the script.
            if (!screenshot)
                return Fail(command, "a screenshot needs a window or --offscreen");
            screenshot(command.text);
            break;
        case InputCommand::Kind::Quit:
            quit ? quit() : Engine::Application::Quit();
            break;
        case InputCommand::Kind::Console:
            if (runConsole)
                runConsole(command.text);
            break;
    }
}

void InputPlayer::Update() {
    // Read once, so the commands started in this frame share the same start time.
    const double now = Engine::Time::realtimeSinceStartup();
    Engine::EventSystem& events = Engine::EventSystem::Get();
    switch (phase_) {
        case Phase::Idle:
            break;
        case Phase::Waiting:
            // A wait of 2 seconds begun at 5.0 ends in the first frame at or after 7.0. It then
            // breaks instead of returning, so the next command starts in that same frame.
            if (now < until_)
                return;
            phase_ = Phase::Idle;
            break;
        case Phase::Seeking:
            // The target is looked for before the time limit is tested, so one that appears in the
            // last frame is still tapped.
            if (Found()) {
                events.PointerDown(point_);
                phase_ = Phase::Releasing;
            } else if (now >= until_) {
                switch (current_.kind) {
                    case InputCommand::Kind::TapBusiness:
                        Fail(current_, "no active " + current_.text + " on the panel of business " +
                                           std::to_string(current_.business) + " to tap");
                        break;
                    case InputCommand::Kind::TapTutorial:
                        Fail(current_, "no tutorial control to tap");
                        break;
                    default:
                        Fail(current_, "no active node \"" + current_.text + "\" to tap");
                        break;
                }
            }
            return;
        case Phase::Releasing:
            // Released at the point that was pressed, even if the node has moved since. Returning
            // here keeps the next command for the following frame.
            events.PointerUp(point_);
            phase_ = Phase::Idle;
            return;
        case Phase::Dragging: {
            const Engine::Vector2 from = ToWorld(current_.x, current_.y);
            const Engine::Vector2 to = ToWorld(current_.toX, current_.toY);
            const double span = until_ - began_;
            // Half a second into a 2 second drag, t is 0.25 and the pointer is a quarter of the
            // way. The minimum keeps a late frame from overshooting, and a drag of 0 seconds goes
            // straight to 1 without dividing by zero.
            const float t = span > 0 ? float(std::min(1.0, (now - began_) / span)) : 1.0f;
            events.PointerMove(from + (to - from) * t);
            if (t >= 1) {
                events.PointerUp(to);
                phase_ = Phase::Idle;
            }
            return;
        }
    }
    // Commands that take no time follow each other in the same frame, but a
    // screenshot ends it: the frame it shows is this one, before a quit or a
    // tap after it changes what is drawn.
    while (phase_ == Phase::Idle && (next_ < commands_.size() || TakeFollowed())) {
        // A copy, because Begin may call Fail, which clears commands_ while the command is still
        // in use.
        const InputCommand command = commands_[next_++];
        Begin(command, now);
        if (command.kind == InputCommand::Kind::Screenshot)
            break;
    }
}

// Leaves exactly one command in commands_ with next_ at 0, ready for Update's loop. Update calls
// it only when idle and out of commands, which matters because reading a line may block.
bool InputPlayer::TakeFollowed() {
    while (follow_) {
        const std::optional<std::string> line = follow_();
        if (!line) {
            // Dropping the reader keeps it from being asked again after its end and lets
            // finished() become true.
            follow_ = nullptr;
            return false;
        }
        ++followedLines_;
        // The limit here is on lines, blank ones and comments included, while ParseInputScript
        // limits commands.
        if (line->size() > kMaxInputLineBytes || followedLines_ > int(kMaxInputCommands)) {
            // Carries nothing but the line number, which is all that Fail takes from it.
            InputCommand where;
            where.line = followedLines_;
            follow_ = nullptr;
            Fail(where, followedLines_ > int(kMaxInputCommands) ? "too many lines" : "the line is too long");
            return false;
        }
        InputLine parsed = ParseInputLine(*line);
        if (!parsed.error.empty()) {
            InputCommand where;
            where.line = followedLines_;
            follow_ = nullptr;
            Fail(where, parsed.error);
            return false;
        }
        if (!parsed.command)
            continue;
        parsed.command->line = followedLines_;
        // The played commands are not kept: only the one now is needed.
        commands_.assign(1, std::move(*parsed.command));
        next_ = 0;
        return true;
    }
    return false;
}

}  // namespace Game
