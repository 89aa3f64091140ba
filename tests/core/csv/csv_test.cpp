/*
 * Fixes the CSV dialect and the mapping between CSV rows and records. Two parsers are covered:
 * CSVReader streams rows of cells from a file, while CSVUtility splits single lines, loads files
 * as dictionaries keyed by the header, and imports or exports records through their CSVColumns
 * list. The parsers differ on some input, such as doubled quotes and a trailing comma, so an
 * expectation for one does not carry over to the other. The last test covers a separate registry
 * of per-type conversion functions.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/csv/CSVImportExport.h"
#include "core/csv/CSVReader.h"
#include "core/csv/CSVUtility.h"
#include "engine/Files.h"
#include "support/TempFolder.h"

namespace csv_test {

using Moorfield::Core::CSVReader;
using Testing::TempFolder;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Binary mode keeps the line endings exactly as given, which the carriage return cases depend on.
// The stream is a temporary, so the file is flushed and closed before the path is returned. The
// name is appended directly, so dir() has to end in a separator.
std::string WriteFile(const TempFolder& tmp, const std::string& name, const std::string& text) {
    const std::string path = tmp.dir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

Rows ReadAll(const std::string& path) {
    CSVReader reader(path);
    Rows rows;
    reader.ReadRemainingRows([&](const CSVReader::Row& row) { rows.push_back(row); });
    return rows;
}

}  // namespace

// A quote switches quoting on even in the middle of a cell, so the comma in a"b,c"d is text and
// the row is the single cell ab,cd. A trailing comma yields an empty cell only if a line feed
// follows: a,b, at the end of the file has two cells, but three with the line feed.
TEST(CSVReaderTest, DialectCases) {
    const struct {
        const char* name;
        std::string text;
        Rows rows;
    } cases[] = {
        {"plain rows", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
        {"no final line feed", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"quoted comma and line feed stay in the cell",
         "\"x,y\",\"two\nlines\"\nz,w\n",
         {{"x,y", "two\nlines"}, {"z", "w"}}},
        {"doubled quote inside quotes", "\"say \"\"hi\"\"\",b\n", {{"say \"hi\"", "b"}}},
        {"carriage returns dropped, inside quotes too",
         "a,b\r\n\"c\r\nd\",e\r\n",
         {{"a", "b"}, {"c\nd", "e"}}},
        {"comma as the last character: no empty cell", "a,b,", {{"a", "b"}}},
        {"comma then line feed: an empty cell", "a,b,\n", {{"a", "b", ""}}},
        {"closing quote as the last character", "a,\"b\"", {{"a", "b"}}},
        {"empty cells", ",,\n", {{"", "", ""}}},
        {"quote inside a cell opens quotes", "a\"b,c\"d\n", {{"ab,cd"}}},
        {"blank line is a row of one empty cell", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"multi-byte text", "caf\xC3\xA9,\xE2\x82\xAC\n", {{"caf\xC3\xA9", "\xE2\x82\xAC"}}},
        {"UTF-8 byte-order mark dropped", "\xEF\xBB\xBFh,i\n", {{"h", "i"}}},
    };
    for (const auto& c : cases) {
        TempFolder tmp;
        EXPECT_EQ(ReadAll(WriteFile(tmp, "t.csv", c.text)), c.rows) << c.name;
    }
}

TEST(CSVReaderTest, AnEmptyFileIsAtItsEndAtOnce) {
    TempFolder tmp;
    CSVReader reader(WriteFile(tmp, "empty.csv", ""));
    EXPECT_TRUE(reader.isEOF());
    // An empty file has no rows at all, unlike a blank line, which counts as a row with one empty
    // cell.
    EXPECT_FALSE(reader.ReadNextRow());
}

TEST(CSVReaderTest, RefusesMissingFilesAndOtherExtensions) {
    TempFolder tmp;
    try {
        CSVReader reader(tmp.dir() + "missing.csv");
        FAIL();
    } catch (const Moorfield::Core::FileNotFoundException& e) {
        EXPECT_EQ(std::string(e.what()), "[CSVReader] Path not found: " + tmp.dir() + "missing.csv");
    }
    // The file exists, so only its extension can be at fault: the check is case-sensitive and .CSV
    // is refused.
    const std::string upper = WriteFile(tmp, "data.CSV", "a\n");
    try {
        CSVReader reader(upper);
        FAIL();
    } catch (const Moorfield::Core::InvalidOperationException& e) {
        EXPECT_EQ(std::string(e.what()), "[CSVReader] Invalid file extension on path: " + upper);
    }
}

// SplitCSV only toggles on quotes, so a doubled quote vanishes and "a""b" becomes ab, where
// CSVReader would keep one quote. Empty text gives one empty cell, and a trailing comma always
// gives another.
TEST(CSVUtilityTest, SplitUnescapeAndEscape) {
    const struct {
        const char* text;
        std::vector<std::string> cells;
    } splits[] = {
        {"a,b,c", {"a", "b", "c"}}, {"\"a,b\",c", {"a,b", "c"}}, {"\"a\"\"b\"", {"ab"}}, {"", {""}},
        {"a,", {"a", ""}},
    };
    for (const auto& s : splits)
        EXPECT_EQ(CSVUtility::SplitCSV(s.text), s.cells) << s.text;

    // The outer pair comes off before doubled quotes are folded: "x""y" becomes x""y and then x"y,
    // and two quotes alone become empty text. A single quote is no pair and stays as it is.
    const std::pair<const char*, const char*> unescapes[] = {
        {"\"quoted\"", "quoted"}, {"\"", "\""},           {"\"\"", ""},
        {"a\"\"b", "a\"b"},       {"\"x\"\"y\"", "x\"y"}, {"plain", "plain"},
    };
    for (const auto& [in, out] : unescapes)
        EXPECT_EQ(CSVUtility::UnescapeCSV(in), out) << in;

    EXPECT_EQ(CSVUtility::EscapeCSV("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CSVUtility::UnescapeCSV(CSVUtility::EscapeCSV("a\"b,c")), "a\"b,c");
}

// Of six data lines three survive. The two whose first cell starts with #, after optional blanks,
// are dropped, and so is the one with three cells under a two-column header. An empty first cell
// is no reason to skip. Quotes around a header name are removed, so the key is plain id.
TEST(CSVUtilityTest, LoadFromCSVFileReadsRowsAsDictionaries) {
    TempFolder tmp;
    const std::string path = WriteFile(tmp, "rows.csv",
                                       "\"id\",label\r\n"
                                       "1,one\r\n"
                                       "  # a comment,x\r\n"
                                       "2,two,extra\r\n"
                                       "3,\"with, comma\"\r\n"
                                       ",blank first cell\r\n"
                                       "#,skipped\r\n");
    const std::vector<CSVRow> rows = CSVUtility::LoadFromCSVFile(path);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].at("id"), "1");
    EXPECT_EQ(rows[0].at("label"), "one");
    EXPECT_EQ(rows[1].at("label"), "with, comma");
    EXPECT_EQ(rows[2].at("id"), "");
    EXPECT_EQ(rows[2].at("label"), "blank first cell");

    EXPECT_TRUE(CSVUtility::LoadFromCSVFile(WriteFile(tmp, "empty.csv", "")).empty());
    // The two header names differ only in their quotes, so they collide once unquoted and the load
    // throws.
    EXPECT_THROW(CSVUtility::LoadFromCSVFile(WriteFile(tmp, "dup.csv", "a,\"a\"\n1,2\n")),
                 Moorfield::Core::ArgumentException);
    EXPECT_THROW(CSVUtility::LoadFromCSVFile(tmp.dir() + "absent.csv"),
                 Moorfield::Core::FileNotFoundException);
}

namespace {

// An export record as the developer tools declare them: text fields and one property.
struct PlotPointRow : CSVImportableObject, CSVExportableObject {
    std::string a;
    std::string b;
    std::string Combined() const { return a + b; }

    // The property stands first here, yet the generic header comes out as a,b,C: fields precede
    // properties whatever their place in this list.
    static std::vector<CSVColumn<PlotPointRow>> CSVColumns() {
        return {CSVColumn<PlotPointRow>::Property("C", [](const PlotPointRow& r) { return r.Combined(); }),
                CSVColumn<PlotPointRow>::Field("a", &PlotPointRow::a),
                CSVColumn<PlotPointRow>::Field("b", &PlotPointRow::b)};
    }
    // Returning false makes the import drop the row, so a record needs a non-empty a. An entry for
    // the property C, as an exported file has, is tolerated and not stored.
    bool InitFromCSVEntry(const CSVRow& entry) override {
        CSVUtility::InitFromFieldDictionary(entry, *this);
        return !a.empty();
    }
    std::string GetCSVOutput() const override { return CSVUtility::GetGenericCSVOutput(*this); }
};

// Has a text, a number and an optional text field, and derives from neither CSV base: the generic
// helpers used on it need only CSVColumns.
struct CountRow {
    std::string name;
    int32_t count = 0;
    std::optional<std::string> note;
    static std::vector<CSVColumn<CountRow>> CSVColumns() {
        return {CSVColumn<CountRow>::Field("name", &CountRow::name),
                CSVColumn<CountRow>::Field("count", &CountRow::count),
                CSVColumn<CountRow>::Field("note", &CountRow::note)};
    }
};

}  // namespace

TEST(CSVUtilityTest, GenericHeaderAndLinesListFieldsThenProperties) {
    EXPECT_EQ(CSVUtility::GetGenericCSVHeader<PlotPointRow>(), "a,b,C");
    PlotPointRow r;
    r.a = "x";
    r.b = "y";
    EXPECT_EQ(CSVUtility::GetGenericCSVOutput(r), "x,y,xy");

    // The missing note still takes its place as an empty cell, hence the trailing comma.
    CountRow c{"gold", 12, std::nullopt};
    EXPECT_EQ(CSVUtility::GetGenericCSVOutput(c), "gold,12,");
}

// A field without an entry keeps its value, so count stays 3 while name and note are replaced.
TEST(CSVUtilityTest, InitFromFieldDictionarySetsTextFieldsOnly) {
    CSVRow row;
    row.Add("name", "silver");
    CountRow c{"old", 3, std::string("keep")};
    row.Add("note", "fresh");
    CSVUtility::InitFromFieldDictionary(row, c);
    EXPECT_EQ(c.name, "silver");
    EXPECT_EQ(c.count, 3);
    EXPECT_EQ(c.note, "fresh");

    // The text 4 is a valid number, so it is the field's type that causes the throw: only text
    // fields can be filled this way.
    row.Add("count", "4");
    EXPECT_THROW(CSVUtility::InitFromFieldDictionary(row, c), Moorfield::Core::ArgumentException);
}

TEST(CSVUtilityTest, AnExportedFileReadsBackEqual) {
    TempFolder tmp;
    std::vector<PlotPointRow> records(3);
    records[0].a = "intro", records[0].b = "1";
    records[1].a = "caf\xC3\xA9", records[1].b = "";
    records[2].a = "finale", records[2].b = "3";
    const std::string path = tmp.dir() + "plot.csv";
    CSVUtility::ExportToCSVFile(path, records);
    // Compares the exact bytes: plain line feeds, no byte-order mark, and an empty b as nothing
    // between two commas. The header is row 0, so row 2 in the last check is the second record.
    EXPECT_EQ(Engine::Files::ReadAll(path),
              "a,b,C\nintro,1,intro1\ncaf\xC3\xA9,,caf\xC3\xA9\nfinale,3,finale3\n");

    const std::vector<PlotPointRow> back = CSVUtility::ImportFromCSV<PlotPointRow>(path);
    ASSERT_EQ(back.size(), records.size());
    for (size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].a, records[i].a);
        EXPECT_EQ(back[i].b, records[i].b);
    }
    // The streaming reader sees the same cells.
    EXPECT_EQ(ReadAll(path)[2], (std::vector<std::string>{"caf\xC3\xA9", "", "caf\xC3\xA9"}));
}

// The second row has an empty a, so InitFromCSVEntry returns false and one record of two remains.
TEST(CSVUtilityTest, ImportSkipsRowsTheRecordRefuses) {
    TempFolder tmp;
    const std::string path = WriteFile(tmp, "rows.csv", "a,b\nkept,1\n,refused\n");
    const auto records = CSVUtility::ImportFromCSV<PlotPointRow>(path);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].a, "kept");
}

TEST(CSVTypedImportExportTest, TheFirstRegistrationOfATypeWins) {
    using Moorfield::Core::CSVImportDelegate;
    using Registry = Moorfield::Core::CSVUtility;
    // A type local to this test cannot clash with registrations made elsewhere, which matters
    // because the registry is reached through static calls and is keyed by type.
    struct Money {
        int cents = 0;
    };
    Registry::RegisterTypeForImportExport<Money>([](const std::string& s) { return Money{std::stoi(s)}; },
                                                 [](const Money& m) { return std::to_string(m.cents); });
    // Had this replaced the first pair, the checks below would see -1 and the text second.
    Registry::RegisterTypeForImportExport<Money>([](const std::string&) { return Money{-1}; },
                                                 [](const Money&) { return std::string("second"); });
    EXPECT_EQ(Registry::GetImportDelegate<Money>()("42").cents, 42);
    EXPECT_EQ(Registry::GetExportDelegate<Money>()(Money{7}), "7");
    // An unregistered type gives an empty delegate rather than an error, so a caller has to test
    // it before calling.
    EXPECT_FALSE(Registry::GetImportDelegate<int>());
}

}  // namespace csv_test
