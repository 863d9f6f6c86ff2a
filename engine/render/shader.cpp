#include "engine/render/shader.h"

#include <array>
#include <map>

#include "engine/core/application.h"
#include "engine/core/exception.h"
#include "engine/render/material_properties.h"

namespace engine {

namespace {

std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

// Names seen so far, for IDToName; ids never change, so this is never reset.
std::map<int, std::string>& Names() {
    static std::map<int, std::string> names;
    return names;
}

struct ShaderGlobals {
    MaterialProperties values;
};

MaterialProperties& Globals() {
    if (!Application::Current()) throw Exception("no Application: global shader values live in one");
    return Application::Service<ShaderGlobals>().values;
}

}  // namespace

int Shader::PropertyToID(const std::string& name) {
    static const std::array<uint32_t, 256> table = MakeCrcTable();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : name) crc = table[(crc ^ ch) & 0xFF] ^ (crc >> 8);
    const int id = static_cast<int>(crc ^ 0xFFFFFFFFu);
    Names().emplace(id, name);
    return id;
}

std::string Shader::IDToName(int id) {
    auto it = Names().find(id);
    return it == Names().end() ? std::string() : it->second;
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
