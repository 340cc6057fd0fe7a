// Runs the fuzz body over inputs that have broken text pipelines before, so a crash or a
// broken invariant shows up in the ordinary test run as well as under the fuzzer.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

TEST(TextFuzzBody, SurvivesHostileText) {
  const std::string inputs[] = {
      "",
      std::string(1, '\x01') + "<size=30><color=#7B68EE>20秒</color></size>",
      std::string(1, '\x03') + "<b><b><b><size=1>" + std::string(300, 'x') + "</size>",
      std::string(1, '\x05') + std::string(2000, '<'),
      std::string(1, '\x07') + "<size=2147483647>a</size><size=2147483648>b</size>",
      std::string(1, '\x80') + "\xE4\xBD\n\n\n\t\t\xF0\x9F\x98",
      std::string(1, '\xFF') + "你好，世界" + std::string(500, ' ') + "（（（（",
      std::string("\x00\x00<\x00>", 5),
  };
  for (const std::string& input : inputs) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
  }
}

}  // namespace
