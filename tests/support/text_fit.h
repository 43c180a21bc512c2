// Whether a label's text stays inside the label when laid out as the label
// lays it out (its font, alignment and word wrap): measured, not looked at.
#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <string>

namespace testsupport {

// Empty when every line fits; else what runs past which edge.
inline std::string TextOverflow(const QLabel* label) {
  const QRect box = label->contentsRect();
  const int flags =
      static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
  const QRect needed = QFontMetrics(label->font()).boundingRect(box, flags, label->text());
  if (box.contains(needed)) return {};
  return label->objectName().toStdString() + ": '" + label->text().toStdString() + "' needs " +
         std::to_string(needed.width()) + "x" + std::to_string(needed.height()) +
         " pixels, the box has " + std::to_string(box.width()) + "x" +
         std::to_string(box.height());
}

}  // namespace testsupport
