/*
 * Turns tagged text into runs of text and sprites that each carry one style, and measures, cuts
 * and escapes such text. Walk does the scanning: it splices in style sheet text, tracks the open
 * tags in a State and hands literal text and sprites to two callbacks. Parse collects these into
 * runs, and PlainText, VisibleLength and Truncate build on Parse, so they agree on what is
 * visible. Without a sheet of their own, calls share StyleSheet::Default(), so a change there
 * affects later parses.
 */
#include "engine/text/RichText.h"

#include <algorithm>
#include <cctype>

#include "engine/core/StaticReset.h"

namespace engine {

void StyleSheet::Set(const std::string& name, std::string opening, std::string closing) {
    styles[name] = {std::move(opening), std::move(closing)};
}

// Names match exactly, including case, because Walk passes the tag's value as written. The pointer
// becomes invalid when the sheet is cleared.
const StyleSheet::Style* StyleSheet::Find(const std::string& name) const {
    auto it = styles.find(name);
    return it == styles.end() ? nullptr : &it->second;
}

// A reset empties this sheet but does not destroy it, so references to it stay valid while the
// styles must be set again.
StyleSheet& StyleSheet::Default() {
    static StyleSheet sheet;
    return sheet;
}

QUELMIRE_STATIC_RESET(StyleSheet) { StyleSheet::Default().Clear(); }

namespace {

std::string Lower(std::string s) {
    // The cast matters: tolower is undefined for negative values, which bytes of UTF-8 text can be
    // where char is signed.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Removes one pair of equal quotes. The size check keeps a lone quote from counting as both the
// opening and the closing one.
std::string Unquote(std::string v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads the sequence length from the lead byte: 0xC3 shifted right by 5 is 6, so two bytes. A
// stray continuation byte or invalid lead counts as 1, which keeps the loops that step by this
// value moving.
size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// One parsed tag. Attribute names are lowered like the tag name, but values keep their case
// because they name styles and sprites.
struct Tag {
    bool closing = false;
    std::string name;   // lower case
    std::string value;  // after '=' (unquoted)
    std::map<std::string, std::string> attrs;
};

// Parses the inside of <...>; false when it is no tag we know.
bool ParseTag(const std::string& inner, Tag& tag) {
    std::string s = inner;
    if (s.empty()) return false;
    if (s[0] == '/') {
        tag.closing = true;
        s = s.substr(1);
    }
    size_t i = 0;
    while (i < s.size() && (std::isalpha(static_cast<unsigned char>(s[i])) || s[i] == '-')) ++i;
    tag.name = Lower(s.substr(0, i));
    if (tag.name.empty()) return false;
    std::string rest = s.substr(i);
    if (!rest.empty() && rest[0] == '=') {
        // <name=value attr="x">
        size_t end;
        // A quoted value runs to its matching quote, so it may contain spaces: ="my sheet"
        // name="x" gives the value my sheet and leaves the name for the attribute loop. An
        // unclosed quote takes everything that is left.
        if (rest.size() > 1 && (rest[1] == '"' || rest[1] == '\'')) {
            end = rest.find(rest[1], 2);
            end = end == std::string::npos ? rest.size() : end + 1;
        } else {
            end = rest.find(' ');
            if (end == std::string::npos) end = rest.size();
        }
        tag.value = Unquote(rest.substr(1, end - 1));
        rest = rest.substr(end);
    }
    // attributes: key="value"
    size_t p = 0;
    // Each round consumes at least one character or reaches the end, even for a lone '=', so the
    // loop ends. A word without '=' is stored with an empty value, which is how the slash in <br/>
    // passes harmlessly. A repeated attribute keeps its last value.
    while (p < rest.size()) {
        while (p < rest.size() && rest[p] == ' ') ++p;
        size_t k = p;
        while (p < rest.size() && rest[p] != '=' && rest[p] != ' ') ++p;
        std::string key = Lower(rest.substr(k, p - k));
        if (p < rest.size() && rest[p] == '=') {
            ++p;
            size_t vStart = p;
            if (p < rest.size() && (rest[p] == '"' || rest[p] == '\'')) {
                char q = rest[p];
                size_t close = rest.find(q, p + 1);
                p = close == std::string::npos ? rest.size() : close + 1;
            } else {
                while (p < rest.size() && rest[p] != ' ') ++p;
            }
            if (!key.empty()) tag.attrs[key] = Unquote(rest.substr(vStart, p - vStart));
        } else if (!key.empty()) {
            tag.attrs[key] = "";
        }
    }
    // A tag that Walk handles must also be listed here, or it is shown as literal text.
    static const char* known[] = {"b", "i", "color", "size", "style", "sprite", "br", "noparse"};
    return std::find_if(std::begin(known), std::end(known), [&](const char* k) { return tag.name == k; }) != std::end(known);
}

// The styles open at one point of the walk. Bold and italic are counters so that nested pairs
// close correctly: after two openings and one closing the text is still bold. In sizes, first is
// absolute and second is a factor; at most one of them is set.
struct State {
    int bold = 0, italic = 0;
    std::vector<Color> colors;
    std::vector<std::pair<std::optional<float>, std::optional<float>>> sizes;
};

// Expands style tags, then walks the markup calling `emitText` for literal
// text (with the current state) and `emitSprite` for sprites.
template <class TextFn, class SpriteFn>
void Walk(const std::string& input, const StyleSheet* sheet, TextFn emitText, SpriteFn emitSprite) {
    const StyleSheet& styles = sheet ? *sheet : StyleSheet::Default();
    State st;
    // A closing style tag carries no name, so the open names are stacked to find the right closing
    // text.
    std::vector<std::string> styleStack;
    std::string text = input;
    std::string pending;
    // Hands over the collected text with the current state. It must run before the state changes,
    // or text would take on the style of the tag that follows it.
    auto flush = [&] {
        if (!pending.empty()) emitText(pending, st);
        pending.clear();
    };
    size_t i = 0;
    int expansions = 0;
    while (i < text.size()) {
        char ch = text[i];
        if (ch != '<') {
            pending += ch;
            ++i;
            continue;
        }
        size_t close = text.find('>', i + 1);
        if (close == std::string::npos) {
            pending += text.substr(i);
            break;
        }
        std::string inner = text.substr(i + 1, close - i - 1);
        Tag tag;
        // Only the '<' is taken as text, not everything up to '>'. In "a < b <b>x" the first
        // attempt spans " b <b" and fails, and the real tag is still found afterwards.
        if (!ParseTag(inner, tag)) {
            pending += '<';
            ++i;
            continue;
        }
        size_t after = close + 1;
        // The content is copied without looking at tags, and without a closing tag it runs to the
        // end of the text. The 10 is the length of </noparse>.
        if (tag.name == "noparse" && !tag.closing) {
            size_t end = text.find("</noparse>", after);
            size_t stop = end == std::string::npos ? text.size() : end;
            pending += text.substr(after, stop - after);
            i = end == std::string::npos ? text.size() : end + 10;
            continue;
        }
        if (tag.name == "noparse") {  // stray closing tag: drop it
            i = after;
            continue;
        }
        if (tag.name == "style") {
            std::string insert;
            if (!tag.closing) {
                const StyleSheet::Style* s = styles.Find(tag.value);
                // Unknown names are pushed too, so that their closing tag does not end an outer
                // style.
                styleStack.push_back(tag.value);
                if (s) insert = s->opening;
            } else if (!styleStack.empty()) {
                const StyleSheet::Style* s = styles.Find(styleStack.back());
                styleStack.pop_back();
                if (s) insert = s->closing;
            }
            // A style that names itself cannot loop for ever.
            if (++expansions > 256) insert.clear();
            // i stays where it is, so the inserted text is scanned next and may hold tags or
            // further styles. With H defined as <b> and </b>, <style=H>Hi</style> becomes
            // <b>Hi</style> and later <b>Hi</b>. Past the limit, style tags are removed and insert
            // nothing.
            text = text.substr(0, i) + insert + text.substr(after);
            continue;
        }
        flush();
        if (tag.name == "b") {
            st.bold += tag.closing ? (st.bold > 0 ? -1 : 0) : 1;
        } else if (tag.name == "i") {
            st.italic += tag.closing ? (st.italic > 0 ? -1 : 0) : 1;
        } else if (tag.name == "color") {
            if (tag.closing) {
                if (!st.colors.empty()) st.colors.pop_back();
            } else {
                auto c = RichText::ParseColor(tag.value);
                // An unreadable colour repeats the current one, or white when none is open.
                // Something must be pushed either way, since the closing tag will pop one entry.
                st.colors.push_back(c ? *c : (st.colors.empty() ? Color::white() : st.colors.back()));
            }
        } else if (tag.name == "size") {
            if (tag.closing) {
                if (!st.sizes.empty()) st.sizes.pop_back();
            } else {
                std::string v = tag.value;
                std::optional<float> abs, rel;
                try {
                    // "120%" gives a factor of 1.2 and "24" an absolute 24. stof throws on text
                    // that is no number; then both stay empty and are still pushed, to match the
                    // closing tag. Factors do not multiply: 50% inside 50% is 0.5.
                    if (!v.empty() && v.back() == '%') rel = std::stof(v.substr(0, v.size() - 1)) / 100.0f;
                    else if (!v.empty()) abs = std::stof(v);
                } catch (...) {
                }
                st.sizes.push_back({abs, rel});
            }
        } else if (tag.name == "br") {
            pending += '\n';
        } else if (tag.name == "sprite" && !tag.closing) {
            // With a name or index attribute, the tag's value is the sheet. Without either, a
            // value made of digits is the index and any other value is the sprite's name. An
            // unreadable index attribute leaves -1.
            RichRun run;
            run.isSprite = true;
            if (tag.attrs.count("name")) {
                run.spriteName = tag.attrs["name"];
                run.spriteSheet = tag.value;
            } else if (tag.attrs.count("index")) {
                run.spriteSheet = tag.value;
                try { run.spriteIndex = std::stoi(tag.attrs["index"]); } catch (...) {}
            } else if (!tag.value.empty() && std::all_of(tag.value.begin(), tag.value.end(), ::isdigit)) {
                run.spriteIndex = std::stoi(tag.value);
            } else {
                run.spriteName = tag.value;
            }
            emitSprite(run, st);
        }
        i = after;
    }
    flush();
}

// Only the innermost colour and size apply. With none open, the fields stay empty and the
// element's own values hold.
void Decorate(RichRun& run, const State& st) {
    run.bold = st.bold > 0;
    run.italic = st.italic > 0;
    if (!st.colors.empty()) run.color = st.colors.back();
    if (!st.sizes.empty()) {
        run.size = st.sizes.back().first;
        run.sizeScale = st.sizes.back().second;
    }
}

}  // namespace

std::vector<RichRun> RichText::Parse(const std::string& text, const StyleSheet* sheet) {
    std::vector<RichRun> runs;
    Walk(
        text, sheet,
        [&](const std::string& t, const State& st) {
            RichRun run;
            run.text = t;
            Decorate(run, st);
            // Walk flushes at every tag it acts on, even when nothing changes in the end. Joining
            // equal neighbours turns "a<b></b>b" into the single run "ab". Sprites are kept apart.
            if (!runs.empty() && !runs.back().isSprite && runs.back().bold == run.bold && runs.back().italic == run.italic &&
                runs.back().color == run.color && runs.back().size == run.size && runs.back().sizeScale == run.sizeScale)
                runs.back().text += t;
            else
                runs.push_back(run);
        },
        [&](RichRun run, const State& st) {
            Decorate(run, st);
            runs.push_back(run);
        });
    return runs;
}

std::string RichText::PlainText(const std::string& text, const StyleSheet* sheet) {
    std::string out;
    // These three bytes are one code point, so CodePointCount counts a sprite as one character.
    for (auto& run : Parse(text, sheet)) out += run.isSprite ? std::string("\xEF\xBF\xBC") : run.text;
    return out;
}

int RichText::CodePointCount(const std::string& utf8) {
    int n = 0;
    // The index may jump past the end when the last sequence is cut short; the loop then stops and
    // the partial character counts as one.
    for (size_t i = 0; i < utf8.size(); i += Utf8Length(static_cast<unsigned char>(utf8[i]))) ++n;
    return n;
}

int RichText::VisibleLength(const std::string& text, const StyleSheet* sheet) {
    return CodePointCount(PlainText(text, sheet));
}

std::string RichText::Truncate(const std::string& text, int visible, const StyleSheet* sheet) {
    // Rebuild from runs: simple and keeps every style that is open.
    if (visible < 0) visible = 0;
    std::string out;
    int left = visible;
    // The runs already have style sheet text expanded, so the result contains plain tags and no
    // style tags.
    for (auto& run : Parse(text, sheet)) {
        if (left <= 0) break;
        std::string open, close;
        // Closing tags are put in front of the earlier ones so that they nest in reverse order:
        // <b><i> is closed by </i></b>.
        if (run.bold) open += "<b>", close = "</b>" + close;
        if (run.italic) open += "<i>", close = "</i>" + close;
        if (run.color) {
            auto hex = [](float v) {
                // Adding 0.5 rounds to the nearest step: 0.5 becomes 128, written "80". The clamp
                // keeps both digit lookups within the table.
                int x = static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
                const char* d = "0123456789ABCDEF";
                return std::string{d[x >> 4], d[x & 15]};
            };
            open += "<color=#" + hex(run.color->r) + hex(run.color->g) + hex(run.color->b) + hex(run.color->a) + ">";
            close = "</color>" + close;
        }
        if (run.isSprite) {
            std::string tag = "<sprite";
            if (!run.spriteSheet.empty()) tag += "=\"" + run.spriteSheet + "\"";
            // Writes the forms that Walk reads back: =3 for an index without a sheet, ="icons"
            // index=3 with one.
            if (!run.spriteName.empty()) tag += " name=\"" + run.spriteName + "\"";
            else if (run.spriteIndex >= 0) tag += (run.spriteSheet.empty() ? "=" : " index=") + std::to_string(run.spriteIndex);
            out += open + tag + ">" + close;
            --left;
            continue;
        }
        std::string part;
        size_t i = 0;
        while (i < run.text.size() && left > 0) {
            // Moves by whole code points so that a multi-byte character is not split at the cut.
            size_t len = Utf8Length(static_cast<unsigned char>(run.text[i]));
            part += run.text.substr(i, len);
            i += len;
            --left;
        }
        // Run text is already literal, so a '<' in it has to be escaped again or the next parse
        // could take it for a tag.
        out += open + Escape(part) + close;
    }
    return out;
}

// Wraps each '<' by itself, so "a<b" becomes "a<noparse><</noparse>b". A '>' needs nothing,
// because outside a tag Walk treats it as text.
std::string RichText::Escape(const std::string& text) {
    if (text.find('<') == std::string::npos) return text;
    std::string out;
    for (char c : text) {
        if (c == '<') out += "<noparse><</noparse>";
        else out += c;
    }
    return out;
}

// Accepts quotes and either case, and tries the names before the hex forms. Lengths other than 3,
// 4, 6 or 8 digits give no colour.
std::optional<Color> RichText::ParseColor(const std::string& raw) {
    std::string v = Lower(Unquote(raw));
    static const std::map<std::string, Color> names = {
        {"white", Color::white()}, {"black", Color::black()}, {"red", Color::red()}, {"green", Color::green()},
        {"blue", Color::blue()}, {"yellow", Color::yellow()}, {"orange", {1, 0.5f, 0, 1}}, {"purple", {0.627451f, 0.1254902f, 0.9411765f, 1}},
    };
    if (auto it = names.find(v); it != names.end()) return it->second;
    if (v.empty() || v[0] != '#') return std::nullopt;
    std::string h = v.substr(1);
    // Every digit is checked first, so the helpers below need not deal with -1.
    for (char c : h)
        if (HexDigit(c) < 0) return std::nullopt;
    auto pair = [&](size_t at) { return static_cast<float>(HexDigit(h[at]) * 16 + HexDigit(h[at + 1])) / 255.0f; };
    if (h.size() == 3 || h.size() == 4) {
        // Multiplying by 17 doubles the digit: 8 becomes 136, the same as "88", and F becomes 255.
        auto one = [&](size_t at) { return static_cast<float>(HexDigit(h[at]) * 17) / 255.0f; };
        return Color{one(0), one(1), one(2), h.size() == 4 ? one(3) : 1.0f};
    }
    if (h.size() == 6) return Color{pair(0), pair(2), pair(4), 1};
    if (h.size() == 8) return Color{pair(0), pair(2), pair(4), pair(6)};
    return std::nullopt;
}

}  // namespace engine
