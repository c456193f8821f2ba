/*
 * Measures single lines of text and renders them to coverage masks through SDL_ttf, keeping open
 * fonts, widths and masks in one static state. Init finds the font folder and starts the library
 * once, and FontFor opens one font per size and style on demand. Where no font can be had, sizes
 * are estimated and boxes drawn, so layout still works. Shutdown resets the state, and later use
 * starts afresh.
 */
#include "engine/render/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct FontState {
    bool tried = false;
    bool ok = false;
    std::string dir;
    std::map<int, TTF_Font*> fonts;  // key: size * 4 + style
    // Map nodes don't move when the table grows, so references returned by Render survive later
    // inserts and end only when the cache is cleared.
    std::unordered_map<std::string, TextMask> cache;
    size_t cacheBytes = 0;
    // Number of live CacheHold objects; Render clears the mask cache only at zero.
    int holds = 0;
    // Word widths: every text is laid out again every frame.
    std::unordered_map<std::string, int> widths;
};
FontState& F() {
    static FontState s;
    return s;
}

// Style is a bit set: 1 is bold, 2 is italic, 3 is both.
const char* FileFor(int style) {
    switch (style) {
        case 1: return "DejaVuSans-Bold.ttf";
        case 2: return "DejaVuSans-Oblique.ttf";
        case 3: return "DejaVuSans-BoldOblique.ttf";
        default: return "DejaVuSans.ttf";
    }
}

bool Init() {
    auto& f = F();
    if (f.tried) return f.ok;
    // Set before the work starts, so a failure is remembered too and its warning isn't repeated on
    // every call.
    f.tried = true;
    std::vector<std::string> dirs;
    // The environment's folder goes first because the search stops at the first match.
    if (const char* env = std::getenv("QUELMIRE_FONT_DIR")) dirs.emplace_back(env);
    dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
    dirs.emplace_back("/usr/share/fonts/TTF");
    dirs.emplace_back("/usr/share/fonts/dejavu");
    for (auto& d : dirs) {
        std::error_code ec;
        // The error_code form makes an unreadable folder count as a miss instead of throwing.
        if (std::filesystem::exists(std::filesystem::path(d) / "DejaVuSans.ttf", ec)) {
            f.dir = d;
            break;
        }
    }
    if (f.dir.empty()) {
        Log::Warning("DejaVu fonts not found (install fonts-dejavu-core); text is drawn as boxes");
        return false;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Warning(std::string("Font library failed to start: ") + TTF_GetError() + "; text is drawn as boxes");
        return false;
    }
    f.ok = true;
    // Fonts hold library memory; give it back before the process ends.
    std::atexit([] { Fonts::Shutdown(); });
    return true;
}

TTF_Font* FontFor(int size, int style) {
    auto& f = F();
    // Style is below 4, so keys can't collide: size 16 in bold italic gives 67.
    int key = size * 4 + style;
    if (auto it = f.fonts.find(key); it != f.fonts.end()) return it->second;
    std::string path = f.dir + "/" + FileFor(style);
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    // A missing styled face falls back to the regular one, stored under the styled key.
    if (!font && style != 0) font = TTF_OpenFont((f.dir + "/DejaVuSans.ttf").c_str(), size);
    if (!font) Log::Warning("Could not open font " + path + ": " + TTF_GetError());
    // A null is stored as well, so a font that won't open is tried and logged once per key.
    // Callers must handle null.
    f.fonts[key] = font;
    return font;
}

}  // namespace

bool Fonts::Available() { return Init(); }

int Fonts::LineHeight(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    if (Init())
        if (TTF_Font* font = FontFor(pixelSize, 0)) return TTF_FontLineSkip(font);
    // Estimate without a font: size 16 gives 20.
    return pixelSize + pixelSize / 4;
}

int Fonts::MeasureWidth(const std::string& utf8, int pixelSize, bool bold, bool italic) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    if (utf8.empty()) return 0;
    if (Init())
        if (TTF_Font* font = FontFor(pixelSize, (bold ? 1 : 0) | (italic ? 2 : 0))) {
            auto& f = F();
            // The buffer is kept between calls, so a lookup that hits seldom needs to allocate for
            // its key.
            static thread_local std::string key;
            key.assign(std::to_string(pixelSize * 4 + (bold ? 1 : 0) + (italic ? 2 : 0)));
            key += '|';
            key += utf8;
            if (auto it = f.widths.find(key); it != f.widths.end()) return it->second;
            int w = 0, h = 0;
            if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) == 0) {
                // Widths are returned by value, so dropping the whole table leaves no caller with
                // a dangling reference.
                if (f.widths.size() > 65536) f.widths.clear();
                f.widths.emplace(key, w);
                return w;
            }
        }
    // Counts bytes, not characters: 3 bytes at size 20 give 36.
    return static_cast<int>(utf8.size()) * pixelSize * 6 / 10;
}

