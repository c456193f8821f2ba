#pragma once
// Scripted input for tests and demos, one step per line:
//   <frame> <command> [argument]
// Frames count from 0; lines starting with '#' and blank lines are skipped.
// A waiting command (wait-scene, walk-to, ...) holds the script until it is
// done; the frames of the lines after it count again from 0, the frame after
// the wait ended.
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
        std::string argumentName;  // empty: takes no argument; two words: takes two
        // Runs the step; `argument` is empty when the command takes none.
        std::function<void(const std::string& argument)> run;
        // Optional check of the argument at load; gives why it is refused.
        std::function<std::string(const std::string& argument)> check;
        // Set for a waiting command: asked once a frame, from the frame it
        // ran on, until it gives true.
        std::function<bool(const std::string& argument)> until;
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

    // Runs the steps due at `frame`, in file order; call once per frame.
    void RunFrame(long long frame);
    // A waiting command is holding the script.
    bool Waiting() const { return waiting != nullptr; }
    bool Empty() const { return lines.empty(); }
    const std::vector<Line>& Lines() const { return lines; }

private:
    const Command* Find(const std::string& name) const;
    std::vector<Command> commands;
    std::vector<Line> lines;
    size_t segment = 0;  // lines before it are done or skipped
    long long base = 0;   // the frame the current segment counts from
    const Line* waiting = nullptr;
};
