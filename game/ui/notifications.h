#pragma once

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

// The in-level banners. So far the wave banner and the showing times the wave commands wait for;
// the other banners and the fades join with the HUD's banner work.
class Notifications : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("abilityDescription", abilityDescription);
        f("animationTime", animationTime);
        f("showNotificationFor", showNotificationFor);
        f("showNotificationFor2", showNotificationFor2);
    }

    // The banner used for wave texts shows `what`.
    void ShowWave(const std::string& what);

    // A banner's whole showing, fades included, with a small margin: seconds.
    static float RoundTripTimeOf(float animationTime, float showFor) {
        return (2 * animationTime + showFor) * 1.03f;
    }
    float RoundTripTime() const { return RoundTripTimeOf(animationTime, showNotificationFor); }
    float RoundTripTime2() const { return RoundTripTimeOf(animationTime, showNotificationFor2); }

    engine::Ref<engine::Text> abilityDescription;
    float animationTime = 0.5f;
    float showNotificationFor = 2;
    float showNotificationFor2 = 2;
    std::string lastWave;  // the last wave text shown
};
