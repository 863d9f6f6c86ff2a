/*
 * Synthesises sine tones in an SDL audio callback. The constructor opens the device; the On
 * methods turn names into pitches through Hash and NoteFor and change the voice list or the chord,
 * and Mix adds both up sample by sample. Callback runs on SDL's audio thread with the device
 * locked, so the On methods take the same lock around the shared state. Without a device they
 * return at once.
 */
#include "app/desktop/tone_output.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <numbers>

#include "engine/core/log.h"

namespace desktop {
namespace {

uint32_t Hash(const std::string& s) {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

// A note of the pentatonic scale over two octaves from A3, so any two tones sound well together.
double NoteFor(uint32_t hash) {
    // Semitones above A3: step 12 gives 220 * 2^(12/12) = 440 Hz, and the highest, 21, about 740
    // Hz.
    static const int steps[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
    return 220.0 * std::pow(2.0, steps[hash % 10] / 12.0);
}

// Without a sound card or a sound server, opening a device only fills the terminal with the
// sound library's complaints.
bool SoundPossible() {
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && (std::filesystem::exists(std::filesystem::path(runtime) / "pulse" / "native", ec) ||
                       std::filesystem::exists(std::filesystem::path(runtime) / "pipewire-0", ec));
}

}  // namespace

ToneOutput::ToneOutput() {
    if (!SoundPossible()) {
        engine::Log::Info("Desktop: no sound card or sound server, playing silently");
        return;
    }
    if ((SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)) {
        engine::Log::Warning(std::string("Desktop: no sound (") + SDL_GetError() + ")");
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &ToneOutput::Callback;
    want.userdata = this;
    // The last argument allows no changes, so SDL converts to the device's own format and Callback
    // can rely on float samples.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        engine::Log::Warning(std::string("Desktop: no sound (") + SDL_GetError() + ")");
        return;
    }
    rate_ = have.freq;
    channels_ = have.channels;
    // A device opens paused; it starts only once the rate and channel count read by the callback
    // are set.
    SDL_PauseAudioDevice(device_, 0);
}

ToneOutput::~ToneOutput() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void ToneOutput::OnSoundStarted(const engine::SoundGroup& group, float volume) {
    if (!device_ || volume <= 0) return;
    Voice v;
    v.group = group.name;
    v.frequency = NoteFor(Hash(group.name)) * 2;
    // At most 0.35 seconds, 16800 samples at 48000 Hz, and at least one, since Mix divides by
    // this.
    v.samplesTotal =
        std::max(1, static_cast<int>(std::min(group.duration, 0.35f) * static_cast<float>(rate_)));
    v.samplesLeft = v.samplesTotal;
    v.volume = 0.18f * std::min(volume, 1.0f);
    SDL_LockAudioDevice(device_);
    // Voices are kept in order of start, so the first is the oldest and gives way to a
    // seventeenth.
    if (voices_.size() >= 16) voices_.erase(voices_.begin());
    voices_.push_back(std::move(v));
    SDL_UnlockAudioDevice(device_);
}

void ToneOutput::OnSoundStopped(const std::string& group) {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.group == group; }),
        voices_.end());
    SDL_UnlockAudioDevice(device_);
}

void ToneOutput::OnMusicChanged(const std::string& playlist, float volume) {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    musicFrequencies_.clear();
    if (!playlist.empty()) {
        const uint32_t h = Hash(playlist);
        const double root = NoteFor(h) / 2;
        // Root, fifth and octave: a root of 110 Hz adds 165 and 220 Hz.
        musicFrequencies_ = {root, root * 1.5, root * 2.0};
    }
    // Mix indexes phases and frequencies with the same k, so both must keep the same length.
    musicPhases_.assign(musicFrequencies_.size(), 0.0);
    musicVolume_ = 0.03f * std::clamp(volume, 0.0f, 1.0f);
    SDL_UnlockAudioDevice(device_);
}

void ToneOutput::Callback(void* self, Uint8* stream, int length) {
    auto* out = reinterpret_cast<float*>(stream);
    auto* t = static_cast<ToneOutput*>(self);
    // The length is in bytes: 4096 bytes are 512 frames of two floats.
    const int frames = length / static_cast<int>(sizeof(float)) / t->channels_;
    std::fill(out, out + frames * t->channels_, 0.0f);
    t->Mix(out, frames);
}

void ToneOutput::Mix(float* out, int frames) {
    constexpr double kTau = 2 * std::numbers::pi;
    const double rate = rate_;
    for (int i = 0; i < frames; ++i) {
        float sample = 0;
        for (Voice& v : voices_) {
            if (v.samplesLeft <= 0) continue;
            // Falls from 1 towards 0 and is squared below: halfway through, a tone is at a quarter
            // of its volume.
            const float envelope = static_cast<float>(v.samplesLeft) / static_cast<float>(v.samplesTotal);
            sample += v.volume * envelope * envelope * static_cast<float>(std::sin(v.phase));
            v.phase = std::fmod(v.phase + kTau * v.frequency / rate, kTau);
            --v.samplesLeft;
        }
        for (size_t k = 0; k < musicFrequencies_.size(); ++k) {
            sample += musicVolume_ * static_cast<float>(std::sin(musicPhases_[k]));
            musicPhases_[k] = std::fmod(musicPhases_[k] + kTau * musicFrequencies_[k] / rate, kTau);
        }
        for (int c = 0; c < channels_; ++c) out[i * channels_ + c] = sample;
    }
    // Removed only after the block, so the loop above does not change the list it walks; a voice
    // that ends midway is skipped until then.
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.samplesLeft <= 0; }),
        voices_.end());
}

}  // namespace desktop
