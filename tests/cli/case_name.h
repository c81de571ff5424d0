// Names each case of a parameterised test after its `name` field; the case
// types print as that name too (PrintTo).
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace kelvo::testing {

struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& test) const {
    return test.param.name;
  }
};

}  // namespace kelvo::testing
