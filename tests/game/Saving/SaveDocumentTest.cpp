/*
 * Pins down the text format of save files in both directions, using a hand-written golden file as
 * the reference. One group checks that writing gives exactly that text and that floats and dates
 * keep their form; the other edits the golden text to see what the reader refuses, skips or fills
 * in. ReadDocument throws SaveReadError for a refused document and returns optional sections for
 * an accepted one.
 */
#include <gtest/gtest.h>

#include "SaveFixture.h"

using namespace save_test;
using game::save::FormatFloat;
using game::save::ReadDocument;
using game::save::SaveReadError;

class SaveDocumentTest : public SaveFixture {};

TEST_F(SaveDocumentTest, WriterMatchesHandWrittenGoldenFileByteForByte) {
    std::string ours = game::save::WriteDocument(g->Snapshot());
    std::string golden = ReadFile(GoldenPath("small-save.json"));
    EXPECT_EQ(ours, golden);
}

TEST_F(SaveDocumentTest, RoundTripThroughFileAndMergeIsIdentical) {
    WriteSave(ReadFile(GoldenPath("small-save.json")));
    // Zeroed so that the 250 below must come from the file.
    g->playerCoins->value = 0;
    g->LoadGame();
    EXPECT_EQ(g->playerCoins->Value(), 250);
    ASSERT_TRUE(SaveFileNow());
    std::string first = ReadFile(SavePath());
    // Loading the file just written and saving again must give the same bytes, so nothing is lost
    // or reformatted on the way through memory.
    g->LoadGame();
    ASSERT_TRUE(SaveFileNow());
    EXPECT_EQ(ReadFile(SavePath()), first);
}

// Very small and very large values switch to an exponent with a sign and at least two digits, as
// in 1E-07, while 16777216 is still written out in full.
TEST(SaveFloatText, ShortestThirtyTwoBitFormWithPointZeroOnWholeNumbers) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {1.0f, "1.0"},         {0.0f, "0.0"},       {0.33f, "0.33"},           {0.1f, "0.1"},
        {-2.5f, "-2.5"},       {16777216.0f, "16777216.0"}, {1e-7f, "1E-07"}, {3.4028235e38f, "3.4028235E+38"},
        {0.65f, "0.65"},       {1.1f, "1.1"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(FormatFloat(c.value), c.text);
        // The text reads back to the same float.
        EXPECT_EQ(std::stof(FormatFloat(c.value)), c.value);
    }
}

// The fraction counts units of 100 ns, and its trailing zeros are dropped: 1000000 becomes ".1".
// The offset is in minutes, so -210 becomes "-03:30". The minimum date is written without any
// offset.
TEST(SaveDateText, OffsetsFractionsAndTheNeverSetDate) {
    struct Case {
        engine::DateTime date;
        const char* text;
    } cases[] = {
        {engine::DateTime::MinValue(), "0001-01-01T00:00:00"},
        {At(2026, 3, 14, 9, 26, 53, 5897932, 60), "2026-03-14T09:26:53.5897932+01:00"},
        {At(2026, 3, 14, 9, 26, 53, 1000000, -210), "2026-03-14T09:26:53.1-03:30"},
        {At(2024, 2, 29, 23, 59, 59, 0, 0), "2024-02-29T23:59:59+00:00"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.date.ToIso8601(), c.text);
        auto back = engine::DateTime::ParseIso8601(c.text);
        // An assert, because the parsed result is dereferenced on the next line.
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(back->ToIso8601(), c.text);
    }
}

