/*
 * Registers the body, collider and joint components under the names data uses for them. The base
 * types Collider and Joint are listed beside the types built on them. A new physics component must
 * be added here before data can name it.
 */
#include "engine/physics/physics_types.h"

#include "engine/assets/types.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

void RegisterPhysicsTypes() {
    Types::Register<Rigidbody>("Rigidbody");
    Types::Register<Collider>("Collider");
    Types::Register<BoxCollider>("BoxCollider");
    Types::Register<SphereCollider>("SphereCollider");
    Types::Register<CapsuleCollider>("CapsuleCollider");
    Types::Register<Joint>("Joint");
    Types::Register<CharacterJoint>("CharacterJoint");
    Types::Register<HingeJoint>("HingeJoint");
    Types::Register<FixedJoint>("FixedJoint");
}

}  // namespace engine
