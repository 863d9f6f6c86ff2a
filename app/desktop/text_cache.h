#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace desktop {

// White text on a transparent texture, alpha from the glyph coverage (stored alone): a part of the
// shared atlas (or, when the atlas is full, a texture of its own).
struct TextTexture {
    GLuint texture = 0;
    // Texture coordinates of the text's top left and bottom right corners.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    int width = 0;
    int height = 0;
    // The pixel size it was drawn at; the caller scales the quad by (wanted size / this).
    int renderedSize = 0;
};

// Lays out and draws texts with one TrueType font (SDL2_ttf), keeping recent texts in one atlas
// texture, so a screen of UI draws in few calls. Sizes are drawn at a few steps and scaled to the exact size,
// so a text whose scale is animated does not make a new texture every frame. When the atlas fills up, texts
// get textures of their own until the end of the frame, and the atlas starts again empty.
class TextCache {
public:
    // DejaVu Sans from the Debian font package.
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Throws std::runtime_error naming the file when the font cannot be opened.
    explicit TextCache(std::string fontFile = kDefaultFont);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The step a pixel size is drawn at.
    static int RenderSizeFor(float pixelSize);
    // The text (UTF-8) at `pixelSize`, lines broken to fit `wrapWidth` pixels (0: only at line
    // breaks) and aligned 0 left, 1 centre, 2 right. Null for an empty text or one the font
    // cannot draw. Valid until EndFrame.
    const TextTexture* Get(const std::string& text, float pixelSize, float wrapWidth, int align);
    // Drops textures that were not used for a while.
    void EndFrame();
    size_t size() const { return entries_.size(); }

    GLuint atlas() const { return atlas_; }

private:
    static constexpr int kAtlasSize = 2048;
    struct Entry {
        TextTexture tex;
        uint64_t lastUsed = 0;
        bool own = false;  // a texture of its own, not a part of the atlas
    };
    TTF_Font* FontFor(int size);
    // A free place in the atlas, or false when it is full.
    bool Place(int w, int h, int& x, int& y);
    void ClearAtlas();
    static void SampleAsWhite();

    std::string fontFile_;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, Entry> entries_;
    uint64_t frame_ = 0;
    bool initialised_ = false;
    GLuint atlas_ = 0;
    // Shelf packing: rows of texts, left to right.
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool atlasFull_ = false;
};

}  // namespace desktop
