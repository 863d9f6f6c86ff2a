/*
 * Draws texts with SDL_ttf and keeps their coverage in GL textures for reuse. Get builds a key
 * from text, size step, wrap width and alignment, returns the stored entry on a hit, and otherwise
 * rasterises the text into the shared atlas or a texture of its own. EndFrame moves the frame
 * counter on, drops old separate textures and resets a full atlas, so it must come after the
 * frame's last use of a returned pointer. The GL calls need a current context, in the constructor
 * and destructor too.
 */
#include "app/desktop/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace desktop {
namespace {

constexpr int kMaxSize = 400;
constexpr uint64_t kKeepFrames = 90;

}  // namespace

TextCache::TextCache(std::string fontFile) : fontFile_(std::move(fontFile)) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    initialised_ = true;
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Texts are white: only their coverage is kept, a quarter of the memory of colour texels.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    SampleAsWhite();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ClearAtlas();
    // Opened once up front so a missing font fails at start, not at the first text.
    if (!FontFor(RenderSizeFor(24))) {
        const std::string error = TTF_GetError();
        for (auto& [size, font] : fonts_) TTF_CloseFont(font);
        fonts_.clear();
        TTF_Quit();
        initialised_ = false;
        throw std::runtime_error("cannot open the font " + fontFile_ + ": " + error);
    }
}

TextCache::~TextCache() {
    for (auto& [key, e] : entries_)
        if (e.own) glDeleteTextures(1, &e.tex.texture);
    if (atlas_) glDeleteTextures(1, &atlas_);
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (initialised_) TTF_Quit();
}

void TextCache::SampleAsWhite() {
    // The bound texture reads as white with the stored coverage as alpha.
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
}

// Forgets the atlas texts and restarts the shelves at row 0. The texels stay as they are, because
// Get overwrites each place it uses together with its border. Separate textures keep their
// entries.
void TextCache::ClearAtlas() {
    for (auto it = entries_.begin(); it != entries_.end();)
        it = it->second.own ? std::next(it) : entries_.erase(it);
    shelfX_ = 0;
    shelfY_ = 0;
    shelfHeight_ = 0;
    atlasFull_ = false;
}

bool TextCache::Place(int w, int h, int& x, int& y) {
    // A texel of space around each text, so linear filtering never bleeds a neighbour in.
    const int pw = w + 2, ph = h + 2;
    // Too large for even an empty atlas: Get makes a separate texture, and the atlas stays open
    // for smaller texts.
    if (pw > kAtlasSize || ph > kAtlasSize) return false;
    if (shelfX_ + pw > kAtlasSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + ph > kAtlasSize) {
        atlasFull_ = true;
        return false;
    }
    // The position is that of the text inside its border: a first text of 100 by 20 takes 102 by
    // 22 texels and lands at (1, 1), the next on the shelf at (103, 1).
    x = shelfX_ + 1;
    y = shelfY_ + 1;
    shelfX_ += pw;
    shelfHeight_ = std::max(shelfHeight_, ph);
    return true;
}

// Rounds to whole pixels up to 24, to multiples of 4 up to 64 and of 8 above: 30 becomes 32, 65
// becomes 64 and 100 becomes 104.
int TextCache::RenderSizeFor(float pixelSize) {
    int size = static_cast<int>(std::lround(pixelSize));
    size = std::clamp(size, 1, kMaxSize);
    if (size <= 24) return size;
    if (size <= 64) return (size + 2) / 4 * 4;
    return (size + 4) / 8 * 8;
}

TTF_Font* TextCache::FontFor(int size) {
    if (auto it = fonts_.find(size); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), size);
    if (font) fonts_[size] = font;
    return font;
}

