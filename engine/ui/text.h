#pragma once

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace engine {

// Colours of a text's four corners, multiplied with its colour when the gradient is on.
struct VertexGradient {
    Color topLeft = Color::white;
    Color topRight = Color::white;
    Color bottomLeft = Color::white;
    Color bottomRight = Color::white;
    bool operator==(const VertexGradient&) const = default;
    void Reflect(Fields& f);
};

// A text label. Text is UTF-8; the front end lays it out in the rectangle.
class Text : public Graphic {
public:
    void Reflect(Fields& f);

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool enableVertexGradient() const { return enableVertexGradient_; }
    void SetEnableVertexGradient(bool on) { enableVertexGradient_ = on; }
    const VertexGradient& colorGradient() const { return colorGradient_; }
    void SetColorGradient(const VertexGradient& g) { colorGradient_ = g; }

private:
    std::string text_;
    float fontSize_ = 36.0f;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    bool enableVertexGradient_ = false;
    VertexGradient colorGradient_;
};

}  // namespace engine
