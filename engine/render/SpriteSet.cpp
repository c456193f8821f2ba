/*
 * Turns sprite names into cached bitmaps painted from simple shapes. Get builds a key from name
 * and size and returns the cached bitmap if there is one; otherwise Lookup finds a style, or
 * Placeholder stands in, and Rasterize paints it. Lookup tries the exact name through Direct
 * before it strips frame numbers and path parts. Definitions, warnings, the cache and the hold
 * count share one State object reached through St, which Reset replaces, while the built-in table
 * is separate and constant.
 */
#include "engine/render/SpriteSet.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <set>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/render/Fonts.h"

namespace engine {

namespace {

// The narrowing casts keep the low eight bits of each shift, so 0xc87533 becomes red 200, green
// 117, blue 51.
constexpr Color32 Hex(uint32_t rgb, uint8_t a = 255) {
    return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb), a};
}
// Scales the colour channels and leaves alpha alone. The clamp matters for factors above 1:
// 0xe0521b at 1.2 gives red 268.8, which is held at 255, then green 98 and blue 32.
Color32 Shade(Color32 c, float f) {
    auto s = [f](uint8_t v) { return static_cast<uint8_t>(std::clamp(static_cast<float>(v) * f, 0.0f, 255.0f)); };
    return {s(c.r), s(c.g), s(c.b), c.a};
}
// The second fill is derived from the first here, so a caller that later changes the fill, or its
// alpha, has to change fill2 as well if both ends of the gradient should match.
SpriteStyle S(SpriteShape shape, uint32_t fill, uint32_t outline = 0x1a1a1a, float shade = 0.75f, float inset = 0.08f) {
    SpriteStyle s;
    s.shape = shape;
    s.fill = Hex(fill);
    s.fill2 = Shade(s.fill, shade);
    s.outline = Hex(outline);
    s.inset = inset;
    return s;
}
SpriteStyle Flat(SpriteShape shape, uint32_t fill) {
    SpriteStyle s = S(shape, fill, 0, 1, 0);
    // Hex makes the outline opaque, and Rasterize draws an outline whenever its alpha is not zero,
    // so the alpha is cleared to get none.
    s.outline.a = 0;
    return s;
}

using Sh = SpriteShape;

