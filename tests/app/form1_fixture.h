// Tool tests build the window against a fake view, in a process with no
// context and no patterns, a 32-bit screen and every provider visible; at
// the end the window must have ended its contexts and given back every
// palette handle and bitmap it took.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/fake_form1_view.h"
#include "app/form1.h"
#include "support/error_recorder.h"
#include "support/temp_dir.h"

namespace tintora::testing {

class Form1Test : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes `count` sample patterns and opens them through the open dialog.
  void OpenSample(int count);
  void Open(const std::filesystem::path& path);
  // Every pixel of the picture's bitmap shows the sample pattern drawn at its
  // top left corner over the background (pattern -1: the background only),
  // each surface pixel repeated zoom times across and down, from the surface
  // pixel `scroll` on.
  ::testing::AssertionResult PictureShows(Picture picture, int pattern, int background,
                                          int zoom = 1, ScrollPoint scroll = {0, 0});
  // The same on the window, in the sample palette's colours, at the picture's place.
  ::testing::AssertionResult WindowShows(Picture picture, int pattern, int background,
                                         int zoom = 1, ScrollPoint scroll = {0, 0});

  kelvo::testing::ErrorRecorder errors_;
  kelvo::testing::TempDir dir_;
  FakeForm1View view_;
  std::unique_ptr<TForm1> form_;
  int palettesAtStart_ = 0;
  int bitmapsAtStart_ = 0;
};

}  // namespace tintora::testing
