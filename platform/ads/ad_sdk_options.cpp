/*
 * Fills a debug console category with controls that read and write the settings of AdSdk. The
 * closures hold no pointer to the service but look it up each time they run, so once it is gone
 * the setters do nothing and the getters return a zero, false or empty value. One table of
 * outcomes feeds both the buttons that choose an outcome and the text that names the current one.
 * Registration works from top to bottom, and a running counter gives each control its priority.
 */
#include "platform/ads/ad_sdk_options.h"

#include <string>
#include <utility>

#include "engine/core/application.h"
#include "platform/ads/ad_sdk.h"
#include "platform/debug/debug_console.h"

namespace platform {
namespace {

using ShowOutcome = AdSdkSettings::ShowOutcome;
using InterstitialFill = AdSdkSettings::InterstitialFill;

// The label has two uses: it goes to the button and is also what the "next show" text returns for
// the current outcome.
struct OutcomeEntry {
    ShowOutcome outcome;
    const char* name;
    const char* label;
};

// A new ShowOutcome needs a row here, or it gets no button and the "next show" text is empty while
// it is set.
constexpr OutcomeEntry kOutcomes[] = {
    {ShowOutcome::Watched, "Ad SDK show watched", "Watched: opened, started, rewarded, ended, closed"},
    {ShowOutcome::RewardInCloseFrame, "Ad SDK show reward in close frame",
     "Reward in the close's frame, after it"},
    {ShowOutcome::RewardAfterClose, "Ad SDK show reward after close", "Reward a frame after the close"},
    {ShowOutcome::Skipped, "Ad SDK show skipped", "Skipped: closed, no reward"},
    {ShowOutcome::ShowFailed, "Ad SDK show fails", "Show fails with the show error code"},
    {ShowOutcome::NoAnswer, "Ad SDK show no answer", "No answer at all"},
};

// The settings of the running application's stand-in; none once it is gone.
AdSdkSettings* Settings() {
    // The result can be null, so each caller checks it before use.
    AdSdk* sdk = engine::Application::FindService<AdSdk>();
    return sdk ? &sdk->settings : nullptr;
}

}  // namespace

void AdSdkOptions::Register() {
    // The six outcome buttons take 0 to 5, the text 6, and the controls after it 7 to 11.
    int priority = 0;
    for (const OutcomeEntry& entry : kOutcomes)
        DebugConsole::AddButton(
            kCategory, entry.name,
            [outcome = entry.outcome] {
                if (AdSdkSettings* s = Settings()) s->showOutcome = outcome;
            },
            entry.label, priority++);
    DebugConsole::AddText(
        kCategory, "Ad SDK next show",
        [] {
            const AdSdkSettings* s = Settings();
            if (!s) return std::string();
            for (const OutcomeEntry& entry : kOutcomes)
                if (entry.outcome == s->showOutcome) return std::string(entry.label);
            return std::string();
        },
        "Next show", priority++);
    // The console passes doubles. The bounds are the lowest and highest 32-bit int, which a double
    // holds exactly, to match the cast in the setter.
    DebugConsole::AddNumber(
        kCategory, "Ad SDK show error code", [] { return Settings() ? Settings()->showErrorCode : 0.0; },
        [](double v) {
            if (AdSdkSettings* s = Settings()) s->showErrorCode = static_cast<int>(v);
        },
        {-2147483648.0, 2147483647.0, true}, "Show error code", priority++);
    DebugConsole::AddToggle(
        kCategory, "Ad SDK rewarded fill", [] { return Settings() && Settings()->rewardedFill; },
        [](bool v) {
            if (AdSdk* sdk = engine::Application::FindService<AdSdk>()) sdk->SetRewardedFill(v);
        },
        "Rewarded videos available", priority++);
    // The index of the chosen text is cast to InterstitialFill, so the texts must keep the enum's
    // order: 0 loads, 1 fails.
    DebugConsole::AddChoice(
        kCategory, "Ad SDK interstitial fill", {"Loads", "Load fails"},
        [] { return Settings() ? static_cast<int>(Settings()->interstitialFill) : 0; },
        [](int v) {
            if (AdSdkSettings* s = Settings()) s->interstitialFill = static_cast<InterstitialFill>(v);
        },
        "Interstitial", priority++);
    DebugConsole::AddNumber(
        kCategory, "Ad SDK load error code", [] { return Settings() ? Settings()->loadErrorCode : 0.0; },
        [](double v) {
            if (AdSdkSettings* s = Settings()) s->loadErrorCode = static_cast<int>(v);
        },
        {-2147483648.0, 2147483647.0, true}, "Load error code", priority++);
    // OpenStep reads the length as an ad opens, so an ad already on screen keeps its old end time.
    DebugConsole::AddNumber(
        kCategory, "Ad SDK ad length", [] { return Settings() ? Settings()->adLength : 0.0; },
        [](double v) {
            if (AdSdkSettings* s = Settings()) s->adLength = v;
        },
        {0.0, 600.0, false}, "Ad length (real seconds)", priority++);
}

}  // namespace platform
