#pragma once
// The one error value of asset operations: a kind, which the preloader uses to
// choose its dialog, and the message.
//
// Threading: a value type.

#include <functional>
#include <stdexcept>
#include <string>

namespace Moorfield::Services::AssetManagement {

struct AssetError {
    enum class Kind {
        Plain,
        NullReference,
        KeyNotFound,
        InvalidOperation,
        MissingManifestResource,
        TypeLoad,
        FileNotFound,
        IO,
        FileLoad,
        Web,
        AssetSource,
        InvalidCast,
    };
    Kind kind = Kind::Plain;
    std::string message;
};

using ErrorCallback = std::function<void(const AssetError&)>;
using ProgressCallback = std::function<void(float)>;

class AssetSourceBase;

// Raised by a source (missing build environment, forced update without a
// reachable server, a bundle that no source lists).
class AssetSourceException : public std::runtime_error {
public:
    AssetSourceException(const AssetSourceBase* source, const std::string& message)
        : std::runtime_error(message), _source(source) {}
    const AssetSourceBase* source() const { return _source; }

private:
    const AssetSourceBase* _source;
};

inline void Report(const ErrorCallback& onError, AssetError::Kind kind, std::string message) {
    if (onError)
        onError(AssetError{kind, std::move(message)});
}

}  // namespace Moorfield::Services::AssetManagement
