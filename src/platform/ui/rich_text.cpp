/*
 * Turns marked-up text into styled runs in three passes over one token list. Tokenize cuts the
 * text into literals and well-formed tags, MatchTags marks the tags that have a partner, and
 * ParseRichText walks the tokens with a stack of styles, printing the source of whatever stayed
 * unmatched. Matching has to finish before the walk, since whether an opening tag counts depends
 * on text further on. Tokens hold views into the caller's text; only the runs own their
 * characters.
 */
#include "platform/ui/rich_text.h"

#include <charconv>
#include <cstddef>
#include <optional>

namespace burrow {
namespace {

// Longer than any valid tag ("<color=#RRGGBBAA>" is 17): bounds the search for '>' so a text
// full of '<' stays linear.
constexpr std::size_t kMaxTagLength = 32;

enum class TagKind { kSize, kColor, kBold };

// size is filled in only for an opening size tag and color only for an opening color tag;
// elsewhere they keep their defaults and go unread.
struct Tag {
  TagKind kind;
  bool closing = false;
  int size = 0;
  TextColor color;
};

// Either a tag or literal text; `source` is what was written, shown if the tag is unmatched.
struct Token {
  std::string_view source;
  std::optional<Tag> tag;
  bool matched = false;
};

// Only `a` is lowered, and only its ASCII letters, so `b` must be given in lower case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

std::optional<int> ParseSize(std::string_view value) {
  int size = 0;
  const char* end = value.data() + value.size();
  auto [ptr, error] = std::from_chars(value.data(), end, size);
  // from_chars stops at the first non-digit, so the ptr check refuses "24px"; a number too large
  // for int comes back as an error, and zero is refused too.
  if (value.empty() || value[0] == '-' || error != std::errc() || ptr != end || size <= 0) return std::nullopt;
  return size;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<TextColor> ParseColor(std::string_view value) {
  if (value.empty() || value[0] != '#') return std::nullopt;
  value.remove_prefix(1);
  // The even length is what makes value[i + 1] valid below. Without an alpha pair the preset 255
  // stays: "#FF8000" gives 255, 128, 0, 255.
  if (value.size() != 6 && value.size() != 8) return std::nullopt;
  std::uint8_t channels[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < value.size(); i += 2) {
    const int high = HexDigit(value[i]);
    const int low = HexDigit(value[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return TextColor{channels[0], channels[1], channels[2], channels[3]};
}

// `body` is what stands between '<' and '>'.
std::optional<Tag> ParseTag(std::string_view body) {
  Tag tag;
  if (!body.empty() && body[0] == '/') {
    tag.closing = true;
    body.remove_prefix(1);
  }
  const std::size_t equals = body.find('=');
  const std::string_view name = body.substr(0, equals);
  const bool has_value = equals != std::string_view::npos;
  const std::string_view value = has_value ? body.substr(equals + 1) : std::string_view();
  if (tag.closing && has_value) return std::nullopt;

  if (EqualsIgnoreCase(name, "b")) {
    if (has_value) return std::nullopt;
    tag.kind = TagKind::kBold;
  } else if (EqualsIgnoreCase(name, "size")) {
    tag.kind = TagKind::kSize;
    if (!tag.closing) {
      auto size = ParseSize(value);
      if (!size) return std::nullopt;
      tag.size = *size;
    }
  } else if (EqualsIgnoreCase(name, "color")) {
    tag.kind = TagKind::kColor;
    if (!tag.closing) {
      auto color = ParseColor(value);
      if (!color) return std::nullopt;
      tag.color = *color;
    }
  } else {
    return std::nullopt;
  }
  return tag;
}

// The tokens' sources cover the text in order without gaps, so printing the source of unmatched
// tags gives back exactly what was written.
std::vector<Token> Tokenize(std::string_view text) {
  std::vector<Token> tokens;
  std::size_t literal_start = 0;
  std::size_t pos = 0;
  auto flush_literal = [&](std::size_t end) {
    if (end > literal_start) tokens.push_back({text.substr(literal_start, end - literal_start), std::nullopt});
  };
  while (pos < text.size()) {
    if (text[pos] != '<') {
      ++pos;
      continue;
    }
    const std::string_view window = text.substr(pos + 1, kMaxTagLength);
    // Stopping at '<' as well lets a later tag win: in "<<b>" the first '<' stays literal and the
    // second starts the tag.
    const std::size_t close = window.find_first_of("<>");
    std::optional<Tag> tag;
    if (close != std::string_view::npos && window[close] == '>') tag = ParseTag(window.substr(0, close));
    if (!tag) {
      ++pos;  // the '<' stays literal; a tag may still start at the next '<'
      continue;
    }
    flush_literal(pos);
    tokens.push_back({text.substr(pos, close + 2), tag});
    pos += close + 2;
    literal_start = pos;
  }
  flush_literal(pos);
  return tokens;
}

// Pairs each closing tag with the nearest open tag of its kind. Tags left open inside a pair
// that closes around them can never be closed properly, so they stay unmatched; this keeps
// the matched tags strictly nested.
void MatchTags(std::vector<Token>& tokens) {
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!tokens[i].tag) continue;
    const Tag& tag = *tokens[i].tag;
    if (!tag.closing) {
      open.push_back(i);
      continue;
    }
    for (std::size_t depth = open.size(); depth > 0; --depth) {
      Token& opener = tokens[open[depth - 1]];
      if (opener.tag->kind != tag.kind) continue;
      opener.matched = true;
      tokens[i].matched = true;
      // Drops the opener and everything opened after it. In "<b><size=30>x</b></size>" the "</b>"
      // discards the size tag, so "</size>" finds no opener and both size tags are shown as text.
      open.resize(depth - 1);
      break;
    }
  }
}

void Append(std::vector<TextRun>& runs, std::string_view text, const TextStyle& style) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().style == style) {
    runs.back().text.append(text);
  } else {
    runs.push_back({std::string(text), style});
  }
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base, bool rich_text) {
  std::vector<TextRun> runs;
  if (!rich_text) {
    Append(runs, text, base);
    return runs;
  }
  std::vector<Token> tokens = Tokenize(text);
  MatchTags(tokens);

  // base stays at the bottom: each matched closing tag has its opener earlier in the list, so pops
  // never outnumber pushes.
  std::vector<TextStyle> styles{base};
  for (const Token& token : tokens) {
    if (!token.tag || !token.matched) {
      Append(runs, token.source, styles.back());
      continue;
    }
    const Tag& tag = *token.tag;
    if (tag.closing) {
      styles.pop_back();  // matched tags nest, so the top is this tag's opener
      continue;
    }
    // Starts from the enclosing style and changes one attribute, so a colour inside a bold stretch
    // stays bold.
    TextStyle style = styles.back();
    switch (tag.kind) {
      case TagKind::kSize: style.size = tag.size; break;
      case TagKind::kColor: style.color = tag.color; break;
      case TagKind::kBold: style.bold = true; break;
    }
    styles.push_back(style);
  }
  return runs;
}

}  // namespace burrow
