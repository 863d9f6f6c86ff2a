#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"

namespace engine {

// A texture shown as it is, such as a camera's render texture. The texture is held opaquely (the
// render module's texture object, or a name the front end resolves).
class RawImage : public Graphic {
public:
    void Reflect(Fields& f);

    Ref<Object> texture() const { return texture_; }
    void SetTexture(Object* texture) { texture_ = texture; }
    const std::string& textureName() const { return textureName_; }
    void SetTextureName(std::string name) { textureName_ = std::move(name); }
    // The part of the texture shown, in 0..1 texture coordinates.
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(const Rect& r) { uvRect_ = r; }

private:
    Ref<Object> texture_;
    std::string textureName_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
