#pragma once
// The device's clipboard and share sheet, as the screens use them. The
// platform subsystem installs the implementation; with none installed nothing
// is copied.
//
// Threading: main thread.

#include <string>

namespace Moorfield::Services::Sharing {

class NativeSharingUtils {
public:
    virtual ~NativeSharingUtils() = default;

    static NativeSharingUtils* instance();
    // Installs the implementation (null removes it); the caller keeps ownership.
    static void SetInstance(NativeSharingUtils* sharing);

    // Copies the text to the device clipboard; nothing for an empty text.
    virtual void CopyToClipboard(const std::string& text) = 0;
};

}  // namespace Moorfield::Services::Sharing
