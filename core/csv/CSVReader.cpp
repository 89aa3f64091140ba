/*
 * Loads and decodes the whole file in the constructor, then cuts rows from memory one character at
 * a time. The read position only moves forward, so an instance gives one pass over the file.
 * Commas and line feeds both go through HandleTerminator, which decides whether they are cell
 * text, the end of a cell or the end of the row.
 */
#include "core/csv/CSVReader.h"

#include <filesystem>

#include "core/SystemExceptions.h"
#include "core/crypto/TextEncoding.h"
#include "engine/Files.h"

namespace Moorfield::Core {

CSVReader::CSVReader(const std::string& path) {
    if (!Engine::Files::Exists(path))
        throw FileNotFoundException("[CSVReader] Path not found: " + path);
    if (std::filesystem::path(path).extension() != ".csv")
        throw InvalidOperationException("[CSVReader] Invalid file extension on path: " + path);
    const std::optional<std::string> bytes = Engine::Files::ReadAll(path);
    if (!bytes)
        throw IOException("[CSVReader] Could not read: " + path);
    _contents = TextEncoding::DecodeWithByteOrderMark(*bytes);
}

std::optional<CSVReader::Row> CSVReader::ReadNextRow() {
    if (isEOF())
        return std::nullopt;
    _currRow.clear();
    bool inQuotes = false;
    const int32_t length = int32_t(_contents.size());
    while (_fileIndex < length) {
        const char c = _contents[size_t(_fileIndex++)];
        switch (c) {
            case '\n':
                if (HandleTerminator(c, inQuotes))
                    return _currRow;
                break;
            // Dropping it lets "\r\n" end a row just once, at the line feed.
            case '\r':
                break;
            case ',':
                if (HandleTerminator(c, inQuotes))
                    return _currRow;
                break;
            case '"':
                // A quote opens quoting anywhere in a cell, not only at its start: a"b,c" reads as
                // the one cell ab,c.
                if (!inQuotes) {
                    inQuotes = true;
                } else if (_fileIndex >= length) {
                    // The closing quote is the file's last character.
                    inQuotes = false;
                    // Passes false because the quote has just closed. The position is at the end,
                    // so this stores the cell and completes the row.
                    if (HandleTerminator(c, false))
                        return _currRow;
                } else if (_contents[size_t(_fileIndex)] == '"') {
                    // The second quote of the pair is skipped, so "a""b" reads as a"b.
                    _currCell += '"';
                    ++_fileIndex;
                } else {
                    inQuotes = false;
                }
                break;
            default:
                _currCell += c;
        }
    }
    // Reached when the contents run out with no terminator, or inside an open quote. In a file
    // holding just a,b the comma stores a and this stores b.
    _currRow.push_back(_currCell);
    _currCell.clear();
    return _currRow;
}

void CSVReader::ReadRemainingRows(const std::function<void(const Row&)>& callback) {
    while (!isEOF()) {
        const std::optional<Row> row = ReadNextRow();
        if (row)
            callback(*row);
    }
}

bool CSVReader::HandleTerminator(char c, bool inQuotes) {
    if (inQuotes) {
        _currCell += c;
        return false;
    }
    // An empty cell is stored too, so a blank line gives a row of one empty cell.
    _currRow.push_back(_currCell);
    _currCell.clear();
    return c == '\n' || _fileIndex >= int32_t(_contents.size());
}

}  // namespace Moorfield::Core
