/*
 * Builds Qt controls that carry a designed name and sit at a designed place given in twips. Each
 * maker creates its widget with the parent, which then owns it, and passes it through Named for
 * the name and the place. ApplyDesignLook prepares the client area that such controls stand on.
 */
#include "design.h"

#include "fonts.h"
#include "geometry.h"
#include "zoom_layout.h"

namespace winparts {

void ApplyDesignLook(QWidget* client) {
  // Starts from the client's own palette, so colour roles not set here stay as they were.
  QPalette palette = client->palette();
  palette.setColor(QPalette::Window, kDesignGrey);
  palette.setColor(QPalette::Button, kDesignGrey);
  palette.setColor(QPalette::WindowText, Qt::black);
  palette.setColor(QPalette::ButtonText, Qt::black);
  client->setPalette(palette);
  // A child widget does not fill its ground with the palette's Window colour unless told to.
  client->setAutoFillBackground(true);
  client->setFont(DefaultDesignFont());
  MarkDesignedArea(client);
}

// Returns the type it was given, so a maker can create, name and place a control in one
// expression.
template <typename W>
static W* Named(W* widget, const char* name, const TwipRect& place) {
  widget->setObjectName(QString::fromLatin1(name));
  Place(widget, place);
  return widget;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const TwipRect& place,
                  const QString& caption) {
  auto* label = new QLabel(caption, parent);
  // A caption with angle brackets shows as written instead of being read as rich text.
  label->setTextFormat(Qt::PlainText);
  return Named(label, name, place);
}

CaptionLabel* MakeCaptionLabel(QWidget* parent, const char* name, const TwipRect& place,
                               const QString& designedCaption) {
  return Named(new CaptionLabel(designedCaption, parent), name, place);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const TwipRect& place,
                        const QString& caption) {
  return Named(new QPushButton(caption, parent), name, place);
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const TwipRect& place,
                        const QString& caption) {
  return Named(new QCheckBox(caption, parent), name, place);
}

QFrame* MakeFrame(QWidget* parent, const char* name, const TwipRect& place) {
  auto* frame = new QFrame(parent);
  frame->setFrameShape(QFrame::Box);
  frame->setFrameShadow(QFrame::Plain);
  // Clicks inside the border go to what lies beneath instead of stopping at the frame.
  frame->setAttribute(Qt::WA_TransparentForMouseEvents);
  Named(frame, name, place);
  // A new child is stacked above its earlier siblings, so without this a frame made after its
  // controls would cover them.
  frame->lower();
  return frame;
}

NumberScrollBar* MakeScrollBar(QWidget* parent, const char* name, Qt::Orientation orientation,
                               const TwipRect& place, int minimum, int maximum, int value,
                               int smallStep, int largeStep) {
  auto* bar = new NumberScrollBar(orientation, minimum, maximum, value, parent);
  bar->SetSteps(smallStep, largeStep);
  return Named(bar, name, place);
}

}  // namespace winparts
