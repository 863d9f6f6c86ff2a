#pragma once

#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/sequence.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

// The in-level banners across the HUD: a wave text, wave cleared, level up, an ability's
// description and a location name. Each fades in over a dimming backdrop, stays, and fades out, on
// game time. One shows at a time: a request hides the others at once and shows its banner for
// the whole time again. Each banner text sits on an object with its own canvas group.
class Notifications : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("locationName", locationName);
        f("waveCleared", waveCleared);
        f("levelUp", levelUp);
        f("abilityDescription", abilityDescription);
        f("backdrop", backdrop);
        f("showEase", showEase);
        f("hideEase", hideEase);
        f("animationTime", animationTime);
        f("showNotificationFor", showNotificationFor);
        f("showNotificationFor2", showNotificationFor2);
        f("animationTimeBeforeBoss", animationTimeBeforeBoss);
    }

    void Awake() override;
    void OnDestroy() override;

    // The wave texts share the ability-description banner.
    void ShowWave(const std::string& what);
    void ShowWaveCleared();
    // Plays the level-up sound too.
    void ShowLevelUp();
    void ShowAbilityDescription(const std::string& description);
    // Shows "Entering " and the name.
    void ShowLocationName(const std::string& name);
    // Every banner and the backdrop off at once.
    void HideOthers();

    // A banner's whole showing, fades included, with a small margin: seconds.
    static float RoundTripTimeOf(float animationTime, float showFor) {
        return (2 * animationTime + showFor) * 1.03f;
    }
    float RoundTripTime() const { return RoundTripTimeOf(animationTime, showNotificationFor); }
    float RoundTripTime2() const { return RoundTripTimeOf(animationTime, showNotificationFor2); }
    float RoundTripTime3() const { return animationTimeBeforeBoss; }
    float AnimationTime() const { return animationTime; }
    float ShowNotificationFor() const { return showNotificationFor; }

    engine::Ref<engine::Text> locationName;
    engine::Ref<engine::Text> waveCleared;
    engine::Ref<engine::Text> levelUp;
    engine::Ref<engine::Text> abilityDescription;
    engine::Ref<engine::CanvasGroup> backdrop;
    engine::Ease showEase = engine::Ease::OutExpo;
    engine::Ease hideEase = engine::Ease::InExpo;
    float animationTime = 0.5f;
    float showNotificationFor = 2;
    float showNotificationFor2 = 2;
    float animationTimeBeforeBoss = 0.5f;
    std::vector<engine::Ref<engine::Text>> notifications;
    engine::Sequence currentSeq;
    engine::Sequence backdropSeq;

private:
    void Show(engine::Text* banner, float showFor);
    // Fade in, stay, fade out, then off; a group that is missing just waits its time.
    engine::Sequence Round(engine::CanvasGroup* group, engine::GameObject* holder, float showFor);
};
