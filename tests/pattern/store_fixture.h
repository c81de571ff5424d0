// Every pattern test starts and ends with an empty store and records reports.
#pragma once

#include <gtest/gtest.h>

#include "kelvo/kelvo.h"
#include "support/error_recorder.h"

namespace kelvo::testing {

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { PatFreeAll(0); }
  void TearDown() override {
    PatFreeAll(0);
    EXPECT_EQ(PatSourceEnd, 1) << "a source outlived its slots";
  }
  ErrorRecorder errors_;
};

}  // namespace kelvo::testing
