#pragma once

namespace Orvik::RuntimeFlow {

class Character;

// An ability with a step of its own when a wave starts.
class IAbilityWaveBegin {
public:
    virtual ~IAbilityWaveBegin() = default;
    virtual void BeginWave(Character& character) = 0;
};

}  // namespace Orvik::RuntimeFlow
