#include "title_picture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWindow>
#include <chrono>
#include <cmath>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "layout.h"
#include "winparts/design.h"
#include "winparts/fonts.h"
#include "winparts/zoom_layout.h"

namespace ostrane {
namespace {

constexpr int kIconPixels = 18;
constexpr std::chrono::milliseconds kFrameInterval{15};

// The small icon in the title area's corner: a spectrum of falling harmonic
// bars under one cycle of the wave they make.
QPixmap PaintOrbitIcon() {
  QPixmap icon(kIconPixels, kIconPixels);
  icon.fill(Qt::black);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(90, 90, 160), 1));
  p.setBrush(QColor(20, 20, 70));
  p.drawRoundedRect(QRectF(0.5, 0.5, kIconPixels - 1, kIconPixels - 1), 3, 3);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 200, 0));
  const int heights[] = {9, 6, 4, 3, 2};
  for (int i = 0; i < 5; ++i) p.drawRect(QRectF(3 + 2.5 * i, 15 - heights[i], 1.6, heights[i]));
  QPainterPath wave;
  for (int x = 0; x <= 12; ++x) {
    const double y = 5 - 2.5 * std::sin(x * 2 * M_PI / 12);
    if (x == 0) {
      wave.moveTo(3 + x, y);
    } else {
      wave.lineTo(3 + x, y);
    }
  }
  p.setPen(QPen(QColor(230, 230, 255), 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(wave);
  return icon;
}

constexpr double kTitlePoints = 24;
constexpr double kBetaPoints = 12;

// The nearest sans-serif runs wider than the designed face: a caption that
// would be cut off at the label's edges is set just small enough to fit.
void FitCaption(QLabel* label, double points, winparts::Zoom zoom) {
  QFont font = winparts::ZoomedFont(
      winparts::DesignFont(QStringLiteral("MS Sans Serif"), points, true), zoom);
  // A few pixels spare for the glyphs' overhang at both ends.
  const int room = label->contentsRect().width() - 4;
  const int needed = QFontMetrics(font).horizontalAdvance(label->text());
  if (needed > room && room > 0) font.setPointSizeF(font.pointSizeF() * room / needed);
  label->setFont(font);
}

QLabel* TitleLabel(winparts::Picture* picture, const char* name, const winparts::TwipRect& place,
                   const QColor& colour, double points) {
  auto* label = new QLabel(picture);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label->setAutoFillBackground(false);
  label->setStyleSheet(QStringLiteral("background: transparent; color: %1;").arg(colour.name()));
  label->setFont(winparts::DesignFont(QStringLiteral("MS Sans Serif"), points, true));
  // Fitted to its text at every zoom.
  winparts::KeepOwnFont(label);
  picture->PlaceInside(label, place);
  return label;
}

// Holds the clicks and keys that reach a window while the title plays and
// hands them over, in order, once it has ended. The window system's request
// to close a window is not held: X11 counts it as user input, so an event
// loop that excludes user input would keep the program open until the end.
class HeldInput : public QObject {
 public:
  HeldInput() { QCoreApplication::instance()->installEventFilter(this); }
  ~HeldInput() override { QCoreApplication::instance()->removeEventFilter(this); }
  HeldInput(const HeldInput&) = delete;
  HeldInput& operator=(const HeldInput&) = delete;

  // Nothing is handed over when the window closed meanwhile.
  void Release() {
    QCoreApplication::instance()->removeEventFilter(this);
    for (auto& [window, event] : held_) {
      if (window) QCoreApplication::postEvent(window, event.release());
    }
    held_.clear();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWindowType() || !event->isInputEvent()) return false;
    held_.emplace_back(static_cast<QWindow*>(watched), std::unique_ptr<QEvent>(event->clone()));
    return true;
  }

 private:
  std::vector<std::pair<QPointer<QWindow>, std::unique_ptr<QEvent>>> held_;
};

}  // namespace

RaisedPanel::RaisedPanel(QWidget* parent, const char* name) : QLabel(parent) {
  setObjectName(QString::fromLatin1(name));
  setTextFormat(Qt::PlainText);
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
  setAlignment(Qt::AlignCenter);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, winparts::kDesignGrey);
  p.setColor(QPalette::WindowText, Qt::black);
  setPalette(p);
}

void KnobPanel::paintEvent(QPaintEvent* event) {
  const QString caption = text();
  if (caption.isEmpty() || QFontMetrics(font()).inFont(caption.at(0))) {
    QLabel::paintEvent(event);
    return;
  }
  QFrame::paintEvent(event);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(palette().color(QPalette::WindowText));
  const QRectF area = contentsRect();
  const double radius = std::min(area.width(), area.height()) / 3.0;
  p.drawEllipse(area.center(), radius, radius);
}