const std::map<std::string, SpriteStyle>& BuiltIns() {
    // The lambda runs once, on the first call, and later calls return the same map. It is not part
    // of State, so Reset leaves it as it is.
    static const std::map<std::string, SpriteStyle> table = [] {
        std::map<std::string, SpriteStyle> m;
        // Ground and tiles fill their cell.
        auto tile = [](uint32_t fill, float shade = 0.85f) {
            // A zero inset lets neighbouring cells meet without a gap. The outline colour passed
            // here is never seen, because the next line makes it transparent.
            SpriteStyle s = S(Sh::Speckled, fill, 0, shade, 0);
            s.outline.a = 0;
            return s;
        };
        m["Ground"] = tile(0x6b5a4a);
        m["Grass"] = tile(0x4f8a3a);
        m["GlowGround"] = tile(0x5fb0a8, 1.1f);
        m["Floor"] = tile(0x77685a);
        // Unlike the tiles above, this keeps an opaque outline, so each wall cell shows a border
        // of its own.
        m["Wall"] = S(Sh::Square, 0x3b3430, 0x241f1c, 0.8f, 0);
        m["Lava"] = tile(0xe0521b, 1.2f);
        m["Ice"] = tile(0xa8d8f0, 1.05f);
        m["Water"] = tile(0x2f6fb0);
        m["Dirt"] = tile(0x5a4632);
        // Minable rock and ore.
        m["Rock"] = S(Sh::Hexagon, 0x8a8580, 0x2a2624);
        m["Stone"] = S(Sh::Hexagon, 0x9a958f, 0x2a2624);
        m["Coal"] = S(Sh::Hexagon, 0x2e2e2e, 0x111111);
        m["Copper"] = S(Sh::Hexagon, 0xc87533, 0x3a1f0c);
        m["Iron"] = S(Sh::Hexagon, 0xb8b0a8, 0x33302c);
        m["Silver"] = S(Sh::Hexagon, 0xd8dde3, 0x40464c);
        m["Gold"] = S(Sh::Hexagon, 0xf2c230, 0x5a4108);
        m["Ruby"] = S(Sh::Diamond, 0xd8243c, 0x4a0810);
        m["Emerald"] = S(Sh::Diamond, 0x2bbf64, 0x0a3a1c);
        m["Sapphire"] = S(Sh::Diamond, 0x2e5fd8, 0x0a1a4a);
        m["Amethyst"] = S(Sh::Diamond, 0x9b4fd8, 0x2a0a4a);
        m["Diamond"] = S(Sh::Diamond, 0xd8f6ff, 0x3a5a66);
        m["Crystal"] = S(Sh::Diamond, 0x8ff0ff, 0x1a5060);
        m["Gem"] = S(Sh::Diamond, 0xff5fa8, 0x4a0a2a);
        m["Ore"] = S(Sh::Hexagon, 0xa07850, 0x2a1a0a);
        m["Ingot"] = S(Sh::RoundedSquare, 0xd0c8b8, 0x3a3630, 0.7f, 0.2f);
        // Things on the floor.
        m["Chest"] = S(Sh::RoundedSquare, 0x9a6232, 0x2e1a0a, 0.7f, 0.12f);
        m["GoldenChest"] = S(Sh::RoundedSquare, 0xf0c040, 0x5a3a08, 0.7f, 0.12f);
        m["Torch"] = S(Sh::Drop, 0xffb030, 0x5a2a00, 0.8f, 0.2f);
        m["Lever"] = S(Sh::Plus, 0xc0a070, 0x302010, 0.8f, 0.15f);
        m["Exit"] = S(Sh::Ring, 0x40e0ff, 0x0a3040, 0.9f, 0.02f);
        m["Entrance"] = S(Sh::Ring, 0xa0a0ff, 0x20204a, 0.9f, 0.02f);
        m["Bomb"] = S(Sh::Circle, 0x303038, 0xff4020, 0.8f, 0.15f);
        m["Barrel"] = S(Sh::RoundedSquare, 0xb05030, 0x301008, 0.8f, 0.15f);
        m["Bush"] = S(Sh::Circle, 0x3f7a2a, 0x12300a, 0.8f, 0.05f);
        m["Flower"] = S(Sh::Star, 0xff80c0, 0x5a1a3a, 0.8f, 0.25f);
        m["Mushroom"] = S(Sh::Drop, 0xd04040, 0x401010, 0.8f, 0.25f);
        m["Trap"] = S(Sh::Cross, 0x909090, 0x202020, 0.8f, 0.2f);
        m["Spikes"] = S(Sh::Triangle, 0xb0b0b0, 0x202020, 0.8f, 0.15f);
        m["Shadow"] = Flat(Sh::Circle, 0x000000);
        // Both ends of the gradient get the same alpha. With only one changed, the transparency
        // would vary from top to bottom, since Rasterize interpolates alpha along with colour.
        m["Shadow"].fill.a = m["Shadow"].fill2.a = 110;
        // Creatures and the player.
        m["Player"] = S(Sh::Circle, 0x3a8fff, 0xffffff, 0.7f, 0.1f);
        m["Enemy"] = S(Sh::Circle, 0xe04040, 0x2a0000, 0.7f, 0.12f);
        m["Slime"] = S(Sh::Drop, 0x60d040, 0x103a08, 0.7f, 0.12f);
        m["Bat"] = S(Sh::Triangle, 0x6a4a8a, 0x1a0a2a, 0.7f, 0.12f);
        m["Spider"] = S(Sh::Star, 0x3a2a2a, 0xc03030, 0.7f, 0.1f);
        m["Skeleton"] = S(Sh::Circle, 0xe8e4d8, 0x303030, 0.8f, 0.14f);
        m["Ghost"] = S(Sh::Drop, 0xd8e8ff, 0x5a6a8a, 0.8f, 0.12f);
        m["Golem"] = S(Sh::Hexagon, 0x7a7060, 0x201a10, 0.7f, 0.06f);
        m["Bug"] = S(Sh::Circle, 0xa0e040, 0x203008, 0.7f, 0.3f);
        m["Projectile"] = S(Sh::Circle, 0xffe060, 0x5a3000, 0.8f, 0.3f);
        m["Sword"] = S(Sh::Arrow, 0xd0d8e0, 0x303840, 0.8f, 0.1f);
        m["Pickaxe"] = S(Sh::Triangle, 0xa08060, 0x302010, 0.8f, 0.1f);
        m["Slash"] = Flat(Sh::Ring, 0xffffff);
        // Particles and effects.
        m["Spark"] = Flat(Sh::Star, 0xfff0a0);
        m["Smoke"] = Flat(Sh::Circle, 0x909090);
        m["Particle"] = Flat(Sh::Circle, 0xffffff);
        m["Glow"] = Flat(Sh::Circle, 0xfff4c0);
        // Pickups and icons.
        m["Coin"] = S(Sh::Circle, 0xffd040, 0x6a4a00, 0.75f, 0.12f);
        m["Key"] = S(Sh::Plus, 0xf0d060, 0x4a3a00, 0.75f, 0.12f);
        m["Potion"] = S(Sh::Drop, 0xd040d0, 0x3a003a, 0.75f, 0.12f);
        m["Heart"] = S(Sh::Heart, 0xe8303c, 0x3a0008, 0.75f, 0.08f);
        m["HeartEmpty"] = S(Sh::Heart, 0x3a3030, 0x100808, 0.9f, 0.08f);
        m["HeartHalf"] = S(Sh::Heart, 0xf09098, 0x3a0008, 0.75f, 0.08f);
        m["Star"] = S(Sh::Star, 0xffd700, 0x5a3a00, 0.8f, 0.05f);
        m["Lock"] = S(Sh::RoundedSquare, 0x8a8a90, 0x202024, 0.8f, 0.2f);
        m["Skill"] = S(Sh::Hexagon, 0x60c0ff, 0x0a2a4a, 0.8f, 0.08f);
        m["Ability"] = S(Sh::Circle, 0xff9a30, 0x3a1a00, 0.8f, 0.08f);
        m["Dash"] = S(Sh::Arrow, 0x80e0ff, 0x0a3040, 0.8f, 0.1f);
        m["Energise"] = S(Sh::Star, 0xffe040, 0x4a3a00, 0.8f, 0.08f);
        m["Blast"] = S(Sh::Circle, 0xff5020, 0x4a1000, 0.8f, 0.08f);
        m["Clock"] = S(Sh::Ring, 0xe0e0e0, 0x303030, 0.9f, 0.08f);
        m["Quest"] = S(Sh::RoundedSquare, 0xe8d8a8, 0x4a3a20, 0.9f, 0.12f);
        m["Trophy"] = S(Sh::Triangle, 0xffc830, 0x4a3000, 0.8f, 0.1f);
        // Interface pieces fill their rectangle.
        auto ui = [](uint32_t fill, uint32_t outline, float shade) {
            SpriteStyle s = S(Sh::RoundedSquare, fill, outline, shade, 0);
            // Half the default outline share: a 100 by 50 button gets 50 * 0.04 = 2 pixels instead
            // of 4.
            s.outlineWidth = 0.04f;
            return s;
        };
        m["White"] = Flat(Sh::Square, 0xffffff);
        m["UISprite"] = ui(0xffffff, 0xc8c8c8, 0.92f);
        m["Background"] = Flat(Sh::Square, 0xffffff);
        m["Panel"] = ui(0x2a2438, 0x8a7a5a, 0.85f);
        m["Frame"] = ui(0x3a3030, 0xb09060, 0.9f);
        m["Button"] = ui(0x8a5a30, 0x3a2410, 0.75f);
        m["WoodButton"] = ui(0x9a6a3a, 0x3a2410, 0.7f);
        m["Bar"] = ui(0x202020, 0x000000, 1);
        m["BarFill"] = Flat(Sh::Square, 0xffffff);
        m["Circle"] = Flat(Sh::Circle, 0xffffff);
        m["Square"] = Flat(Sh::Square, 0xffffff);
        m["Ring"] = Flat(Sh::Ring, 0xffffff);
        m["CircleHole"] = Flat(Sh::Hole, 0xffffff);
        m["Knob"] = S(Sh::Circle, 0xf0f0f0, 0x303030, 0.85f, 0);
        m["Checkmark"] = S(Sh::Plus, 0x40d040, 0x0a3a0a, 0.8f, 0.15f);
        m["Arrow"] = S(Sh::Arrow, 0xf0f0f0, 0x303030, 0.85f, 0.1f);
        m["Cross"] = S(Sh::Cross, 0xe04040, 0x3a0000, 0.85f, 0.15f);
        m["Plus"] = S(Sh::Plus, 0xf0f0f0, 0x303030, 0.85f, 0.15f);
        m["Joystick"] = S(Sh::Ring, 0xffffff, 0x000000, 1, 0);
        m["Joystick"].fill.a = m["Joystick"].fill2.a = 120;
        m["JoystickHandle"] = S(Sh::Circle, 0xffffff, 0x000000, 0.9f, 0.1f);
        m["JoystickHandle"].fill.a = 180;
        m["Icon"] = S(Sh::RoundedSquare, 0xc0c0c0, 0x303030, 0.85f, 0.1f);
        // Button glyphs for prompts.
        m["KeyCap"] = S(Sh::RoundedSquare, 0xe8e8e8, 0x202020, 0.8f, 0.05f);
        m["ButtonSouth"] = S(Sh::Circle, 0x40c040, 0x0a2a0a, 0.8f, 0.05f);
        m["ButtonEast"] = S(Sh::Circle, 0xe04040, 0x2a0a0a, 0.8f, 0.05f);
        m["ButtonWest"] = S(Sh::Circle, 0x4080e0, 0x0a1a2a, 0.8f, 0.05f);
        m["ButtonNorth"] = S(Sh::Circle, 0xe0d040, 0x2a2a0a, 0.8f, 0.05f);
        m["Touch"] = S(Sh::Circle, 0xffffff, 0x404040, 0.9f, 0.15f);
        return m;
    }();
    return table;
}

