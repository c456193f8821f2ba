/*
 * Checks a whole input script when it is loaded, then plays it frame by frame. Parse looks each
 * line's command up among those given to Add, so commands must be registered before a script is
 * read. RunFrame splits the lines into segments that each end at a waiting command, and counts a
 * segment's frames from `base`.
 */
#include "app/InputScript.h"

#include <fstream>
#include <sstream>

void InputScript::Add(Command command) { commands.push_back(std::move(command)); }

const InputScript::Command* InputScript::Find(const std::string& name) const {
    for (auto& c : commands)
        if (c.name == name) return &c;
    return nullptr;
}

bool InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Cannot read the input script " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path, error);
}

bool InputScript::Parse(const std::string& text, const std::string& path, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Lines collect here and replace the script only once all of them pass, so a refused text
    // leaves the earlier lines in place.
    std::vector<Line> parsed;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos || line[line.find_first_not_of(" \t")] == '#') continue;
        auto where = "Input script " + path + " line " + std::to_string(number);
        std::istringstream ss(line);
        Line l;
        std::string rest;
        if (!(ss >> l.frame >> l.command) || l.frame < 0) {
            error = where + " is not understood (expected '<frame> <command> [argument]'): " + line;
            return false;
        }
        const Command* c = Find(l.command);
        if (!c) {
            error = where + " is not understood: unknown command '" + l.command + "'";
            return false;
        }
        ss >> l.argument;
        // An argument named with two words ("ITEM N") takes two.
        if (c->argumentName.find(' ') != std::string::npos && !l.argument.empty()) {
            // "give ITEM 3" yields the argument "ITEM 3"; with the second word absent the argument
            // is cleared, so the next check reports it as lacking.
            std::string second;
            if (ss >> second) l.argument += " " + second;
            else l.argument.clear();
        }
        if (!c->argumentName.empty() && l.argument.empty()) {
            error = where + ": " + l.command + " lacks its argument " + c->argumentName;
            return false;
        }
        if (ss >> rest || (c->argumentName.empty() && !l.argument.empty())) {
            error = where + ": " + l.command + " has more than it takes: " + line;
            return false;
        }
        if (c->check)
            if (std::string why = c->check(l.argument); !why.empty()) {
                error = where + ": " + why;
                return false;
            }
        parsed.push_back(std::move(l));
    }
    lines = std::move(parsed);
    return true;
}

// Lines run on an exact frame match, so a skipped frame number would drop its steps.
void InputScript::RunFrame(long long frame) {
    if (waiting) {
        const Command* c = Find(waiting->command);
        if (c && c->until && !c->until(waiting->argument)) return;
        // Counting restarts on this same frame: if the wait ends at frame 50, a following line
        // marked 0 runs now and one marked 10 runs at frame 60.
        waiting = nullptr;
        base = frame;
    }
    // The current segment: up to and including its first waiting command.
    size_t end = segment;
    while (end < lines.size()) {
        const Command* c = Find(lines[end].command);
        ++end;
        if (c && c->until) break;
    }
    for (size_t i = segment; i < end; ++i) {
        const Line& l = lines[i];
        if (l.frame != frame - base) continue;
        const Command* c = Find(l.command);
        if (!c) continue;
        c->run(l.argument);
        if (c->until && !c->until(l.argument)) {
            waiting = &l;
            segment = end;
            return;
        }
        // The wait was met at once, so counting starts on the next frame: met at frame 50, a line
        // marked 10 runs at frame 61.
        if (c->until) {
            segment = end;
            base = frame + 1;
            return;
        }
    }
}
