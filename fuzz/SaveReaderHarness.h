#pragma once
// One fuzz input through the save reader: parse; when it reads, repair and
// merge it into an empty record, write it, and check the written text reads
// back to the same text. Shared by the fuzzer and the corpus replay test.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/Saving/GameData.h"
#include "game/Saving/SaveJson.h"

namespace save_fuzz {

inline void RunOne(const std::string& text) {
    game::save::SaveRecord record;
    try {
        record = game::save::ReadDocument(text);
    } catch (const game::save::SaveReadError&) {
        return;  // refused with a reason: fine
    }
    std::string written = game::save::WriteDocument(record);
    std::string again;
    try {
        again = game::save::WriteDocument(game::save::ReadDocument(written));
    } catch (const game::save::SaveReadError& e) {
        std::fprintf(stderr, "our own output did not read back: %s\n", e.what());
        std::abort();
    }
    if (again != written) {
        std::fprintf(stderr, "write-read-write changed the text\n");
        std::abort();
    }
    game::GameData live;
    live.ValidateData(record);
    game::GameData::SetGameData(live, record);
}

}  // namespace save_fuzz
