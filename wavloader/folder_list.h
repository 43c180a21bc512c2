// The folder list of a side: the current folder's ancestors from "/" down,
// indented, then its sub-folders. Activating an item (double click or Enter)
// opens that folder.
#pragma once

#include <QListWidget>

namespace wavloader {

class FolderList : public QListWidget {
  Q_OBJECT

 public:
  explicit FolderList(QWidget* parent = nullptr);

  QString Path() const { return path_; }
  // Shows `path` and, when it differs from the shown one, emits pathChanged.
  void SetPath(const QString& path);

  // The folder an item stands for.
  static QString ItemPath(const QListWidgetItem* item);

 signals:
  void pathChanged(const QString& path);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Fill();

  QString path_;
};

}  // namespace wavloader