// Everything that Define and Get change. A name in defined wins over a built-in one, warned holds
// the names already reported, and cacheBytes has to equal the pixel bytes of all entries in cache,
// so each insertion and removal adjusts it. While holds is above zero, Get does not empty the
// cache to save memory.
struct State {
    std::map<std::string, SpriteStyle> defined;
    std::set<std::string> warned;
    std::unordered_map<std::string, Bitmap> cache;
    size_t cacheBytes = 0;
    int holds = 0;
};
State& St() {
    static State s;
    return s;
}

// Accepts "#rrggbb" or "#rrggbbaa" and writes out only on success. Without alpha digits the colour
// is opaque: "#ff8000" gives 255, 128, 0, 255.
bool ParseHex(const std::string& s, Color32& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Checked before converting because std::stoi throws when it finds no digits, and it would
    // also accept a sign or stop early at a bad character.
    for (size_t i = 1; i < s.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    auto byte = [&](size_t i) { return static_cast<uint8_t>(std::stoi(s.substr(i, 2), nullptr, 16)); };
    out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : static_cast<uint8_t>(255)};
    return true;
}

// Takes the name by value so it can be lowered in place, which makes "Circle" and "circle" equal.
// An unknown name leaves out unchanged.
bool ShapeByName(std::string n, SpriteShape& out) {
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const std::map<std::string, SpriteShape> shapes = {
        {"square", Sh::Square}, {"rounded", Sh::RoundedSquare}, {"circle", Sh::Circle}, {"ring", Sh::Ring},
        {"diamond", Sh::Diamond}, {"triangle", Sh::Triangle}, {"hexagon", Sh::Hexagon}, {"star", Sh::Star},
        {"heart", Sh::Heart}, {"plus", Sh::Plus}, {"cross", Sh::Cross}, {"arrow", Sh::Arrow}, {"drop", Sh::Drop},
        {"speckled", Sh::Speckled}, {"checker", Sh::Checker}, {"hole", Sh::Hole}};
    auto it = shapes.find(n);
    if (it == shapes.end()) return false;
    out = it->second;
    return true;
}

