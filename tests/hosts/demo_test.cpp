#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <SDL.h>
#include <sys/wait.h>

#include <filesystem>

#include "examples/demo/demo_game.h"
#include "examples/demo/demo_scene.h"
#include "kelvo/kelvo.h"
#include "support/temp_dir.h"

namespace {

std::vector<char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Text(const std::string& path) {
  const std::vector<char> bytes = Bytes(path);
  return {bytes.begin(), bytes.end()};
}

// The demo's exit status, with standard output and error kept in `folder`;
// `environment` is the shell's "NAME='value' " assignments for the run.
int RunDemo(const std::string& arguments, const std::filesystem::path& folder,
            const std::string& environment = "") {
  const std::string command = environment + KELVO_DEMO_PROGRAM + " " + arguments + " >'" +
                              (folder / "out.txt").string() + "' 2>'" +
                              (folder / "err.txt").string() + "'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The demo on the SDL host shows what the same frames drawn on a plain
// context show: the window, presenting and showing change no pixel.
TEST(DemoTest, FramesOnTheHostMatchFramesOnAPlainContext) {
  const char* demo = KELVO_DEMO_PROGRAM;
  const std::string shot = ::testing::TempDir() + "demo_on_host.bmp";
  const std::string command = std::string(demo) + " --frames 30 --snapshot '" + shot + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  {
    demo::Scene scene;
    std::string problem;
    ASSERT_TRUE(scene.Load(KELVO_SAMPLE_ARCHIVE, &problem)) << problem;
    KELVO ctx{};
    KelvoInit(&ctx);
    scene.Prepare(&ctx);
    demo::Player player;
    for (int frame = 0; frame < 30; ++frame) {
      player = demo::Step(player, {});
      scene.Draw(&ctx, player, frame);
    }
    const std::string plain = ::testing::TempDir() + "demo_on_plain_context.bmp";
    ASSERT_TRUE(KelvoSaveBMP(&ctx, nullptr, plain.c_str()));
    KelvoEnd(&ctx);
    const std::vector<char> expected = Bytes(plain);
    ASSERT_GT(expected.size(), 640u * 480u);
    EXPECT_TRUE(Bytes(shot) == expected);
    std::remove(plain.c_str());
  }
  std::remove(shot.c_str());
}

TEST(DemoTest, RefusesWhatItCannotDo) {
  const char* demo = KELVO_DEMO_PROGRAM;
  EXPECT_NE(std::system((std::string(demo) + " --frames 0 2>/dev/null").c_str()), 0);
  EXPECT_NE(std::system((std::string(demo) + " --frames 1 /no/such.DAR 2>/dev/null").c_str()), 0);
}

TEST(DemoTest, HelpListsTheKeysAndSucceeds) {
  const kelvo::testing::TempDir folder;
  ASSERT_EQ(RunDemo("--help", folder.path()), 0);
  const std::string usage = Text((folder.path() / "out.txt").string());
  EXPECT_TRUE(usage.starts_with("usage: kelvo_demo ")) << usage;
  for (const char* key : {"arrows", "F11, Alt+Enter", "F12", "Esc"}) {
    EXPECT_NE(usage.find(key), std::string::npos) << key;
  }
  EXPECT_EQ(Text((folder.path() / "err.txt").string()), "");
}

// Without an archive given, the demo takes sample.DAR from the folder
// KELVO_DATA_DIR names (else from ../share/kelvo beside it), never from a
// path fixed at build time.
TEST(DemoTest, FindsTheSampleArchiveInTheDataFolderNamed) {
  const kelvo::testing::TempDir dir;
  std::filesystem::create_directories(dir.path() / "data");
  std::filesystem::create_directories(dir.path() / "empty");
  std::filesystem::copy_file(KELVO_SAMPLE_ARCHIVE, dir.path() / "data" / "sample.DAR");
  EXPECT_EQ(RunDemo("--frames 1", dir.path(), "KELVO_DATA_DIR='" + (dir.path() / "data").string() + "' "), 0)
      << Text((dir.path() / "err.txt").string());

  EXPECT_EQ(RunDemo("--frames 1", dir.path(), "KELVO_DATA_DIR='" + (dir.path() / "empty").string() + "' "), 1);
  const std::string missing = (dir.path() / "empty" / "sample.DAR").string();
  EXPECT_NE(Text((dir.path() / "err.txt").string()).find(missing), std::string::npos)
      << Text((dir.path() / "err.txt").string());
}

// A valid archive of too few patterns is named with what the demo needs,
// and nothing is said about tables the demo never made.
TEST(DemoTest, AnArchiveOfTooFewPatternsSaysWhatItNeeds) {
  const kelvo::testing::TempDir folder;
  const std::string archive = (folder.path() / "two.dar").string();
  const KELVOCOLOR colours[256] = {};
  const uint8_t pixels[4] = {1, 2, 3, 4};
  const PATDARENTRY entries[2] = {{pixels, 2, 2, 2, -1, 0, 0, 2, "a"}, {pixels, 2, 2, 2, -1, 0, 0, 2, "b"}};
  ASSERT_EQ(PatWriteDARFile(archive.c_str(), colours, entries, 2), 1);
  EXPECT_EQ(RunDemo("--frames 1 '" + archive + "'", folder.path()), 1);
  EXPECT_EQ(Text((folder.path() / "err.txt").string()),
            "kelvo_demo: the archive '" + archive +
                "' holds 2 patterns; the demo needs six, as the sample archive has them: a "
                "landscape, a sphere, a rocket, a tree, a coin and a heart\n");
}

// F12 pressed before frame 3 is drawn saves frame 3, the one then shown,
// under its number; with page flipping too, where the context is left on
// the page that is not shown once a frame is presented.
class DemoSnapshotTest : public ::testing::TestWithParam<bool> {};

TEST_P(DemoSnapshotTest, F12SavesTheFrameShownUnderItsNumber) {
  const bool fullScreen = GetParam();
  const kelvo::testing::TempDir folder;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  ASSERT_EQ(KelvoSdlStart(), 1) << KelvoSdlError();
  {
    demo::Scene scene;
    std::string problem;
    ASSERT_TRUE(scene.Load(KELVO_SAMPLE_ARCHIVE, &problem)) << problem;
    // Frame 3 on a plain context, which lives on so that the store keeps
    // the patterns when the game's context ends.
    KELVO plain{};
    KelvoInit(&plain);
    scene.Prepare(&plain);
    demo::Player player;
    for (int frame = 0; frame <= 3; ++frame) player = demo::Step(player, {});
    scene.Draw(&plain, player, 3);
    const std::string plainPath = (folder.path() / "plain.bmp").string();
    ASSERT_TRUE(KelvoSaveBMP(&plain, nullptr, plainPath.c_str()));
    const std::vector<char> expected = Bytes(plainPath);
    std::filesystem::remove(plainPath);

    KelvoSdlWindow* window = KelvoSdlOpenWindow("demo", demo::kWidth, demo::kHeight, 0);
    ASSERT_NE(window, nullptr) << KelvoSdlError();
    {
      demo::Game game(window, scene);
      if (fullScreen) game.ToggleFullScreen();
      ASSERT_EQ(KelvoGetScreenContext() != nullptr, fullScreen);
      for (int frame = 0; frame < 5; ++frame) {
        if (frame == 3) {
          SDL_Event press{};
          press.type = SDL_KEYDOWN;
          press.key.keysym.sym = SDLK_F12;
          ASSERT_EQ(SDL_PushEvent(&press), 1);
        }
        ASSERT_TRUE(game.HandleEvents());
        ASSERT_TRUE(game.Frame(frame));
      }
      if (fullScreen) game.ToggleFullScreen();
    }
    KelvoSdlCloseWindow(window);
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      found.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(found, std::vector<std::string>{"kelvo_demo_3.bmp"});
    EXPECT_TRUE(Bytes("kelvo_demo_3.bmp") == expected) << "the snapshot is not frame 3";
    KelvoEnd(&plain);
    PatFreeAll(0);
  }
  KelvoSdlStop();
  std::filesystem::current_path(previous);
}

INSTANTIATE_TEST_SUITE_P(WindowAndFlippingFullScreen, DemoSnapshotTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& test) {
                           return test.param ? "FullScreenFlipping" : "Window";
                         });

// A resized window shows the game at twice its size, each game pixel as a
// 2 x 2 block, with nothing of the picture left black.
TEST(DemoTest, AResizedWindowShowsTheGameAtAWholeMultiple) {
  ASSERT_EQ(KelvoSdlStart(), 1) << KelvoSdlError();
  {
    demo::Scene scene;
    std::string problem;
    ASSERT_TRUE(scene.Load(KELVO_SAMPLE_ARCHIVE, &problem)) << problem;
    KelvoSdlWindow* window = demo::OpenWindow(0);
    ASSERT_NE(window, nullptr) << KelvoSdlError();
    SDL_SetWindowSize(SDL_GetWindowFromID(1), 2 * demo::kWidth, 2 * demo::kHeight);
    {
      demo::Game game(window, scene);
      ASSERT_TRUE(game.HandleEvents());
      ASSERT_TRUE(game.Frame(0));
      const int32_t width = 2 * demo::kWidth;
      const int32_t height = 2 * demo::kHeight;
      std::vector<uint32_t> shown(static_cast<std::size_t>(width) * height);
      ASSERT_EQ(KelvoSdlReadPixels(window, shown.data(), width, height, width * 4), 1)
          << KelvoSdlError();
      const auto at = [&](int32_t x, int32_t y) {
        return shown[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF;
      };
      uint32_t lit = 0;
      for (int32_t y = 0; y < height; y += 2) {
        for (int32_t x = 0; x < width; x += 2) {
          ASSERT_TRUE(at(x, y) == at(x + 1, y) && at(x, y) == at(x, y + 1) &&
                      at(x, y) == at(x + 1, y + 1))
              << "the game pixel at " << x / 2 << ", " << y / 2;
          lit |= at(x, y);
        }
      }
      EXPECT_NE(lit, 0u);
    }
    KelvoSdlCloseWindow(window);
    PatFreeAll(0);
  }
  KelvoSdlStop();
}

}  // namespace
