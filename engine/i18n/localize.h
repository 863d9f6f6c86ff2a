#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {

class Fields;

// Puts the translation of `term` into the Text on its object when the object wakes, so layouts
// hold keys and the texts live in the language files. Runs before the object's other components
// see the text in OnEnable. A missing key shows the key (and logs once, see Localisation).
class Localize : public Behaviour {
public:
    Localize() { receivesFrameCallbacks_ = false; }
    void Reflect(Fields& f);

    void Awake() override { OnLocalize(); }
    // Sets the text again (after a language change).
    void OnLocalize();

    std::string term;
};

}  // namespace engine
