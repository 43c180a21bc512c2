#include "harmonic_buttons.h"

#include "designer/core/texts.h"
#include "layout.h"
#include "winparts/design.h"
#include "winparts/fonts.h"

namespace ostrane {
namespace {

// Drawn by a style sheet: the style's own button face would ignore the
// designed colours and leave no room for a caption 9 pixels wide.
QString ButtonStyle(const QColor& face) {
  return QStringLiteral(
             "QPushButton { background: %1; color: black; border: 1px solid #404040;"
             " padding: 0px; }"
             "QPushButton:pressed { border: 1px solid white; }")
      .arg(face.name());
}

}  // namespace

HarmonicButtonRow::HarmonicButtonRow(QWidget* client) : QObject(client) {
  const QFont font = winparts::DesignFont(QStringLiteral("Small Fonts"), 6, true);
  for (int i = 0; i < kHarmonics; ++i) {
    const int x = layout::kHarmonicStep * i;
    QPushButton* b = winparts::MakeButton(
        client, "CmdHarmonicSelect",
        {x, layout::kHarmonicTop, layout::kHarmonicWidth, layout::kHarmonicHeight},
        QString::fromLatin1(kUntouchedCaption));
    b->setProperty("index", i);
    b->setFont(font);
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(ButtonStyle(i == 0 ? winparts::kDesignGrey : QColor(255, 0, 255)));
    b->setToolTip(QStringLiteral("Harmonic %1").arg(i + 1));
    connect(b, &QPushButton::clicked, this, [this, i] { emit clicked(i); });
    buttons_[static_cast<std::size_t>(i)] = b;
  }
}

void HarmonicButtonRow::SetCaption(int index, const QString& caption) {
  button(index)->setText(caption);
}

void HarmonicButtonRow::SetEnabled(bool enabled) {
  for (QPushButton* b : buttons_) b->setEnabled(enabled);
}

}  // namespace ostrane
