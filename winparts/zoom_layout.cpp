#include "zoom_layout.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QPointer>
#include <QProxyStyle>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <cmath>
#include <map>
#include <vector>

#include "geometry.h"

namespace winparts {
namespace {

constexpr char kDesignedProperty[] = "winparts_designed";
constexpr char kOwnFontProperty[] = "winparts_ownFont";
constexpr char kDesignFontProperty[] = "winparts_designFont";
constexpr char kDesignLineProperty[] = "winparts_designLineWidth";
constexpr char kZoomStyleProperty[] = "winparts_zoomStyle";

// The application's style with the sizes that set where a scroll bar's
// thumb and a tick box's mark lie grown by the zoom: a bar twice as long
// then has arrows and a thumb twice as long, and the same relative position
// gives the same value.
class ZoomStyle : public QProxyStyle {
 public:
  explicit ZoomStyle(Zoom zoom)
      : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), zoom_(zoom) {}

  // A scroll bar's parts are those of the bar at 100 %, as the application's
  // style lays them out, grown: a drag of twice the distance on a bar twice
  // as long is the same drag.
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || bar == nullptr) {
      return QProxyStyle::subControlRect(control, option, part, widget);
    }
    QStyleOptionSlider design(*bar);
    design.rect = Unscaled(bar->rect);
    return Scaled(QApplication::style()->subControlRect(control, &design, part, widget));
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    const int size = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
      case PM_ScrollBarExtent:
      case PM_ScrollBarSliderMin:
      case PM_IndicatorWidth:
      case PM_IndicatorHeight:
      case PM_ExclusiveIndicatorWidth:
      case PM_ExclusiveIndicatorHeight:
      case PM_CheckBoxLabelSpacing:
      case PM_RadioButtonLabelSpacing:
        return zoom_.Scaled(size);
      default:
        return size;
    }
  }

 private:
  QRect Unscaled(const QRect& r) const {
    const auto back = [this](int v) { return static_cast<int>(std::lround(zoom_.Unscaled(v))); };
    return {back(r.x()), back(r.y()), back(r.width()), back(r.height())};
  }
  QRect Scaled(const QRect& r) const {
    return {zoom_.Scaled(r.x()), zoom_.Scaled(r.y()), zoom_.Scaled(r.width()),
            zoom_.Scaled(r.height())};
  }

  Zoom zoom_;
};

// One style per zoom for the whole program, gone with the application.
QStyle* StyleFor(Zoom zoom) {
  static std::map<int, QPointer<QStyle>> styles;
  QPointer<QStyle>& style = styles[zoom.percent()];
  if (style.isNull()) {
    style = new ZoomStyle(zoom);
    style->setParent(qApp);
  }
  return style;
}

bool TakesZoomStyle(const QWidget* w) {
  return qobject_cast<const QScrollBar*>(w) != nullptr ||
         qobject_cast<const QCheckBox*>(w) != nullptr ||
         qobject_cast<const QRadioButton*>(w) != nullptr;
}

void ZoomFont(QWidget* w, Zoom zoom) {
  if (w->property(kOwnFontProperty).toBool()) return;
  QVariant design = w->property(kDesignFontProperty);
  if (!design.isValid()) {
    // Inherited fonts follow the area's own.
    if (!w->testAttribute(Qt::WA_SetFont)) return;
    design = w->font();
    w->setProperty(kDesignFontProperty, design);
  }
  w->setFont(ZoomedFont(design.value<QFont>(), zoom));
}

void ZoomFrameLine(QFrame* frame, Zoom zoom) {
  QVariant design = frame->property(kDesignLineProperty);
  if (!design.isValid()) {
    switch (frame->frameShape()) {
      case QFrame::Box:
      case QFrame::Panel:
      case QFrame::HLine:
      case QFrame::VLine:
        break;
      default:
        return;  // drawn by the style at its own width
    }
    design = frame->lineWidth();
    frame->setProperty(kDesignLineProperty, design);
  }
  frame->setLineWidth(zoom.LineWidth(design.toInt()));
}

void ZoomStyleOf(QWidget* w, Zoom zoom) {
  if (zoom == Zoom()) {
    if (w->property(kZoomStyleProperty).toBool()) w->setStyle(nullptr);
    w->setProperty(kZoomStyleProperty, false);
    return;
  }
  w->setStyle(StyleFor(zoom));
  w->setProperty(kZoomStyleProperty, true);
}

void Walk(QWidget* w, Zoom zoom, bool designed, std::vector<Zoomable*>& zoomables) {
  designed = designed || w->property(kDesignedProperty).toBool();
  w->setProperty(kZoomProperty, zoom.percent());
  auto* zoomable = dynamic_cast<Zoomable*>(w);
  if (zoomable != nullptr) {
    zoomable->SetZoom(zoom);
    zoomables.push_back(zoomable);
  }
  const QVariant fixed = w->property(kTwipFixedSizeProperty);
  if (fixed.isValid()) {
    const QSize twips = fixed.toSize();
    w->setFixedSize(PixelSize(twips.width(), twips.height(), zoom));
  }
  const QVariant place = w->property(kTwipPlaceProperty);
  if (place.isValid()) {
    const QRect twips = place.toRect();
    w->setGeometry(PixelRect({twips.x(), twips.y(), twips.width(), twips.height()}, zoom));
  }
  if (designed) {
    ZoomFont(w, zoom);
    if (auto* frame = qobject_cast<QFrame*>(w); frame != nullptr && zoomable == nullptr) {
      ZoomFrameLine(frame, zoom);
    }
    if (TakesZoomStyle(w)) ZoomStyleOf(w, zoom);
  }
  for (QObject* child : w->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget == nullptr) continue;
    // Another window is its own designed area or none.
    Walk(widget, zoom, designed && !widget->isWindow(), zoomables);
  }
}

}  // namespace

void MarkDesignedArea(QWidget* root) {
  root->setProperty(kDesignedProperty, true);
}

void KeepOwnFont(QWidget* widget) {
  widget->setProperty(kOwnFontProperty, true);
}

void FollowZoom(QWidget* widget) {
  // Its own font, equal to the inherited one at 100 %, so the walk scales it;
  // an inherited font resolves nothing and would not count as set.
  QFont font = widget->font();
  font.setResolveMask(QFont::AllPropertiesResolved);
  widget->setFont(font);
  MarkDesignedArea(widget);
}

QFont ZoomedFont(QFont font, Zoom zoom) {
  if (font.pointSizeF() > 0) {
    font.setPointSizeF(font.pointSizeF() * zoom.factor());
  } else if (font.pixelSize() > 0) {
    font.setPixelSize(zoom.Scaled(font.pixelSize()));
  }
  return font;
}

void ApplyZoom(QWidget* root, Zoom zoom) {
  std::vector<Zoomable*> zoomables;
  Walk(root, zoom, false, zoomables);
  for (Zoomable* z : zoomables) z->ZoomApplied();
}

}  // namespace winparts