// "shape:#fill[:#outline]".
bool ParseSpec(const std::string& name, SpriteStyle& out) {
    auto c1 = name.find(':');
    if (c1 == std::string::npos) return false;
    auto c2 = name.find(':', c1 + 1);
    SpriteStyle s;
    if (!ShapeByName(name.substr(0, c1), s.shape)) return false;
    if (!ParseHex(name.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1), s.fill)) return false;
    s.fill2 = Shade(s.fill, 0.8f);
    s.outline = {0, 0, 0, 0};
    if (c2 != std::string::npos && !ParseHex(name.substr(c2 + 1), s.outline)) return false;
    // Squares and speckled tiles reach the edges of their cell; the other shapes get a small
    // margin.
    s.inset = s.shape == Sh::Square || s.shape == Sh::Speckled ? 0 : 0.06f;
    out = s;
    return true;
}

// The order sets the priority: a style from Define hides a built-in of the same name, and the
// spelled-out form is tried last. On failure out is unchanged, which lets Lookup try one candidate
// after another with the same variable.
bool Direct(const std::string& name, SpriteStyle& out) {
    auto& st = St();
    if (auto it = st.defined.find(name); it != st.defined.end()) {
        out = it->second;
        return true;
    }
    auto& b = BuiltIns();
    if (auto it = b.find(name); it != b.end()) {
        out = it->second;
        return true;
    }
    return ParseSpec(name, out);
}

