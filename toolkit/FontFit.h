#pragma once
// The font of a window built from its description. A description places every control in pixels
// and sizes each label to its starting caption in the font it was designed with; the platform's
// default font may be wider (DejaVu Sans 9 pt draws "blnL1 and blnL3= " 110 px wide where the
// design gives it 97 px, up to Label16), and its captions would then run into their neighbours.
//
// FitFontToDesign keeps every position and size and gives the whole window one font of the
// platform's default family, at the largest size, never above the default's, at which every
// caption fits the room the design gives it:
// - a label's caption: from its left edge up to the next control on its line (the nearest one to
//   its right that shares some of its rows), or else its page's right edge;
// - a button's caption: inside the button, with the margins its style draws around a caption;
// - the tab captions: all tabs side by side inside the tab control.
// Sizes are tried a pixel at a time downwards from the default's; where the default fits, the
// window keeps the platform's font as it is. Should nothing fit down to kSmallestPixels, that
// size is taken.

class TForm;

inline constexpr int kSmallestPixels = 6;

void FitFontToDesign(TForm& form);
