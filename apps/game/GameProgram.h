#pragma once
// The game program's run, from a read command line to its exit code: the
// shipped content and the data folder checked, the log printed, the device's
// stand-ins installed (the backend offline or online, the outside SDKs, the
// season, the player's services and their save reports), the input script
// loaded, the display chosen (a window, an off-screen frame or the terminal),
// the console and the game's scenes set up, and then the boot run on the
// real-time host until the game quits; at the end the save is finished and
// the run's trouble (a failed save, a boot that never reached Main) becomes
// the exit code. main() only strings the phases together.
//
// Threading: main thread.

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/game/Browser.h"
#include "apps/game/InputScript.h"
#include "apps/game/LinkHandOver.h"
#include "apps/game/Options.h"
#include "engine/Event.h"

class FBConnectionChecker;
class GameUserService;
class FinaleSequence;
class GoalDeveloperTools;
class GoalService;
class SeasonTutorials;
class TimerService;
class GameSeasonService;
class UserDataService;
namespace Engine {
class Node;
class WindowHost;
}  // namespace Engine
namespace Sdk::RemoteConfig {
class LocalRemoteConfig;
}
namespace Sdk::CrashReport {
class LocalCrashReporter;
}
namespace Sdk::Analytics {
class LocalAnalytics;
class LocalCrashReports;
}  // namespace Sdk::Analytics
namespace Sdk::Attribution {
class LocalAttribution;
}

namespace Game {

class Console;
class OfflineBackend;
class OnlineBackend;
class StatusLine;

class GameProgram {
public:
    explicit GameProgram(Options options);
    ~GameProgram();
    GameProgram(const GameProgram&) = delete;
    GameProgram& operator=(const GameProgram&) = delete;

    // The folders, the log, the stand-ins and the input script; an exit code
    // when the program cannot start (else 0).
    int Prepare();
    // The window when there is a display (or the off-screen frame when asked
    // for), else the terminal; an exit code when the choice cannot be met.
    int ChooseDisplay();
    // The console's answers and commands, the game's scenes.
    void SetUpConsole();
    void RegisterScenes();
    // Runs the boot and the game to the end; the program's exit code.
    int Run();

    // Told once with the node that lives through every scene (the console's),
    // when the first boot begins: a program built on the game adds its parts there.
    std::function<void(Engine::Node* console)> onConsoleNode;
    // The folder the shipped content is read from instead of the program's own (empty: the program's).
    std::string contentFolder;

    // The --deep-link was handed to the game already running on the data
    // folder (Prepare did it): the program has nothing more to do.
    bool linkHandedOver() const { return handedOver; }

private:
    int CheckFolders();
    // Hands --deep-link to a game running on the data folder, or listens for
    // later links itself; an exit code when the hand-over failed (else 0).
    int HandOverOrListen();
    void InstallStandIns();
    int LoadScript();
#if defined(MOORFIELD_DEV)
    // "complete-goal", "increment-goal" or "goal-awards" with a track's name:
    // what it did; none for any other line.
    std::optional<std::string> RunGoalDeveloperCommand(const std::string& line);
#endif

    const Options options;
    Console& console;
    std::string programFolder, resources, streaming, dataDir;
    // Made in the order of InstallStandIns, so they go in the reverse order.
    std::unique_ptr<Browser> browser;
    // The links later programs hand to this game.
    LinkHandOver handOver;
    bool handedOver = false;
    std::unique_ptr<OfflineBackend> offlineBackend;
    std::unique_ptr<OnlineBackend> onlineBackend;
    std::unique_ptr<Sdk::RemoteConfig::LocalRemoteConfig> remoteConfigSdk;
    std::unique_ptr<Sdk::CrashReport::LocalCrashReporter> crashReportSdk;
    std::unique_ptr<Sdk::Analytics::LocalAnalytics> analyticsSdk;
    std::unique_ptr<Sdk::Analytics::LocalCrashReports> crashReportsSdk;
    std::unique_ptr<Sdk::Attribution::LocalAttribution> attributionSdk;
    std::unique_ptr<GameSeasonService> season;
    std::unique_ptr<UserDataService> player;
    std::unique_ptr<GameUserService> playerService;
    std::unique_ptr<FBConnectionChecker> connectionChecker;
    std::unique_ptr<GoalService> goals;
#if defined(MOORFIELD_DEV)
    std::unique_ptr<GoalDeveloperTools> goalTools;
#endif
    std::unique_ptr<FinaleSequence> finale;
    std::unique_ptr<SeasonTutorials> tutorials;
    // The game clock of the running scene (null between scenes).
    std::function<TimerService*()> gameClock;
    Engine::Subscription saveRequests, saveReports;
    std::vector<InputCommand> script;
    // The followed script (--input-follow), read as its lines come.
    std::shared_ptr<std::ifstream> followedInput;
    std::unique_ptr<Engine::WindowHost> window;
    StatusLine* status = nullptr;
    // Screenshots the input script asked for, written after the frame is drawn.
    std::vector<std::string> pendingShots;
};

}  // namespace Game
