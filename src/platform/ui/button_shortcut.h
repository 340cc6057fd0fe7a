// Keys and pad buttons press HUD buttons as a tap at the button's centre would: only a button
// that is shown, interactable and not covered by something that catches the tap there (an
// overlay panel, a cooling fill that stopped taking input).
#pragma once

namespace burrow {

class Node;
class UiSystem;

// Whether a tap at the centre of `button` would click it now.
bool CanPressLikeTap(const UiSystem& ui, const Node& button);
// Clicks `button` (its Button component) and returns true when a tap at its centre would
// have clicked it now; otherwise does nothing and returns false.
bool PressLikeTap(const UiSystem& ui, Node& button);

}  // namespace burrow
