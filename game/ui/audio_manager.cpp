/*
 * Pushes the saved mute switches to the engine's audio manager, once in Setup and again from the
 * change subscription, both through Apply, which reads the current status and ignores the event's
 * argument.
 */
#include "game/ui/audio_manager.h"

#include "engine/audio/audio_manager.h"
#include "game/save/inventory.h"

void AudioManager::Setup() {
    // The lambda holds a plain this, so the handle is kept for OnDestroy to end it.
    audioStatusChanged_ =
        Inventory::Instance()->audioStatus.OnChange.Subscribe([this](const auto&) { Apply(); });
    Apply();
}

void AudioManager::Apply() {
    const Inventory::AudioStatus& status = Inventory::Instance()->audioStatus.Value();
    ToggleMuteMusic(status.isMusicMuted);
    ToggleMuteSound(status.isSoundMuted);
}

void AudioManager::ToggleMuteMusic(bool mute) {
    if (mute)
        engine::AudioManager::MuteAllPlaylists();
    else
        engine::AudioManager::UnmuteAllPlaylists();
}

void AudioManager::ToggleMuteSound(bool mute) {
    if (mute)
        engine::AudioManager::MuteBus(_soundBusName);
    else
        engine::AudioManager::UnmuteBus(_soundBusName);
}

template class Singleton<AudioManager>;
