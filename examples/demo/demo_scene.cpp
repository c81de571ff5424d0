/*
 * Draws the demo's picture from six registered patterns and moves the player. Load must succeed
 * first: it registers the patterns, copies the landscape's palette and derives the blending tables
 * and text colours from that copy. Prepare then sizes a context, and Draw paints back to front, so
 * later patterns cover earlier ones. Draw changes nothing in the scene: all motion comes from the
 * frame number and the player it is given.
 */
#include "examples/demo/demo_scene.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace demo {
namespace {

// The sample archive's entries.
enum : uint32_t { kLandscape, kSphere, kRocket, kTree, kCoin, kHeart, kPatternCount };

// A plain drawing request: 256 stands for a scale of one, so 512 doubles and 64 quarters. Callers
// add flags and the fields those flags use.
PATDRAW Request(uint32_t pattern, int x, int y) {
  PATDRAW request{};
  request.pattern = pattern;
  request.x = x;
  request.y = y;
  request.scaleX = request.scaleY = 256;
  request.stipple = 0xFFFFFFFFu;
  return request;
}

PATDRAW Scaled(uint32_t pattern, int x, int y, int scale) {
  PATDRAW request = Request(pattern, x, y);
  request.flags = PD_SCALEX | PD_SCALEY;
  request.scaleX = request.scaleY = scale;
  return request;
}

}  // namespace

// Takes the player by value and returns the moved one. Left and right together cancel out, but the
// rocket then faces right, as that test comes last.
Player Step(Player player, const Arrows& arrows) {
  constexpr int kSpeed = 4;
  if (arrows.left) {
    player.x -= kSpeed;
    player.facingLeft = true;
  }
  if (arrows.right) {
    player.x += kSpeed;
    player.facingLeft = false;
  }
  if (arrows.up) player.y -= kSpeed;
  if (arrows.down) player.y += kSpeed;
  player.x = std::clamp(player.x, 0, kWidth - 64);
  player.y = std::clamp(player.y, 0, kHeight - 240);
  return player;
}

// Only what Load made: the library reports a table deleted that never was.
Scene::~Scene() {
  if (ghostRop_ != nullptr) DeleteRop(ghostRop_);
  if (shadowTbl_ != nullptr) DeleteTbl(shadowTbl_);
  if (waterTbl_ != nullptr) DeleteTbl(waterTbl_);
  KelvoDeleteDC(textDC_);
  KelvoDeleteFont(font_);
}

// On failure `problem` says why, and whatever was already made stays in the members for the
// destructor to free. A missing font is no failure: DrawText then draws nothing.
bool Scene::Load(const char* archivePath, std::string* problem) {
  // The patterns go to slots 0 to 5, so the enum's names serve as slot numbers in the requests.
  const int32_t registered = PatEntryDARFile(0, kPatternCount, archivePath);
  if (registered == 0) {
    *problem = "cannot read the archive '" + std::string(archivePath) + "'";
    return false;
  }
  if (registered < static_cast<int32_t>(kPatternCount)) {
    *problem = "the archive '" + std::string(archivePath) + "' holds " + std::to_string(registered) +
               (registered == 1 ? " pattern" : " patterns") +
               "; the demo needs six, as the sample archive has them: a landscape, a sphere, a "
               "rocket, a tree, a coin and a heart";
    return false;
  }
  const PATSLOT& landscape = PatSlots[kLandscape];
  // The first word of the info is the offset of its colour table: 40 would put the table 40 bytes
  // in. The table is copied, so the scene keeps its own colours.
  std::uint32_t tableOffset;
  std::memcpy(&tableOffset, landscape.info, 4);
  std::memcpy(palette_, static_cast<const std::uint8_t*>(landscape.info) + tableOffset, sizeof palette_);
  ghostRop_ = CreateRop();
  shadowTbl_ = CreateTbl();
  waterTbl_ = CreateTbl();
  if (ghostRop_ == nullptr || shadowTbl_ == nullptr || waterTbl_ == nullptr) {
    *problem = "no memory for the demo's colour tables";
    return false;
  }
  TranslucentRop(palette_, ghostRop_, 0, 255, 50);
  TblBlendColor(shadowTbl_, palette_, palette_, 0x000000, 45);
  TblBlendColor(waterTbl_, palette_, palette_, 0x2050A0, 40);
  sky_ = Nearest(120, 170, 230);
  ink_ = Nearest(255, 255, 255);
  textDC_ = KelvoCreateTextDC();
  font_ = KelvoCreateFont("IPAGothic", 20, 700, 0);
  if (textDC_ != nullptr && font_ != nullptr) KelvoSelectFont(textDC_, font_);
  return true;
}

void Scene::Prepare(KELVO* ctx) const {
  KelvoSize(ctx, kWidth, kHeight, kLandscape, nullptr);
}

