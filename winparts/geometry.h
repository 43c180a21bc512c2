// Designed twip places on Qt widgets.
#pragma once

#include <QRect>
#include <QWidget>

#include "winparts/core/twips.h"

namespace winparts {

QRect PixelRect(const TwipRect& rect);
QSize PixelSize(int widthTwips, int heightTwips);

// Puts `widget` at its designed place inside its parent.
void Place(QWidget* widget, const TwipRect& rect);

// Centres a top-level window on its screen, dropping the remainder of the
// halving in twips as the designs do.
void CenterOnScreen(QWidget* window);

}  // namespace winparts
