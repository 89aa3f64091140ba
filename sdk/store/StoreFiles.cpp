/*
 * Reads a whole file into memory up to a cap, telling missing, oversized and unreadable files
 * apart.
 */
#include "sdk/store/StoreFiles.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace Sdk::Store {

StoreFileRead ReadStoreFile(const std::string& path, size_t maxBytes, std::string& out) {
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return error ? StoreFileRead::Unreadable : StoreFileRead::Missing;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return StoreFileRead::Unreadable;
    // The extra byte reveals an oversized file: with a cap of 4, getting 5 bytes means too large.
    // A shorter file sets eof and fail, not bad.
    std::string bytes(maxBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad())
        return StoreFileRead::Unreadable;
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (bytes.size() > maxBytes)
        return StoreFileRead::TooLarge;
    out = std::move(bytes);
    return StoreFileRead::Read;
}

}  // namespace Sdk::Store
