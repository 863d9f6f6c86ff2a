#pragma once

#include <set>
#include <string>

#include "engine/assets/data_asset.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/material_properties.h"
#include "engine/render/shader.h"

namespace engine {

// A shader name and its property values, as plain data the front end draws with. A property
// exists once it is set (or declared by the material's data); reads of absent ones give zero.
// "_Color" is the main colour and "_MainTex" the main texture. A data asset: materials may be
// files ({"type": "Material", "shader": ..., "properties": {"floats": {"_DissolveValue": 0}}}).
class Material : public DataAsset {
public:
    Material() = default;
    explicit Material(std::string shader) : shader_(std::move(shader)) {}
    // A copy of every value, named after the source.
    explicit Material(const Material& source);

    const std::string& shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }

    Color color() const { return GetColor(ColorId()); }
    void SetColor(const Color& c) { SetColor(ColorId(), c); }
    Vector2 mainTextureOffset() const { return GetTextureOffset(MainTexId()); }
    void SetMainTextureOffset(const Vector2& offset) { SetTextureOffset(MainTexId(), offset); }
    Vector2 mainTextureScale() const { return GetTextureScale(MainTexId()); }
    void SetMainTextureScale(const Vector2& scale) { SetTextureScale(MainTexId(), scale); }

    bool HasProperty(const std::string& name) const { return HasProperty(Shader::PropertyToID(name)); }
    bool HasProperty(int id) const { return properties_.Has(id); }

    float GetFloat(const std::string& name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const { return properties_.GetFloat(id); }
    void SetFloat(const std::string& name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    void SetFloat(int id, float v) { properties_.SetFloat(id, v); }
    int GetInt(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
    void SetInt(const std::string& name, int v) { SetFloat(name, static_cast<float>(v)); }
    Color GetColor(const std::string& name) const { return GetColor(Shader::PropertyToID(name)); }
    Color GetColor(int id) const { return properties_.GetColor(id); }
    void SetColor(const std::string& name, const Color& c) { SetColor(Shader::PropertyToID(name), c); }
    void SetColor(int id, const Color& c) { properties_.SetColor(id, c); }
    Vector4 GetVector(const std::string& name) const { return GetVector(Shader::PropertyToID(name)); }
    Vector4 GetVector(int id) const { return properties_.GetVector(id); }
    void SetVector(const std::string& name, const Vector4& v) { SetVector(Shader::PropertyToID(name), v); }
    void SetVector(int id, const Vector4& v) { properties_.SetVector(id, v); }

    // The texture of a slot (null when none is set or it is gone) and its name.
    Object* GetTexture(const std::string& name) const { return GetTexture(Shader::PropertyToID(name)); }
    Object* GetTexture(int id) const { return properties_.GetTexture(id).texture.get(); }
    std::string GetTextureName(const std::string& name) const {
        return properties_.GetTexture(Shader::PropertyToID(name)).name;
    }
    void SetTexture(const std::string& name, Object* texture) {
        SetTexture(Shader::PropertyToID(name), texture);
    }
    void SetTexture(int id, Object* texture);
    // A texture known to the front end by name only.
    void SetTexture(const std::string& name, const std::string& textureName);
    Vector2 GetTextureOffset(const std::string& name) const {
        return GetTextureOffset(Shader::PropertyToID(name));
    }
    Vector2 GetTextureOffset(int id) const { return properties_.GetTexture(id).offset; }
    void SetTextureOffset(const std::string& name, const Vector2& o) {
        SetTextureOffset(Shader::PropertyToID(name), o);
    }
    void SetTextureOffset(int id, const Vector2& offset) { properties_.Texture(id).offset = offset; }
    Vector2 GetTextureScale(const std::string& name) const {
        return GetTextureScale(Shader::PropertyToID(name));
    }
    Vector2 GetTextureScale(int id) const { return properties_.GetTexture(id).scale; }
    void SetTextureScale(const std::string& name, const Vector2& s) {
        SetTextureScale(Shader::PropertyToID(name), s);
    }
    void SetTextureScale(int id, const Vector2& scale) { properties_.Texture(id).scale = scale; }

    void EnableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
    void DisableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
    bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) != 0; }

    // Takes every value of `other`; its own values of other names stay.
    void CopyPropertiesFromMaterial(const Material& other);

    const MaterialProperties& properties() const { return properties_; }

    void Reflect(Fields& f);  // shader, properties, keywords

    // The application's shared material of that name (a resource path in data), made on first use
    // with the default shader and no properties.
    static Material* Named(const std::string& name);

    static int ColorId() {
        static const int id = Shader::PropertyToID("_Color");
        return id;
    }
    static int MainTexId() {
        static const int id = Shader::PropertyToID("_MainTex");
        return id;
    }

private:
    std::string shader_ = "Standard";
    MaterialProperties properties_;
    std::set<std::string> keywords_;
};

}  // namespace engine
