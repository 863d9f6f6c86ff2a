/*
 * Turns property names into hashed ids and keeps the global shader values in a service of the
 * current application. PropertyToID fills a process-wide name table that IDToName reads, and each
 * global getter and setter goes through Globals().
 */
#include "engine/render/shader.h"

#include <array>
#include <map>

#include "engine/core/application.h"
#include "engine/core/exception.h"
#include "engine/core/name_hash.h"
#include "engine/render/material_properties.h"

namespace engine {

namespace {

// Names seen so far, for IDToName; ids never change, so this is never reset.
std::map<int, std::string>& Names() {
    static std::map<int, std::string> names;
    return names;
}

struct ShaderGlobals {
    MaterialProperties values;
};

MaterialProperties& Globals() {
    // Reads throw as well as writes, so a global value cannot be queried before an Application
    // exists.
    if (!Application::Current()) throw Exception("no Application: global shader values live in one");
    return Application::Service<ShaderGlobals>().values;
}

}  // namespace

int Shader::PropertyToID(const std::string& name) {
    const int id = NameHash(name);
    // emplace keeps an existing entry, so if two names hash alike the id goes on reporting the
    // first.
    Names().emplace(id, name);
    return id;
}

const std::string& Shader::IDToName(int id) {
    static const std::string none;
    auto it = Names().find(id);
    // Map nodes do not move on insertion, so the returned reference stays valid as more names
    // arrive.
    return it == Names().end() ? none : it->second;
}

void Shader::SetGlobalFloat(int id, float value) {
    Globals().SetFloat(id, value);
}
float Shader::GetGlobalFloat(int id) {
    return Globals().GetFloat(id);
}
void Shader::SetGlobalColor(int id, const Color& value) {
    Globals().SetColor(id, value);
}
Color Shader::GetGlobalColor(int id) {
    return Globals().GetColor(id);
}
void Shader::SetGlobalVector(int id, const Vector4& value) {
    Globals().SetVector(id, value);
}
Vector4 Shader::GetGlobalVector(int id) {
    return Globals().GetVector(id);
}
const MaterialProperties& Shader::globals() {
    return Globals();
}

}  // namespace engine
