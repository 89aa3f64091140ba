/*
 * Loads a file with a header row into dictionaries keyed by column name, and holds the helpers
 * that split, quote and unquote cells. The file is cut into lines before quotes are looked at, so
 * a quoted cell cannot run over a line break. Rows that do not fit the header are skipped without
 * an error.
 */
#include "core/csv/CSVUtility.h"

#include "core/crypto/TextEncoding.h"

namespace {

std::vector<std::string> ReadAllLines(const std::string& path) {
    const std::optional<std::string> bytes = Engine::Files::ReadAll(path);
    if (!bytes)
        throw Moorfield::Core::FileNotFoundException("Could not find file '" + path + "'.");
    const std::string text = Moorfield::Core::TextEncoding::DecodeWithByteOrderMark(*bytes);
    // Line breaks are "\n", "\r" or "\r\n"; a break at the very end opens no line.
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            // Skips the second half of "\r\n", which would otherwise add an empty line after each
            // row.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

std::string_view TrimStart(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t\r\n\v\f");
    return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

}  // namespace

std::vector<CSVRow> CSVUtility::LoadFromCSVFile(const std::string& path) {
    const std::vector<std::string> lines = ReadAllLines(path);
    std::vector<CSVRow> rows;
    if (lines.empty())
        return rows;

    std::vector<std::string> names;
    std::string_view header = lines[0];
    for (size_t start = 0;;) {
        const size_t comma = header.find(',', start);
        // The header is cut at every comma, quoted or not, so a column name cannot contain one.
        // After the last comma the count is npos, which takes the rest of the line.
        names.push_back(
            UnescapeCSV(header.substr(start, comma == std::string_view::npos ? comma : comma - start)));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }

    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> cells = SplitCSV(lines[i]);
        // A blank line splits into one empty cell, so it is dropped here unless the file has a
        // single column.
        if (cells.size() != names.size())
            continue;
        if (TrimStart(cells[0]).starts_with("#"))
            continue;
        CSVRow row(names.size());
        // Equal column names fail in Add, so they go unnoticed in a file where no data row gets
        // this far.
        for (size_t c = 0; c < names.size(); ++c)
            row.Add(names[c], UnescapeCSV(cells[c]));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Quotes only switch the meaning of commas and are not kept: a,"b ""c"", d" gives the cells a and
// b c, d.
std::vector<std::string> CSVUtility::SplitCSV(std::string_view text) {
    std::vector<std::string> cells;
    std::string cell;
    bool inQuotes = false;
    for (const char c : text) {
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ',' && !inQuotes) {
            cells.push_back(std::move(cell));
            cell.clear();
        } else {
            cell += c;
        }
    }
    // The last cell has no comma after it. Storing it unconditionally means there is at least one
    // cell, which lets LoadFromCSVFile read cells[0].
    cells.push_back(std::move(cell));
    return cells;
}

// Strips one outer pair of quotes, then halves doubled ones: "a ""b""" becomes a "b". The size
// test keeps a lone quote from counting as both ends of a pair.
std::string CSVUtility::UnescapeCSV(std::string_view text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"')
            ++i;
    }
    return out;
}

// UnescapeCSV reverses this exactly: a"b becomes "a""b" and back. SplitCSV does not, as it drops
// the inner quotes.
std::string CSVUtility::EscapeCSV(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}
