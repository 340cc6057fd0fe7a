// The command line: arguments split at NUL bytes. Any of them end in options or one error.
#include "app/options.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Takes the place of argv[0], so the input's first word is the first real argument.
  std::vector<std::string> words{"burrow"};
  std::string word;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(std::move(word));
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  // The last word needs no NUL: "a\0b" gives a and b, and empty input gives one empty argument.
  words.push_back(std::move(word));
  std::vector<const char*> argv;
  // These pointers borrow from `words`, which must not change from here on.
  for (const auto& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);
  const auto parsed = burrow::app::ParseOptions(static_cast<int>(words.size()), argv.data());
  if (const auto* options = std::get_if<burrow::app::Options>(&parsed)) {
    // Negating the comparison also rejects a NaN dt.
    if (options->width < 16 || options->height < 16 || (options->dt && !(*options->dt > 0))) std::abort();
  } else if (std::get<burrow::app::OptionsError>(parsed).message.empty()) {
    std::abort();
  }
  return 0;
}
