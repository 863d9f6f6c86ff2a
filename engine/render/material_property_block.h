/*
 * Wraps a MaterialProperties store so that overrides can be built up apart from a material. String
 * overloads turn the name into an id and share the id path, so both forms reach the same value.
 * Code that uses a property often can keep its id and skip the name lookup.
 */
#pragma once

#include "engine/render/material_properties.h"
#include "engine/render/shader.h"

namespace engine {

// Values a renderer lays over its materials without touching them. Copied in and out of a
// renderer (GetPropertyBlock / SetPropertyBlock).
class MaterialPropertyBlock {
public:
    bool isEmpty() const { return properties_.empty(); }
    void Clear() { properties_.Clear(); }

    // True if the name exists as a float, colour, vector or texture. Getters return zero for
    // absent values, so this is how to tell an unset float from one set to 0.
    bool HasProperty(const std::string& name) const { return properties_.Has(Shader::PropertyToID(name)); }
    float GetFloat(const std::string& name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const { return properties_.GetFloat(id); }
    void SetFloat(const std::string& name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    void SetFloat(int id, float v) { properties_.SetFloat(id, v); }
    Color GetColor(const std::string& name) const { return GetColor(Shader::PropertyToID(name)); }
    Color GetColor(int id) const { return properties_.GetColor(id); }
    void SetColor(const std::string& name, const Color& c) { SetColor(Shader::PropertyToID(name), c); }
    void SetColor(int id, const Color& c) { properties_.SetColor(id, c); }
    Vector4 GetVector(const std::string& name) const { return GetVector(Shader::PropertyToID(name)); }
    Vector4 GetVector(int id) const { return properties_.GetVector(id); }
    void SetVector(const std::string& name, const Vector4& v) { SetVector(Shader::PropertyToID(name), v); }
    void SetVector(int id, const Vector4& v) { properties_.SetVector(id, v); }
    Vector2 GetTextureOffset(const std::string& name) const {
        return properties_.GetTexture(Shader::PropertyToID(name)).offset;
    }
    void SetTextureOffset(const std::string& name, const Vector2& offset) {
        // Creates the slot if it is absent, with scale 1, 1 and no texture; from then on the block
        // isn't empty and HasProperty is true.
        properties_.Texture(Shader::PropertyToID(name)).offset = offset;
    }

    const MaterialProperties& properties() const { return properties_; }

private:
    MaterialProperties properties_;
};

}  // namespace engine
