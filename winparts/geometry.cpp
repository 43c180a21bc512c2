#include "geometry.h"

#include <QScreen>

namespace winparts {

QRect PixelRect(const TwipRect& rect) {
  return {TwipsToPixels(rect.x), TwipsToPixels(rect.y), TwipsToPixels(rect.width),
          TwipsToPixels(rect.height)};
}

QSize PixelSize(int widthTwips, int heightTwips) {
  return {TwipsToPixels(widthTwips), TwipsToPixels(heightTwips)};
}

void Place(QWidget* widget, const TwipRect& rect) {
  widget->setGeometry(PixelRect(rect));
}

void CenterOnScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  if (screen == nullptr) return;
  const QRect available = screen->geometry();
  const QSize frame = window->frameGeometry().size();
  const int left =
      CenteredOffset(available.width() * kTwipsPerPixel, frame.width() * kTwipsPerPixel);
  const int top =
      CenteredOffset(available.height() * kTwipsPerPixel, frame.height() * kTwipsPerPixel);
  window->move(available.x() + TwipsToPixels(left), available.y() + TwipsToPixels(top));
}

}  // namespace winparts
