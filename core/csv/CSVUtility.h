#pragma once
// CSVUtility: comma-separated files with a header row, for design and balance
// work. Its dialect is simpler than CSVReader's: one physical line per row,
// quote characters dropped, rows whose first cell begins with "#" are comments;
// the writer quotes nothing, so written values must hold no comma, quote or
// line break.
//
// Records take part through the interfaces below; the generic header and line
// of a record type T come from T's column list, `static std::vector<CSVColumn<T>>
// CSVColumns()`, which lists its public fields and properties (fields, then
// properties, each in declaration order).
//
// Threading: any thread; nothing is shared.

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/SystemExceptions.h"
#include "core/collections/OrderedDictionary.h"
#include "engine/Files.h"
#include "engine/Format.h"

// One data row: column name to cell text, in column order.
using CSVRow = Moorfield::Core::OrderedDictionary<std::string, std::string>;

class CSVImportableObject {
public:
    virtual ~CSVImportableObject() = default;
    // Whether the record accepted the row.
    virtual bool InitFromCSVEntry(const CSVRow& entry) = 0;
};

class CSVExportableObject {
public:
    virtual ~CSVExportableObject() = default;
    // The record's CSV line.
    virtual std::string GetCSVOutput() const = 0;
};

// A public member of a record as the generic CSV operations see it.
template <class T>
struct CSVColumn {
    std::string name;
    // A field (settable from a row) or a read-only property.
    bool isField = true;
    // The value as text; none gives an empty cell.
    std::function<std::optional<std::string>(const T&)> get;
    // Only string fields can be set from a row; empty for every other member.
    std::function<void(T&, const std::string&)> set;

    // A public field. Text fields can be set from a row; others are written only.
    template <class M>
    static CSVColumn Field(std::string name, M T::*member) {
        CSVColumn column{std::move(name), true, [member](const T& r) { return CSVText(r.*member); }, {}};
        if constexpr (std::is_same_v<M, std::string> || std::is_same_v<M, std::optional<std::string>>)
            column.set = [member](T& r, const std::string& text) { r.*member = text; };
        return column;
    }
    // A public read-only property.
    template <class F>
    static CSVColumn Property(std::string name, F getter) {
        return CSVColumn{std::move(name), false, [getter](const T& r) { return CSVText(getter(r)); }, {}};
    }

private:
    template <class V>
    static std::optional<std::string> CSVText(const V& value) {
        if constexpr (std::is_same_v<V, std::string>) {
            return value;
        } else if constexpr (requires { value.has_value(); }) {
            if (!value.has_value())
                return std::nullopt;
            return CSVText(*value);
        } else {
            return Engine::FormatArg(value).ToString();
        }
    }
};

class CSVUtility {
public:
    // One dictionary per accepted data row, in file order. A missing file fails
    // as the file system reports it; equal column names fail with an
    // ArgumentException; rows of the wrong width are dropped.
    static std::vector<CSVRow> LoadFromCSVFile(const std::string& path);
    static std::vector<std::string> SplitCSV(std::string_view text);
    static std::string UnescapeCSV(std::string_view text);
    static std::string EscapeCSV(std::string_view text);

    template <class T>
    static std::vector<T> ImportFromCSV(const std::string& path) {
        static_assert(std::is_base_of_v<CSVImportableObject, T>);
        std::vector<T> records;
        for (const CSVRow& row : LoadFromCSVFile(path)) {
            T record;
            if (record.InitFromCSVEntry(row))
                records.push_back(std::move(record));
        }
        return records;
    }

    // The header line, then each record's line, each ended by a line feed;
    // replaces the file.
    template <class T>
    static void ExportToCSVFile(const std::string& fileName, const std::vector<T>& records) {
        static_assert(std::is_base_of_v<CSVExportableObject, T>);
        std::string text = GetGenericCSVHeader<T>() + "\n";
        for (const T& record : records)
            text += record.GetCSVOutput() + "\n";
        Engine::Files::WriteAtomic(fileName, text);
    }

    template <class T>
    static std::string GetGenericCSVHeader() {
        return Join<T>([](const CSVColumn<T>& c) { return c.name; });
    }

    template <class T>
    static std::string GetGenericCSVOutput(const T& record) {
        return Join<T>([&record](const CSVColumn<T>& c) { return c.get(record).value_or(""); });
    }

    // As GetGenericCSVOutput, but a cell holding a comma, a double quote or a
    // line break is quoted (EscapeCSV), so that text such as a formula reads
    // back as one cell.
    template <class T>
    static std::string GetQuotedCSVOutput(const T& record) {
        return Join<T>([&record](const CSVColumn<T>& c) {
            const std::string text = c.get(record).value_or("");
            return text.find_first_of(",\"\r\n") != std::string::npos ? EscapeCSV(text) : text;
        });
    }

    // Sets every field whose name is a column of the row; fields without a
    // column keep their value. A matching field that is not text is an
    // ArgumentException.
    template <class T>
    static void InitFromFieldDictionary(const CSVRow& row, T& record) {
        for (const CSVColumn<T>& column : Ordered<T>()) {
            if (!column.isField)
                continue;
            const std::string* text = row.TryGetValue(column.name);
            if (!text)
                continue;
            if (!column.set)
                throw Moorfield::Core::ArgumentException("The field " + column.name +
                                                         " cannot be set from text: it is not a string");
            column.set(record, *text);
        }
    }

private:
    template <class T>
    static std::vector<CSVColumn<T>> Ordered() {
        std::vector<CSVColumn<T>> columns = T::CSVColumns();
        std::stable_partition(columns.begin(), columns.end(),
                              [](const CSVColumn<T>& c) { return c.isField; });
        return columns;
    }

    template <class T, class F>
    static std::string Join(F cell) {
        std::string line;
        bool first = true;
        for (const CSVColumn<T>& column : Ordered<T>()) {
            if (!first)
                line += ',';
            line += cell(column);
            first = false;
        }
        return line;
    }
};
