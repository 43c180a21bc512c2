// Window geometry is designed in twips: 1/1440 inch, 15 twips to a pixel at
// 96 dots per inch. Higher densities are the toolkit's scaling.
#pragma once

namespace winparts {

inline constexpr int kTwipsPerPixel = 15;

// x, y from the top left of the client area, then width and height.
struct TwipRect {
  int x;
  int y;
  int width;
  int height;
};

// Nearest pixel; designed places are nearly all whole pixels already.
constexpr int TwipsToPixels(int twips) {
  const int half = kTwipsPerPixel / 2;
  return twips >= 0 ? (twips + half) / kTwipsPerPixel : -((-twips + half) / kTwipsPerPixel);
}

// Left (or top) of a window centred on a screen, dropping the remainder of
// the halving as the designs do. Negative when the window is the larger.
constexpr int CenteredOffset(int screenExtent, int windowExtent) {
  return (screenExtent - windowExtent) / 2;
}

}  // namespace winparts
