// emojiart: renders the content's pictures from a colour emoji font (see
// apps/EmojiPictures.h for the list's form and what is written).
//
//   emojiart FONT LIST OUT_FOLDER
//
// Exit code 0, 1 when the font, the list or a picture cannot be used, 2 for a
// bad command line.

#include <cstdio>

#include "apps/EmojiPictures.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FONT LIST OUT_FOLDER\n", argv[0]);
        return 2;
    }
    return Art::RenderEmojiPictures(argv[1], argv[2], argv[3]);
}
