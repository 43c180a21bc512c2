// Building controls at their designed places with the designed look.
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "caption_label.h"
#include "number_scroll_bar.h"
#include "winparts/core/twips.h"

namespace winparts {

inline const QColor kDesignGrey(192, 192, 192);

// Light grey ground and the default control font for a window's client area.
void ApplyDesignLook(QWidget* client);

// Each sets the object name to the designed control name, so tests and
// style sheets find the control by it.
QLabel* MakeLabel(QWidget* parent, const char* name, const TwipRect& place, const QString& caption);
CaptionLabel* MakeCaptionLabel(QWidget* parent, const char* name, const TwipRect& place,
                               const QString& designedCaption);
QPushButton* MakeButton(QWidget* parent, const char* name, const TwipRect& place,
                        const QString& caption);
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const TwipRect& place,
                        const QString& caption);
// An empty frame with a single border, kept behind the controls it groups.
QFrame* MakeFrame(QWidget* parent, const char* name, const TwipRect& place);
NumberScrollBar* MakeScrollBar(QWidget* parent, const char* name, Qt::Orientation orientation,
                               const TwipRect& place, int minimum, int maximum, int value,
                               int smallStep = 1, int largeStep = 1);

}  // namespace winparts
