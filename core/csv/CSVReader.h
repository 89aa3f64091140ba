#pragma once
// Moorfield::Core::CSVReader: reads a ".csv" file row by row. Cells may be
// quoted; a quoted cell keeps its commas and line feeds and a doubled quote in
// it stands for one quote. Carriage returns are dropped everywhere, inside
// quotes too. A comma as the very last character of the file ends the row
// without an empty last cell.
//
// Threading: one thread at a time per instance.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Moorfield::Core {

class CSVReader {
public:
    using Row = std::vector<std::string>;

    // Reads the whole file (encoding from a byte-order mark, UTF-8 otherwise).
    // Throws FileNotFoundException "[CSVReader] Path not found: <path>" when
    // there is no file, and InvalidOperationException "[CSVReader] Invalid file
    // extension on path: <path>" unless the extension is exactly ".csv".
    explicit CSVReader(const std::string& path);

    bool isEOF() const { return _contents.empty() || _fileIndex >= int32_t(_contents.size()); }

    // The next row; none once the contents are used up.
    std::optional<Row> ReadNextRow();
    void ReadRemainingRows(const std::function<void(const Row&)>& callback);
    // Ends the current cell at a comma or line feed outside quotes; whether the
    // row is complete.
    bool HandleTerminator(char c, bool inQuotes);

private:
    std::string _contents;
    int32_t _fileIndex = 0;
    Row _currRow;
    std::string _currCell;
};

}  // namespace Moorfield::Core
