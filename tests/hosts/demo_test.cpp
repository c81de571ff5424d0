/*
 * Runs the demo program through the shell and judges it by its exit status and the snapshot it
 * writes. One test replays the same 30 frames in process, on a context without a window, and
 * compares the two BMP files byte for byte. The other expects a nonzero status for arguments the
 * demo must refuse.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "examples/demo/demo_scene.h"
#include "kelvo/kelvo.h"

namespace {

std::vector<char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
    ASSERT_TRUE(scene.Load(KELVO_SAMPLE_ARCHIVE));
    KELVO ctx{};
    KelvoInit(&ctx);
    scene.Prepare(&ctx);
    demo::Player player;
    for (int frame = 0; frame < 30; ++frame) {
      // The step comes before the draw, so frame 0 already shows the player one step on.
      player = demo::Step(player, {});
      scene.Draw(&ctx, player, frame);
    }
    const std::string plain = ::testing::TempDir() + "demo_on_plain_context.bmp";
    ASSERT_TRUE(KelvoSaveBMP(&ctx, nullptr, plain.c_str()));
    KelvoEnd(&ctx);
    const std::vector<char> expected = Bytes(plain);
    // Bytes returns an empty vector for a file it cannot open, and two empty vectors would compare
    // equal; asking for more than 307200 bytes rules that out.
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

}  // namespace
