/*
 * Decodes a clip's sound when it is first needed and plays it on one of a fixed set of mixer
 * channels. Play takes the sound from SoundOf, which decodes on a cache miss, then sets the
 * channel's volume from the requested volume and the master. SetClipSound fills the same cache
 * from bytes in memory. The cache is keyed by the clip's address, with a weak pointer to tell when
 * the clip that was there has gone.
 */
#include "engine/render/AudioOutput.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/SdlSession.h"

namespace Engine {

namespace {

// NaN would pass through std::clamp unchanged, so values that are not finite, infinities included,
// become silence.
float Volume(float volume) {
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

// Maps 0..1 onto the mixer's 0..128: a sound at 0.5 under a master of 0.5 arrives as 0.25 and
// gives 32.
int MixVolume(float volume) {
    return int(std::lround(Volume(volume) * float(MIX_MAX_VOLUME)));
}

}  // namespace

struct AudioOutput::Sound {
    Mix_Chunk* chunk = nullptr;
    // False for a clip that no shared_ptr holds: its weak pointer is empty from the start and
    // would otherwise read as a clip that has died.
    bool tracked = false;
    std::weak_ptr<const Asset> owner;
    ~Sound() {
        if (chunk)
            Mix_FreeChunk(chunk);
    }
};

std::unique_ptr<AudioOutput> AudioOutput::Open() {
    std::unique_ptr<AudioOutput> out(new AudioOutput());
    out->session_ = SdlSession::Acquire();
    if (out->session_ == nullptr)
        return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log(LogType::Warning, std::string("[Audio] No audio: ") + SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log(LogType::Warning, std::string("[Audio] No audio device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return out;
}

AudioOutput::~AudioOutput() {
    // Channels stop before their chunks are freed, and the chunks go before the mixer closes.
    // session_ is released after this body, so SDL itself outlasts these steps.
    Mix_HaltChannel(-1);
    sounds_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* AudioOutput::Decode(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > kMaxSoundBytes)
        return nullptr;
    // The size cap also keeps the cast to int in range. Passing 1 to Mix_LoadWAV_RW makes it close
    // rw; the chunk holds its own samples, so bytes need not outlive the call.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    return rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
}

bool AudioOutput::SetClipSound(const AudioClip& clip, std::string_view bytes) {
    auto sound = std::make_unique<Sound>();
    sound->owner = clip.weak_from_this();
    sound->tracked = !sound->owner.expired();
    // Decoded before the old sound is touched, so a failure leaves the clip with the sound it had.
    sound->chunk = Decode(bytes);
    if (sound->chunk == nullptr) {
        Log(LogType::Error, "[Audio] The sound of " + clip.name + " cannot be decoded: " + Mix_GetError());
        return false;
    }
    // A channel still playing the old sound stops before it is freed.
    if (auto it = sounds_.find(&clip); it != sounds_.end())
        for (int channel = 0; channel < kChannels; ++channel)
            if (Mix_GetChunk(channel) == it->second->chunk)
                Mix_HaltChannel(channel);
    sounds_[&clip] = std::move(sound);
    return true;
}

AudioOutput::Sound* AudioOutput::SoundOf(const AudioClip& clip) {
    if (auto it = sounds_.find(&clip); it != sounds_.end()) {
        if (!it->second->tracked || !it->second->owner.expired())
            return it->second.get();
        sounds_.erase(it);
    }
    auto sound = std::make_unique<Sound>();
    sound->owner = clip.weak_from_this();
    sound->tracked = !sound->owner.expired();
    const auto name = clip.metadata.find("sound");
    if (name != clip.metadata.end() && name->is_string()) {
        const std::string path = name->get<std::string>();
        if (auto bundle = clip.owningBundle())
            if (const std::string* bytes = bundle->RawEntry(path))
                sound->chunk = Decode(*bytes);
        if (sound->chunk == nullptr && Resources::IsSafePath(path) && !Application::resourcesPath().empty()) {
            std::ifstream in(Application::resourcesPath() + "/" + path, std::ios::binary);
            std::string bytes;
            char buffer[1 << 14];
            // Reads at most one buffer past the cap, enough for Decode to refuse the file without
            // loading the rest.
            while (in && bytes.size() <= kMaxSoundBytes) {
                in.read(buffer, sizeof buffer);
                bytes.append(buffer, size_t(in.gcount()));
            }
            sound->chunk = Decode(bytes);
        }
    }
    if (sound->chunk == nullptr)
        Log(LogType::Warning, "[Audio] The clip " + clip.name + " has no sound");
    Sound* out = sound.get();
    // A sound without a chunk is kept too, so a silent clip is not searched for and logged again
    // at each Play.
    sounds_[&clip] = std::move(sound);
    return out;
}

int AudioOutput::Play(const AudioClip& clip, float volume, bool loop) {
    Sound* sound = SoundOf(clip);
    if (sound == nullptr || sound->chunk == nullptr)
        return -1;
    const int channel = Mix_PlayChannel(-1, sound->chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
        Log(LogType::Warning, "[Audio] Every channel is busy: " + clip.name + " is not played");
        return -1;
    }
    // Kept without the master applied, so SetMasterVolume can go to 0 and back without losing it.
    // The mixer channel still has its previous sound's volume until the next line.
    volumes_[channel] = Volume(volume);
    Mix_Volume(channel, MixVolume(volumes_[channel] * master_));
    return channel;
}

void AudioOutput::Stop(int channel) {
    if (channel >= 0 && channel < kChannels)
        Mix_HaltChannel(channel);
}

void AudioOutput::StopAll() {
    Mix_HaltChannel(-1);
}

bool AudioOutput::IsPlaying(int channel) const {
    return channel >= 0 && channel < kChannels && Mix_Playing(channel) != 0;
}

int AudioOutput::playingCount() const {
    return Mix_Playing(-1);
}

void AudioOutput::SetMasterVolume(float volume) {
    master_ = Volume(volume);
    for (int channel = 0; channel < kChannels; ++channel)
        Mix_Volume(channel, MixVolume(volumes_[channel] * master_));
}

}  // namespace Engine
