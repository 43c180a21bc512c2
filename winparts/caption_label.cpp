/*
 * Keeps a plain-text label's caption, and signals a change only once the new text can be read
 * back.
 */
#include "caption_label.h"

namespace winparts {

CaptionLabel::CaptionLabel(const QString& designedCaption, QWidget* parent)
    : QLabel(designedCaption, parent) {
  setTextFormat(Qt::PlainText);
}

void CaptionLabel::SetCaption(const QString& caption) {
  if (caption == text()) return;
  setText(caption);
  emit captionChanged(caption);
}

}  // namespace winparts