// Spreads small input differences over all bits, so adjacent cells get unrelated speckles. It has
// no state or seed, so equal input gives equal output, and 0 stays 0.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Inside test for a shape in normalised coordinates (u right, v up, -1..1).
bool Inside(SpriteShape shape, float u, float v) {
    float au = std::fabs(u), av = std::fabs(v);
    switch (shape) {
        case Sh::Square:
        case Sh::Speckled:
        case Sh::Checker: return au <= 1 && av <= 1;
        // Only the part of a point beyond 0.7 on both axes counts towards the corner radius. At
        // (0.9, 0.9) the squares sum to 0.08, within 0.09, so it is inside; at (0.95, 0.95) they
        // sum to 0.125, so it is cut off.
        case Sh::RoundedSquare: {
            const float r = 0.3f;
            float dx = std::max(au - (1 - r), 0.0f), dy = std::max(av - (1 - r), 0.0f);
            return au <= 1 && av <= 1 && dx * dx + dy * dy <= r * r;
        }
        case Sh::Circle: return u * u + v * v <= 1;
        case Sh::Hole: return au <= 1 && av <= 1 && u * u + v * v > 1;
        // Squared distances avoid a square root; 0.36 is an inner radius of 0.6.
        case Sh::Ring: { float d = u * u + v * v; return d <= 1 && d >= 0.36f; }
        case Sh::Diamond: return au + av <= 1;
        // The half-width shrinks linearly from 1 at the bottom to 0 at the top, so at v = 0 it is
        // 0.5.
        case Sh::Triangle: return v >= -1 && v <= 1 && au <= (1 - v) * 0.5f;
        case Sh::Hexagon: return av <= 0.866f && au * 0.866f + av * 0.5f <= 0.866f;
        // The boundary radius depends on the angle alone. k runs from 0 to 1 five times per turn,
        // and the edge falls from 1 at k = 0 to 0.45 at k = 0.5 and rises again, which makes five
        // points with notches between them.
        case Sh::Star: {
            float a = std::atan2(v, u) + 1.5707963f;
            float r = std::sqrt(u * u + v * v);
            float k = std::fmod(std::fabs(a) * 5.0f / 6.2831853f, 1.0f);
            float edge = 0.45f + 0.55f * std::fabs(k * 2 - 1);
            return r <= edge;
        }
        // Uses the implicit heart curve (x² + y² - 1)³ - x²y³ = 0, negative inside. The scale of
        // 1.15 fits its width into the unit range, and the 0.25 moves the drawn shape down.
        case Sh::Heart: {
            float x = u * 1.15f, y = v * 1.15f + 0.25f;
            float q = x * x + y * y - 1;
            return q * q * q - x * x * y * y * y <= 0;
        }
        case Sh::Plus: return (au <= 0.3f && av <= 1) || (av <= 0.3f && au <= 1);
        case Sh::Cross: return au <= 1 && av <= 1 && (std::fabs(u - v) <= 0.42f || std::fabs(u + v) <= 0.42f);
        // A shaft from u = -1 to 0.2 joined to a head that starts at u = 0 with half-height 0.9
        // and ends in a tip at u = 1. The two overlap, so there is no seam.
        case Sh::Arrow: return (av <= 0.25f && u >= -1 && u <= 0.2f) || (u >= 0.0f && u <= 1 && av <= (1 - u) * 0.9f);
        // A round body of radius about 0.8 centred at v = -0.3, topped by straight sides that meet
        // at v = 1.
        case Sh::Drop: {
            if (v <= 0.1f) return u * u + (v + 0.3f) * (v + 0.3f) <= 0.49f * 1.3f;
            return v <= 1 && au <= (1 - v) * 0.62f;
        }
    }
    return false;
}

}  // namespace

