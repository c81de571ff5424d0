// Surface tests start from a process with no context, a 32-bit screen and
// every provider visible, and put it back that way.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "kelvo/kelvo.h"
#include "kelvo/platform/display.h"
#include "kelvo/platform/modules.h"
#include "support/error_recorder.h"

namespace kelvo::testing {

class ContextTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (KELVO* ctx : {&a_, &b_}) {
      if (ctx->self == ctx) KelvoEnd(ctx);
    }
    EXPECT_EQ(KelvoInitCount, 0) << "a context was left initialised";
    platform::SetScreenBitsPerPixel(32);
    platform::ResetPlatformVersion();
    for (const char* name : {"GDI32", "WING32.DLL", "DDRAW.DLL"}) platform::SetModuleHidden(name, false);
    PatFreeAll(0);
  }

  // A 256-colour palette of its own, distinct everywhere.
  static void FillColours(KELVO& ctx) {
    for (int i = 0; i < 256; ++i) {
      ctx.colors[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                       static_cast<uint8_t>(i ^ 0x55), 0};
    }
  }

  KELVO a_{};
  KELVO b_{};
  ErrorRecorder errors_;
};

}  // namespace kelvo::testing
