#pragma once
// A store service for save-store tests: Load hands back a scripted copy, Save
// records every call (category, text, thread) and answers with a scripted
// error. Both complete before returning, on the calling thread.

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "save/IStoreService.h"

namespace Testing {

class FakeStoreService final : public Moorfield::GenericStore::IStoreService {
public:
    struct SaveCall {
        Moorfield::GenericStore::Category category;
        std::string text;
        std::thread::id thread;
    };

    explicit FakeStoreService(bool remote) : remote_(remote) {}

    bool isRemote() const override { return remote_; }

    void Load(LoadCompletion completion) override {
        ++loads;
        completion(selection, method, root, loadError);
    }

    void Save(Moorfield::GenericStore::Category category, const std::string& data,
              SaveCompletion completion) override {
        {
            std::lock_guard lock(mutex_);
            saves.push_back({category, data, std::this_thread::get_id()});
        }
        completion(saveResult ? saveResult(category) : std::nullopt);
    }

    std::vector<SaveCall> Saves() {
        std::lock_guard lock(mutex_);
        return saves;
    }

    Moorfield::GenericStore::GSSelectionType selection = Moorfield::GenericStore::GSSelectionType::UNKNOWN;
    Moorfield::GenericStore::LoadMethod method = Moorfield::GenericStore::LoadMethod::GAME_SERVICE;
    Moorfield::GenericStore::GSObjectPtr root;
    Moorfield::GenericStore::GSErrorOpt loadError;
    std::function<Moorfield::GenericStore::GSErrorOpt(Moorfield::GenericStore::Category)> saveResult;
    int loads = 0;

private:
    bool remote_;
    std::mutex mutex_;
    std::vector<SaveCall> saves;
};

}  // namespace Testing