const TextTexture* TextCache::Get(const std::string& text, float pixelSize, float wrapWidth, int align) {
    // Written as a negated comparison so that NaN is refused too.
    if (text.empty() || !(pixelSize > 0.5f)) return nullptr;
    const int size = RenderSizeFor(pixelSize);
    // The wrap width is scaled like the font, or lines would break elsewhere than at the wanted
    // size. For 30 pixels drawn at 32 and a width of 200, it is 200 * 32 / 30, rounded up to 214.
    const float toRendered = static_cast<float>(size) / pixelSize;
    const int wrap = wrapWidth > 0 ? std::max(1, static_cast<int>(std::ceil(wrapWidth * toRendered))) : 0;
    align = std::clamp(align, 0, 2);
    std::string key = text;
    // The separator keeps digits at the end of the text apart from the numbers that follow.
    key += '\x01';
    key += std::to_string(size) + "/" + std::to_string(wrap) + "/" + std::to_string(align);
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.tex;
    }
    TTF_Font* font = FontFor(size);
    if (!font) return nullptr;
    // Alignment is a state of the font, which texts of other alignments share, so it is set before
    // each drawing.
    TTF_SetFontWrappedAlign(font, align == 0
                                      ? TTF_WRAPPED_ALIGN_LEFT
                                      : (align == 1 ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT));
    SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(wrap));
    if (!drawn) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) return nullptr;
    Entry e;
    e.tex.width = rgba->w;
    e.tex.height = rgba->h;
    e.tex.renderedSize = size;
    e.lastUsed = frame_;
    int x = 0, y = 0;
    // Rows of one-byte texels are not padded here; with the default alignment of 4, GL would
    // misread widths that are not multiples of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    SDL_LockSurface(rgba);
    const bool placed = !atlasFull_ && Place(rgba->w, rgba->h, x, y);
    // The coverage alone, with a transparent border in the atlas, so filtering at the edges
    // never picks up what an earlier text left there.
    const int border = placed ? 1 : 0;
    const int pw = rgba->w + 2 * border, ph = rgba->h + 2 * border;
    std::vector<uint8_t> coverage(static_cast<size_t>(pw) * static_cast<size_t>(ph), 0);
    for (int row = 0; row < rgba->h; ++row) {
        // ABGR8888 lies in memory as R, G, B, A.
        const uint8_t* from = static_cast<const uint8_t*>(rgba->pixels) +
                              static_cast<size_t>(row) * static_cast<size_t>(rgba->pitch);
        uint8_t* to = &coverage[static_cast<size_t>(row + border) * static_cast<size_t>(pw) + border];
        for (int col = 0; col < rgba->w; ++col) to[col] = from[4 * col + 3];
    }
    if (placed) {
        glBindTexture(GL_TEXTURE_2D, atlas_);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x - 1, y - 1, pw, ph, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
        const float k = 1.0f / kAtlasSize;
        e.tex.texture = atlas_;
        e.tex.u0 = static_cast<float>(x) * k;
        e.tex.v0 = static_cast<float>(y) * k;
        e.tex.u1 = static_cast<float>(x + rgba->w) * k;
        e.tex.v1 = static_cast<float>(y + rgba->h) * k;
    } else {
        e.own = true;
        glGenTextures(1, &e.tex.texture);
        glBindTexture(GL_TEXTURE_2D, e.tex.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, pw, ph, 0, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
        SampleAsWhite();
    }
    SDL_UnlockSurface(rgba);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    SDL_FreeSurface(rgba);
    // An unordered_map keeps its elements in place when it grows, so pointers handed out earlier
    // in the frame stay valid.
    auto [it, inserted] = entries_.emplace(std::move(key), e);
    return &it->second.tex;
}

void TextCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Texts of the atlas leave it only when it starts again.
        if (it->second.own && frame_ - it->second.lastUsed > kKeepFrames) {
            glDeleteTextures(1, &it->second.tex.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    // Waits for the end of the frame because quads made earlier in it still use the old
    // coordinates.
    if (atlasFull_) ClearAtlas();
    // Sizes come and go with animated scales; keep only a handful of fonts open.
    while (fonts_.size() > 12) {
        // The map is ordered by size, so the smallest sizes close first, apart from the step of 24
        // opened at start. Textures already drawn do not need their font.
        auto victim = fonts_.begin();
        if (victim->first == RenderSizeFor(24)) ++victim;
        TTF_CloseFont(victim->second);
        fonts_.erase(victim);
    }
}

}  // namespace desktop
