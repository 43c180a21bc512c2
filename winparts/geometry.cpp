/*
 * Turns designed twip rectangles and sizes into pixels and applies them to widgets. Place and
 * SetFixedTwipSize store the twips as a widget property, then set pixels at the zoom that ZoomOf
 * finds by walking up the parents. CenterOnScreen does not use the zoom.
 */
#include "geometry.h"

#include <QScreen>
#include <QVariant>

namespace winparts {

QRect PixelRect(const TwipRect& rect, Zoom zoom) {
  // Each number is converted on its own, so the right edge is pixel x plus pixel width, not x +
  // width converted.
  return {zoom.Pixels(rect.x), zoom.Pixels(rect.y), zoom.Pixels(rect.width),
          zoom.Pixels(rect.height)};
}

QSize PixelSize(int widthTwips, int heightTwips, Zoom zoom) {
  return {zoom.Pixels(widthTwips), zoom.Pixels(heightTwips)};
}

Zoom ZoomOf(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    const QVariant percent = w->property(kZoomProperty);
    // The nearest widget with the property decides: if its percent is refused, the default zoom
    // applies and no further parent is asked.
    if (percent.isValid()) return Zoom::FromPercent(percent.toInt()).value_or(Zoom());
  }
  return {};
}

void Place(QWidget* widget, const TwipRect& rect) {
  widget->setProperty(kTwipPlaceProperty, QRect(rect.x, rect.y, rect.width, rect.height));
  widget->setGeometry(PixelRect(rect, ZoomOf(widget)));
}

void SetFixedTwipSize(QWidget* widget, int widthTwips, int heightTwips) {
  widget->setProperty(kTwipFixedSizeProperty, QSize(widthTwips, heightTwips));
  widget->setFixedSize(PixelSize(widthTwips, heightTwips, ZoomOf(widget)));
}

void CenterOnScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  if (screen == nullptr) return;
  const QRect available = screen->geometry();
  // move() places the corner of the frame, so the size including the frame is what gets centred.
  const QSize frame = window->frameGeometry().size();
  const int left =
      CenteredOffset(available.width() * kTwipsPerPixel, frame.width() * kTwipsPerPixel);
  const int top =
      CenteredOffset(available.height() * kTwipsPerPixel, frame.height() * kTwipsPerPixel);
  // The screen's own origin is added, since with several screens it need not be 0, 0.
  window->move(available.x() + TwipsToPixels(left), available.y() + TwipsToPixels(top));
}

}  // namespace winparts
