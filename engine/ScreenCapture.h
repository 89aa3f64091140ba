#pragma once
// Engine::ScreenCapture: the screen as it is drawn at the end of a frame, for
// the game's screenshots. Game code asks for the frame it is in; once that
// frame's game code is done (the EndOfFrame phase), the host's screen reader
// draws the screen as it then stands and hands back its pixels. Every request
// of a frame gets the same picture.
//
// The reader belongs to the host that draws (the program's window or its
// off-screen frame, a test's off-screen renderer; engine/render/UiRenderer.h
// makes one). Without a reader (the terminal, headless runs) there is no
// screen to read, and each request is answered with none.
//
// Threading: main thread only.

#include <functional>
#include <memory>

namespace Engine {

class Texture2D;

class ScreenCapture {
public:
    // The screen's pixels, RGB24 without mipmaps, rows from the bottom; null
    // when they could not be read.
    using Done = std::function<void(std::shared_ptr<Texture2D> screen)>;
    using Reader = std::function<std::shared_ptr<Texture2D>()>;

    // Calls done at the end of this frame with the screen, or with null when
    // no screen can be read. A request made during the end of a frame is
    // answered at the end of the next one.
    static void ReadScreenAtEndOfFrame(Done done);

    // Hosts only: the reader of the screen (empty removes it).
    static void SetReader(Reader reader);
    static bool hasReader();
};

}  // namespace Engine