// Every kind of bad document is refused with a reason, never half read.
TEST_F(SaveDocumentTest, ReaderRefusesBadDocumentsWithAReason) {
    std::string golden = ReadFile(GoldenPath("small-save.json"));
    // Edits the first match in a copy of the golden text. If the text to replace is gone from the
    // golden file, the check names it, and replace then throws out_of_range, so a case cannot pass
    // on an unedited document.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = golden;
        auto at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    // The 100 nested arrays sit under a member the reader does not know, so the depth limit has to
    // hold for skipped parts as well.
    std::string deep = "{\"isValidData\": true, \"extra\": " + std::string(100, '[') + std::string(100, ']') + "}";
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"not json", "{\"isValidData\": tru", "not a valid JSON document"},
        {"not an object", "[1, 2]", "not a JSON object"},
        {"cut short", golden.substr(0, golden.size() / 2), "not a valid JSON document"},
        {"quest without type", replaced("\"$type\": \"TilesQuest, Quelmire\",", ""), "Missing $type property for QuestSO deserialization."},
        {"quest of another class", replaced("TilesQuest, Quelmire", "GameData, Quelmire"), "Unknown or invalid type: GameData, Quelmire"},
        {"coins past 32 bits", replaced("\"value\": 250", "\"value\": 2147483648"), "32-bit"},
        {"flag of the wrong kind", replaced("\"isSmelting\": {\n    \"value\": true", "\"isSmelting\": {\n    \"value\": 1"), "expected true or false"},
        {"bad date", replaced("2026-03-14T21:00:00+01:00", "2026-02-30T21:00:00+01:00"), "not a date"},
        {"nested too deep", deep, "nested deeper"},
        {"invalid utf-8", replaced("copper_ore\"\n  }", "copper\xff\xfe_ore\"\n  }"), "not a valid JSON document"},
        {"float overflow", replaced("\"deadzone\": 0.1", "\"deadzone\": 1e300"), "32-bit float range"},
    };
    // Several cases are valid JSON and fail only on meaning: 2147483648 is one more than a signed
    // 32-bit integer holds, 30 February does not exist, and 1e300 fits a double but not a float.
    // The expected text need only appear somewhere in the message.
    for (auto& c : cases) {
        try {
            ReadDocument(c.text);
            ADD_FAILURE() << c.name << ": read without error";
        } catch (const SaveReadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.name << ": " << e.what();
        }
    }
    game::save::ReadLimits small;
    // The golden text is refused here for its size alone, since it is longer than 100 bytes.
    small.maxBytes = 100;
    EXPECT_THROW(ReadDocument(golden, small), SaveReadError);
}

TEST_F(SaveDocumentTest, ReaderAcceptsAnyModuleAndSkipsUnknownEnumKeys) {
    std::string golden = ReadFile(GoldenPath("small-save.json"));
    std::string s = golden;
    // The length given to each replace must equal that of the text searched for, 20 characters
    // here, or the edit would damage the JSON around it.
    s.replace(s.find("TilesQuest, Quelmire"), 20, "TilesQuest, Some.Other-Module, Version=1.0");
    s.replace(s.find("\"Speed\": {"), 10, "\"Flying\": {");
    s.replace(s.find("\"Time\": {"), 9, "\"Lucky\": {");
    s.replace(s.find("\"Jungle\": 3"), 11, "\"Moon\": 3");
    s.replace(s.find("\"PowerupSpeed1\""), 15, "\"PowerupSpeed9\"");
    auto r = ReadDocument(s);
    EXPECT_EQ((*r.quests)[0]->kind, game::save::QuestKind::TilesQuest);
    // Only the entry with the unknown key is dropped, with a warning that names key and section.
    // Its neighbours stay, so one stat and one floor remain, while potions and effects, whose only
    // entry was renamed, end up empty.
    EXPECT_EQ(r.playerStats->size(), 1u);
    EXPECT_TRUE(r.potions->empty());
    EXPECT_EQ(r.furthestFloors->size(), 1u);
    EXPECT_TRUE(r.effectsDatabase->effectStates.empty());
    for (auto* key : {"'Flying' in playerStats", "'Lucky' in potions", "'Moon' in furthestFloors", "'PowerupSpeed9' in effectsDatabase"})
        EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, key)) << key << "\n" << log().Dump();
}

TEST_F(SaveDocumentTest, MissingMembersAndUnknownMembersAreHarmless) {
    auto r = ReadDocument("{\"isValidData\": true, \"somethingNew\": {\"a\": [1, 2]}, \"playerCoins\": {}}");
    EXPECT_TRUE(r.isValidData);
    EXPECT_EQ(r.playerCoins, 0);  // a variable object without "value" holds the fresh default
    // A section missing from the document comes back unset, which differs from a section that is
    // present but empty.
    EXPECT_FALSE(r.playerStats);
    EXPECT_FALSE(r.savedGameTime);
}