const TextMask& Fonts::Render(const std::string& utf8, int pixelSize, bool bold, bool italic) {
    auto& f = F();
    pixelSize = std::clamp(pixelSize, 4, 256);
    int style = (bold ? 1 : 0) | (italic ? 2 : 0);
    std::string key = std::to_string(pixelSize * 4 + style) + "|" + utf8;
    if (auto it = f.cache.find(key); it != f.cache.end()) return it->second;
    // Trimmed before the new mask goes in, once past 32 MiB. Clearing ends every reference handed
    // out, so without a CacheHold a mask is only good until the next Render call.
    if (f.cacheBytes > (32u << 20) && f.holds == 0) {
        f.cache.clear();
        f.cacheBytes = 0;
    }
    TextMask m;
    // Empty text skips the library and gets an empty mask of zero size.
    TTF_Font* font = (!utf8.empty() && Init()) ? FontFor(pixelSize, style) : nullptr;
    SDL_Surface* s = font ? TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
    if (s) {
        // This format puts alpha in the top byte of each 32-bit pixel. The text is drawn in white,
        // so alpha alone carries the shape.
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (conv) {
            m.width = conv->w;
            m.height = conv->h;
            m.ascent = TTF_FontAscent(font);
            m.alpha.resize(static_cast<size_t>(m.width) * static_cast<size_t>(m.height));
            SDL_LockSurface(conv);
            for (int y = 0; y < m.height; ++y) {
                // Rows are stepped by pitch in bytes, since a surface row may be padded beyond its
                // pixels.
                const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch);
                for (int x = 0; x < m.width; ++x)
                    m.alpha[static_cast<size_t>(y) * static_cast<size_t>(m.width) + static_cast<size_t>(x)] = static_cast<uint8_t>(row[x] >> 24);
            }
            SDL_UnlockSurface(conv);
            SDL_FreeSurface(conv);
        }
    } else if (!utf8.empty()) {
        // No fonts: a box per character keeps text visible and measurable.
        int cw = pixelSize * 6 / 10, h = pixelSize + pixelSize / 4;
        m.width = cw * static_cast<int>(utf8.size());
        m.height = h;
        m.ascent = pixelSize;
        m.alpha.assign(static_cast<size_t>(m.width) * static_cast<size_t>(m.height), 0);
        for (size_t i = 0; i < utf8.size(); ++i) {
            if (utf8[i] == ' ') continue;
            // The margins keep neighbouring boxes apart. At size 20 the cell is 12 by 25, and the
            // box fills columns 1 to 10 and rows 6 to 21.
            for (int y = h / 4; y < h - h / 8; ++y)
                for (int x = 1; x < cw - 1; ++x)
                    m.alpha[static_cast<size_t>(y) * static_cast<size_t>(m.width) + i * static_cast<size_t>(cw) + static_cast<size_t>(x)] = 200;
        }
    }
    // Counted before the next line moves both the key and the mask away.
    f.cacheBytes += m.alpha.size() + key.size();
    return f.cache.emplace(std::move(key), std::move(m)).first->second;
}

Fonts::CacheHold::CacheHold() { ++F().holds; }
Fonts::CacheHold::~CacheHold() { --F().holds; }

void Fonts::Shutdown() {
    auto& f = F();
    // Fonts must be closed while the library is still running, so this comes before TTF_Quit.
    for (auto& [k, font] : f.fonts)
        if (font) TTF_CloseFont(font);
    f.fonts.clear();
    f.cache.clear();
    f.cacheBytes = 0;
    if (f.ok && TTF_WasInit()) TTF_Quit();
    // The hold count outlives the reset; a CacheHold still alive would otherwise take it below
    // zero when it ends.
    int holds = f.holds;
    f = FontState{};
    f.holds = holds;
}

}  // namespace engine
