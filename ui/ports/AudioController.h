#pragma once
// The audio controller, as the game's screens play their sounds: one-shot
// clips at a volume. The controller itself comes with the screens subsystem,
// which installs its instance.
//
// Threading: main thread.

#include <memory>
#include "engine/Wiring.h"

namespace Engine {
class AudioClip;
}

class AudioController {
public:
    virtual ~AudioController() = default;

    // The running controller; null when none is installed.
    static AudioController* instance() { return Installed(); }
    static void SetInstance(AudioController* controller) { Installed() = controller; }

    // Plays the clip once (silent while effects are off; a null clip logs an error).
    virtual void PlayOneShot(const std::shared_ptr<Engine::AudioClip>& clip, float volume) = 0;

private:
    static AudioController*& Installed() { return Engine::Wired<AudioController*>("ui"); }
};
