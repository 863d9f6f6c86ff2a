/*
 * Turns a pointer click into a sound; PlaySound can also be called directly, which bypasses the
 * `allow` and drag checks but not the one for a sound still playing.
 */
#include "game/ui/widgets/button_sound_behaviour.h"

#include "engine/audio/audio_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/scroll_rect.h"

void ButtonSoundBehaviour::OnPointerClick(engine::PointerEventData&) {
    if (!allow) return;
    if (const engine::ScrollRect* scroller = GetComponentInParent<engine::ScrollRect>())
        if (scroller->lastPressWasDrag()) return;
    PlaySound();
}

void ButtonSoundBehaviour::PlaySound() {
    if (engine::AudioManager::IsSoundGroupPlaying(kClickSound)) return;
    engine::AudioManager::PlaySound(kClickSound);
}
