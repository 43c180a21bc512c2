// Compares what a picture widget shows with a reference image kept in the
// tests' source tree. The widget is rendered without its child widgets, so
// only its frame and its drawing count. A mismatch writes the image that was
// seen next to the temporary folder and names it, so a deliberate change can
// be reviewed and taken over.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QWidget>
#include <string>

namespace testsupport {

inline QImage RenderWithoutChildren(QWidget* widget) {
  QImage image(widget->size(), QImage::Format_RGB32);
  image.fill(Qt::magenta);  // anything the widget leaves unpainted shows up
  widget->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  return image;
}

inline ::testing::AssertionResult LooksLikeReference(QWidget* widget, const QString& reference) {
  const QImage seen = RenderWithoutChildren(widget);
  const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
  const QString keep = QDir::temp().filePath(QFileInfo(reference).fileName());
  auto fail = [&](const std::string& why) {
    seen.save(keep);
    return ::testing::AssertionFailure() << reference.toStdString() << ": " << why
                                         << "; the image seen is in " << keep.toStdString();
  };
  if (expected.isNull()) return fail("cannot be read");
  if (expected.size() != seen.size()) return fail("has another size");
  for (int y = 0; y < seen.height(); ++y) {
    for (int x = 0; x < seen.width(); ++x) {
      if (seen.pixel(x, y) != expected.pixel(x, y)) {
        return fail("differs first at pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                    ")");
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
