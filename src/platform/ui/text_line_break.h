// Where a line of UI text may wrap. Latin words break at spaces only; CJK text may break
// between any two characters, except that closing punctuation never starts a line and
// opening punctuation never ends one (the usual Chinese and Japanese line-breaking rules).
#pragma once

namespace burrow {

bool IsTextSpace(char32_t c);

// Ideographs, kana, CJK punctuation and full-width forms: text written without spaces.
bool IsCjkBreakable(char32_t c);

// Whether a wrapped line may end after `before` and the next begin with `after`. Spaces are
// never a line start here: they hang at the end of the line they follow.
bool CanBreakBetween(char32_t before, char32_t after);

}  // namespace burrow
