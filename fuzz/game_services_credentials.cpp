// The game-services credentials a device keeps in its data folder
// ("GameServicesAccount.json"), read at each sign-in: any bytes must either
// read as a name and a secret, both non-empty texts of a file within its cap,
// or be refused (logged) as no credentials.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "backend/AccountGameServices.h"
#include "engine/Files.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    const std::string& folder = FuzzScratch::Folder();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Engine::Files::WriteAtomic(
        (std::filesystem::path(folder) / AccountGameServices::kCredentialsFile).string(), bytes);
    const auto credentials = AccountGameServices::ReadCredentials(folder);
    if (!credentials)
        return 0;
    if (size > AccountGameServices::kMaxCredentialsBytes || credentials->name.empty() ||
        credentials->secret.empty())
        std::abort();
    return 0;
}
