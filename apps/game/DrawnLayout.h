#pragma once
// What the screen shows that a finger can tap, read from the frame as it is
// drawn (the UI's draw list): every button whose drawn middle a tap reaches
// (nothing drawn above it takes the tap), with its drawn rectangle and the
// text drawn on it, and the tutorial's finger with what its bubble says. A
// script that plays by taps reads it (the input script's "layout") and taps
// the points it gives, as a player taps what is on the screen.
//
// Points are in the 720 x 1280 logical screen as a screenshot shows it:
// origin top-left, y down.
//
// Threading: main thread.

#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Node;
}

namespace Game {

struct DrawnButton {
    // The drawn rectangle's middle and size.
    float x = 0, y = 0, width = 0, height = 0;
    // The texts drawn on it, one after the other; empty for a picture alone.
    std::string label;
    // Drawn, but greyed: a tap reaches it and it does nothing now.
    bool greyed = false;
    // The button's node (for the developer console's questions about one).
    const Engine::Node* node = nullptr;
};

struct DrawnFinger {
    // The drawn finger's middle.
    float x = 0, y = 0;
    // What its bubble says; empty without a bubble.
    std::string says;
};

struct DrawnLine {
    // The drawn text's middle.
    float x = 0, y = 0;
    std::string text;
};

// The buttons of the frame as it would be drawn now, in drawing order.
std::vector<DrawnButton> DrawnButtons();
// The tutorial's finger while it is drawn.
std::optional<DrawnFinger> DrawnTutorialFinger();
// The lines a story scene shows while a tap on its stage moves it on (a tap
// anywhere on the scene does; these are where its words are drawn).
std::vector<DrawnLine> DrawnStoryLines();
// All of them as lines: "[Layout] line X Y TEXT", "[Layout] button X Y WxH
// LABEL" (" (greyed)" after a greyed one, "(picture)" for a label),
// "[Layout] finger X Y SAYS", then "[Layout] end".
std::string LayoutText();

}  // namespace Game