TitlePicture::TitlePicture(QWidget* client, bool paced) : QObject(client), paced_(paced) {
  picture_ = winparts::MakeTwipPicture(client, "picOrbit", layout::kOrbit);
  picture_->SetBackdrop(PaintOrbitIcon());

  title_ = TitleLabel(picture_, "lblTitle", layout::kLblTitle, QColor(0, 0, 255), kTitlePoints);
  beta_ = TitleLabel(picture_, "lblBeta", layout::kLblBeta, QColor(255, 0, 0), kBetaPoints);
  for (QLabel* label : {title_, beta_}) {
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
  }

  credit_ = new RaisedPanel(picture_, "pnlCredit");
  picture_->PlaceInside(credit_, layout::kPnlCredit);
  maker_ = new RaisedPanel(picture_, "pnlWaldorf");
  maker_->setFont(winparts::DesignFont(QStringLiteral("MS Sans Serif"), 12, true));
  picture_->PlaceInside(maker_, layout::kPnlWaldorf);
  knob_ = new KnobPanel(picture_, "pnlRedKnob");
  knob_->setFont(winparts::DesignFont(QStringLiteral("Wingdings"), 12, true));
  QPalette red = knob_->palette();
  red.setColor(QPalette::WindowText, QColor(255, 0, 0));
  knob_->setPalette(red);
  picture_->PlaceInside(knob_, layout::kPnlRedKnob);
  ShowArea(animation_.area());
  connect(picture_, &winparts::Picture::zoomed, this, [this] { ShowArea(animation_.area()); });

  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("Timer1"));
  timer_->setInterval(kTitleTimerInterval);
  connect(timer_, &QTimer::timeout, this, &TitlePicture::Tick);
  timer_->start();
}

OrbitGeometry TitlePicture::Geometry() const {
  return {0, 0, picture_->InnerWidth(), picture_->InnerHeight()};
}

void TitlePicture::Apply(const TitleUpdate& update) {
  if (!update.drawing.empty()) picture_->Draw(update.drawing);
  if (update.areaChanged) ShowArea(animation_.area());
}

void TitlePicture::ShowArea(const TitleArea& area) {
  const auto show = [](QLabel* label, const Widget& w, const QString& caption) {
    label->setText(caption);
    label->setVisible(w.visible);
  };
  show(title_, area.title, QString::fromStdString(area.title.caption));
  show(beta_, area.beta, QString::fromStdString(area.beta.caption));
  show(credit_, area.credit, QString::fromStdString(area.credit.caption));
  FitCaption(title_, kTitlePoints, picture_->zoom());
  FitCaption(beta_, kBetaPoints, picture_->zoom());
  show(maker_, area.maker, QString::fromStdString(area.maker.caption));
  show(knob_, area.knob, winparts::WingdingsText(QString::fromStdString(area.knob.caption)));
}

void TitlePicture::Tick() {
  if (stopped_ || !animation_.Tick()) return;
  emit playingChanged(true);
  try {
    if (paced_) {
      PlayPaced();
    } else {
      Apply(animation_.Finish(Geometry()));
    }
  } catch (const std::exception& e) {
    emit failed(QStringLiteral("The title animation stopped: %1").arg(e.what()));
  }
  emit playingChanged(false);
}

void TitlePicture::PlayPaced() {
  QEventLoop loop;
  QTimer frames;
  frames.setInterval(kFrameInterval);
  QElapsedTimer clock;
  std::exception_ptr error;
  connect(&frames, &QTimer::timeout, &loop, [&] {
    // A quit takes effect only once the loop's current batch of events is
    // done, and a late frame would catch up on every frame since the start.
    if (stopped_) {
      loop.quit();
      return;
    }
    try {
      const int due = TitleAnimation::FramesDue(std::chrono::milliseconds(clock.elapsed()));
      while (animation_.playing() && animation_.framesPlayed() < due) {
        Apply(animation_.NextFrame(Geometry()));
      }
    } catch (...) {
      error = std::current_exception();
    }
    if (error || !animation_.playing()) loop.quit();
  });
  clock.start();
  frames.start();
  // Timers and painting go on; clicks and keys wait until the animation ends.
  HeldInput held;
  frameLoop_ = &loop;
  loop.exec();
  frameLoop_ = nullptr;
  frames.stop();
  if (error) std::rethrow_exception(error);
  // Left early because the window is closing: nothing more needs drawing.
  if (stopped_) return;
  if (animation_.playing()) Apply(animation_.Finish(Geometry()));
  held.Release();
}

void TitlePicture::Reset() {
  Apply(animation_.Reset());
}

void TitlePicture::Stop() {
  stopped_ = true;
  timer_->stop();
  // Quitting the application leaves a nested loop running to its end.
  if (frameLoop_ != nullptr) frameLoop_->quit();
}

bool TitlePicture::eventFilter(QObject* watched, QEvent* event) {
  if (watched == title_ || watched == beta_) {
    if (event->type() == QEvent::MouseButtonPress) {
      pressedLabel_ = watched;
    } else if (event->type() == QEvent::MouseButtonRelease) {
      // A click is a press and a release over the same label.
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const auto* label = static_cast<QWidget*>(watched);
      if (pressedLabel_ == watched && label->rect().contains(mouse->position().toPoint())) {
        pressedLabel_ = nullptr;
        Reset();
        return true;
      }
      pressedLabel_ = nullptr;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace ostrane
