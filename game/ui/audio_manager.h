#pragma once

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/event.h"
#include "game/core/utility/singleton.h"

// Applies the player's saved music and sound switches to the engine's audio manager, at its
// set-up and on every later change of the saved switches (music first), for as long as it lives.
class AudioManager : public Singleton<AudioManager> {
public:
    void Reflect(engine::Fields& f) { f("_soundBusName", _soundBusName); }

    void Setup() override;
    // The saved switches outlive the scene: their change must not reach a manager that is gone.
    void OnDestroy() override { audioStatusChanged_.Reset(); }

    // Every playlist.
    void ToggleMuteMusic(bool mute);
    // The sound bus alone: music plays on.
    void ToggleMuteSound(bool mute);

    std::string _soundBusName = "[SOUND]";

private:
    void Apply();

    engine::Subscription audioStatusChanged_;
};

// Compiled once, in audio_manager.cpp, not again in every unit that asks for the service.
extern template class Singleton<AudioManager>;
