/*
 * Loads font families into memory, opens their faces at the pixel sizes asked for and derives text
 * metrics from them. Face picks a family by name and a face by style, then caches one open font
 * per size. TtfFontMetrics asks for faces at kReferenceSize and scales the results to the size
 * wanted. Open fonts read from the bytes kept in their FaceData, so those bytes must stay
 * unchanged while a font is open.
 */
#include "engine/render/TtfFonts.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "engine/render/SdlSession.h"

namespace Engine {

namespace {

constexpr const char* kDefaultFamily = "DejaVu Sans";
// Font files are read whole; no face we ship comes near this.
constexpr std::streamoff kMaxFontBytes = 64 << 20;

// Bold adds 1 and italic 2, so bold italic is 3. The arrays in LoadFamily list their entries in
// this order.
int FaceIndex(bool bold, bool italic) {
    return (bold ? 1 : 0) + (italic ? 2 : 0);
}

}  // namespace

std::string TtfFonts::DefaultFolder() {
    if (const char* folder = std::getenv("MOORFIELD_FONT_DIR"); folder && *folder)
        return folder;
    return "/usr/share/fonts/truetype/dejavu";
}

std::shared_ptr<TtfFonts> TtfFonts::Open(const std::string& folder) {
    auto session = SdlSession::Acquire();
    if (session == nullptr)
        return nullptr;
    std::shared_ptr<TtfFonts> fonts(new TtfFonts());
    fonts->session_ = std::move(session);
    const FontFamilyFiles files{folder + "/DejaVuSans.ttf", folder + "/DejaVuSans-Bold.ttf",
                                folder + "/DejaVuSans-Oblique.ttf", folder + "/DejaVuSans-BoldOblique.ttf"};
    if (!fonts->LoadFamily(kDefaultFamily, files))
        return nullptr;
    fonts->default_ = fonts->families_[kDefaultFamily].get();
    return fonts;
}

TtfFonts::~TtfFonts() {
    // Runs before session_ is released: the fonts must be closed before the last session holder
    // brings on TTF_Quit.
    for (auto& [name, family] : families_)
        for (FaceData& face : family->faces)
            for (auto& [size, font] : face.sizes)
                TTF_CloseFont(font);
}

bool TtfFonts::ReadFile(const std::string& path, std::string& bytes) {
    // Opened at the end so that tellg gives the size; an empty file counts as unreadable.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    if (size <= 0 || size > kMaxFontBytes)
        return false;
    bytes.resize(size_t(size));
    in.seekg(0);
    return bool(in.read(bytes.data(), size));
}

bool TtfFonts::RegisterFamily(const std::string& name, const FontFamilyFiles& files) {
    return LoadFamily(name, files);
}

bool TtfFonts::LoadFamily(const std::string& name, const FontFamilyFiles& files) {
    auto family = std::make_unique<Family>();
    if (!ReadFile(files.regular, family->faces[0].bytes)) {
        Log(LogType::Error, "[Render] The font " + name + " cannot be read from " + files.regular);
        return false;
    }
    const std::string* paths[4] = {&files.regular, &files.bold, &files.italic, &files.boldItalic};
    const int synthetic[4] = {TTF_STYLE_NORMAL, TTF_STYLE_BOLD, TTF_STYLE_ITALIC,
                              TTF_STYLE_BOLD | TTF_STYLE_ITALIC};
    for (int i = 1; i < 4; ++i) {
        // A missing or unreadable variant is not an error: it borrows the regular bytes and has
        // SDL_ttf embolden or slant them.
        if (paths[i]->empty() || !ReadFile(*paths[i], family->faces[i].bytes)) {
            family->faces[i].bytes = family->faces[0].bytes;
            family->faces[i].syntheticStyle = synthetic[i];
        }
    }
    families_[name] = std::move(family);
    if (default_ == nullptr && name == kDefaultFamily)
        default_ = families_[name].get();
    return true;
}

TtfFonts::Family& TtfFonts::FamilyOf(std::string_view font) {
    if (auto it = families_.find(font); it != families_.end())
        return *it->second;
    // Needs at least one family; Open hands out an object only once the default one has loaded.
    return default_ ? *default_ : *families_.begin()->second;
}

// Unknown names resolve to the fallback family, so they share its key and its cached advances.
const void* TtfFonts::FaceKey(std::string_view font, bool bold, bool italic) {
    return &FamilyOf(font).faces[FaceIndex(bold, italic)];
}

TTF_Font* TtfFonts::Face(std::string_view font, bool bold, bool italic, int pixelSize) {
    FaceData& face = FamilyOf(font).faces[FaceIndex(bold, italic)];
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (auto it = face.sizes.find(pixelSize); it != face.sizes.end())
        return it->second;
    // Tested after the size lookup, so sizes already open are still served; one failure stops
    // further attempts and log lines for this face.
    if (face.failed)
        return nullptr;
    // A full cache is emptied except for the reference size, which the metrics use. This closes
    // fonts handed out earlier, so a caller must not hold a returned font across another call to
    // Face.
    if (face.sizes.size() >= kMaxSizes) {
        for (auto it = face.sizes.begin(); it != face.sizes.end();) {
            if (it->first == kReferenceSize) {
                ++it;
                continue;
            }
            TTF_CloseFont(it->second);
            it = face.sizes.erase(it);
        }
    }
    SDL_RWops* rw = SDL_RWFromConstMem(face.bytes.data(), int(face.bytes.size()));
    TTF_Font* opened = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (opened == nullptr) {
        face.failed = true;
        Log(LogType::Error, std::string("[Render] A font face cannot be opened: ") + TTF_GetError());
        return nullptr;
    }
    // Without kerning a glyph's advance does not depend on its neighbour, as the per-character
    // figures of Advance assume.
    TTF_SetFontKerning(opened, 0);
    TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
    if (face.syntheticStyle != TTF_STYLE_NORMAL)
        TTF_SetFontStyle(opened, face.syntheticStyle);
    face.sizes.emplace(pixelSize, opened);
    return opened;
}

// --- metrics ----------------------------------------------------------------------

TtfFontMetrics::TtfFontMetrics(std::shared_ptr<TtfFonts> fonts) : fonts_(std::move(fonts)) {}

// Gives the advance as a fraction of the font size: half of kReferenceSize gives 0.5, which is
// also the estimate used when the face cannot be opened.
float TtfFontMetrics::Measure(std::string_view font, bool bold, char32_t codepoint) const {
    TTF_Font* face = fonts_->Face(font, bold, false, TtfFonts::kReferenceSize);
    if (face == nullptr)
        return 0.5f;
    int advance = 0;
    // A character the face lacks draws as its missing-glyph box: measure that.
    if (TTF_GlyphMetrics32(face, uint32_t(codepoint), nullptr, nullptr, nullptr, nullptr, &advance) != 0)
        advance = 0;
    return float(advance) / float(TtfFonts::kReferenceSize);
}

float TtfFontMetrics::Advance(std::string_view font, char32_t codepoint, float size, bool bold) const {
    // Written this way round so that a NaN size also gives 0.
    if (!(size > 0))
        return 0;
    // Advances are cached unscaled, so one measurement serves every size: 0.5 gives 10 at size 20.
    // Codes below 128 index an array, the rest go through a map.
    Advances& table = advances_[fonts_->FaceKey(font, bold, false)];
    if (codepoint < 128) {
        if (!table.known[codepoint]) {
            table.ascii[codepoint] = Measure(font, bold, codepoint);
            table.known[codepoint] = true;
        }
        return table.ascii[codepoint] * size;
    }
    auto it = table.others.find(codepoint);
    if (it == table.others.end())
        it = table.others.emplace(codepoint, Measure(font, bold, codepoint)).first;
    return it->second * size;
}

float TtfFontMetrics::LineHeight(std::string_view font, float size) const {
    TTF_Font* face = fonts_->Face(font, false, false, TtfFonts::kReferenceSize);
    // Scales linearly from the reference size; without a face, size 20 gives a line height of 25.
    return face ? float(TTF_FontLineSkip(face)) / float(TtfFonts::kReferenceSize) * size : size * 1.25f;
}

float TtfFontMetrics::Ascent(std::string_view font, float size) const {
    TTF_Font* face = fonts_->Face(font, false, false, TtfFonts::kReferenceSize);
    return face ? float(TTF_FontAscent(face)) / float(TtfFonts::kReferenceSize) * size : size;
}

}  // namespace Engine
