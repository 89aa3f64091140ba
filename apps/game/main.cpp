// moorfield: the game. Boots through the preloader to the "Main" scene on the
// real-time host (or, with --virtual-clock, on a virtual clock as fast as the
// machine runs), printing each boot step, then one status line a second until
// it quits ("q", Ctrl-C, a closed terminal, window or output, or --seconds);
// on quit it saves and ends.
//
//   moorfield [--seconds N] [--answers A,B,...] [--data-dir DIR] [--virtual-clock [--clock-start S]]
//             [--headless | --offscreen] [--screenshot FILE] [--input FILE]
//             [--analytics-url URL] [--backend URL]
//
// Where it shows: in a window when a display is there (DISPLAY or
// WAYLAND_DISPLAY set and SDL's video starts); drawn off screen with
// --offscreen (no display needed; for screenshots and tests); otherwise, and
// always with --headless, in the terminal. The UI is the same in every mode:
// in the terminal the dialogs on screen are printed and answered from lines.
// --screenshot writes the last frame drawn when the program ends; --input
// plays a script of taps, drags and waits on the program's clock
// (apps/game/InputScript.h).
//
// --backend URL plays online against the backend at URL (server time, the
// cloud save: loaded at the start, saved before the game quits); without it
// the game is a device that cannot reach any server.
// --seconds N quits N seconds after the game last reached "Main" (boots, also
// after a reset, are not counted); a boot that has not reached "Main"
// kBootLimitSeconds after it began (a reset before "Main" does not begin it
// again) then ends the run with exit code 4 instead of waiting for ever.
//
// Dialogs print their buttons and take one line each (a number, a button's
// text, or an empty line for the first button): from --answers first, then
// from standard input. "r" on its own line saves and resets the game once it
// runs; an empty line while no dialog waits taps the first business's buy or
// collect button on the map, whichever shows.
//
// Exit codes: 0 a clean end; 1 the program cannot start (content, data
// folder, the off-screen frame) or a screenshot cannot be written; 2 a bad
// command line or input script; 3 a dialog waited and the input had ended; 4
// the game never reached (or did not reach again) "Main"; 5 the game's last
// save failed, so progress is lost; 6 the input script could not be played (a
// node to tap was not there).

#include "apps/game/GameProgram.h"
#include "apps/game/Options.h"

int main(int argc, char** argv) {
    Game::GameProgram program(Game::ParseOptions(argc, argv));
    if (const int problem = program.Prepare())
        return problem;
    if (program.linkHandedOver())
        return 0;
    if (const int problem = program.ChooseDisplay())
        return problem;
    program.SetUpConsole();
    program.RegisterScenes();
    return program.Run();
}
