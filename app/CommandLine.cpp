/*
 * Turns the program's arguments into an Options struct, driven by one table of options. Parse
 * looks each argument up in that table, takes the next argument as its value if the row names one,
 * and hands both to the row's apply step. That step checks the text and writes the member, or
 * returns the reason it refused, which Parse prefixes with the option's name. Usage builds the
 * help text from the same rows.
 */
#include "app/CommandLine.h"

#include "game/Scenes/GameScenes.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// Accepts only a string that is a whole non-negative number: from_chars must succeed and stop
// exactly at the end, so "12x", an empty string and a number too large for long long are refused.
// `out` is written only on success, so a refused value leaves the caller's default alone.
bool ParseCount(const std::string& s, long long& out) {
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < 0) return false;
    out = v;
    return true;
}

std::string Got(const char* what, const std::string& value) { return std::string(what) + ", got '" + value + "'"; }

// For "1920x1080" the first 'x' is at index 4, giving "1920" and "1080". "1920x1080x2" is refused
// because its second part, "1080x2", is not a plain number. All checks come before the first
// write, so a refused size changes nothing, and the range check ensures both numbers fit in int.
std::string ApplyResolution(Options& o, const std::string& s) {
    const char* what = "expected WIDTHxHEIGHT between 320x180 and 16384x16384";
    auto x = s.find('x');
    long long w = 0, h = 0;
    if (x == std::string::npos || !ParseCount(s.substr(0, x), w) || !ParseCount(s.substr(x + 1), h) || w < 320 ||
        h < 180 || w > 16384 || h > 16384)
        return Got(what, s);
    o.width = static_cast<int>(w);
    o.height = static_cast<int>(h);
    o.resolutionGiven = true;
    return {};
}

}  // namespace

const std::vector<CommandLine::Option>& CommandLine::Table() {
    // Built once, on the first call; later calls return the same vector, so pointers to its rows
    // stay valid and indexes agree between calls.
    static const std::vector<Option> table = {
        {"--help", "-h", nullptr, "show this help and exit",
         [](Options& o, const std::string&) { o.help = true; return std::string(); }},
        {"--version", nullptr, nullptr, "show the game's version and exit",
         [](Options& o, const std::string&) { o.version = true; return std::string(); }},
        {"--headless", nullptr, nullptr, "run without a window or sound, even when a display is available",
         [](Options& o, const std::string&) { o.headless = true; return std::string(); }},
        {"--frames", nullptr, "N", "quit after N frames, stepped as fast as possible (default: run until quit)",
         [](Options& o, const std::string& v) {
             return ParseCount(v, o.frames) ? std::string() : Got("expected a whole number", v);
         }},
        {"--content", nullptr, "DIR", "load the game's content from DIR instead of the built-in content folder",
         [](Options& o, const std::string& v) { o.contentDir = v; return std::string(); }},
        {"--developer", nullptr, nullptr, "add the developer menu (F1) and the build and console overlays (F2)",
         [](Options& o, const std::string&) { o.developer = true; return std::string(); }},
        {"--fullscreen", nullptr, nullptr, "open the window full screen (for this session, over the saved settings)",
         [](Options& o, const std::string&) { o.fullscreen = true; return std::string(); }},
        {"--resolution", nullptr, "WxH", "window size (for this session, over the saved settings), or the frame size headless (default 1280x720)", ApplyResolution},
        {"--screenshot", nullptr, "FILE", "write the last frame to FILE as PNG; its folder must exist",
         [](Options& o, const std::string& v) { o.screenshot = v; return std::string(); }},
        {"--script", nullptr, "FILE", "play the input script FILE (see the README for its line format)",
         [](Options& o, const std::string& v) { o.script = v; return std::string(); }},
        {"--seed", nullptr, "N", "seed the game's one random generator with N (a whole number) instead of entropy",
         [](Options& o, const std::string& v) {
             // Parsed here rather than with ParseCount because a seed may be negative. Reading
             // straight into int makes from_chars refuse 2147483648 as out of range instead of
             // wrapping it.
             int n = 0;
             auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
             if (v.empty() || ec != std::errc() || end != v.data() + v.size())
                 return Got("expected a whole number from -2147483648 to 2147483647", v);
             o.seed = n;
             o.hasSeed = true;
             return std::string();
         }},
        {"--scene", nullptr, "NAME", "start on the scene NAME instead of the boot scene (PlayerTestFloor: the player alone; CreatureTestFloor: the creatures on a test floor)",
         [](Options& o, const std::string& v) {
             for (const auto& name : game::GameSceneNames())
                 if (name == v) {
                     o.scene = v;
                     return std::string();
                 }
             // Only an unknown name gets this far; the error then lists each accepted name,
             // separated by commas.
             std::string known;
             for (const auto& name : game::GameSceneNames()) known += (known.empty() ? "" : ", ") + name;
             const std::string why = "no such scene (known: " + known + ")";
             return Got(why.c_str(), v);
         }},
    };
    return table;
}

bool CommandLine::Parse(int argc, const char* const* argv, Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const Option* option = nullptr;
        for (auto& o : Table())
            if (arg == o.name || (o.shortName && arg == o.shortName)) option = &o;
        if (!option) {
            error = arg + ": unknown option";
            return false;
        }
        std::string value;
        if (option->valueName) {
            // An empty value counts as a missing one, so apply never receives an empty text for an
            // option that needs a value.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                error = std::string(option->name) + ": expected " + option->valueName + " after it";
                return false;
            }
            // Advancing `i` consumes the value, so the loop does not read it as an option. A
            // single dash passes the test below, which lets "--seed -5" through.
            value = argv[++i];
            // Another option where the value should be is a forgotten value,
            // never a file named "--headless".
            if (value.rfind("--", 0) == 0) {
                error = std::string(option->name) + ": expected " + option->valueName + ", got the option '" + value + "'";
                return false;
            }
        }
        // The first refusal ends the parse. Options applied before it keep their values in `out`.
        if (std::string why = option->apply(out, value); !why.empty()) {
            error = std::string(option->name) + ": " + why;
            return false;
        }
        // Arguments after --help or --version are not looked at, so a mistake there does not hide
        // the help; a mistake before them still fails.
        if (out.help || out.version) return true;
    }
    return true;
}

std::string CommandLine::Usage() {
    std::string usage = "usage: quelmire [OPTION]...\n";
    std::vector<std::string> heads;
    size_t width = 0;
    for (auto& o : Table()) {
        std::string head = std::string(o.shortName ? std::string(o.shortName) + ", " : "") + o.name;
        if (o.valueName) head += std::string(" ") + o.valueName;
        width = std::max(width, head.size());
        heads.push_back(head);
    }
    // Pads each head to the longest one plus two spaces, so the help texts share a column. The
    // longest is "--screenshot FILE" with 17 characters, so "--seed N" with 8 gets 17 - 8 + 2 = 11
    // spaces.
    for (size_t i = 0; i < heads.size(); ++i)
        usage += "  " + heads[i] + std::string(width - heads[i].size() + 2, ' ') + Table()[i].help + "\n";
    return usage;
}
