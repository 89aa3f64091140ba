// Picture keys from the server: any bytes. A key the source takes must map to
// one asset inside the shipped art folder (no "..", no empty or dot parts, no
// separator but '/', bounded), and every other key maps to nothing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "boot/ShippedPictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string key(reinterpret_cast<const char*>(data), size);
    const bool taken = ShippedPictures::IsPictureKey(key);
    const std::string path = ShippedPictures::AssetPath(key);
    if (taken != !path.empty())
        std::abort();
    if (!taken)
        return 0;
    const std::string folder = ShippedPictures::kFolder;
    if (key.size() > ShippedPictures::kMaxKeyBytes || path.rfind(folder, 0) != 0 ||
        path.size() != folder.size() + key.size() + 6 || path.compare(path.size() - 6, 6, ".asset") != 0)
        std::abort();
    if (key.front() == '/' || key.back() == '/' || key.find("//") != std::string::npos ||
        key.find("..") != std::string::npos || key.find('\\') != std::string::npos ||
        key.find(':') != std::string::npos)
        std::abort();
    for (const char c : key)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            std::abort();
    return 0;
}