// Tries ever looser readings of the name, and the first hit wins. When nothing matches it returns
// false with out untouched, and Get supplies the placeholder.
bool SpriteSet::Lookup(const std::string& name, SpriteStyle& out) {
    if (name.empty()) return false;
    if (Direct(name, out)) return true;
    // Frames and parts fall back to their base name, shaded per frame.
    std::string base = name;
    int frame = 0;
    size_t end = base.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(base[end - 1]))) --end;
    // Needs at least one trailing digit and something before it, so a name made only of digits
    // skips this step.
    if (end < base.size() && end > 0) {
        frame = std::atoi(base.c_str() + end);
        base.resize(end);
        while (!base.empty() && (base.back() == '_' || base.back() == ' ' || base.back() == '-')) base.pop_back();
        if (Direct(base, out)) {
            // The shade repeats every four frames: 1, 0.94, 0.88, 0.82. "Slime_2" loses its digit
            // and underscore, finds "Slime" and is drawn at 0.88, so green 208 becomes 183. If the
            // base is unknown too, the search goes on below.
            float f = 1.0f - 0.06f * static_cast<float>(frame % 4);
            out.fill = Shade(out.fill, f);
            out.fill2 = Shade(out.fill2, f);
            return true;
        }
    }
    for (char sep : {'/', '_'}) {
        auto p = name.find(sep);
        // Cuts at the first separator, trying the slash before the underscore: "Bat_Wing/Left" is
        // looked up as "Bat_Wing" and then as "Bat". These matches are not shaded.
        if (p != std::string::npos && p > 0 && Direct(name.substr(0, p), out)) return true;
    }
    return false;
}

