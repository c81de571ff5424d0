// Fonts: the platform's faces at a pixel size, with their glyphs rendered
// once in monochrome and kept for as long as the font lives.
#include <new>

#include "kelvo/platform/display_objects.h"
#include "kelvo/platform/font_objects.h"

namespace kelvo::platform {
namespace fonts {
namespace {

constexpr int kMaxPixelHeight = 1024;
constexpr int kDefaultPixelHeight = 16;

// Live fonts are keyed by their own address, which is also the handle, so a handle is checked
// without being dereferenced. The default font stays out of the map: IsLive is false for it,
// DeleteFont leaves it alone and LiveFontCount does not count it.
struct FontState {
  std::mutex lock;
  std::unordered_map<const void*, std::unique_ptr<KelvoFontObject>> live;
  std::unique_ptr<KelvoFontObject> defaultFont;
};

// Made on first use and never destroyed, like the display's state.
FontState& TheFonts() {
  static FontState* state = new FontState;
  return *state;
}

// With the fonts' lock held.
std::unique_ptr<KelvoFontObject> LoadFont(const FaceFile& file, int pixelHeight, int weight, bool italic) {
  auto font = std::unique_ptr<KelvoFontObject>(new (std::nothrow) KelvoFontObject);
  if (!font) return nullptr;
  font->pixelHeight = pixelHeight;
  font->weight = weight;
  font->italic = italic;
  // OpenFaces sizes the faces from font->pixelHeight, so the height has to be set by now. On
  // failure the unique_ptr frees the font with whatever faces it holds.
  if (!OpenFaces(file, *font)) return nullptr;
  try {
    font->family = file.family;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return font;
}

}  // namespace

// The mutex is not recursive: CreateFont, DeleteFont, FontFamily and LiveFontCount take it
// themselves, so none of them may be called while the returned lock is held.
std::unique_lock<std::mutex> Lock() { return std::unique_lock(TheFonts().lock); }

bool IsLive(KELVOFONT font) { return font != nullptr && TheFonts().live.contains(font); }

KelvoFontObject* Resolve(KELVOFONT font) {
  FontState& state = TheFonts();
  if (font != nullptr) return IsLive(font) ? font : nullptr;
  if (!state.defaultFont) {
    FaceFile file;
    if (!FindFace(nullptr, kFontWeightNormal, false, file)) return nullptr;
    // A failed load leaves the pointer empty, so the next null handle tries again.
    state.defaultFont = LoadFont(file, kDefaultPixelHeight, kFontWeightNormal, false);
  }
  return state.defaultFont.get();
}

const Glyph* GlyphOf(KelvoFontObject& font, char32_t character) {
  const bool first = character < font.firstGlyphs.size();
  if (first && font.firstGlyphs[character] != nullptr) return font.firstGlyphs[character];
  try {
    auto found = font.glyphs.find(character);
    // Render runs before anything is inserted, so running out of memory there leaves no entry and
    // a later call tries again; a glyph that came back empty is kept and not rendered again.
    if (found == font.glyphs.end()) found = font.glyphs.emplace(character, Render(font, character)).first;
    if (first) font.firstGlyphs[character] = &found->second;
    return &found->second;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::int64_t AdvanceOf(KelvoFontObject& font, std::u32string_view text) {
  std::int64_t advance = 0;
  for (char32_t character : text) {
    const Glyph* glyph = GlyphOf(font, character);
    if (glyph == nullptr) return -1;
    advance += glyph->advance;
  }
  return advance;
}

}  // namespace fonts

KELVOFONT CreateFont(const char* face, int pixelHeight, int weight, bool italic) {
  if (pixelHeight < 1 || pixelHeight > fonts::kMaxPixelHeight) return nullptr;
  fonts::FaceFile file;
  if (!fonts::FindFace(face, weight, italic, file)) return nullptr;
  fonts::FontState& state = fonts::TheFonts();
  std::lock_guard guard(state.lock);
  std::unique_ptr<KelvoFontObject> font = fonts::LoadFont(file, pixelHeight, weight, italic);
  if (!font) return nullptr;
  // Taken before the move empties font. Should emplace throw, the object is freed by whichever
  // owner holds it.
  KELVOFONT handle = font.get();
  try {
    state.live.emplace(handle, std::move(font));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return handle;
}

void DeleteFont(KELVOFONT font) {
  display::State& display = display::TheState();
  std::lock_guard displayGuard(display.lock);
  fonts::FontState& state = fonts::TheFonts();
  std::lock_guard guard(state.lock);
  if (!fonts::IsLive(font)) return;
  // Contexts let go of the font before the erase destroys it, or they would be left with a
  // dangling handle.
  display.dcs.ForEach([font](KelvoDeviceContextObject& dc) {
    if (dc.font == font) dc.font = nullptr;
  });
  state.live.erase(font);
}

std::string FontFamily(KELVOFONT font) {
  std::lock_guard guard(fonts::TheFonts().lock);
  try {
    // Copied under the lock, since another thread may delete the font once it is released.
    return fonts::IsLive(font) ? font->family : std::string();
  } catch (const std::bad_alloc&) {
    return {};
  }
}

int LiveFontCount() {
  std::lock_guard guard(fonts::TheFonts().lock);
  return static_cast<int>(fonts::TheFonts().live.size());
}

}  // namespace kelvo::platform
