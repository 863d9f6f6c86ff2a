#pragma once

#include "engine/core/enum_names.h"

// The named bones of a body. BottomStick and TopStick are the two ends of a stick; None stands
// for no bone in data records.
enum class BoneType : int {
    Head = 0,
    Body = 1,
    Pelvis = 2,
    LeftHand = 3,
    RightHand = 4,
    LeftLeg = 5,
    RightLeg = 6,
    None = 7,
    BottomStick = 8,
    TopStick = 9,
    Spine2 = 10,
};
ENGINE_ENUM_NAMES(BoneType, Head, Body, Pelvis, LeftHand, RightHand, LeftLeg, RightLeg, None, BottomStick,
                  TopStick, Spine2)
