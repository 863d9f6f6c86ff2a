#pragma once

#include <string>

#include "engine/render/mesh.h"

namespace engine {

class GameObject;
class Material;
class Transform;

// An object with the primitive's mesh, a MeshRenderer with the application's default material and
// a fitting collider (box for cubes, planes and quads, sphere, capsule for capsules and
// cylinders), named after the primitive. Made under `parent`, or in the active scene.
GameObject* CreatePrimitive(PrimitiveType type, Transform* parent = nullptr);

// The application's shared "Default-Material" (white, shader "Standard").
Material* DefaultMaterial();

}  // namespace engine
