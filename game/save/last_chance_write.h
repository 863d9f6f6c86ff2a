#pragma once

#include "engine/core/component.h"

// Stamps the login time when it starts; the starter-pack offer reads it.
class LastChanceWrite : public engine::Behaviour {
public:
    void Start() override;
};
