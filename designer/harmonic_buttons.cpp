/*
 * Builds the row of harmonic buttons and places their captions by hand. The row creates the
 * buttons as children of the client and passes each click on with the button's index. A button
 * works out its caption lines anew at every paint, so a changed text, font or size needs no stored
 * layout. The style sheet and that layout use the same border width, which SetZoom updates for
 * both.
 */
#include "harmonic_buttons.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include "designer/core/texts.h"
#include "layout.h"
#include "winparts/design.h"
#include "winparts/fonts.h"
#include "winparts/geometry.h"

namespace ostrane {
namespace {

constexpr int kBorder = 1;  // pixels, as the style sheet draws it

// Drawn by a style sheet: the style's own button face would ignore the
// designed colours and leave no room for a caption 9 pixels wide.
QString ButtonStyle(const QColor& face, int border) {
  // The second arg() fills both %2 marks, so a pressed button changes its border's colour but not
  // its width.
  return QStringLiteral(
             "QPushButton { background: %1; color: black; border: %2px solid #404040;"
             " padding: 0px; }"
             "QPushButton:pressed { border: %2px solid white; }")
      .arg(face.name())
      .arg(border);
}

}  // namespace

HarmonicButton::HarmonicButton(const QString& caption, const QColor& face, QWidget* parent)
    : QPushButton(caption, parent), face_(face), border_(kBorder) {
  setStyleSheet(ButtonStyle(face_, border_));
}

void HarmonicButton::SetZoom(winparts::Zoom zoom) {
  const int border = zoom.LineWidth(kBorder);
  if (border == border_) return;
  border_ = border;
  setStyleSheet(ButtonStyle(face_, border_));
}

std::vector<HarmonicButton::CaptionLine> HarmonicButton::CaptionLines() const {
  const QString caption = text();
  QStringList lines;
  // "12" becomes "1" above "2", "7" stays one line, and a blank caption gives no lines at all.
  if (caption.size() == 2 && caption[0].isDigit() && caption[1].isDigit()) {
    lines << caption.left(1) << caption.right(1);
  } else if (!caption.trimmed().isEmpty()) {
    lines << caption;
  }
  const QFontMetrics metrics(font());
  const QRect inside = rect().adjusted(border_, border_, -border_, -border_);
  const int lineHeight = metrics.ascent() + metrics.descent();
  const int top =
      inside.top() + (inside.height() - lineHeight * static_cast<int>(lines.size())) / 2;
  std::vector<CaptionLine> placed;
  for (int i = 0; i < lines.size(); ++i) {
    const int width = metrics.horizontalAdvance(lines[i]);
    placed.push_back({lines[i], QPoint(inside.left() + (inside.width() - width) / 2,
                                       top + i * lineHeight + metrics.ascent())});
  }
  return placed;
}

void HarmonicButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // The style draws only the face; with the text left in, it would paint the caption a second
  // time.
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::ButtonText));
  for (const CaptionLine& line : CaptionLines()) painter.drawText(line.baseline, line.text);
}

HarmonicButtonRow::HarmonicButtonRow(QWidget* client) : QObject(client) {
  const QFont font = winparts::DesignFont(QStringLiteral("Small Fonts"), 6, true);
  for (int i = 0; i < kHarmonics; ++i) {
    // The step of 120 twips is 15 less than the width, so neighbours overlap by one pixel. The
    // last button ends at 61 * 120 + 135 = 7455.
    const int x = layout::kHarmonicStep * i;
    auto* b = new HarmonicButton(QString::fromLatin1(kUntouchedCaption),
                                 i == 0 ? winparts::kDesignGrey : QColor(255, 0, 255), client);
    b->setObjectName(QStringLiteral("CmdHarmonicSelect"));
    winparts::Place(b, {x, layout::kHarmonicTop, layout::kHarmonicWidth, layout::kHarmonicHeight});
    b->setProperty("index", i);
    b->setFont(font);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(QStringLiteral("Harmonic %1").arg(i + 1));
    connect(b, &QPushButton::clicked, this, [this, i] { emit clicked(i); });
    buttons_[static_cast<std::size_t>(i)] = b;
  }
}

void HarmonicButtonRow::SetCaption(int index, const QString& caption) {
  // button() uses at(), so an index outside the row throws std::out_of_range.
  button(index)->setText(caption);
}

void HarmonicButtonRow::SetEnabled(bool enabled) {
  for (QPushButton* b : buttons_) b->setEnabled(enabled);
}

}  // namespace ostrane
