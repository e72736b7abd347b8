/*
 * Checks how a CSV of translations turns into a table looked up by key and language, which files
 * are refused and where the message points. Text goes in through LoadFromText, LoadFromFile or
 * CheckFile; a bool tells whether it worked, and the error string explains a refusal. Failed loads
 * must leave the caller's table as it was. The last test runs the same check over the shipped
 * terms, so a mistake in the content shows up here as well.
 */
#include "packages/localization/TermTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using localization::TermTable;

namespace {

// Holds the awkward shapes a valid file may have: an empty cell, a quoted field with a comma and a
// line break inside, and a blank line between rows, which adds no term.
const char* const TERMS =
    "Key,English,Arabic\n"
    "menu.play,Play,العب\n"
    "menu.quit,Quit,\n"
    "hud.lives,\"You have {0} lives,\nkeep going\",\"لديك {0} أرواح\"\n"
    "\n"
    "menu.title,Ironbloom,آيرونبلوم\n";

// Uses EXPECT because ASSERT needs a function returning void. After a failed load the caller goes
// on with an empty table.
TermTable LoadOk(std::string_view text) {
    TermTable table;
    std::string error;
    EXPECT_TRUE(TermTable::LoadFromText(text, "terms.csv", table, error)) << error;
    return table;
}

}  // namespace

TEST(TermTable, LooksUpTranslationsByKeyAndLanguage) {
    const TermTable table = LoadOk(TERMS);
    EXPECT_EQ(table.LanguageNames(), (std::vector<std::string>{"English", "Arabic"}));
    // Indices count from the column after Key, so the first language is 0.
    EXPECT_EQ(table.LanguageIndex("English"), 0);
    EXPECT_EQ(table.LanguageIndex("Arabic"), 1);
    EXPECT_EQ(table.LanguageIndex("French"), -1);

    EXPECT_EQ(table.TermCount(), 4u);
    EXPECT_EQ(table.TermNames(), (std::vector<std::string>{"menu.play", "menu.quit", "hud.lives", "menu.title"}));
    EXPECT_TRUE(table.HasTerm("hud.lives"));
    // Keys are compared with their case.
    EXPECT_FALSE(table.HasTerm("menu.Play"));

    ASSERT_NE(table.Translation("menu.play", 1), nullptr);
    EXPECT_EQ(*table.Translation("menu.play", 1), "العب");
    ASSERT_NE(table.Translation("hud.lives", 0), nullptr);
    EXPECT_EQ(*table.Translation("hud.lives", 0), "You have {0} lives,\nkeep going");

    EXPECT_EQ(table.Translation("menu.quit", 1), nullptr);  // empty cell: not translated yet
    EXPECT_NE(table.Translation("menu.quit", 0), nullptr);
    EXPECT_EQ(table.Translation("menu.missing", 0), nullptr);
    // With two languages the valid indices are 0 and 1. Since -1 also gives null, the result of
    // LanguageIndex for an unknown language can be passed straight on.
    EXPECT_EQ(table.Translation("menu.play", 2), nullptr);
    EXPECT_EQ(table.Translation("menu.play", -1), nullptr);
}

TEST(TermTable, HeaderOnlyIsAnEmptyTable) {
    // A byte order mark or a carriage return left on a cell would break the match with "Key" or
    // "English".
    const TermTable table = LoadOk("\xEF\xBB\xBFKey,English\r\n");
    EXPECT_EQ(table.TermCount(), 0u);
    EXPECT_EQ(table.LanguageIndex("English"), 0);
}

