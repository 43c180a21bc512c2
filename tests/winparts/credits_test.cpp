// The credits display stepped with the mouse.
#include <gtest/gtest.h>

#include <QTest>

#include "parts_fixture.h"

namespace winparts_test {
namespace {

// The step is 0 at the start, 1 once the name shows and 2 once the origin shows. It changes on the
// press, so it is read before the release is sent.
TEST(Credits, StepsFromLogoToNameToOrigin) {
  PartsWindow w(LoaderLikeConfig());
  winparts::CreditsDisplay& credits = w.parts->credits();
  auto step = [&] { return credits.step(); };
  EXPECT_EQ(step(), 0);
  EXPECT_FALSE(credits.id()->isVisible());
  EXPECT_TRUE(credits.id()->text().isEmpty()) << "the design leaves the texts empty";

  QTest::mousePress(credits.logo(), Qt::RightButton);  // any button
  EXPECT_EQ(step(), 1);
  QTest::mouseRelease(credits.logo(), Qt::RightButton);
  EXPECT_TRUE(credits.id()->isVisible());
  EXPECT_EQ(credits.id()->text().count('\n'), 1) << "two lines";

  QTest::mousePress(credits.id(), Qt::LeftButton);
  EXPECT_EQ(step(), 2);
  QTest::mouseRelease(credits.id(), Qt::LeftButton);
  EXPECT_FALSE(credits.id()->isVisible());
  EXPECT_TRUE(credits.origin()->isVisible());
  EXPECT_FALSE(credits.origin()->text().isEmpty());

  // Logo again while the origin shows: the name returns, the origin stays.
  QTest::mousePress(credits.logo(), Qt::LeftButton);
  // The logo sets the step back from 2 to 1 but hides nothing, so name and origin are visible
  // together.
  EXPECT_EQ(step(), 1);
  QTest::mouseRelease(credits.logo(), Qt::LeftButton);
  EXPECT_TRUE(credits.id()->isVisible());
  EXPECT_TRUE(credits.origin()->isVisible());

  // A click on the origin hides that label and leaves the step alone.
  QTest::mouseClick(credits.origin(), Qt::LeftButton);
  EXPECT_FALSE(credits.origin()->isVisible());
  EXPECT_EQ(step(), 1);
}

TEST(Credits, FirstLineCarriesTheVersion) {
  const QString id = winparts::DefaultCreditTexts().id;
  // The compiler joins the macro to the literal beside it, so the build must define it as a quoted
  // string.
  EXPECT_TRUE(id.section('\n', 0, 0).contains(QStringLiteral("version " MWT_TEST_PROJECT_VERSION)))
      << id.toStdString();
}

TEST(Credits, NamePressedOutsideStepOneDoesNothing) {
  PartsWindow w(LoaderLikeConfig());
  winparts::CreditsDisplay& credits = w.parts->credits();
  // Called directly, because the name label is still hidden at step 0. From there the call must
  // neither advance the step nor show the origin.
  credits.IdPressed();
  EXPECT_EQ(w.parts->credits().step(), 0);
  EXPECT_FALSE(credits.origin()->isVisible());
}

TEST(Credits, LabelsLookAsDesigned) {
  PartsWindow w(DesignerLikeConfig());
  winparts::CreditsDisplay& credits = w.parts->credits();
  EXPECT_EQ(credits.logo()->objectName(), "Image6");
  EXPECT_EQ(credits.logo()->cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(credits.id()->cursor().shape(), Qt::CrossCursor);
  EXPECT_TRUE(credits.id()->wordWrap());
  EXPECT_EQ(credits.id()->alignment(), Qt::AlignCenter);
  EXPECT_DOUBLE_EQ(credits.id()->font().pointSizeF(), 8.0);
  EXPECT_DOUBLE_EQ(credits.origin()->font().pointSizeF(), 9.0);
  // indexOf gives -1 when the text is absent, so these lines check that the colour occurs
  // somewhere in the style sheet, whatever else it holds.
  EXPECT_NE(credits.id()->styleSheet().indexOf("#00ffff"), -1);
  EXPECT_NE(credits.origin()->styleSheet().indexOf("#ff0000"), -1);
  EXPECT_FALSE(credits.logo()->pixmap().isNull());
}

}  // namespace
}  // namespace winparts_test
