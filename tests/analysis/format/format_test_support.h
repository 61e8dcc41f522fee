// Small helpers of the formatter tests: one run with options and sizes, the text or a failure.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "analysis/format/c_formatter.h"

namespace vexal::analysis::format::test {

inline FormatResult RunFormatter(const std::string& input, std::uint32_t options = kDefaultOptions,
                        std::uint32_t sizes = kDefaultSizes) {
  FormatSettings settings;
  settings.options = options;
  settings.sizes = sizes;
  settings.inputName = "C:\\SRC\\SAMPLE.C";
  return FormatText(input, settings);
}

inline std::string Format(const std::string& input, std::uint32_t options = kDefaultOptions,
                          std::uint32_t sizes = kDefaultSizes) {
  const FormatResult r = RunFormatter(input, options, sizes);
  EXPECT_TRUE(r.complete) << r.reason << " at line " << r.stopLine;
  return r.text;
}

}  // namespace vexal::analysis::format::test
