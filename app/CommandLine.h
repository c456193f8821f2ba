#pragma once
// The game's command line: one table of options, each with its value's name,
// one line of help and the step that checks and stores its value. A new
// option is one more row in CommandLine.cpp and one more member here.
#include <functional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    long long frames = -1;  // -1: until quit
    std::string contentDir = QUELMIRE_CONTENT_DIR;
    bool fullscreen = false;
    int width = 1280, height = 720;
    bool resolutionGiven = false;  // --resolution was on the command line
    std::string screenshot;  // PNG of the last frame
    std::string script;      // scripted input, for tests
    std::string scene;       // start here instead of the boot scene
    bool hasSeed = false;    // --seed given: the one generator starts from `seed`
    int seed = 0;
    bool developer = false;  // the developer menu and overlays
    bool help = false;
    bool version = false;
};

class CommandLine {
public:
    struct Option {
        const char* name;       // "--frames"
        const char* shortName;  // "-h", or nullptr
        const char* valueName;  // "N", or nullptr for a switch
        const char* help;
        // Stores the value; gives an empty text, or why the value was refused
        // ("expected a whole number").
        std::function<std::string(Options&, const std::string& value)> apply;
    };

    // The options in the order --help lists them.
    static const std::vector<Option>& Table();

    // Reads argv into `out`. On a bad argument gives false and a line naming
    // it and why ("--frames: expected a whole number, got 'abc'"). Stops at
    // --help or --version.
    static bool Parse(int argc, const char* const* argv, Options& out, std::string& error);

    // The usage line and one line per option.
    static std::string Usage();
};
