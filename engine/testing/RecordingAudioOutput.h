#pragma once
// An audio output for tests: installs itself in the sound kit while it lives
// and keeps every voice started, in order, with its volume as it is now.
//
// Threading: the test's thread.

#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"

namespace Engine::Testing {

class RecordingAudioOutput final : public AudioOutput {
public:
    RecordingAudioOutput() {
        SoundKit::instance().Reset();
        SoundKit::instance().SetOutput(this);
    }
    ~RecordingAudioOutput() override { SoundKit::instance().Reset(); }
    RecordingAudioOutput(const RecordingAudioOutput&) = delete;
    RecordingAudioOutput& operator=(const RecordingAudioOutput&) = delete;

    void Started(const Voice& voice) override { started.push_back(voice); }
    void VolumeChanged(const Voice& voice) override { volumeChanges.push_back(voice.volume); }
    void Stopped(const Voice& voice) override { stopped.push_back(voice); }

    // The one-shots started so far, by clip name ("" for none).
    std::vector<std::string> OneShotNames() const {
        std::vector<std::string> names;
        for (const Voice& voice : started)
            if (voice.kind == Voice::Kind::OneShot)
                names.push_back(voice.clip ? voice.clip->name : std::string());
        return names;
    }

    std::vector<Voice> started;
    std::vector<Voice> stopped;
    std::vector<float> volumeChanges;
};

}  // namespace Engine::Testing
