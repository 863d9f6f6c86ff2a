#pragma once

namespace Orvik::RuntimeFlow {

class Character;

// An ability with a step of its own once the level's last wave has been cleared.
class IAbilityLevelEnd {
public:
    virtual ~IAbilityLevelEnd() = default;
    virtual void EndLevel(Character& character) = 0;
};

}  // namespace Orvik::RuntimeFlow
