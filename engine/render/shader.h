#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace engine {

class MaterialProperties;

// Shader property ids and the global shader values (one set per application, read by every
// material that does not set its own).
class Shader {
public:
    // Stable for a name across runs (a CRC-32 of it), so ids may be cached in statics.
    static int PropertyToID(const std::string& name);
    // The name an id was made from, when PropertyToID has seen it; empty otherwise. The string
    // lives as long as the process.
    static const std::string& IDToName(int id);

    static void SetGlobalFloat(const std::string& name, float value) {
        SetGlobalFloat(PropertyToID(name), value);
    }
    static void SetGlobalFloat(int id, float value);
    static float GetGlobalFloat(const std::string& name) { return GetGlobalFloat(PropertyToID(name)); }
    static float GetGlobalFloat(int id);
    static void SetGlobalInt(const std::string& name, int value) {
        SetGlobalFloat(name, static_cast<float>(value));
    }
    static int GetGlobalInt(const std::string& name) { return static_cast<int>(GetGlobalFloat(name)); }
    static void SetGlobalColor(const std::string& name, const Color& value) {
        SetGlobalColor(PropertyToID(name), value);
    }
    static void SetGlobalColor(int id, const Color& value);
    static Color GetGlobalColor(const std::string& name) { return GetGlobalColor(PropertyToID(name)); }
    static Color GetGlobalColor(int id);
    static void SetGlobalVector(const std::string& name, const Vector4& value) {
        SetGlobalVector(PropertyToID(name), value);
    }
    static void SetGlobalVector(int id, const Vector4& value);
    static Vector4 GetGlobalVector(const std::string& name) { return GetGlobalVector(PropertyToID(name)); }
    static Vector4 GetGlobalVector(int id);

    // Every global value, for the front end.
    static const MaterialProperties& globals();
};

}  // namespace engine
