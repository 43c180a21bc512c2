// The logo and the credits shown over it, driven by step():
//   mouse down on the logo       -> lblID shows (cyan), creditsStep 1
//   mouse down on lblID at step 1 -> lblOrigin shows (red), lblID hides, step 2
//   click on lblOrigin           -> lblOrigin hides
// A mouse down on the logo while lblOrigin shows brings lblID back (step 1)
// and leaves lblOrigin until it is clicked.
#pragma once

#include <QLabel>
#include <QObject>

#include "winparts/core/twips.h"

namespace winparts {

struct CreditsPlaces {
  TwipRect logo;
  TwipRect id;
  TwipRect origin;
};

struct CreditTexts {
  QString id;      // two lines: who made it, and how to reach them
  QString origin;  // one line: where it was made
};

// The credit texts both programs show by default.
CreditTexts DefaultCreditTexts();

class CreditsDisplay : public QObject {
  Q_OBJECT

 public:
  // Builds Image6 (the logo), lblID and lblOrigin on `client`.
  CreditsDisplay(QWidget* client, const CreditsPlaces& places, CreditTexts texts);

  QLabel* logo() const { return logo_; }
  QLabel* id() const { return id_; }
  QLabel* origin() const { return origin_; }
  int step() const { return step_; }  // 0 none, 1 name shown, 2 origin shown

  void LogoPressed();
  void IdPressed();
  void OriginClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int step_ = 0;
  CreditTexts texts_;
  QLabel* logo_;
  QLabel* id_;
  QLabel* origin_;
  bool originPressed_ = false;
};

}  // namespace winparts
