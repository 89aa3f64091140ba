/*
 * Serves the widget's picture requests: checks the key, turns it into an asset path, loads the
 * sprite and calls one of the two callbacks if it is set. No path is built for a key that fails
 * the check, so only well-formed names reach the asset lookup. Install puts this source in a slot
 * shared by the widgets, and Clear empties it.
 */
#include "boot/ShippedPictures.h"

#include <memory>

#include "assets/records/AssetReferences.h"
#include "core/Debug.h"
#include "core/ui/LoadableImageWidget.h"
#include "engine/Wiring.h"

namespace ShippedPictures {

namespace {

constexpr size_t kMaxParts = 4;

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// What a key looks like in a log line: bounded, with anything unprintable replaced.
std::string Printable(const std::string& key) {
    constexpr size_t kShown = 64;
    std::string shown;
    for (size_t i = 0; i < key.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(key[i]);
        // Only bytes 0x20 to 0x7e are kept, so a line break in a refused key becomes '?' and
        // cannot split the log line.
        shown += c >= 0x20 && c < 0x7f ? char(c) : '?';
    }
    // A 200-byte key shows its first 64 characters followed by "... (200 bytes)".
    if (key.size() > kShown)
        shown += "... (" + std::to_string(key.size()) + " bytes)";
    return shown;
}

}  // namespace

bool IsPictureKey(const std::string& key) {
    if (key.empty() || key.size() > kMaxKeyBytes)
        return false;
    size_t parts = 1;
    size_t partLength = 0;
    for (const char c : key) {
        if (c == '/') {
            // An empty part ends the check, which covers a leading '/' and "a//b". The count rises
            // at each slash: "a/b/c/d" reaches 4 and passes, while a fourth slash makes it 5 and
            // fails.
            if (partLength == 0 || ++parts > kMaxParts)
                return false;
            partLength = 0;
        } else if (IsNameCharacter(c)) {
            ++partLength;
        } else {
            return false;
        }
    }
    // A key that ends in '/' leaves its last part empty and is refused here.
    return partLength > 0;
}

std::string AssetPath(const std::string& key) {
    return IsPictureKey(key) ? std::string(kFolder) + key + ".asset" : std::string();
}

void Install() {
    Engine::Wiring::Installer installing("boot: ShippedPictures::Install");
    using Widget = ::Features::Dialogs::LoadableImageWidget;
    Widget::pictureSource() = [](const std::string& key,
                                 std::function<void(const Widget::Picture&, const std::string&)> onSuccess,
                                 std::function<void()> onError, bool /*loadFromCache*/) {
        const std::string path = AssetPath(key);
        if (path.empty()) {
            Moorfield::Core::Debug::LogError("[Pictures] refused the picture key \"" + Printable(key) +
                                             "\": not a shipped picture's name");
            if (onError)
                onError();
            return;
        }
        Moorfield::Services::AssetManagement::AssetReferenceSprite reference(path, kBundle);
        const std::shared_ptr<const Engine::Sprite> picture = reference.asset();
        if (picture == nullptr) {
            // The key has passed the form check, so it is short and printable and needs no
            // Printable().
            Moorfield::Core::Debug::LogError("[Pictures] no shipped picture for the key \"" + key + "\"");
            if (onError)
                onError();
            return;
        }
        if (onSuccess)
            onSuccess(picture, key);
    };
}

void Clear() {
    ::Features::Dialogs::LoadableImageWidget::pictureSource() = nullptr;
}

}  // namespace ShippedPictures
