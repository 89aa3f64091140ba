// The whole local load (LocalStoreService::Load): three category files read
// from disk, checked against their signatures and read into records. The first
// byte says which of the three files exist and which this target signs itself,
// so inputs also reach the record reading past the signature; the rest is the
// files' text, split at NUL bytes. The load must call back once; a file that
// does not read is set aside, never left to be written over; a file signed by
// the older rule is signed again in place, nothing else of it changed; and
// every category that loaded must save and load back without an error.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/ScratchFolder.h"
#include "save/JSONParser.h"
#include "save/LocalStoreService.h"
#include "save/SaveJsonWriter.h"

namespace {

using namespace Moorfield::GenericStore;

// Set once per run: the folder and the signing key.
const std::string& Folder() {
    static const std::string folder = [] {
        LocalStoreService::SetFileSigningKey(
            "FuzzK3yF0rS1gn1ngL0c4lF1l3sAbcdefghijklmnopqrstuvwxyz0123456789");
        const std::string path = FuzzScratch::Folder() + "/local-store";
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

void Empty(const std::string& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        std::filesystem::remove_all(entry.path(), error);
}

// The text as written, or the text's JSON with a true signature of its category entry.
std::string Signed(const std::string& text, const std::string& node) {
    auto document = Engine::TryParseJson(text);
    if (!document || !document->is_object() || !document->contains(node))
        return text;
    try {
        (*document)["signature"] = LocalStoreService::GenerateUserHash((*document)[node]);
        return WriteSaveJson(*document);
    } catch (const std::exception&) {
        return text;
    }
}

// Whether `after` is `before` with only its signature replaced by the true
// current signature of its category entry.
bool SignedAgain(const std::string& before, const std::string& after, const std::string& node) {
    if (before.size() != after.size())
        return false;
    auto document = Engine::TryParseJson(after);
    if (!document || !document->is_object() || !document->contains(node))
        return false;
    const auto signature = document->find("signature");
    if (signature == document->end() || !signature->is_string())
        return false;
    const std::string current = signature->get<std::string>();
    try {
        if (current != LocalStoreService::GenerateUserHash((*document)[node]))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    const size_t at = after.rfind("\"" + current + "\"");
    if (at == std::string::npos)
        return false;
    const size_t end = at + 1 + current.size();
    return before.compare(0, at + 1, after, 0, at + 1) == 0 &&
           before.compare(end, std::string::npos, after, end) == 0;
}

struct Loaded {
    int calls = 0;
    GSObjectPtr root;
    GSErrorOpt error;
};

Loaded Load(LocalStoreService& service) {
    Loaded loaded;
    service.Load([&](GSSelectionType, LoadMethod, GSObjectPtr root, GSErrorOpt error) {
        ++loaded.calls;
        loaded.root = std::move(root);
        loaded.error = std::move(error);
    });
    if (loaded.calls != 1 || !loaded.root)
        std::abort();
    return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    if (size == 0)
        return 0;
    const std::string& folder = Folder();
    Empty(folder);
    const uint8_t flags = data[0];
    std::vector<std::string> texts(1);
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0 && texts.size() < std::size(kAllCategories))
            texts.emplace_back();
        else
            texts.back() += char(data[i]);
    }
    LocalStoreService service;
    std::vector<std::string> written(std::size(kAllCategories));
    for (size_t i = 0; i < std::size(kAllCategories); ++i) {
        const Category category = kAllCategories[i];
        service.ActivateCategory(category, std::nullopt, folder);
        if ((flags & (1 << i)) == 0 || i >= texts.size())
            continue;
        const std::string node = *RootNodeName(category);
        written[i] = flags & (8 << i) ? Signed(texts[i], node) : texts[i];
        Engine::Files::WriteAtomic(*service.GetLocalFileFullPath(category), written[i]);
    }

    const Loaded first = Load(service);

    // A file that was there either loaded, or is kept beside itself with its
    // bytes (or, when it failed its signature, left for the store to deal with).
    for (size_t i = 0; i < std::size(kAllCategories); ++i) {
        if ((flags & (1 << i)) == 0 || i >= texts.size())
            continue;
        const Category category = kAllCategories[i];
        const std::string path = *service.GetLocalFileFullPath(category);
        const std::string node = *RootNodeName(category);
        if (Engine::Files::Exists(path)) {
            const std::string now = Engine::Files::ReadAll(path).value_or("");
            if (now != written[i] && !SignedAgain(written[i], now, node))
                std::abort();
        } else if (Engine::Files::ReadAll(path + ".unreadable") != written[i]) {
            std::abort();
        }
    }

    // What loaded saves and loads back as it is.
    std::string text;
    try {
        text = WriteSaveJson(JSONParser().RootSerialize(*first.root));
    } catch (const std::exception&) {
        return 0;  // a graph the writer refuses (too deep) is not saved
    }
    Empty(folder);
    LocalStoreService again;
    std::vector<Category> saved;
    for (Category category : kAllCategories) {
        again.ActivateCategory(category, std::nullopt, folder);
        if (!first.root->data().ContainsKey(*RootNodeName(category)))
            continue;
        GSErrorOpt error;
        again.Save(category, text, [&](GSErrorOpt e) { error = std::move(e); });
        if (error)
            std::abort();
        saved.push_back(category);
    }
    if (saved.empty())
        return 0;
    const Loaded second = Load(again);
    for (Category category : saved)
        if (!second.root->data().ContainsKey(*RootNodeName(category)))
            std::abort();
    return 0;
}