// Every message points at the cell at fault: file, line and column.
TEST(TermTable, BadFilesAreRejectedWithTheirPlace) {
    struct Case {
        const char* text;
        const char* expected;  // start of the message
    };
    const Case cases[] = {
        {"", "terms.csv:1:1: missing header"},
        {"\n\n", "terms.csv:1:1: missing header"},
        {"Name,English\n", "terms.csv:1:1: header must start with \"Key\""},
        {"Key\n", "terms.csv:1:4: header names no language"},
        {"Key,English,\n", "terms.csv:1:13: language name in column 3 is empty"},
        {"Key,English,English\n", "terms.csv:1:13: language \"English\" appears twice"},
        {"Key,English,[English]\n", "terms.csv:1:13: language \"English\" appears twice"},
        // the missing cell at the end of its row, an extra one where it starts
        {"Key,English,Arabic\na,A,\n\nb,B\n", "terms.csv:4:4: row has 2 columns, the header has 3"},
        {"Key,English,Arabic\nplay,العب\n", "terms.csv:2:10: row has 2 columns, the header has 3"},
        {"Key,English,Arabic\na,A,B,C\n", "terms.csv:2:7: row has 4 columns"},
        {"Key,English\n,orphan\n", "terms.csv:2:1: empty key"},
        {"Key,English\nmenu.play ,Play\n", "terms.csv:2:1: key \"menu.play \" starts or ends with a space"},
        {"Key,English\na,1\nb,2\na,3\n", "terms.csv:4:1: duplicate key \"a\" (first defined on line 2)"},
        {"Key,English,Arabic\na,\"x\ny\",z\nb,\"open\n", "terms.csv:4:3: unterminated quoted field"},
        {"Key,English,Arabic\na,ok,\xE3\xC7\xD1\n", "terms.csv:2:6: invalid UTF-8 in Arabic"},
        {"\xEF\xBB\xBFKey,English\nk,say \"hi\"\n", "terms.csv:2:7: stray quote"},
    };
    for (const Case& c : cases) {
        TermTable table;
        std::string error;
        EXPECT_FALSE(TermTable::LoadFromText(c.text, "terms.csv", table, error)) << c.text;
        // rfind from position 0 can only match at the start, so a message may go on with a hint.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error;
    }
}

TEST(TermTable, FailedLoadKeepsThePreviousTable) {
    TermTable table = LoadOk(TERMS);
    std::string error;
    // The first row is good and only the second repeats its key, so "Go" showing up below would
    // mean rows reach the table before the whole file has passed.
    EXPECT_FALSE(TermTable::LoadFromText("Key,English\nmenu.play,Go\nmenu.play,Again\n", "terms.csv", table, error));
    EXPECT_EQ(table.TermCount(), 4u);
    EXPECT_EQ(*table.Translation("menu.play", 0), "Play");
}

TEST(TermTable, LoadsFromFileAndTheStartUpCheckRefusesABrokenOne) {
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "ib_terms_test.csv";
    // The unnamed stream closes at the end of the statement, so the file is complete before it is
    // read.
    std::ofstream(path, std::ios::binary) << TERMS;
    TermTable table;
    std::string error;
    EXPECT_TRUE(TermTable::LoadFromFile(path, "localization/terms.csv", table, error)) << error;
    EXPECT_EQ(table.TermCount(), 4u);
    EXPECT_TRUE(TermTable::CheckFile(path, "localization/terms.csv", error)) << error;

    std::ofstream(path, std::ios::binary | std::ios::trunc) << "Key,English,Arabic\nmenu.play,Play\n";
    EXPECT_FALSE(TermTable::CheckFile(path, "localization/terms.csv", error));
    // "menu.play,Play" is 14 characters long, so the missing cell is at column 15. The message
    // carries the name passed in, not the temporary path.
    EXPECT_EQ(error, "localization/terms.csv:2:15: row has 2 columns, the header has 3 (a cell or a comma missing?)");
    std::filesystem::remove(path);

    EXPECT_FALSE(TermTable::LoadFromFile(path, "localization/terms.csv", table, error));
    EXPECT_EQ(error.rfind("localization/terms.csv: cannot open file", 0), 0u) << error;
    EXPECT_EQ(table.TermCount(), 4u);
}

TEST(TermTable, TheShippedTableLoads) {
    std::string error;
    EXPECT_TRUE(TermTable::CheckFile(std::string(IB_SOURCE_CONTENT_DIR) + "/localization/terms.csv", "localization/terms.csv", error)) << error;
}
