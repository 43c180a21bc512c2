// Designed twip places on Qt widgets, at the zoom of the window they are in.
#pragma once

#include <QRect>
#include <QWidget>

#include "winparts/core/twips.h"
#include "winparts/core/zoom.h"

namespace winparts {

QRect PixelRect(const TwipRect& rect, Zoom zoom = {});
QSize PixelSize(int widthTwips, int heightTwips, Zoom zoom = {});

// The zoom `widget` is laid out at: the last one ApplyZoom gave it or the
// nearest widget around it; 100 % before any.
Zoom ZoomOf(const QWidget* widget);

// Puts `widget` at its designed place inside its parent. The place is kept,
// so a later zoom puts it there again.
void Place(QWidget* widget, const TwipRect& rect);
// A fixed size given in twips, kept as Place keeps places.
void SetFixedTwipSize(QWidget* widget, int widthTwips, int heightTwips);

// Centres a top-level window on its screen, dropping the remainder of the
// halving in twips as the designs do.
void CenterOnScreen(QWidget* window);

// The places kept on the widgets (read by ApplyZoom).
inline constexpr char kTwipPlaceProperty[] = "winparts_twipPlace";
inline constexpr char kTwipFixedSizeProperty[] = "winparts_twipFixedSize";
inline constexpr char kZoomProperty[] = "winparts_zoom";

}  // namespace winparts
