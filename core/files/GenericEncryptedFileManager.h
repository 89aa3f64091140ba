#pragma once
// Moorfield::Core::Encryption::GenericEncryptedFileManager<T>: one signed and
// encrypted file "<persistent data>/<folder>/<base name>.json", with the player
// id as pass phrase and the signing key its owner passes (the game's is the
// credentials' file key; without one the file cannot be opened). Every failure
// becomes a log line and a default record. Outside production builds each save
// also writes a plain, readable copy "<base name>-debug-decrypted.json" beside
// it; a production build never does.
//
// Threading: main thread.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Debug.h"
#include "core/PlatformUtility.h"
#include "core/SystemExceptions.h"
#include "core/crypto/Crypto.h"
#include "core/files/EncryptedSerializedFile.h"
#include "core/files/PathUtility.h"
#include "core/files/PlayerID.h"
#include "core/files/SerializedFile.h"
#include "engine/Application.h"
#include "engine/Demangle.h"
#include "engine/Files.h"

namespace Moorfield::Core::Encryption {

// An error's text as the log lines show it: its type, then its message.
inline std::string DescribeException(const std::exception& e) {
    return Engine::DemangledName(typeid(e)) + ": " + e.what();
}

template <class T>
class GenericEncryptedFileManager {
public:
    static constexpr const char* DEBUG_FILE_SUFFIX = "-debug-decrypted";
    using Record = std::shared_ptr<T>;
    using Maker = std::function<Record()>;

    GenericEncryptedFileManager(const std::string& folderName, const std::string& fileBaseName,
                                const std::optional<std::string>& signingKey, Maker defaultConstructor,
                                std::shared_ptr<ICustomParser<T>> customParser = nullptr)
        : _filename(fileBaseName),
          _tDefaultConstructor(std::move(defaultConstructor)),
          _directory(PathUtility::CombinePaths(Engine::Application::persistentDataPath(), folderName + "/")) {
        try {
            const std::string passphrase = Services::PlayerID::PlayerID::GetPlayerID();
            if (!signingKey)
                throw NullReferenceException(kNullReferenceMessage);
            _encryptedSerializedFile = std::make_unique<EncryptedSerializedFile<T>>(
                _directory, _filename, passphrase, *signingKey, std::move(customParser));
        } catch (const std::exception& e) {
            Debug::LogErrorFormat("There was an error instantiating EncryptedSerializedFile {0}:\n {1}",
                                  _filename, DescribeException(e));
        }
    }

    Record LoadWithEngineJson() { return LoadWith(false); }
    Record LoadWithJsonMapper() { return LoadWith(true); }

    void SaveWithEngineJson(const T& record) {
        try {
            Store().Save(record, false);
            if constexpr (!PlatformUtility::isProd)
                DebugCopy().Save(record, true);
        } catch (const std::exception& e) {
            LogSaveError(e);
        }
    }

    void SaveWithJsonMapper(const T& record) {
        try {
            Store().SaveWithJsonMapper(record);
            if constexpr (!PlatformUtility::isProd)
                DebugCopy().SaveWithJsonMapper(record);
        } catch (const std::exception& e) {
            LogSaveError(e);
        }
    }

    bool IsDataExist() const {
        return _encryptedSerializedFile && Engine::Files::Exists(_encryptedSerializedFile->Path());
    }

    // Deletes the encrypted file; the plain copy stays.
    void DeleteEncryptedFile() {
        if (_encryptedSerializedFile)
            _encryptedSerializedFile->Delete();
    }

    const std::string& directory() const { return _directory; }

private:
    EncryptedSerializedFile<T>& Store() {
        if (!_encryptedSerializedFile)
            throw NullReferenceException(kNullReferenceMessage);
        return *_encryptedSerializedFile;
    }

    SerializedFile<T> DebugCopy() const {
        return SerializedFile<T>(_directory, _filename + DEBUG_FILE_SUFFIX);
    }

    Record LoadWith(bool withMapper) {
        try {
            return withMapper ? Store().LoadWithJsonMapper(_tDefaultConstructor)
                              : Store().Load(_tDefaultConstructor);
        } catch (const CryptographicException& e) {
            Debug::LogErrorFormat("There was an error loading {0}: \n {1}", _filename, DescribeException(e));
        } catch (const std::exception& e) {
            Debug::LogErrorFormat("There was an error loading the file {0}: \n {1}", _filename,
                                  DescribeException(e));
        }
        return _tDefaultConstructor ? _tDefaultConstructor() : nullptr;
    }

    void LogSaveError(const std::exception& e) const {
        Debug::LogErrorFormat("There was an error saving the file {0}: \n {1}", _filename,
                              DescribeException(e));
    }

    std::string _filename;
    std::unique_ptr<EncryptedSerializedFile<T>> _encryptedSerializedFile;
    Maker _tDefaultConstructor;
    std::string _directory;
};

// Builds the manager of one record type once (the season pass's repository).
template <class T>
class IGenericEncryptedFileManagerBuilder {
public:
    virtual ~IGenericEncryptedFileManagerBuilder() = default;
    virtual std::shared_ptr<GenericEncryptedFileManager<T>> Build() = 0;
};

}  // namespace Moorfield::Core::Encryption
