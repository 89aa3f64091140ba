#pragma once
// Bounded reads of the stand-in store's own files (catalogue, ledger, key):
// never more than the cap plus one byte is read, whatever the file's size.
//
// Threading: any thread.

#include <cstddef>
#include <string>

namespace Sdk::Store {

enum class StoreFileRead { Read, Missing, TooLarge, Unreadable };

// The file's bytes into `out` when it is at most `maxBytes` long.
StoreFileRead ReadStoreFile(const std::string& path, size_t maxBytes, std::string& out);

}  // namespace Sdk::Store
