// The title area picOrbit: the animation of dots over a grid with the thanks
// panel, then the title and "ßeta Version". Timer1 plays it at its first
// tick after start-up and again at the first tick after a click on the
// title or the beta label.
//
// Paced, the frames run from a frame timer inside a local event loop that
// holds back user input, so the animation runs to its end before any other
// handler of the window, yet the movement is visible (about two seconds).
// Unpaced (for tests), the whole animation is drawn within the tick.
#pragma once

#include <QLabel>
#include <QObject>
#include <QTimer>

#include "designer/core/title_animation.h"
#include "winparts/picture.h"

class QEventLoop;

namespace ostrane {

// A raised panel: light grey, a bevel, its caption centred.
class RaisedPanel : public QLabel {
  Q_OBJECT

 public:
  RaisedPanel(QWidget* parent, const char* name);
};

// The panel that shows a filled round knob: a symbol font's glyph when one
// is at hand, else the knob is painted.
class KnobPanel : public RaisedPanel {
  Q_OBJECT

 public:
  using RaisedPanel::RaisedPanel;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class TitlePicture : public QObject {
  Q_OBJECT

 public:
  TitlePicture(QWidget* client, bool paced);

  winparts::Picture* picture() const { return picture_; }
  QLabel* title() const { return title_; }
  QLabel* beta() const { return beta_; }
  QLabel* credit() const { return credit_; }
  QLabel* knob() const { return knob_; }
  QLabel* maker() const { return maker_; }
  QTimer* timer() const { return timer_; }
  const TitleAnimation& animation() const { return animation_; }
  bool playing() const { return animation_.playing(); }

  // A tick of Timer1.
  void Tick();
  // A click on the title or the beta label.
  void Reset();
  // The window is closing: no more ticks, and a title still playing stops
  // where it is, so the program does not wait for it.
  void Stop();
  bool stopped() const { return stopped_; }

 signals:
  void playingChanged(bool playing);
  void failed(const QString& message);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  OrbitGeometry Geometry() const;
  void Apply(const TitleUpdate& update);
  void ShowArea(const TitleArea& area);
  void PlayPaced();

  bool paced_;
  TitleAnimation animation_;
  winparts::Picture* picture_;
  QLabel* title_;
  QLabel* beta_;
  RaisedPanel* credit_;
  KnobPanel* knob_;
  RaisedPanel* maker_;
  QTimer* timer_;
  QObject* pressedLabel_ = nullptr;
  QEventLoop* frameLoop_ = nullptr;  // while a paced title plays
  bool stopped_ = false;
};

}  // namespace ostrane
