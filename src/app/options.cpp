/*
 * Turns the argument vector into either an Options value or one OptionsError, and holds the help
 * text. The parser walks the arguments once from left to right; a branch that needs a value takes
 * the next argument through a shared lambda, converts it with the strict helpers in the unnamed
 * namespace and returns at the first problem. Rules that tie two options together wait until the
 * walk is over, so it doesn't matter which of the two came first. Nothing is printed or run here:
 * even help only sets a flag, and the arguments after it are still checked.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace burrow::app {
namespace {

// The side limit and the area limit both apply: 8192x8192 passes the first but has 67,108,864
// pixels against the 33,177,600 allowed, so it is refused. Testing the sides first also keeps the
// product small enough for a 32-bit long.
constexpr int kMaximumSide = 8192;
constexpr long kMaximumPixels = 7680L * 4320L;
constexpr double kMinimumStep = 1e-4;

// Accepts the text only if the number uses all of it: "12px" stops at the p and gives nothing.
// Empty text, a leading blank or plus sign and a value too large for T fail as well, and the
// result doesn't depend on the locale.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> ParsePositive(std::string_view text) {
  // from_chars reads "inf" and "nan" as valid doubles, and NaN would slip past the comparison with
  // zero, so finiteness is tested separately.
  const auto value = ParseNumber<double>(text);
  if (!value || !std::isfinite(*value) || *value <= 0) return std::nullopt;
  return value;
}

// "L,T,R,B": four whole numbers of pixels, none negative.
std::optional<ScreenInsets> ParseInsets(std::string_view text) {
  float edges[4];
  for (int i = 0; i < 4; ++i) {
    const auto comma = text.find(',');
    // A comma must follow the first three fields and be absent from the fourth: "1,2,3" fails at i
    // = 2 and "1,2,3,4,5" at i = 3.
    if ((comma == std::string_view::npos) != (i == 3)) return std::nullopt;
    // On the last field comma is npos, so substr takes all the text that is left.
    const auto edge = ParseNumber<int>(text.substr(0, comma));
    if (!edge || *edge < 0 || *edge > 16384) return std::nullopt;
    edges[i] = static_cast<float>(*edge);
    if (comma != std::string_view::npos) text.remove_prefix(comma + 1);
  }
  return ScreenInsets{edges[0], edges[1], edges[2], edges[3]};
}

}  // namespace

const char* UsageText() {
  return "Usage: burrow [options]\n"
         "  --headless        no window, no rendering, dummy audio device\n"
         "  --offscreen       render through SDL's offscreen driver (no X server)\n"
         "  --size WxH        window size (default 1280x720)\n"
         "  --safe-area L,T,R,B  pixels a display cut-out covers at the left, top, right and\n"
         "                    bottom edges (default none; a phone reports its own)\n"
         "  --dt S            fixed frame time in seconds (default 1/60 when headless)\n"
         "  --frames N        stop after N frames\n"
         "  --seconds S       stop after S seconds of unscaled game time\n"
         "  --seed N          seed of the engine's random numbers\n"
         "  --prefs PATH      preferences store file\n"
         "  --content DIR     resources root (default: content beside the binary)\n"
         "  --script FILE     run an automation script\n"
         "  --stats           print frame-time and memory figures at exit\n"
         "  --autoplay MODE   bot play: whole matches of MODE (hide or catch) with scripted\n"
         "                    players, headless; one line per match and a summary (with --stats,\n"
         "                    the CPU time of the frames in which both characters play)\n"
         "  --matches N       bot play: how many matches (default 1); match k uses seed + k\n"
         "  --hider KIND      bot play, hide: stay, far, wander or prop (default: in turn)\n"
         "  --difficulty L    bot play: easy, normal or hard (default normal); with --stats\n"
         "                    every line names it\n"
         "  --monkey S        play at random for S seconds (with --seed); exits non-zero at the\n"
         "                    first error line, sanitizer report or hung frame\n"
         "  --help            show this help\n"
         "\n"
         "A --script FILE holds one command a line (# comments): wait S, wait-frames N,\n"
         "wait-scene NAME [TIMEOUT_S], tap X Y, tap-node NODE, down/move/up F X Y, drag, swipe,\n"
         "key NAME down|up, pad CONTROL VALUE, focus-lost, place, face-opponent, message NODE METHOD ARG,\n"
         "load-scene NAME, screenshot PATH, expect-* probes, quit. README.md's table says what\n"
         "each does; a failed expectation exits with status 3.\n";
}

// Starts at 1 because argv[0] is the program. An option given twice keeps its last value.
std::variant<Options, OptionsError> ParseOptions(int argc, const char* const* argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Moves the loop index, so the loop doesn't read the value as an option; call it once per
    // option. It takes whatever comes next, dashes included: "--seed --stats" reports "--stats" as
    // an invalid seed. The view in arg was taken before the move, so messages still name the
    // option.
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string_view(argv[++i]);
    };
    auto missing = [&] { return OptionsError{std::string(arg) + " needs a value"}; };
    auto invalid = [&](std::string_view v) { return OptionsError{"invalid value for " + std::string(arg) + ": '" + std::string(v) + "'"}; };

    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--offscreen") {
      options.offscreen = true;
    } else if (arg == "--stats") {
      options.stats = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--size") {
      const auto v = value();
      if (!v) return missing();
      // "1280x720" splits at index 4 into 1280 and 720. Without an x both halves stay empty, and a
      // second x ends up in the height, which then fails as a number.
      const auto x = v->find('x');
      const auto w = x == std::string_view::npos ? std::nullopt : ParseNumber<int>(v->substr(0, x));
      const auto h = x == std::string_view::npos ? std::nullopt : ParseNumber<int>(v->substr(x + 1));
      if (!w || !h) return invalid(*v);
      // Past 8K the frame buffers alone take gigabytes.
      if (*w < 16 || *h < 16 || *w > kMaximumSide || *h > kMaximumSide || static_cast<long>(*w) * *h > kMaximumPixels)
        return OptionsError{"--size " + std::string(*v) + " is out of range: each side from 16 to " +
                            std::to_string(kMaximumSide) + ", at most 7680x4320 pixels in all"};
      options.width = *w;
      options.height = *h;
    } else if (arg == "--safe-area") {
      const auto v = value();
      if (!v) return missing();
      const auto insets = ParseInsets(*v);
      if (!insets) return invalid(*v);
      options.safeArea = *insets;
    } else if (arg == "--dt") {
      const auto v = value();
      if (!v) return missing();
      options.dt = ParsePositive(*v);
      if (!options.dt) return invalid(*v);
      // A step far below a frame makes a run of a few seconds take billions of frames.
      if (*options.dt < kMinimumStep || *options.dt > 1.0)
        return OptionsError{"--dt " + std::string(*v) + " is out of range: from 0.0001 to 1 second"};
    } else if (arg == "--frames") {
      const auto v = value();
      if (!v) return missing();
      options.frames = ParseNumber<long>(*v);
      // Zero is a valid frame count, unlike the times, which must be above zero.
      if (!options.frames || *options.frames < 0) return invalid(*v);
    } else if (arg == "--seconds") {
      const auto v = value();
      if (!v) return missing();
      options.seconds = ParsePositive(*v);
      if (!options.seconds) return invalid(*v);
    } else if (arg == "--monkey") {
      const auto v = value();
      if (!v) return missing();
      options.monkey = ParsePositive(*v);
      if (!options.monkey) return invalid(*v);
    } else if (arg == "--seed") {
      const auto v = value();
      if (!v) return missing();
      // The unsigned type makes from_chars refuse a minus sign, so "-1" is an error and doesn't
      // wrap to a huge seed.
      options.seed = ParseNumber<std::uint64_t>(*v);
      if (!options.seed) return invalid(*v);
    } else if (arg == "--autoplay" || arg == "--hider") {
      const auto v = value();
      if (!v) return missing();
      // One branch serves both options, each with its own list of words; whether they fit together
      // is decided after the loop.
      const bool mode = arg == "--autoplay";
      const bool known = mode ? (*v == "hide" || *v == "catch")
                              : (*v == "stay" || *v == "far" || *v == "wander" || *v == "prop");
      if (!known) return invalid(*v);
      (mode ? options.autoplay : options.hider) = std::string(*v);
    } else if (arg == "--difficulty") {
      const auto v = value();
      if (!v) return missing();
      options.difficulty = progress::ParseDifficulty(*v);
      if (!options.difficulty) return invalid(*v);
    } else if (arg == "--matches") {
      const auto v = value();
      if (!v) return missing();
      const auto n = ParseNumber<long>(*v);
      if (!n || *n < 1) return invalid(*v);
      options.matches = *n;
    } else if (arg == "--prefs" || arg == "--content" || arg == "--script") {
      const auto v = value();
      // An empty path counts as a missing value, so a stored path is never empty.
      if (!v || v->empty()) return missing();
      auto& target = arg == "--prefs" ? options.prefs : arg == "--content" ? options.content : options.script;
      target = std::filesystem::path(std::string(*v));
    } else {
      return OptionsError{"unknown option '" + std::string(arg) + "'"};
    }
  }
  if (options.headless && options.offscreen) return OptionsError{"--headless and --offscreen exclude each other"};
  if (options.autoplay && (options.offscreen || options.script))
    return OptionsError{"--autoplay runs headless, without a script"};
  // An unset optional is unequal to "hide", so this one test refuses a hider both without bot play
  // and with catch.
  if (options.hider && options.autoplay != "hide") return OptionsError{"--hider needs --autoplay hide"};
  if (options.difficulty && !options.autoplay) return OptionsError{"--difficulty needs --autoplay"};
  return options;
}

}  // namespace burrow::app
