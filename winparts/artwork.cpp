/*
 * Paints the logo and the title banner as pixmaps of the requested size. Both lay the same blue
 * gradient first and then take pen widths, offsets and font sizes from the painted area, with
 * lower limits so that a tiny size still gives a valid font and pen.
 */
#include "artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "fonts.h"

namespace winparts {
namespace {

void PaintBlueGround(QPainter& painter, const QRect& area) {
  QLinearGradient ground(area.topLeft(), area.bottomLeft());
  ground.setColorAt(0.0, QColor(40, 90, 200));
  ground.setColorAt(1.0, QColor(10, 40, 130));
  painter.fillRect(area, ground);
}

// One wave cycle across the area, as a nod to what the tools make.
QPainterPath WaveCycle(const QRectF& area) {
  QPainterPath path;
  constexpr int kSteps = 64;
  // Runs to kSteps inclusive: 65 points, the last exactly on the right edge.
  for (int i = 0; i <= kSteps; ++i) {
    const double t = static_cast<double>(i) / kSteps;
    // The minus makes positive values go up, as y grows downward. The swing fades to half across
    // the cycle: the crest at t = 0.25 rises 0.4375 of the height, the trough at t = 0.75 drops
    // only 0.3125.
    const double y =
        area.center().y() - std::sin(t * 2.0 * M_PI) * area.height() / 2.0 * (1.0 - 0.5 * t);
    const QPointF p(area.left() + t * area.width(), y);
    if (i == 0) {
      path.moveTo(p);
    } else {
      path.lineTo(p);
    }
  }
  return path;
}

}  // namespace

QPixmap PaintLogo(QSize size) {
  QPixmap pixmap(size.expandedTo(QSize(1, 1)));
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRect area = pixmap.rect();
  PaintBlueGround(painter, area);

  painter.setPen(QPen(QColor(0, 0, 0, 140), std::max(1, area.height() / 40)));
  painter.drawPath(WaveCycle(QRectF(area).adjusted(area.width() * 0.08, area.height() * 0.55,
                                                   -area.width() * 0.08, -area.height() * 0.08)));

  QFont font = DesignFont(QStringLiteral("Arial"), 10, true);
  // The pixel size replaces the 10 points given above, so the lettering follows the logo's height
  // and not the screen's resolution.
  font.setPixelSize(std::max(6, area.height() / 4));
  painter.setFont(font);
  painter.setPen(Qt::black);
  // The two words meet at the middle: at a height of 120 this one sits at the bottom of 10 to 60,
  // the next at the top of 60 to 80.
  painter.drawText(area.adjusted(0, area.height() / 12, 0, -area.height() / 2),
                   Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("wave"));
  font.setPixelSize(std::max(5, area.height() / 7));
  painter.setFont(font);
  painter.drawText(area.adjusted(0, area.height() / 2, 0, -area.height() / 3),
                   Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("workshop"));
  return pixmap;
}

QPixmap PaintTitleBanner(QSize size, const QString& programName) {
  QPixmap pixmap(size.expandedTo(QSize(1, 1)));
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRect area = pixmap.rect();
  PaintBlueGround(painter, area);

  QFont font = DesignFont(QStringLiteral("Arial"), 10, true);
  font.setPixelSize(std::max(6, area.height() * 2 / 3));
  font.setLetterSpacing(QFont::PercentageSpacing, 115);
  painter.setFont(font);
  const int offset = std::max(1, area.height() / 24);
  // Raised: a light edge up-left and a dark edge down-right of the face.
  painter.setPen(QColor(255, 255, 255));
  painter.drawText(area.translated(-offset, -offset), Qt::AlignCenter, programName);
  painter.setPen(QColor(20, 20, 40));
  painter.drawText(area.translated(offset, offset), Qt::AlignCenter, programName);
  painter.setPen(QColor(200, 200, 200));
  // The face goes last, over both edges, so that only their shifted rims stay visible.
  painter.drawText(area, Qt::AlignCenter, programName);
  return pixmap;
}

}  // namespace winparts
