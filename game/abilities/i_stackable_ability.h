#pragma once

namespace Orvik::RuntimeFlow {

class Ability;
class Character;

// An ability with levels: adding the same id again raises the level of the copy the hero holds
// instead of giving it a second one.
class IStackableAbility {
public:
    virtual ~IStackableAbility() = default;
    // Levels up when `ability` (the template being added) has this copy's id and the copy is
    // below its last level; true when it did.
    virtual bool StackAbility(Character& character, Ability& ability, bool playAddFX) = 0;
    // 1-based.
    virtual int Level() const = 0;
    virtual void SetLevel(int value) = 0;
    virtual int LevelCount() const = 0;
    virtual bool IsMaxLevel() const = 0;
};

}  // namespace Orvik::RuntimeFlow
