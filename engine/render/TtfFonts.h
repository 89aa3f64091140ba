#pragma once
// Engine::TtfFonts: the fonts the renderer draws text with, through SDL_ttf.
// A font name maps to a family of four faces (regular, bold, italic,
// bold-italic); a name no family was registered under draws with the default
// family, DejaVu Sans. Face files are read once into memory and opened at each
// pixel size asked for; kerning is off, so that a run is exactly as wide as the
// sum of its characters' advances and layout and drawing agree.
//
// Engine::TtfFontMetrics: the layout's metrics (engine/ui/FontMetrics.h) from
// the same faces, measured once at a large reference size and scaled, so that
// a text measures the same at every size up to rounding.
//
// Threading: main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/FontMetrics.h"

typedef struct _TTF_Font TTF_Font;

namespace Engine {

class SdlSession;

struct FontFamilyFiles {
    std::string regular, bold, italic, boldItalic;
};

class TtfFonts {
public:
    // The folder the default family is read from (MOORFIELD_FONT_DIR when set).
    static std::string DefaultFolder();
    // Opens the default family from `folder`; null (logged) when its regular
    // face cannot be read. A missing bold or italic face is drawn from the
    // regular one with SDL_ttf's own emboldening or slant.
    static std::shared_ptr<TtfFonts> Open(const std::string& folder = DefaultFolder());
    ~TtfFonts();
    TtfFonts(const TtfFonts&) = delete;
    TtfFonts& operator=(const TtfFonts&) = delete;

    // Adds a family under `name`; false (logged) when its regular face cannot be read.
    bool RegisterFamily(const std::string& name, const FontFamilyFiles& files);

    // The face of the font's family at `pixelSize` (clamped to 1..512); null
    // when it cannot be opened (logged once). Valid until the next call: a
    // face keeps at most kMaxSizes sizes open and closes the others when it
    // needs another (the reference size stays).
    TTF_Font* Face(std::string_view font, bool bold, bool italic, int pixelSize);
    // Names the face Face would use, the same for every size.
    const void* FaceKey(std::string_view font, bool bold, bool italic);

    static constexpr int kReferenceSize = 256;
    static constexpr size_t kMaxSizes = 32;

private:
    friend class TtfFontMetrics;
    struct FaceData {
        std::string bytes;
        // The style SDL_ttf adds when the family lacks the face's own file.
        int syntheticStyle = 0;
        std::map<int, TTF_Font*> sizes;
        bool failed = false;
    };
    struct Family {
        FaceData faces[4];  // regular, bold, italic, bold-italic
    };
    TtfFonts() = default;
    static bool ReadFile(const std::string& path, std::string& bytes);
    bool LoadFamily(const std::string& name, const FontFamilyFiles& files);
    Family& FamilyOf(std::string_view font);

    // Looked up by a view of the name, without a copy: the layout asks once a character.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const noexcept {
            return std::hash<std::string_view>()(name);
        }
    };
    std::shared_ptr<SdlSession> session_;
    std::unordered_map<std::string, std::unique_ptr<Family>, NameHash, std::equal_to<>> families_;
    Family* default_ = nullptr;
};

class TtfFontMetrics final : public IFontMetrics {
public:
    explicit TtfFontMetrics(std::shared_ptr<TtfFonts> fonts);

    float Advance(std::string_view font, char32_t codepoint, float size, bool bold) const override;
    float LineHeight(std::string_view font, float size) const override;
    float Ascent(std::string_view font, float size) const override;

private:
    // Advances at the reference size in ems, by face and code point; the
    // ASCII ones in a table.
    struct Advances {
        float ascii[128];
        bool known[128] = {};
        std::unordered_map<char32_t, float> others;
    };
    float Measure(std::string_view font, bool bold, char32_t codepoint) const;

    std::shared_ptr<TtfFonts> fonts_;
    mutable std::unordered_map<const void*, Advances> advances_;
};

}  // namespace Engine
