/*
 * Feeds each file in the corpus folder, read as raw bytes, to the harness's RunOne, with the file
 * name traced so that a failure points to its input.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../../fuzz/SaveReaderHarness.h"
#include "support/SourceTree.h"
#include "support/TestWorld.h"

class FuzzCorpusTest : public testing_support::TestWorld {};

// Replays every input the save-reader fuzzer keeps: none may crash.
TEST_F(FuzzCorpusTest, SaveReaderCorpusReplaysCleanly) {
    auto dir = std::filesystem::path(testing_support::SourcePath("fuzz/corpus/save-reader"));
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        SCOPED_TRACE(e.path().filename().string());
        save_fuzz::RunOne(ss.str());
        ++n;
    }
    // Without this minimum, an empty folder would pass with nothing run.
    EXPECT_GE(n, 5);
}
