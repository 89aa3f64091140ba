#pragma once
// The start-up scene controller as the save store and the game data see it:
// the running preloader (null outside start-up), the save-selection dialog it
// shows when the backend cannot choose between the local and the remote copy,
// and the boot state the data load waits on (A/B test content settled, the
// bundles to load and whether those of a generator are loaded). The preloader
// itself comes with the app shell, which installs its instance.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

    // A/B test content is settled (applied, or skipped).
    virtual bool abTestsInitialized() const = 0;
    // The bundle names to load at boot, in order.
    virtual std::vector<std::string> bundlesToLoad() const = 0;
    // True when every bundle to load whose name contains `generatorName` is
    // loaded; also true when no name contains it.
    virtual bool IsBundlesInGeneratorLoaded(const std::string& generatorName) const = 0;
};
