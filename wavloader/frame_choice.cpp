/*
 * Asks for one frame of a wavetable by number and draws the frame that belongs to a number.
 * AskFrame sets up the question and its range; the dialog calls the picture function with an
 * index, which reads that frame and passes it to FramePicture.
 */
#include "frame_choice.h"

#include <QPainter>
#include <QPolygonF>

#include "audio/played_cycle.h"

namespace wavloader {
namespace {

constexpr int kPictureWidth = 2 * static_cast<int>(audio::kPlayedSamples);
constexpr int kPictureHeight = 96;

}  // namespace

QImage FramePicture(const mw::Wave& wave) {
  QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(Qt::lightGray);
  painter.drawLine(0, kPictureHeight / 2, kPictureWidth - 1, kPictureHeight / 2);
  const audio::PlayedCycle cycle = audio::PlayedCycleOf(wave);
  QPolygonF line;
  // Each value becomes a flat step two pixels wide, and the polyline's joins draw the upright
  // edges. The value 127 lands on y 0 and -128 on y 95, the bottom row.
  for (std::size_t k = 0; k < cycle.size(); ++k) {
    // Around the centre -128..127, drawn with +127 at the top.
    const double y = (127.0 - cycle[k]) * (kPictureHeight - 1) / 255.0;
    line << QPointF(2.0 * static_cast<double>(k), y)
         << QPointF(2.0 * static_cast<double>(k) + 2, y);
  }
  painter.setPen(Qt::black);
  painter.drawPolyline(line);
  return image;
}

std::optional<int> AskFrame(winparts::Dialogs& dialogs, const QString& title,
                            std::shared_ptr<const audio::WavetableFrames> frames,
                            const QString& file, const QString& side) {
  const int last = static_cast<int>(frames->count()) - 1;
  winparts::NumberQuestion question;
  question.title = title;
  question.label = QStringLiteral(
                       "%1 is a wavetable of %2 frames.\nWhich frame (0 to %3) "
                       "becomes the %4 wave?")
                       .arg(file)
                       .arg(frames->count())
                       .arg(last)
                       .arg(side);
  question.value = 0;
  question.low = 0;
  question.high = last;
  question.picture = [frames](int index) {
    const base::Result<mw::Wave> wave = audio::FrameWave(*frames, static_cast<std::size_t>(index));
    // A frame that cannot be read shows as an empty image, and the question stays open to other
    // numbers.
    return wave ? FramePicture(*wave) : QImage();
  };
  return dialogs.AskNumber(question);
}

}  // namespace wavloader
