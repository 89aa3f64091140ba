#pragma once
// The start-up scene controller as the save store sees it: the running
// preloader (null outside start-up) and the save-selection dialog it shows when
// the backend cannot choose between the local and the remote copy. The
// preloader itself comes with the app shell, which installs its instance.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <string>

// The save store's choice of copy (save/StoreTypes.h); declared here so this
// interface needs nothing of the store.
namespace Moorfield::GenericStore {
enum class GSSelectionType : int32_t;
}

class Preloader {
public:
    using SelectionCompletion = std::function<void(Moorfield::GenericStore::GSSelectionType)>;

    virtual ~Preloader() = default;

    // The running preloader; null when none is installed.
    static Preloader* _instance();
    static void SetInstance(Preloader* preloader);

    // Shows the dialog with both columns and returns at once; the completion
    // gets REMOTE or LOCAL once per pick.
    virtual void ShowSaveSelectionDialog(const std::string& remoteSeason, const std::string& remoteLastSave,
                                         int32_t remoteZoltCoins, int32_t remoteLiquor,
                                         const std::string& localSeason, const std::string& localLastSave,
                                         int32_t localZoltCoins, int32_t localLiquor,
                                         SelectionCompletion completion) = 0;
};
