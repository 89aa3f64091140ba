#pragma once
// The frame for the player's record tests: a loaded store whose permanent
// progress record can take a record under a key, save it through the store
// and read the saved text back with a second load (so the load hooks run).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Json.h"
#include "player/records/UserProgressData.h"
#include "save/JSONParser.h"
#include "support/GenericStoreTesting.h"

namespace Testing {

class PlayerRecordStoreTest : public GenericStoreTest {
protected:
    using GSObjectPtr = Moorfield::GenericStore::GSObjectPtr;

    PlayerRecordStoreTest() {
        local->root = MakeRoot(1, 2, 3);
        Register();
        EXPECT_FALSE(LoadAndWait().error);
    }

    std::shared_ptr<UserProgressData> progress() {
        return store.Get<std::shared_ptr<UserProgressData>>("progress");
    }

    // The record stored under the key of the permanent progress record, saved
    // by the store and read back from the text it wrote.
    template <class R>
    std::shared_ptr<R> SaveAndReload(const std::shared_ptr<R>& record, const std::string& key) {
        const std::string text = SaveText(record, key);
        return text.empty() ? nullptr : Reload<R>(text, key);
    }

    // The text the store saves with the record under the key.
    std::string SaveText(const GSObjectPtr& record, const std::string& key) {
        progress()->SetProperty(record, key);
        const size_t before = local->Saves().size();
        EXPECT_FALSE(SaveAndWait(Moorfield::GenericStore::StoreServiceType::Local).error);
        const auto saves = local->Saves();
        EXPECT_GT(saves.size(), before) << "the store wrote nothing";
        return saves.size() > before ? saves.back().text : std::string();
    }

    // Save text whose record under the key has one value replaced, as an
    // edited or broken save would hold it.
    std::string WithSavedValue(const std::string& text, const std::string& key, const std::string& property,
                               const Engine::Json& value) {
        Engine::Json document = Engine::ParseJson(text);
        document["progress"][key][property] = value;
        return Engine::WriteJson(document);
    }

    // Loads save text (a whole root) through the store and takes the record
    // under the key of its permanent progress record.
    template <class R>
    std::shared_ptr<R> Reload(const std::string& text, const std::string& key) {
        local->root = Moorfield::GenericStore::JSONParser().RootDeserialize(Engine::ParseJson(text));
        EXPECT_FALSE(LoadAndWait(Moorfield::GenericStore::StoreServiceType::Local).error);
        return progress()->GetProperty<std::shared_ptr<R>>(std::shared_ptr<R>(), key);
    }
};

}  // namespace Testing
