// The programs' own artwork, painted at any size: the logo (black lettering
// on a blue ground) and the title banner (the program's name in light grey
// raised letters on a blue ground).
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace winparts {

QPixmap PaintLogo(QSize size);
QPixmap PaintTitleBanner(QSize size, const QString& programName);

}  // namespace winparts
