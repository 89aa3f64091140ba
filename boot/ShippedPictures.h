#pragma once
// The program's picture source for LoadableImageWidget and the pictures the
// season pass asks for by key: a key names a picture shipped in the content's
// "data" bundle under "Assets/AssetBundles/Art/" (the key "SeasonPass/pattern"
// is the sprite "Assets/AssetBundles/Art/SeasonPass/pattern.asset").
//
// Keys come from the server, so a key is read as a name, never as a path: at
// most kMaxKeyBytes, one to four '/'-separated parts of letters, digits, '_'
// and '-' (no "..", no leading '/', no drive or scheme). A key that breaks the
// form, or names no shipped picture, fails with a logged error, and the
// caller's error path runs (the widget hides, the pass logs "Couldn't download").
//
// Threading: main thread; answers at once, inside the request.

#include <cstddef>
#include <string>

namespace ShippedPictures {

constexpr size_t kMaxKeyBytes = 128;
constexpr const char* kBundle = "data";
constexpr const char* kFolder = "Assets/AssetBundles/Art/";

// Whether the key has the form of a shipped picture's name.
bool IsPictureKey(const std::string& key);
// The asset path of a key of that form; empty for any other key.
std::string AssetPath(const std::string& key);

// Installs the source into LoadableImageWidget; Clear takes it out.
void Install();
void Clear();

}  // namespace ShippedPictures
