/*
 * Shows one banner at a time over a shared backdrop. ShowWave and its siblings hide everything,
 * set the text where there is one and call Show, which ends the earlier rounds and starts two of
 * equal length, for the banner and the backdrop. currentSeq and backdropSeq hold these rounds so
 * that the next call can end them.
 */
#include "game/ui/notifications.h"

#include "engine/audio/audio_manager.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"

namespace {

engine::CanvasGroup* GroupOf(engine::Text* banner) {
    return banner ? banner->GetComponent<engine::CanvasGroup>() : nullptr;
}

}  // namespace

void Notifications::Awake() {
    // HideOthers walks this list, so a banner left out of it would stay visible under the next
    // one.
    notifications = {locationName, waveCleared, levelUp, abilityDescription};
    HideOthers();
}

void Notifications::OnDestroy() {
    currentSeq.Kill();
    backdropSeq.Kill();
}

void Notifications::HideOthers() {
    if (engine::CanvasGroup* dim = backdrop.get()) dim->gameObject()->SetActive(false);
    for (const auto& banner : notifications)
        if (engine::Text* text = banner.get()) text->gameObject()->SetActive(false);
}

// Fades in, waits, fades out, then switches the holder off. With animationTime 0.5 and showFor 2
// that takes 3 seconds. A missing group waits out the fade times instead, so the length stays the
// same.
engine::Sequence Notifications::Round(engine::CanvasGroup* group, engine::GameObject* holder, float showFor) {
    engine::Sequence seq = engine::Tweens::Sequence(this);
    if (group)
        seq.Append(engine::UITweens::Fade(group, 1, animationTime).SetEase(showEase));
    else
        seq.AppendInterval(animationTime);
    seq.AppendInterval(showFor);
    if (group)
        seq.Append(engine::UITweens::Fade(group, 0, animationTime).SetEase(hideEase));
    else
        seq.AppendInterval(animationTime);
    // The holder may be destroyed before the round ends, so the callback looks it up again.
    const engine::Ref<engine::GameObject> off(holder);
    seq.AppendCallback([off] {
        if (engine::GameObject* go = off.get()) go->SetActive(false);
    });
    return seq;
}

void Notifications::Show(engine::Text* banner, float showFor) {
    if (!banner) return;
    engine::CanvasGroup* group = GroupOf(banner);
    banner->gameObject()->SetActive(true);
    if (group) group->SetAlpha(0);
    engine::CanvasGroup* dim = backdrop.get();
    if (dim) {
        dim->gameObject()->SetActive(true);
        dim->SetAlpha(0);
    }
    // Completed without callbacks: the earlier round must not switch off what shows now.
    currentSeq.Complete(false);
    currentSeq.Kill();
    // Set once more because completing the old round writes its end values, and it may have driven
    // this same group.
    if (group) group->SetAlpha(0);
    currentSeq = Round(group, banner->gameObject(), showFor);
    backdropSeq.Complete(false);
    backdropSeq.Kill();
    if (dim) {
        dim->SetAlpha(0);
        backdropSeq = Round(dim, dim->gameObject(), showFor);
    }
}

// Borrows the abilityDescription banner, but for showNotificationFor and not the
// showNotificationFor2 of a real description.
void Notifications::ShowWave(const std::string& what) {
    HideOthers();
    if (engine::Text* text = abilityDescription.get()) text->SetText(what);
    Show(abilityDescription.get(), showNotificationFor);
}

void Notifications::ShowWaveCleared() {
    HideOthers();
    Show(waveCleared.get(), showNotificationFor);
}

void Notifications::ShowLevelUp() {
    HideOthers();
    // Plays even when levelUp is unset, as the banner is tested only inside Show.
    engine::AudioManager::PlaySound("new_level");
    Show(levelUp.get(), showNotificationFor);
}

void Notifications::ShowAbilityDescription(const std::string& description) {
    HideOthers();
    if (engine::Text* text = abilityDescription.get()) text->SetText(description);
    Show(abilityDescription.get(), showNotificationFor2);
}

void Notifications::ShowLocationName(const std::string& name) {
    // Runs before the banner is tested, so a missing locationName still clears what was showing.
    HideOthers();
    if (engine::Text* text = locationName.get()) text->SetText("Entering " + name);
    Show(locationName.get(), showNotificationFor);
}
