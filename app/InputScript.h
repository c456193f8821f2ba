#pragma once
// Scripted input for tests and demos, one step per line:
//   <frame> <command> [argument]
// Frames count from 0; lines starting with '#' and blank lines are skipped.
// The commands are registered by the game's executable (key-down <key>,
// key-up <key>, close, screenshot <file>, ...); a line naming an unknown
// command, or missing its argument, refuses the whole script.
#include <functional>
#include <string>
#include <vector>

class InputScript {
public:
    struct Command {
        std::string name;
        std::string argumentName;  // empty: takes no argument
        // Runs the step; `argument` is empty when the command takes none.
        std::function<void(const std::string& argument)> run;
        // Optional check of the argument at load; gives why it is refused.
        std::function<std::string(const std::string& argument)> check;
    };
    struct Line {
        long long frame = 0;
        std::string command, argument;
    };

    void Add(Command command);
    const std::vector<Command>& Commands() const { return commands; }

    // Reads the script; on a fault gives false and a line naming the file,
    // the line and what is wrong.
    bool Load(const std::string& path, std::string& error);
    // Parses script text as if read from `path`.
    bool Parse(const std::string& text, const std::string& path, std::string& error);

    // Runs the steps of `frame`, in file order.
    void RunFrame(long long frame) const;
    bool Empty() const { return lines.empty(); }
    const std::vector<Line>& Lines() const { return lines; }

private:
    const Command* Find(const std::string& name) const;
    std::vector<Command> commands;
    std::vector<Line> lines;
};
