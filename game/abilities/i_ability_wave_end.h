#pragma once

namespace Orvik::RuntimeFlow {

class Character;

// An ability with a step of its own once a wave has been cleared.
class IAbilityWaveEnd {
public:
    virtual ~IAbilityWaveEnd() = default;
    virtual void EndWave(Character& character) = 0;
};

}  // namespace Orvik::RuntimeFlow