std::uint8_t Scene::Nearest(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const {
  int best = 0;
  // Above any possible distance, 3 * 255 * 255 = 195075, so the first entry is taken. Of equal
  // distances the lower index wins.
  int bestDistance = 1 << 30;
  for (int i = 0; i < 256; ++i) {
    const int dr = palette_[i].red - red;
    const int dg = palette_[i].green - green;
    const int db = palette_[i].blue - blue;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return static_cast<std::uint8_t>(best);
}

void Scene::Draw(KELVO* ctx, const Player& player, int frame) const {
  KelvoClear(ctx, sky_);
  // The landscape scrolls, twice its size, one copy after the other.
  const int scroll = (frame * 2) % kWidth;
  for (int x : {-scroll, kWidth - scroll}) {
    const PATDRAW land = Scaled(kLandscape, x, 0, 512);
    PatDraw(ctx, &land);
    // Its reflection in the water: upside down, waving, tinted blue.
    PATDRAW water = Scaled(kLandscape, x, 240, 512);
    water.flags |= PD_FLIP | PD_WAVE | PD_TBL;
    water.table = waterTbl_;
    water.wavePeriod = 48;
    water.waveAmplitude = 4;
    water.wavePhase = frame * 6;
    PatDraw(ctx, &water);
  }
  // Trees at three sizes, every other one mirrored.
  for (int i = 0; i < 4; ++i) {
    // Adding 2 * kWidth keeps the left side of % positive, as scroll is below kWidth, so x runs
    // from -96 to kWidth - 1. For a pattern of 64 rows, heights of 64, 80, 96 and 112 give tops at
    // 172, 156, 140 and 124, which leaves each tree standing on 236.
    PATDRAW tree = Scaled(kTree, (i * 190 + 40 - scroll + 2 * kWidth) % (kWidth + 96) - 96,
                          236 - (64 * (256 + 64 * i)) / 256, 256 + 64 * i);
    if (i % 2 == 1) tree.flags |= PD_MIRROR;
    PatDraw(ctx, &tree);
  }
  // Coins shimmer in the heat: each row taken from a row along a sine.
  for (int i = 0; i < 5; ++i) {
    PATDRAW coin = Request(kCoin, 60 + i * 110, 150);
    coin.flags = PD_RIPPLE;
    coin.wavePeriod = 12;
    coin.waveAmplitude = 3;
    // The 40 per coin starts each one at another point of the wave.
    coin.wavePhase = frame * 8 + i * 40;
    PatDraw(ctx, &coin);
  }
  // The player's rocket, with its shadow on the ground below.
  PATDRAW shadow = Request(kRocket, player.x, player.y + 62);
  shadow.flags = PD_SHADE | PD_SCALEY;
  if (player.facingLeft) shadow.flags |= PD_MIRROR;
  shadow.scaleY = 64;
  shadow.table = shadowTbl_;
  PatDraw(ctx, &shadow);
  PATDRAW rocket = Request(kRocket, player.x, player.y);
  if (player.facingLeft) rocket.flags |= PD_MIRROR;
  PatDraw(ctx, &rocket);
  // A ghost of the marble drifts through, half transparent.
  PATDRAW ghost = Request(kSphere, 420 + (frame * 3) % 160 - 80, 90 + (frame % 60 < 30 ? frame % 30 : 30 - frame % 30));
  ghost.flags = PD_ROP;
  ghost.table = ghostRop_;
  PatDraw(ctx, &ghost);
  // Hearts fade in and out through stipples of fewer and more dots.
  static constexpr uint32_t kFades[] = {0x00000000u, 0x00440011u, 0x55AA55AAu, 0x77DD77DDu,
                                        0xFFFFFFFFu};
  const int fade = (frame / 8) % 8;
  PATDRAW heart = Scaled(kHeart, 580, 20, 768);
  heart.flags |= PD_STIPPLE;
  // fade counts 0 to 7, a step every 8 frames, and folds back past 4: the indexes run 0, 1, 2, 3,
  // 4, 3, 2, 1.
  heart.stipple = kFades[fade < 5 ? fade : 8 - fade];
  PatDraw(ctx, &heart);
  DrawText(ctx, frame);
}

// Text needs the surface locked, so it comes after the last PatDraw and lies over the picture. If
// the lock fails, the frame goes without it.
void Scene::DrawText(KELVO* ctx, int frame) const {
  if (textDC_ == nullptr || font_ == nullptr) return;
  KELVOSURFACE surface;
  if (!KelvoLock(&surface, ctx)) return;
  KelvoTextDrawUTF8(&surface, textDC_, 12, 8, "Kelvo デモ", ink_);
  char counter[32];
  std::snprintf(counter, sizeof counter, "frame %d", frame);
  KelvoTextDrawUTF8(&surface, textDC_, 12, kHeight - 30, counter, ink_);
  KelvoUnlock(ctx);
}

}  // namespace demo
