// kelvo_demo: a small game on the SDL host. Arrows move the rocket, F11 or
// Alt+Enter switches exclusive full screen with page flipping, F12 saves a
// snapshot, Esc quits.
//
//   kelvo_demo [--fullscreen] [--frames N [--snapshot OUT.bmp]] [ARCHIVE]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/sample_data.h"
#include "examples/demo/demo_game.h"
#include "examples/demo/demo_scene.h"
#include "kelvo/kelvo_sdl.h"

namespace {

constexpr const char* kUsage =
    "usage: kelvo_demo [--fullscreen] [--frames N [--snapshot OUT.bmp]] [ARCHIVE]\n"
    "\n"
    "A small game drawn with the six patterns of the DAR archive ARCHIVE (by\n"
    "default the sample archive: landscape, sphere, rocket, tree, coin, heart;\n"
    "sample.DAR in $KELVO_DATA_DIR, or in ../share/kelvo beside the program).\n"
    "  --fullscreen        start in exclusive full screen with page flipping\n"
    "  --frames N          stop after N frames (1..1000000)\n"
    "  --snapshot OUT.bmp  save the last of those frames as an 8-bit BMP\n"
    "\n"
    "Keys:\n"
    "  arrows              move the rocket\n"
    "  F11, Alt+Enter      switch between the window and full screen\n"
    "  F12                 save the frame shown as kelvo_demo_FRAME.bmp in the\n"
    "                      current folder\n"
    "  Esc                 quit\n";

struct Options {
  std::string archive = kelvo::data::SampleArchivePath();
  int frames = -1;  // below 0: until the player quits
  std::string snapshot;
  bool fullscreen = false;
  bool help = false;
};

// False when the arguments make no sense.
bool Parse(int argc, char** argv, Options* options) {
  // An option with its value missing falls through to the last branch and is refused, as is an
  // unknown one. Of several archives the last counts.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      options->help = true;
    } else if (arg == "--fullscreen") {
      options->fullscreen = true;
    } else if (arg == "--frames" && i + 1 < argc) {
      char* end = nullptr;
      const long frames = std::strtol(argv[++i], &end, 10);
      // '10x' stops at the x, and an empty value gives 0, which the range refuses. A number too
      // large for a long comes back as its limit and is refused likewise.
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
  // A snapshot is taken of the last frame, so it needs a frame count; without one there is no last
  // frame.
  return options->snapshot.empty() || options->frames > 0;
}

}  // namespace

// Returns 2 for bad arguments, 1 when the video, archive, window or --snapshot file fails, else 0.
// A failed F12 snapshot is printed but leaves the status alone.
int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, &options)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!KelvoSdlStart()) {
    std::fprintf(stderr, "kelvo_demo: no video: %s\n", KelvoSdlError());
    return 1;
  }
  int status = 0;
  {
    // The enclosing block ends the scene, and with it its tables and font, before KelvoSdlStop.
    demo::Scene scene;
    KelvoSdlWindow* window = nullptr;
    std::string problem;
    if (!scene.Load(options.archive.c_str(), &problem)) {
      std::fprintf(stderr, "kelvo_demo: %s\n", problem.c_str());
      status = 1;
    } else if ((window = demo::OpenWindow(KELVO_SDL_VSYNC)) == nullptr) {
      std::fprintf(stderr, "kelvo_demo: no window: %s\n", KelvoSdlError());
      status = 1;
    } else {
      {
        // The inner block ends the game's context before the window under it is closed.
        demo::Game game(window, scene);
        if (options.fullscreen) game.ToggleFullScreen();
        for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
          if (!game.HandleEvents()) break;
          // With --frames 3 the frames are 0, 1 and 2, and 2 is the last. With no limit, frames is
          // -1 and this is never true.
          const bool last = frame + 1 == options.frames;
          if (!game.Frame(frame, last ? options.snapshot : std::string())) status = 1;
        }
        // Full screen is left before Game's destructor ends the context that holds the screen.
        if (KelvoGetScreenContext() != nullptr) KelvoScreenMode(KelvoGetScreenContext(), 0);
      }
      KelvoSdlCloseWindow(window);
    }
    // Also reached when Load or the window failed, so patterns registered before the failure are
    // freed as well.
    PatFreeAll(0);
  }
  KelvoSdlStop();
  return status;
}