void SpriteSet::Define(const std::string& name, const SpriteStyle& style) {
    auto& st = St();
    st.defined[name] = style;
    // Cached sizes of the old look go.
    for (auto it = st.cache.begin(); it != st.cache.end();) {
        // Including the "@" limits the match to this exact name, so defining "Coin" drops
        // "Coin@32x32" but not "CoinStack@32x32". A placeholder cached earlier under the name goes
        // too, so the next Get shows the new style.
        if (it->first.compare(0, name.size() + 1, name + "@") == 0) {
            st.cacheBytes -= it->second.pixels.size() * sizeof(Color32);
            it = st.cache.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<std::string> SpriteSet::BuiltInNames() {
    std::vector<std::string> out;
    // std::map iterates in key order, so the names come out sorted.
    for (auto& [k, v] : BuiltIns()) out.push_back(k);
    return out;
}

SpriteStyle SpriteSet::Placeholder() {
    SpriteStyle s;
    s.shape = Sh::Checker;
    s.fill = {255, 0, 255, 255};
    s.fill2 = {0, 0, 0, 255};
    s.outline = {255, 255, 255, 255};
    s.outlineWidth = 0.06f;
    return s;
}

// Works in passes: a coverage mask first, then colour, then the label. The mask has to be complete
// before colouring because the outline test looks at neighbours on all four sides. Sizes are
// clamped to 1..2048, so the result always has at least one pixel.
Bitmap SpriteSet::Rasterize(const SpriteStyle& style, int width, int height) {
    Bitmap b;
    b.width = std::clamp(width, 1, 2048);
    b.height = std::clamp(height, 1, 2048);
    b.pixels.assign(static_cast<size_t>(b.width) * static_cast<size_t>(b.height), Color32{0, 0, 0, 0});
    // The cap keeps the divisor 1 - 2 * inset at 0.1 or more, so it cannot reach zero.
    float inset = std::clamp(style.inset, 0.0f, 0.45f);
    std::vector<uint8_t> in(b.pixels.size(), 0);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            // Samples the pixel centre and maps the width to -1..1, then stretches by the inset.
            // In a 4-pixel row x = 0 gives -0.75; with an inset of 0.25 that becomes -1.5, outside
            // the shape. The next line does the same with the sign turned, since rows run down
            // while v runs up.
            float u = ((static_cast<float>(x) + 0.5f) / static_cast<float>(b.width) * 2 - 1) / (1 - 2 * inset);
            float v = (1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(b.height) * 2) / (1 - 2 * inset);
            in[static_cast<size_t>(y) * static_cast<size_t>(b.width) + static_cast<size_t>(x)] = Inside(style.shape, u, v) ? 1 : 0;
        }
    // A visible outline is at least one pixel wide, however small the sprite. For a 32 by 32
    // sprite with width 0.08, 2.56 rounds to 3.
    int ow = style.outline.a ? std::max(1, static_cast<int>(std::lround(style.outlineWidth * static_cast<float>(std::min(b.width, b.height))))) : 0;
    auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < b.width && y < b.height && in[static_cast<size_t>(y) * static_cast<size_t>(b.width) + static_cast<size_t>(x)];
    };
    bool opaque = true;
    for (int y = 0; y < b.height; ++y) {
        // Runs from 0 on the top row to 1 on the bottom one. A single-row bitmap uses 0, because
        // the division would be by zero.
        float t = b.height > 1 ? static_cast<float>(y) / static_cast<float>(b.height - 1) : 0;
        Color32 row{static_cast<uint8_t>(style.fill.r + (style.fill2.r - style.fill.r) * t),
                    static_cast<uint8_t>(style.fill.g + (style.fill2.g - style.fill.g) * t),
                    static_cast<uint8_t>(style.fill.b + (style.fill2.b - style.fill.b) * t),
                    static_cast<uint8_t>(style.fill.a + (style.fill2.a - style.fill.a) * t)};
        for (int x = 0; x < b.width; ++x) {
            Color32& p = b.pixels[static_cast<size_t>(y) * static_cast<size_t>(b.width) + static_cast<size_t>(x)];
            if (!inside(x, y)) {
                opaque = false;
                continue;
            }
            bool edge = false;
            // A pixel belongs to the outline when a step of up to ow pixels left, right, up or
            // down leaves the shape. Positions beyond the bitmap count as outside, so a shape that
            // fills its cell still gets a border. With ow at 0 the loop does not run.
            for (int k = 1; k <= ow && !edge; ++k)
                edge = !inside(x - k, y) || !inside(x + k, y) || !inside(x, y - k) || !inside(x, y + k);
            if (edge) {
                p = style.outline;
            } else if (style.shape == Sh::Checker) {
                // About four cells along the smaller side and never less than 2 pixels each: a
                // 32-pixel sprite gets 8-pixel cells.
                int cell = std::max(2, std::min(b.width, b.height) / 4);
                p = ((x / cell + y / cell) % 2) ? style.fill2 : style.fill;
            } else if (style.shape == Sh::Speckled) {
                // Fixed per-pixel pattern, so a tile looks the same every frame.
                int cell = std::max(1, std::min(b.width, b.height) / 8);
                uint32_t hsh = Hash(static_cast<uint32_t>((x / cell) * 73856093) ^ static_cast<uint32_t>((y / cell) * 19349663));
                // The low byte of the hash gives a brightness from 0.88 to 1.12 around the
                // gradient colour. The top-left cell hashes to 0 and so gets 0.88.
                float f = 0.88f + 0.24f * static_cast<float>(hsh & 255) / 255.0f;
                p = Shade(row, f);
            } else {
                p = row;
            }
            // One uncovered or partly transparent pixel is enough to clear the flag for the whole
            // bitmap.
            if (p.a != 255) opaque = false;
        }
    }
    // Text starts at 11/20 of the height, 22 for a 40-pixel sprite, and shrinks until it takes at
    // most three quarters of the width or reaches size 4.
    if (!style.label.empty()) {
        // Shrink the label until it fits inside the outline.
        int size = std::max(4, b.height * 11 / 20);
        while (size > 4 && Fonts::MeasureWidth(style.label, size, true) > b.width * 3 / 4) --size;
        const TextMask& m = Fonts::Render(style.label, size, true);
        Surface tmp;  // draw through a surface so clipping and blending are shared
        tmp.Resize(b.width, b.height);
        std::copy(b.pixels.begin(), b.pixels.end(), tmp.Data());
        tmp.BlitMask(m.alpha.data(), m.width, m.height, m.width, (b.width - m.width) / 2, (b.height - m.height) / 2, style.labelColor);
        std::copy(tmp.Data(), tmp.Data() + b.pixels.size(), b.pixels.begin());
    }
    b.opaque = opaque;
    return b;
}

const Bitmap& SpriteSet::Get(const std::string& name, int width, int height) {
    auto& st = St();
    // Clamped before the key is built, so all requests beyond the limit share one entry instead of
    // caching equal bitmaps under different keys.
    width = std::clamp(width, 1, 2048);
    height = std::clamp(height, 1, 2048);
    // Looked up for every tile of every frame: build the key without churn.
    static thread_local std::string key;
    // The key has the form "Coin@32x48", which Define relies on when it removes entries by prefix.
    // The string keeps its capacity between calls.
    key.assign(name);
    key += '@';
    char digits[24];
    auto [e1, ec1] = std::to_chars(digits, digits + sizeof digits, width);
    key.append(digits, e1);
    key += 'x';
    auto [e2, ec2] = std::to_chars(digits, digits + sizeof digits, height);
    key.append(digits, e2);
    (void)ec1;
    (void)ec2;
    if (auto it = st.cache.find(key); it != st.cache.end()) return it->second;
    SpriteStyle style;
    if (!Lookup(name, style)) {
        style = Placeholder();
        // insert reports true only the first time, so other sizes of the same unknown name stay
        // silent until Reset clears the set.
        if (st.warned.insert(name).second)
            Log::Warning("Sprite '" + name + "' is not in the sprite set; drawing a placeholder");
    }
    // Many sizes of big panels add up: start again past 96 MB.
    if (st.cacheBytes > (96u << 20) && st.holds == 0) {
        st.cache.clear();
        st.cacheBytes = 0;
    }
    Bitmap b = Rasterize(style, width, height);
    st.cacheBytes += b.pixels.size() * sizeof(Color32);
    // References into an unordered_map survive later insertions and rehashing, so the result stays
    // valid until its entry is erased or the cache is cleared.
    return st.cache.emplace(key, std::move(b)).first->second;
}

void SpriteSet::Reset() {
    // The hold count is carried over because live CacheHold objects will still decrement it.
    // Starting from 0 it would turn negative, and the test for 0 in Get would then keep the cache
    // from being emptied.
    int holds = St().holds;
    St() = State{};
    St().holds = holds;
}

// A counter rather than a flag, so holds may overlap and the cache is released only when the last
// one ends.
SpriteSet::CacheHold::CacheHold() { ++St().holds; }
SpriteSet::CacheHold::~CacheHold() { --St().holds; }

QUELMIRE_STATIC_RESET(SpriteSet) { SpriteSet::Reset(); }

}  // namespace engine
