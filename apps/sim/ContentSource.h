#pragma once
// The simulator's content from a source folder as a designer edits it: the
// layout of the project's content/ (resources/, bundles/<bundle>/..., the
// pictures' list art/pictures.json). Staging does what the build does with
// content/: the bundles are copied, the pictures rendered into them from the
// emoji font, and they are packed into the shipped source "Local" beside the
// program's resources (the source's resources/ copied over them).
//
// Before anything is packed the bundles' design data is checked: every file
// reads as JSON, every field the data's type knows holds a value of its kind,
// no price, cost, quantity, amount or weight is negative or not a number, and
// every asset reference names an asset that exists. Each problem names the
// file, the field and the value.
//
// Threading: before the game starts (the main thread, nothing else running).

#include <cstddef>
#include <string>
#include <vector>

namespace Game {

// The folder holds a content source (a bundles/ folder), not packed content.
bool IsContentSource(const std::string& folder);

// The problems of the bundles folder (one folder per bundle), each as
// "FILE: FIELD: VALUE: what is wrong", FILE being `shownFrom` followed by the
// file's path in the folder; at most `limit` of them (the rest counted in a
// last line).
std::vector<std::string> CheckContent(const std::string& bundlesFolder, const std::string& shownFrom,
                                      size_t limit = 50);

struct StagedContent {
    // The folder to run the game from (resources/, StreamingAssets/); empty on failure.
    std::string folder;
    // What stopped the staging: the content's problems, or why it could not be packed.
    std::vector<std::string> problems;
};

// Stages the source into `staging` (a new, empty folder): the program's own
// resources (from `programFolder`) with the source's over them, and the
// source's bundles with their pictures checked and packed.
StagedContent StageContentSource(const std::string& source, const std::string& programFolder,
                                 const std::string& staging, const std::string& emojiFont);

}  // namespace Game
