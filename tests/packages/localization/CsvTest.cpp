#include "packages/localization/Csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using localization::Csv;
using localization::CsvError;
using localization::CsvRecord;

namespace {

using Fields = std::vector<std::string>;

std::vector<CsvRecord> ParseOk(std::string_view text) {
    std::vector<CsvRecord> records;
    CsvError error;
    EXPECT_TRUE(Csv::Parse(text, records, error)) << error.line << ": " << error.message;
    return records;
}

}  // namespace

TEST(Csv, QuotedFieldsHoldCommasQuotesAndLineBreaks) {
    const auto records = ParseOk("a,\"b,c\",\"say \"\"hi\"\"\"\n\"two\nlines\",\"\",end\n");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].fields, (Fields{"a", "b,c", "say \"hi\""}));
    EXPECT_EQ(records[1].fields, (Fields{"two\nlines", "", "end"}));
    EXPECT_EQ(records[0].line, 1);
    EXPECT_EQ(records[1].line, 2);
    // each field's start, and the end of the record where a missing field would go
    using engine::SourcePos;
    EXPECT_EQ(records[0].starts, (std::vector<SourcePos>{{1, 1}, {1, 3}, {1, 9}}));
    EXPECT_EQ(records[0].end, (SourcePos{1, 21}));
    EXPECT_EQ(records[1].starts, (std::vector<SourcePos>{{2, 1}, {3, 8}, {3, 11}}));
    EXPECT_EQ(records[1].end, (SourcePos{3, 14}));
}

TEST(Csv, LineEndingsBomAndBlankLines) {
    // BOM, CRLF, a CRLF inside quotes (comes back as \n), blank lines, no final break
    const auto records = ParseOk("\xEF\xBB\xBFKey,Text\r\n\r\nx,\"1\r\n2\"\r\ny,\n\nz,3");
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].fields, (Fields{"Key", "Text"}));
    EXPECT_EQ(records[1].fields, (Fields{"x", "1\n2"}));
    EXPECT_EQ(records[2].fields, (Fields{"y", ""}));
    EXPECT_EQ(records[3].fields, (Fields{"z", "3"}));
    // line numbers count the lines inside the quoted field and the blank ones
    EXPECT_EQ(records[1].line, 3);
    EXPECT_EQ(records[2].line, 5);
    EXPECT_EQ(records[3].line, 7);

    EXPECT_EQ(ParseOk("a\rb\r").size(), 2u);
    EXPECT_TRUE(ParseOk("").empty());
    EXPECT_TRUE(ParseOk("\xEF\xBB\xBF").empty());
    // spaces are data, not padding
    EXPECT_EQ(ParseOk(" a , b ")[0].fields, (Fields{" a ", " b "}));
}

TEST(Csv, MalformedRecordsNameTheirPlace) {
    struct Case {
        const char* text;
        int line;
        int column;
        const char* fragment;
    };
    const Case cases[] = {
        // reported where the quote opens, not at the end of the file it swallowed
        {"a,b\nc,\"never\nclosed\nd,e\n", 2, 3, "unterminated quoted field"},
        {"a,b\nc,say \"hi\"\n", 2, 7, "stray quote"},
        {"a,b\n\"x\"y,z\n", 2, 4, "after closing quote"},
        // a quoted field spanning lines: the garbage is on the line where it closes
        {"a,b\n\"one\ntwo\" ,c\n", 3, 5, "after closing quote"},
        // columns count code points, not bytes
        {"a,b\nعب,x\"\n", 2, 5, "stray quote"},
    };
    for (const Case& c : cases) {
        std::vector<CsvRecord> records;
        CsvError error;
        EXPECT_FALSE(Csv::Parse(c.text, records, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_EQ(error.column, c.column) << c.text;
        EXPECT_NE(error.message.find(c.fragment), std::string::npos) << error.message;
        // the records before the bad one are kept
        ASSERT_EQ(records.size(), 1u) << c.text;
        EXPECT_EQ(records[0].fields, (Fields{"a", "b"}));
    }
}
