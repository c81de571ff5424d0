// kelvo_demo: a small game on the SDL host. Arrows move the rocket, F11 or
// Alt+Enter switches exclusive full screen with page flipping, F12 saves a
// snapshot, Esc quits.
//
//   kelvo_demo [--fullscreen] [--frames N --snapshot OUT.bmp] [ARCHIVE]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "examples/demo/demo_scene.h"
#include "hosts/sdl2/kelvo_sdl.h"

namespace {

struct Options {
  std::string archive = KELVO_SAMPLE_ARCHIVE;
  int frames = -1;  // below 0: until the player quits
  std::string snapshot;
  bool fullscreen = false;
};

// An option that needs a value but comes last, such as a lone --frames, fails its own test, starts
// with '-' and so ends in the refusal below. When several archives are named, the last one wins.
bool Parse(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--fullscreen") {
      options->fullscreen = true;
    } else if (arg == "--frames" && i + 1 < argc) {
      char* end = nullptr;
      const long frames = std::strtol(argv[++i], &end, 10);
      // "12x" leaves end on the x, an empty string gives 0, and a number too big for long comes
      // back as LONG_MAX or LONG_MIN. All are refused, so the cast to int loses nothing.
      if (*end != '\0' || frames < 1 || frames > 1000000) return false;
      options->frames = static_cast<int>(frames);
    } else if (arg == "--snapshot" && i + 1 < argc) {
      options->snapshot = argv[++i];
    } else if (!arg.empty() && arg[0] != '-') {
      options->archive = arg;
    } else {
      return false;
    }
  }
  // A snapshot is accepted only with a frame count: --snapshot OUT.bmp on its own is a usage
  // error.
  return options->snapshot.empty() || options->frames > 0;
}

// Owns the drawing context but only borrows the window and the scene, which must both outlive it.
// The scene must be loaded before the constructor runs, since Prepare sizes the context from its
// landscape pattern.
class Game {
 public:
  Game(KelvoSdlWindow* window, demo::Scene& scene) : window_(window), scene_(scene) {
    KelvoInitEx(&ctx_, KelvoSdlWindowHandle(window));
    scene_.Prepare(&ctx_);
  }
  ~Game() { KelvoEnd(&ctx_); }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  void ToggleFullScreen() {
    // The library is asked who holds the screen, so there is no flag here that could fall out of
    // step with it.
    if (KelvoGetScreenContext() == &ctx_) {
      KelvoScreenMode(&ctx_, 0);
    } else if (!KelvoScreenMode(&ctx_, KSM_FULLSCREEN | KSM_FLIP)) {
      std::fprintf(stderr, "kelvo_demo: full screen is not available here\n");
    }
  }

  void Frame(int frame) {
    scene_.Draw(&ctx_, player_, frame);
    KelvoPresent(&ctx_, KelvoSdlCanvas(window_), 0, 0);
    KelvoSdlShow(window_);
  }

  bool Save(const std::string& path) {
    if (KelvoSaveBMP(&ctx_, nullptr, path.c_str())) return true;
    std::fprintf(stderr, "kelvo_demo: cannot save '%s'\n", path.c_str());
    return false;
  }

  // False once the player asks to quit.
  bool HandleEvents(int frame) {
    KELVOSDLEVENT event;
    // The queue is drained first and the player then moves once, so speed depends on frames, not
    // on the number of events. arrows_ keeps its state between calls: a held key moves the rocket
    // each frame without key repeats.
    while (KelvoSdlPollEvent(&event)) {
      if (event.type == KELVO_SDL_QUIT) return false;
      if (event.type == KELVO_SDL_FOCUS_GAINED && KelvoGetScreenContext() == &ctx_) {
        KelvoBackupSurfaces(1);
      }
      const bool down = event.type == KELVO_SDL_KEY_DOWN;
      if (!down && event.type != KELVO_SDL_KEY_UP) continue;
      switch (event.key) {
        case SDLK_LEFT: arrows_.left = down; break;
        case SDLK_RIGHT: arrows_.right = down; break;
        case SDLK_UP: arrows_.up = down; break;
        case SDLK_DOWN: arrows_.down = down; break;
        case SDLK_ESCAPE:
          if (down) return false;
          break;
        case SDLK_F11:
          // Without the repeat test, holding F11 down would switch back and forth.
          if (down && !event.repeat) ToggleFullScreen();
          break;
        case SDLK_RETURN:
          if (down && !event.repeat && (event.modifiers & KMOD_ALT) != 0) ToggleFullScreen();
          break;
        case SDLK_F12:
          // The frame number keeps snapshots of different frames in one run apart.
          if (down && !event.repeat) Save("kelvo_demo_" + std::to_string(frame) + ".bmp");
          break;
        default:
          break;
      }
    }
    player_ = demo::Step(player_, arrows_);
    return true;
  }

 private:
  KelvoSdlWindow* window_;
  demo::Scene& scene_;
  KELVO ctx_{};
  demo::Player player_;
  demo::Arrows arrows_;
};

}  // namespace

// Returns 2 for bad arguments, 1 when something could not be opened, read or saved, and 0
// otherwise.
int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, &options)) {
    std::fprintf(stderr,
                 "usage: kelvo_demo [--fullscreen] [--frames N [--snapshot OUT.bmp]] [ARCHIVE]\n");
    return 2;
  }
  if (!KelvoSdlStart()) {
    std::fprintf(stderr, "kelvo_demo: no video: %s\n", KelvoSdlError());
    return 1;
  }
  int status = 0;
  {
    // Lives in its own block, so its font, text context and tables are released before
    // KelvoSdlStop.
    demo::Scene scene;
    KelvoSdlWindow* window = nullptr;
    if (!scene.Load(options.archive.c_str())) {
      std::fprintf(stderr, "kelvo_demo: cannot read the archive '%s'\n", options.archive.c_str());
      status = 1;
    } else if ((window = KelvoSdlOpenWindow("Kelvo demo", demo::kWidth, demo::kHeight,
                                            KELVO_SDL_VSYNC)) == nullptr) {
      std::fprintf(stderr, "kelvo_demo: no window: %s\n", KelvoSdlError());
      status = 1;
    } else {
      {
        // This block ends the game, and with it the context, before the window it was initialised
        // with is closed.
        Game game(window, scene);
        if (options.fullscreen) game.ToggleFullScreen();
        int frame = 0;
        // A negative count runs until the player quits; a count of 3 draws frames 0, 1 and 2.
        for (; options.frames < 0 || frame < options.frames; ++frame) {
          if (!game.HandleEvents(frame)) break;
          game.Frame(frame);
        }
        // Saves the last frame drawn, also when the player quit early, and does so before full
        // screen is left.
        if (!options.snapshot.empty() && !game.Save(options.snapshot)) status = 1;
        if (KelvoGetScreenContext() != nullptr) KelvoScreenMode(KelvoGetScreenContext(), 0);
      }
      KelvoSdlCloseWindow(window);
    }
    // Also reached after a failed Load, which may have registered some of the patterns.
    PatFreeAll(0);
  }
  KelvoSdlStop();
  return status;
}
