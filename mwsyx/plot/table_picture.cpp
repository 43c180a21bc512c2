/*
 * Draws waves as a grid of labelled cells and encodes the image in memory. EncodeTablePicture
 * settles the format first, then has TablePicture lay out the grid, which calls DrawCell for each
 * wave. The bytes go back to the caller, who writes them. A QGuiApplication must exist before
 * either public function is called, since the labels need fonts.
 */
#include "table_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "audio/played_cycle.h"

namespace mwsyx {
namespace {

constexpr int kLabelHeight = 18;
constexpr int kMargin = 6;
const QColor kBackground(0, 0, 0);
const QColor kTrace(0, 255, 0);
const QColor kCentreLine(0, 0, 255);
const QColor kGrid(60, 60, 60);
const QColor kText(220, 220, 220);

void DrawCell(QPainter& painter, const QRect& cell, const syxfiles::StoredWave& wave) {
  painter.setPen(kGrid);
  // A one-pixel outline reaches one pixel past the rectangle's width and height; without the -1 it
  // would spill into the next cell.
  painter.drawRect(cell.adjusted(0, 0, -1, -1));
  QString label = QString::number(wave.number);
  if (!wave.label.empty()) label += "  " + QString::fromStdString(wave.label);
  painter.setPen(kText);
  painter.drawText(cell.adjusted(kMargin, 2, -kMargin, 0), Qt::AlignLeft | Qt::AlignTop, label);

  const QRectF plot = QRectF(cell).adjusted(kMargin, kLabelHeight, -kMargin, -kMargin);
  const double centre = plot.center().y();
  painter.setPen(kCentreLine);
  painter.drawLine(QPointF(plot.left(), centre), QPointF(plot.right(), centre));

  // -128..128 around the centre fills the height.
  const audio::PlayedCycle cycle = audio::PlayedCycleOf(wave.samples);
  // 128 samples span 127 steps, which puts the first on the left edge and the last on the right.
  const double x_step = plot.width() / static_cast<double>(cycle.size() - 1);
  // The plot is 128 - 18 - 6 = 104 pixels high, so a sample of 64 lies 26 pixels above the centre.
  // Screen y grows downwards, hence the subtraction below.
  const double y_scale = plot.height() / 2.0 / audio::kCentre;
  QPainterPath trace;
  for (std::size_t k = 0; k < cycle.size(); ++k) {
    const QPointF point(plot.left() + static_cast<double>(k) * x_step, centre - cycle[k] * y_scale);
    if (k == 0) {
      trace.moveTo(point);
    } else {
      trace.lineTo(point);
    }
  }
  painter.setPen(QPen(kTrace, 1.5));
  painter.drawPath(trace);
}

}  // namespace

QImage TablePicture(std::span<const syxfiles::StoredWave> waves) {
  const int count = static_cast<int>(waves.size());
  // No waves still give one blank cell, because a painter cannot work on an image of zero size.
  const int columns = std::clamp(count, 1, kColumns);
  // Rounds up: 8 waves take one row, 9 take two.
  const int rows = std::max(1, (count + kColumns - 1) / kColumns);
  QImage image(columns * kCellWidth, rows * kCellHeight, QImage::Format_RGB32);
  image.fill(kBackground);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < count; ++i) {
    const QRect cell((i % kColumns) * kCellWidth, (i / kColumns) * kCellHeight, kCellWidth,
                     kCellHeight);
    DrawCell(painter, cell, waves[static_cast<std::size_t>(i)]);
  }
  return image;
}

base::Result<std::vector<std::uint8_t>> EncodeTablePicture(
    const std::string& path, std::span<const syxfiles::StoredWave> waves) {
  QByteArray format = path == "-"
                          ? QByteArray()
                          : QFileInfo(QString::fromStdString(path)).suffix().toLower().toLatin1();
  if (format.isEmpty()) format = "png";
  // An unknown type is refused before any drawing is done.
  if (!QImageWriter::supportedImageFormats().contains(format)) {
    return base::Error{base::Code::kBadInput, "'" + path + "': cannot write pictures of type '" +
                                                  format.toStdString() + "'; use .png"};
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The buffer has no file name to take a type from, so the format must be passed.
  if (!TablePicture(waves).save(&buffer, format.constData())) {
    return base::Error{base::Code::kSystem, "'" + path + "': the picture could not be encoded"};
  }
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace mwsyx
