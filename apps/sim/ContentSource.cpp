/*
 * Checks a folder of content bundles for data mistakes and stages a content source into a folder
 * the game can run from. StageContentSource copies resources and bundles, has the pictures
 * rendered into the copy, runs CheckContent on it and packs it only when no problem came back.
 * CheckContent parses the .asset and .json files and hands each document to one Checker, whose
 * Walk recurses through it and collects problem lines. That Checker is shared by all the files, so
 * its bundle names must be filled before the first Walk and its file name set before each
 * document.
 */
#include "apps/sim/ContentSource.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "apps/EmojiPictures.h"
#include "boot/ModuleSetUps.h"
#include "engine/BundlePacker.h"
#include "engine/Bundles.h"
#include "engine/Fields.h"

namespace Game {

namespace fs = std::filesystem;

namespace {

// A file of exactly this size (16,777,216 bytes) still passes, since only larger ones are refused.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// A value as a problem line shows it: its JSON text, cut short.
std::string Shown(const nlohmann::json& value) {
    std::string text = value.dump();
    // The cut text is 60 bytes again, 57 and three dots, so a text of 60 stays whole and one of 61
    // loses its last four bytes.
    if (text.size() > 60)
        text = text.substr(0, 57) + "...";
    return text;
}

std::string Lower(std::string text) {
    // The cast matters: tolower is undefined for a negative char, which a byte of a non-ASCII name
    // can be.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A field whose number may never be below zero: prices, costs, quantities,
// amounts, weights, payouts and durations.
bool NeverNegative(const std::string& field) {
    // Matches a word anywhere in the name, whatever its case: "UpgradeCost" becomes "upgradecost"
    // and is caught by "cost".
    const std::string name = Lower(field);
    for (const char* word :
         {"price", "cost", "quantity", "amount", "weight", "payout", "duration", "required"})
        if (name.find(word) != std::string::npos)
            return true;
    return false;
}

const char* KindName(Engine::FieldKind kind) {
    switch (kind) {
        case Engine::FieldKind::Bool:
            return "true or false";
        case Engine::FieldKind::Int:
            return "a whole number";
        case Engine::FieldKind::Real:
            return "a number";
        case Engine::FieldKind::String:
            return "a text";
        case Engine::FieldKind::Record:
            return "an object";
        case Engine::FieldKind::List:
            return "a list";
        default:
            return "a value";
    }
}

// Whether a JSON value can stand for a field of this kind. Records and lists may be null, and a
// kind not listed accepts everything, so it never gives a problem.
bool Fits(Engine::FieldKind kind, const nlohmann::json& value) {
    switch (kind) {
        case Engine::FieldKind::Bool:
            return value.is_boolean();
        case Engine::FieldKind::Int:
            // A float with no fraction counts as whole: 3.0 fits, 3.5 does not. Infinity has to be
            // ruled out first because it equals its own floor.
            return value.is_number_integer() ||
                   (value.is_number_float() && std::isfinite(value.get<double>()) &&
                    std::floor(value.get<double>()) == value.get<double>());
        case Engine::FieldKind::Real:
            return value.is_number();
        case Engine::FieldKind::String:
            return value.is_string();
        case Engine::FieldKind::Record:
            return value.is_object() || value.is_null();
        case Engine::FieldKind::List:
            return value.is_array() || value.is_null();
        default:
            return true;
    }
}

struct Checker {
    std::string bundles;
    std::vector<std::string> bundleNames;
    std::string file;
    std::vector<std::string> problems;
    size_t found = 0;
    size_t limit = 50;

    void Problem(const std::string& field, const nlohmann::json& value, const std::string& what) {
        // Counts every problem but stores only the first `limit`; CheckContent takes the
        // difference for its last line. With a limit of 50 and 53 problems, 50 lines are kept and
        // "... and 3 more" follows.
        if (++found <= limit)
            problems.push_back(file + ": " + (field.empty() ? std::string("(document)") : field) + ": " +
                               Shown(value) + ": " + what);
    }

    // A reference does not say which bundle it means, so the path is tried under each bundle's
    // folder and one hit is enough. A file system error counts as not found instead of throwing.
    bool AssetExists(const std::string& path) const {
        std::error_code ec;
        for (const std::string& bundle : bundleNames)
            if (fs::is_regular_file(fs::path(bundles) / bundle / path, ec))
                return true;
        return false;
    }

    // `type`: the registered type the object is read as (its "$type" wins), empty when unknown.
    void Walk(const nlohmann::json& value, const std::string& field, std::string type) {
        // Elements inherit the type given for the list, which is how a field's elementType reaches
        // each of them; the path grows to, say, "items[2]".
        if (value.is_array()) {
            for (size_t i = 0; i < value.size(); ++i)
                Walk(value[i], field + "[" + std::to_string(i) + "]", type);
            return;
        }
        if (!value.is_object())
            return;
        if (const auto declared = value.find("$type"); declared != value.end() && declared->is_string()) {
            type = declared->get<std::string>();
            // A nested object's kinds (a crate's items) may have a reader of
            // their own: only a document's kind must be a registered one.
            if (Engine::Fields::Find(type) == nullptr) {
                if (field.empty())
                    Problem("$type", *declared, "no such kind of data");
                // Without a type the field kinds below are not looked up, but asset paths and
                // negative numbers are still checked.
                type.clear();
            }
        }
        for (auto member = value.begin(); member != value.end(); ++member) {
            const std::string& key = member.key();
            if (key == "$type")
                continue;
            const std::string path = field.empty() ? key : field + "." + key;
            const nlohmann::json& item = *member;
            if (key == "_path" && item.is_string() && !item.get<std::string>().empty() &&
                !AssetExists(item.get<std::string>()))
                Problem(path, item, "names no asset of the content (the file is missing)");
            // Stays empty for a field the type does not know; the nested value is then walked
            // untyped unless it declares its own "$type".
            std::string inner;
            if (!type.empty())
                if (const Engine::FieldDescription* described = Engine::Fields::GetField(type, key)) {
                    if (!Fits(described->kind, item))
                        Problem(path, item, std::string("is not ") + KindName(described->kind));
                    if (described->elementType)
                        inner = described->elementType();
                }
            // Goes by the field's name alone, so it also covers objects of unknown type. Zero is
            // allowed.
            if (item.is_number() && NeverNegative(key)) {
                const double number = item.get<double>();
                if (!std::isfinite(number) || number < 0)
                    Problem(path, item, "must not be negative");
            }
            // A formula of a plain number ({"formula": "-5"}) under a price or amount field.
            if (item.is_object() && NeverNegative(key))
                if (const auto formula = item.find("formula");
                    formula != item.end() && formula->is_string()) {
                    // Only a text that is a number to its last character is judged: "-5" is
                    // reported, while "-5 * level" stops strtod at the space and is left alone.
                    const std::string text = formula->get<std::string>();
                    char* end = nullptr;
                    const double number = std::strtod(text.c_str(), &end);
                    if (!text.empty() && end != nullptr && *end == '\0' &&
                        (!std::isfinite(number) || number < 0))
                        Problem(path + ".formula", *formula, "must not be negative");
                }
            Walk(item, path, inner);
        }
    }
};

}  // namespace

bool IsContentSource(const std::string& folder) {
    std::error_code ec;
    return fs::is_directory(fs::path(folder) / "bundles", ec);
}

std::vector<std::string> CheckContent(const std::string& bundlesFolder, const std::string& shownFrom,
                                      size_t limit) {
    // Both calls come before any Walk, which looks up the registered types.
    SetUpModules();
    Engine::RegisterBuiltInAssetTypes();
    Checker checker;
    checker.bundles = bundlesFolder;
    checker.limit = limit;
    std::error_code ec;
    // Only direct subfolders are bundles; the search for files below goes to any depth.
    for (const auto& entry : fs::directory_iterator(bundlesFolder, ec))
        if (entry.is_directory())
            checker.bundleNames.push_back(entry.path().filename().string());
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(bundlesFolder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string extension = it->path().extension().string();
        if (it->is_regular_file() && (extension == ".asset" || extension == ".json"))
            files.push_back(it->path());
    }
    // Directory order is unspecified. Sorting gives the same lines in the same order each run, and
    // so the same ones under the limit.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const std::string relative = fs::relative(path, bundlesFolder, ec).generic_string();
        checker.file = shownFrom + (ec || relative.empty() ? path.string() : relative);
        const std::uintmax_t bytes = fs::file_size(path, ec);
        if (ec || bytes > kMaxFileBytes) {
            // With no field and a null value the line reads "FILE: (document): null: cannot be
            // read...".
            checker.Problem("", nullptr, "cannot be read or is larger than 16 MB");
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        nlohmann::json document;
        try {
            document = nlohmann::json::parse(text);
        } catch (const nlohmann::json::parse_error& error) {
            // The line and column of the byte the reader stopped at.
            const size_t at = std::min<size_t>(error.byte == 0 ? 0 : error.byte - 1, text.size());
            const size_t line = size_t(std::count(text.begin(), text.begin() + long(at), '\n')) + 1;
            // Searches from the byte before `at`, so that a newline at the error itself is not
            // taken for the start of its line.
            const size_t lineStart = text.rfind('\n', at == 0 ? 0 : at - 1);
            const size_t column = at - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
            checker.Problem("", nullptr,
                            "not JSON: a syntax error at line " + std::to_string(line) + ", column " +
                                std::to_string(column));
            continue;
        }
        checker.Walk(document, "", "");
    }
    if (checker.found > limit)
        checker.problems.push_back("... and " + std::to_string(checker.found - limit) + " more");
    return checker.problems;
}

StagedContent StageContentSource(const std::string& source, const std::string& programFolder,
                                 const std::string& staging, const std::string& emojiFont) {
    // The folder stays empty until the last step, so each early return reads as a failure.
    StagedContent staged;
    std::error_code ec;
    const fs::path out(staging);
    const fs::path bundles = out / "ContentBundles";
    // The program's resources go first so that the source's can overwrite them. The staging folder
    // must exist already, as copy creates the target folder but not its parents. Each later copy
    // runs only while `ec` is clear, which keeps the first error for the message.
    fs::copy(fs::path(programFolder) / "resources", out / "resources", fs::copy_options::recursive, ec);
    if (!ec && fs::is_directory(fs::path(source) / "resources"))
        fs::copy(fs::path(source) / "resources", out / "resources",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::copy(fs::path(source) / "bundles", bundles, fs::copy_options::recursive, ec);
    if (ec) {
        staged.problems.push_back("cannot stage the content of " + source + ": " + ec.message());
        return staged;
    }
    // The pictures first, as the build renders them: the references to them must resolve.
    const fs::path pictures = fs::path(source) / "art" / "pictures.json";
    // The picture list is optional; without it the bundles go on to the check as copied.
    if (fs::exists(pictures, ec) &&
        Art::RenderEmojiPictures(emojiFont, pictures.string(), bundles.string()) != 0) {
        staged.problems.push_back(pictures.string() + ": the pictures cannot be rendered (see above)");
        return staged;
    }
    // Checks the staged copy, where the rendered pictures are, but shows paths in the source,
    // where the designer edits.
    staged.problems = CheckContent(bundles.string(), (fs::path(source) / "bundles").string() + "/");
    if (!staged.problems.empty())
        return staged;
    const fs::path shipped = out / "StreamingAssets" / "AssetBundles" / "Android" / "Local";
    const auto packed =
        Engine::BundlePacker::PackFolder(bundles.string(), shipped.string(), "Local", "1.0.0.0");
    if (!packed.ok) {
        staged.problems.push_back("the bundles of " + source + " cannot be packed: " + packed.error);
        return staged;
    }
    staged.folder = staging;
    return staged;
}

}  // namespace Game
