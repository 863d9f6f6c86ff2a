/*
 * Wraps render properties as tweens by giving the tween library a getter, a setter, an end value
 * and a duration. Object tweens capture a bare pointer and also pass it as the last argument, the
 * target that ties the tween to the object's life. Global shader tweens capture only a property id
 * and pass no target.
 */
#include "engine/render/render_tweens.h"

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"

namespace engine {

Tween RenderTweens::Float(Material* m, const std::string& property, float to, float duration) {
    // Resolved once here, so the callbacks carry an integer instead of looking the name up on each
    // call.
    const int id = Shader::PropertyToID(property);
    return Tweens::To([m, id] { return m->GetFloat(id); }, [m, id](float v) { m->SetFloat(id, v); }, to,
                      duration, m);
}

// The type is written engine::Color because inside this class plain Color names the member
// function.
Tween RenderTweens::Color(Material* m, const std::string& property, const engine::Color& to, float duration) {
    const int id = Shader::PropertyToID(property);
    return Tweens::To([m, id] { return m->GetColor(id); }, [m, id](engine::Color c) { m->SetColor(id, c); },
                      to, duration, m);
}

// The callbacks pass the whole colour, while only alpha has an end value. The material must not be
// null, as they use it unchecked.
Tween RenderTweens::Fade(Material* m, float alpha, float duration) {
    return Tweens::ToAlpha([m] { return m->color(); }, [m](engine::Color c) { m->SetColor(c); }, alpha,
                           duration, m);
}

Tween RenderTweens::GlobalFloat(const std::string& property, float to, float duration) {
    const int id = Shader::PropertyToID(property);
    // With no object captured, nothing here can dangle when a scene unloads.
    return Tweens::To([id] { return Shader::GetGlobalFloat(id); },
                      [id](float v) { Shader::SetGlobalFloat(id, v); }, to, duration);
}

Tween RenderTweens::GlobalColor(const std::string& property, const engine::Color& to, float duration) {
    const int id = Shader::PropertyToID(property);
    return Tweens::To([id] { return Shader::GetGlobalColor(id); },
                      [id](engine::Color c) { Shader::SetGlobalColor(id, c); }, to, duration);
}

Tween RenderTweens::FieldOfView(Camera* c, float to, float duration) {
    return Tweens::To([c] { return c->fieldOfView(); }, [c](float f) { c->SetFieldOfView(f); }, to, duration,
                      c);
}

// The sprite is also the target, as in the material version.
Tween RenderTweens::Fade(SpriteRenderer* s, float alpha, float duration) {
    return Tweens::ToAlpha([s] { return s->color(); }, [s](engine::Color c) { s->SetColor(c); }, alpha,
                           duration, s);
}

Tween RenderTweens::Color(SpriteRenderer* s, const engine::Color& to, float duration) {
    return Tweens::To([s] { return s->color(); }, [s](engine::Color c) { s->SetColor(c); }, to, duration, s);
}

}  // namespace engine
