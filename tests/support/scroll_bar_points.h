// Where a user clicks on a scroll bar: the centre of one of its parts (an
// arrow, the track on either side of the thumb), as the bar's style lays
// them out.
#pragma once

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace testsupport {

inline QPoint ScrollBarPart(const QScrollBar* bar, QStyle::SubControl part) {
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.subControls = QStyle::SC_All;
  option.orientation = bar->orientation();
  if (bar->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = bar->sliderPosition();
  option.sliderValue = bar->value();
  option.singleStep = bar->singleStep();
  option.pageStep = bar->pageStep();
  option.upsideDown = bar->invertedAppearance();
  return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar).center();
}

// Whether the bar is still repeating a step from an arrow or track press.
inline bool Repeating(const QAbstractSlider* bar) {
  struct Peek : QAbstractSlider {
    using QAbstractSlider::repeatAction;
  };
  const auto action = &Peek::repeatAction;
  return (bar->*action)() != QAbstractSlider::SliderNoAction;
}

// Drags the bar's thumb down by `pixels`, in two moves, as a hand does.
inline void DragThumb(QScrollBar* bar, int pixels) {
  const QPoint start = ScrollBarPart(bar, QStyle::SC_ScrollBarSlider);
  QTest::mousePress(bar, Qt::LeftButton, {}, start);
  QTest::mouseMove(bar, start + QPoint(0, pixels / 2));
  QTest::mouseMove(bar, start + QPoint(0, pixels));
  QTest::mouseRelease(bar, Qt::LeftButton, {}, start + QPoint(0, pixels));
}

}  // namespace testsupport
