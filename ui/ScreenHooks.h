#pragma once
// What the screen manager reads of the subsystems built after it and of the
// boot: presentation state of the map, story scenes, the boss fight, the
// tutorial overlay, the welcome-back dialog, the intro, the UI sequence queue,
// and what kind a dialog is. Each subsystem (or the boot) installs the hooks
// of its own state; an empty hook reads as "not happening" (false, 0, none).
//
// Threading: main thread.

#include <functional>
#include <memory>

#include "data/records/ScreenID.h"

namespace Engine {
class AudioClip;
}
class DialogBase;

struct ScreenHooks {
    using Flag = std::function<bool()>;
    using DialogKind = std::function<bool(const DialogBase&)>;

    // The game controller's intro sequence is running.
    Flag introSequenceActive;
    // The season's boss fight is about to start.
    Flag bossFightPending;
    // How many plot points (story scenes and tutorials) run now.
    std::function<int()> activePlotPointCount;
    // Of them, the story scenes on a stage (a tutorial over the game is none).
    std::function<int()> activeStoryScenes;
    // The finale boss fight's seconds left (0 when there is none).
    std::function<float()> finaleBossSecondsRemaining;
    // The tutorial's dim overlay exists.
    Flag dimScreenActive;
    // The welcome-back dialog is open.
    Flag welcomeBackDialogActive;
    // A UI sequence runs or is queued.
    Flag sequenceActive;
    // The map's own presentations.
    Flag characterSparkleActive;
    Flag businessSparkleSequenceActive;
    Flag rewardTrackerAnimating;
    Flag rewardTrackerProgressRunning;

    // Kinds of dialog the gates and the back key look for.
    DialogKind isPlotPointDialog;
    // A dialog that stands between the player and nothing: a tutorial's
    // plot-point dialog, which lets every tap through to the game.
    DialogKind passesTapsThrough;
    DialogKind isEventLoadingDialog;
    DialogKind isBossFightDialog;
    DialogKind isTimeSkipDialog;
    DialogKind isCrateDialog;
    // Whether the permanent map configuration lists the dialog's class as an event dialog.
    DialogKind isEventDialogType;

    // The music every screen plays on entry.
    std::function<std::shared_ptr<Engine::AudioClip>()> gameMusicLoop;
    // Stores the screen shown now as the player's last screen.
    std::function<void(ScreenID)> recordLastScreen;
};

namespace ScreenHookReads {
inline bool Read(const ScreenHooks::Flag& flag) {
    return flag && flag();
}
inline bool Read(const ScreenHooks::DialogKind& kind, const DialogBase& dialog) {
    return kind && kind(dialog);
}
}  // namespace ScreenHookReads
