#pragma once
// The save file's text. The writer produces the exact layout other builds
// write (key order, two-blank indentation, 32-bit floats in their shortest
// form with ".0" on whole numbers, dates with offsets). The reader accepts any
// document in that layout, bounded: size, nesting depth, 32-bit ranges and
// valid UTF-8. It fails with a SaveReadError naming what was wrong.
#include <stdexcept>
#include <string>

#include "game/Saving/SaveRecord.h"

namespace game::save {

struct SaveReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ReadLimits {
    size_t maxBytes = 8u * 1024u * 1024u;
    int maxDepth = 32;
    // No warnings on the log (the save writer's thread checks files this way).
    bool quiet = false;
};

std::string WriteDocument(const SaveRecord& record);
// Unknown enumeration keys are skipped with a warning on the log; every other
// fault throws SaveReadError.
// Settings members the file lacks keep `settingsDefaults` (code defaults when
// none is given).
SaveRecord ReadDocument(const std::string& text, const ReadLimits& limits = {},
                        const GameSettingsValues* settingsDefaults = nullptr);

// Shortest text that reads back to the same 32-bit float; whole values get ".0".
std::string FormatFloat(float value);
// A reader's warning (an unknown key), unless the read is quiet.
void ReadWarning(const std::string& text);

}  // namespace game::save
