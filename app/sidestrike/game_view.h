#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sidestrike {

// What a person sees of the running game in one look: the buttons that would take a tap at
// their centre, and the living enemies by side and distance from the hero. The automatic player
// decides from this alone.
struct GameView {
    struct Button {
        std::string name;
        float x = 0;  // screen pixels of its centre, origin lower left
        float y = 0;
        std::string screen;  // the screen or popup it sits on ("PopupNoEnergy"); empty outside one
    };
    struct Foe {
        float offset = 0;  // along the street from the hero: negative is to the left
    };

    // A place on the street a blow is about to land on: a red circle where a throw will burst, or
    // the ground mark of an enemy's wind-up.
    struct Danger {
        float offset = 0;     // its centre along the street from the hero
        float halfWidth = 0;  // how far it reaches on each side of its centre
    };

    std::vector<Button> buttons;  // in the scene's order
    std::vector<Foe> foes;
    std::vector<Danger> dangers;
    bool heroAlive = false;
    bool fighting = false;  // a fight's HUD is up
    // A tutorial finger is shown, at this x (screen pixels): the controls then take only the
    // half it points at.
    bool finger = false;
    float fingerX = 0;
    // A menu tutorial step dims the screen and lifts one control above it, here (screen pixels of
    // its centre), when a press there reaches it.
    bool highlight = false;
    float highlightX = 0;
    float highlightY = 0;

    // The look at the game as it stands. With `wanted`, only the buttons of names it accepts are
    // looked for, as a person looks for the buttons they mean to press: each costs a ray.
    static GameView Look(const std::function<bool(const std::string&)>& wanted = {});
    const Button* FindButton(const std::string& name) const;
    // The first danger the hero stands in, or null.
    const Danger* DangerAtHero() const;
    // A button of that name on that screen.
    const Button* FindButton(const std::string& name, const std::string& screen) const;
};

}  // namespace sidestrike
