/*
 * Holds one absolute, cleaned path and rebuilds the whole list from it when it changes. Activating
 * an item reads the folder stored on it and passes it to SetPath, so clicks and calls from code go
 * the same way: compare, store, refill, then signal.
 */
#include "folder_list.h"

#include <QDir>
#include <QEvent>

#include "wavloader/core/browse.h"

namespace wavloader {
namespace {

constexpr int kPathRole = Qt::UserRole;
const QString kIndent = QStringLiteral("  ");

QFont Bold(QFont font) {
  font.setBold(true);
  return font;
}

}  // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
  connect(this, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { SetPath(ItemPath(item)); });
}

QString FolderList::ItemPath(const QListWidgetItem* item) {
  return item->data(kPathRole).toString();
}

void FolderList::SetPath(const QString& path) {
  const QString clean = QDir::cleanPath(QDir(path).absolutePath());
  // A listener that sets the same folder again ends here, so it cannot start a loop of signals.
  if (clean == path_) return;
  path_ = clean;
  Fill();
  emit pathChanged(path_);
}

void FolderList::changeEvent(QEvent* event) {
  QListWidget::changeEvent(event);
  // The current folder's bold item keeps the list's size at every zoom.
  if (event->type() != QEvent::FontChange) return;
  for (int i = 0; i < count(); ++i) {
    if (item(i)->font().bold()) item(i)->setFont(Bold(font()));
  }
}

void FolderList::Fill() {
  clear();
  // "/home/music" gives "home" and "music"; the root gives no parts, and then the "/" item itself
  // is the current one.
  QStringList parts = path_.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString walked = QStringLiteral("/");
  auto add = [this](const QString& text, const QString& folder, int depth, bool current) {
    auto* item = new QListWidgetItem(kIndent.repeated(depth) + text, this);
    // The text is indented and holds one name, so the full path travels as item data.
    item->setData(kPathRole, folder);
    if (current) {
      item->setFont(Bold(font()));
      setCurrentItem(item);
    }
  };
  add(QStringLiteral("/"), walked, 0, parts.isEmpty());
  for (int i = 0; i < parts.size(); ++i) {
    walked =
        QString::fromStdString(JoinFolderAndName(walked.toStdString(), parts[i].toStdString()));
    add(parts[i], walked, i + 1, i == parts.size() - 1);
  }
  for (const std::string& sub : ListFolders(path_.toStdString())) {
    add(QString::fromStdString(sub),
        QString::fromStdString(JoinFolderAndName(path_.toStdString(), sub)), parts.size() + 1,
        false);
  }
}

}  // namespace wavloader
