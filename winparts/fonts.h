// The designs name Windows fonts; these map them to the nearest fonts here.
#pragma once

#include <QFont>
#include <QString>

namespace winparts {

// "MS Sans Serif", "Arial", "Small Fonts" and other text faces become the
// system's sans-serif face; "Wingdings" becomes a face with symbol glyphs
// (draw its text through WingdingsText). Sizes stay in points.
QFont DesignFont(const QString& designFamily, double points, bool bold);

// The controls' default: "MS Sans Serif" 8.25 point bold.
QFont DefaultDesignFont();

// Unicode for the Wingdings letter the designs use ("l", a filled circle);
// other letters pass unchanged.
QString WingdingsText(const QString& text);

}  // namespace winparts
