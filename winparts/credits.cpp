/*
 * Shows two credit labels over a logo, one after the other, in answer to mouse presses. The
 * constructor builds the three labels and installs this object as their event filter; eventFilter
 * then turns presses and releases into LogoPressed, IdPressed and OriginClicked. These keep their
 * place in step_, which IdPressed checks before it moves on.
 */
#include "credits.h"

#include <QMouseEvent>

#include "artwork.h"
#include "design.h"
#include "fonts.h"
#include "geometry.h"
#include "winparts/project_info.h"

namespace winparts {
namespace {

// The label starts empty and hidden; the press handlers fill in its text and show it.
QLabel* CreditLabel(QWidget* client, const char* name, const TwipRect& place, const QColor& color,
                    double points) {
  QLabel* label = MakeLabel(client, name, place, QString());
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setCursor(Qt::CrossCursor);
  label->setAttribute(Qt::WA_TranslucentBackground);
  label->setAutoFillBackground(false);
  label->setStyleSheet(QStringLiteral("background: transparent; color: %1;").arg(color.name()));
  label->setFont(DesignFont(QStringLiteral("MS Sans Serif"), points, true));
  label->hide();
  return label;
}

}  // namespace

CreditTexts DefaultCreditTexts() {
  // Short enough that both lines wrap into the three the label holds.
  return {QStringLiteral("The wave workshop team, version %1\nSee the README")
              .arg(QLatin1String(kProjectVersion)),
          QStringLiteral("Made in Europe")};
}

CreditsDisplay::CreditsDisplay(QWidget* client, const CreditsPlaces& places, CreditTexts texts)
    : QObject(client), texts_(std::move(texts)) {
  logo_ = MakeLabel(client, "Image6", places.logo, QString());
  logo_->setFrameShape(QFrame::Box);
  logo_->setScaledContents(true);
  // Painted at twice the pixel size of its place; setScaledContents fits it to the label.
  logo_->setPixmap(PaintLogo(PixelRect(places.logo).size() * 2));
  logo_->setCursor(Qt::CrossCursor);
  id_ = CreditLabel(client, "lblID", places.id, QColor(0, 255, 255), 8);
  origin_ = CreditLabel(client, "lblOrigin", places.origin, QColor(255, 0, 0), 9);
  for (QLabel* label : {logo_, id_, origin_}) label->installEventFilter(this);
}

// Works from any step, so a press on the logo restarts the sequence. Raising lblID puts it above
// an lblOrigin that still shows.
void CreditsDisplay::LogoPressed() {
  id_->setText(texts_.id);
  id_->show();
  id_->raise();
  step_ = 1;
}

void CreditsDisplay::IdPressed() {
  if (step_ != 1) return;
  origin_->setText(texts_.origin);
  origin_->show();
  origin_->raise();
  id_->hide();
  step_ = 2;
}

// Leaves step_ as it is; the next press on the logo sets it to 1.
void CreditsDisplay::OriginClicked() {
  origin_->hide();
}

bool CreditsDisplay::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    if (watched == logo_) LogoPressed();
    if (watched == id_) IdPressed();
    if (watched == origin_) originPressed_ = true;
  } else if (event->type() == QEvent::MouseButtonRelease && watched == origin_) {
    // A click is a press and a release over the label.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Qt sends the release to the label that took the press even when the pointer has left it, so
    // the position is checked too.
    if (originPressed_ && origin_->rect().contains(mouse->position().toPoint())) OriginClicked();
    originPressed_ = false;
  }
  // The base filter returns false, so the labels still receive their events.
  return QObject::eventFilter(watched, event);
}

}  // namespace winparts
