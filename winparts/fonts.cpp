#include "fonts.h"

#include <QStringList>

namespace winparts {

QFont DesignFont(const QString& designFamily, double points, bool bold) {
  QFont font;
  if (designFamily.compare(QStringLiteral("Wingdings"), Qt::CaseInsensitive) == 0) {
    // Any face with the geometric shapes block will do; DejaVu has it.
    font.setFamilies(QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans Symbols"),
                                 QStringLiteral("Symbol")});
    font.setStyleHint(QFont::AnyStyle);
  } else {
    font.setFamilies(QStringList{QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    // The designed faces are narrow; common sans-serif faces run wider.
    font.setStretch(QFont::SemiCondensed);
  }
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

QFont DefaultDesignFont() {
  return DesignFont(QStringLiteral("MS Sans Serif"), 8.25, true);
}

QString WingdingsText(const QString& text) {
  QString out;
  for (const QChar c : text) {
    out += c == QLatin1Char('l') ? QChar(0x25CF) : c;  // black circle
  }
  return out;
}

}  // namespace winparts
