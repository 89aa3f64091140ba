#pragma once
// The content's pictures rendered from a colour emoji font: the list names
// each picture, the bundle it goes into, its emoji and its size; every
// picture becomes a PNG and the Sprite asset that shows it, both written under
// OUT_FOLDER/<bundle>/, so that the packer takes them in with the bundle's
// other assets. The build's emojiart and the simulator's content packing
// both render through here.
//
// LIST is JSON: {"pictures": [{"bundle": "data", "path": "Art/Bakery",
// "emoji": ["1F35E"], "size": 128}, ...]}; "emoji" holds code points in hex.
// An entry may give "shape" in place of "emoji", a white shape that an image
// tints to its own colour exactly: "disc", a disc with a soft rim (a timer's
// ring); "tail-left" and "tail-right", a speech bubble's tail pointing down
// to that side; "pointer-down", "pointer-left" and "pointer-right", a
// triangle pointing that way. Any other shape is refused.
//
// Threading: one caller at a time (it starts and ends the font library).

#include <string>

namespace Art {

// 0 when every picture was written; 1 when the font, the list or a picture
// cannot be used (each problem on stderr, the other pictures still written).
int RenderEmojiPictures(const std::string& font, const std::string& list, const std::string& outFolder);

}  // namespace Art
