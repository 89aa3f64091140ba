#pragma once
// The save-graph serializer: a graph of records to a tree of plain JSON values
// and back. The form is tagged JSON, read by every peer that holds a save:
// - a record's first occurrence is {"~type": qualified type name, "~guid": a
//   fresh random identity, then its bag in bag order}; every later occurrence is
//   {"~refGuid": identity}, so shared records and cycles survive;
// - an enumeration value is {"~enum": type name, "~enumValue": member name},
//   a date-time {"~dateTicks": ticks}, an absent value {"~null": true};
// - other values are written as themselves; a list as an array.
// Inside a list an enumeration value is written as its number and a date-time
// as its text (they read back as a number and a text).
//
// Non-finite reals are written as the texts "NaN", "Infinity" and "-Infinity"
// (JSON has no number for them); the typed reads parse them back.
//
// Writing refuses a graph whose text would be nested deeper than the readers
// accept (Engine::kMaxJsonDepth): SaveGraphTooDeepException. Reading throws to
// the caller (which turns it into a load error of the category): a JSON null
// node, a record without "~guid", a reference to an identity the document never
// registers, a converted key whose value is not text, an enumeration type or
// member that cannot be resolved, a document nested too deeply. An unknown
// "~type" (or one naming no record class) and an untagged object read as absent.
//
// A read graph may hold cycles; the record RootDeserialize returns frees them
// when its last holder lets go (GSObject::BreakCycles).
//
// Threading: one parser per read or write, used by one thread.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Json.h"
#include "save/SaveConverter.h"
#include "save/records/GSObject.h"

namespace Moorfield::GenericStore {

// A graph whose save text would be nested deeper than the format allows.
class SaveGraphTooDeepException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IParser {
public:
    virtual ~IParser() = default;
    virtual Engine::Json RootSerialize(const GSObject& record) = 0;
    virtual GSObjectPtr RootDeserialize(const Engine::Json& document) = 0;
};

class JSONParser : public IParser {
public:
    // The result of reading one node: a value (a list included) or a reference.
    struct ReferenceOrValue {
        PropertyValue value;
        std::optional<std::string> referenceGuid;
    };

    // A reference whose record is filled in once the whole document is read:
    // into the target's property, or into a position of a list.
    struct PropertyAssignment {
        GSObjectPtr target;
        std::string propertyOrField;
        ReferenceOrValue value;
        PropertyListPtr list;
        size_t listIndex = 0;

        void Assign(const JSONParser& parser) const;
    };

    JSONParser() = default;

    void SetSaveConverters(std::vector<SaveConverter> converters) { _saveConverters = std::move(converters); }
    std::vector<SaveConverter>& saveConverters() { return _saveConverters; }

    // The record and everything reachable from it, as a JSON tree.
    Engine::Json RootSerialize(const GSObject& record) override;
    // The same as save text: the bytes WriteSaveJson makes of RootSerialize,
    // written straight from the graph.
    std::string RootSerializeToText(const GSObject& record);
    // Where one member of the top record lies in the text: its value's bytes.
    struct MemberSpan {
        std::string key;
        size_t begin = 0;
        size_t end = 0;
    };
    // The same, and where each member of the top record's bag was written.
    std::string RootSerializeToText(const GSObject& record, std::vector<MemberSpan>& members);
    // The record a document holds; null when its top node is not a record.
    GSObjectPtr RootDeserialize(const Engine::Json& document) override;
    // The same for a document the parser may take its texts from.
    GSObjectPtr RootDeserialize(Engine::Json&& document);

    // The reserved keys of the tagged form.
    static constexpr const char* kType = "~type";
    static constexpr const char* kGuid = "~guid";
    static constexpr const char* kRefGuid = "~refGuid";
    static constexpr const char* kNull = "~null";
    static constexpr const char* kEnum = "~enum";
    static constexpr const char* kEnumValue = "~enumValue";
    static constexpr const char* kDateTicks = "~dateTicks";

private:
    template <class Document>
    GSObjectPtr Read(Document& document);
    template <class Node>
    ReferenceOrValue Deserialize(Node& node, int depth);
    template <class Node>
    ReferenceOrValue DeserializeRecord(Node& node, int depth);

    std::vector<PropertyAssignment> _propertiesToSet;
    std::vector<GSObjectPtr> _readRecords;  // every record the current read made
    std::unordered_map<std::string, GSObjectPtr> _deserializingObjectReferences;
    std::unordered_map<const GSObject*, std::string> _serializingObjectReferences;
    std::vector<SaveConverter> _saveConverters;
};

}  // namespace Moorfield::GenericStore
