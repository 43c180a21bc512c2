// The picture areas: drawing kept until a clear, twips to pixels inside the
// border, and mouse positions reported in twips with the buttons held.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "designer/core/designer.h"
#include "winparts/picture.h"

namespace ostrane {
namespace {

// 100 x 60 pixels inside a two-pixel border.
struct Picture {
  // Sizes are given in twips at 15 to the pixel: 104 * 15 is 104 pixels, and two border pixels on
  // each side leave the 100 columns the tests count on.
  Picture() : box(winparts::MakeTwipPicture(nullptr, "picTest", {0, 0, 104 * 15, 64 * 15})) {
    box->show();
  }
  QColor Pixel(int x, int y) {
    // x and y count from the corner of the inner area, so the border offset is added before
    // reading. The widget is rendered anew at each call, so the colour reflects everything drawn
    // up to then.
    return box->grab().toImage().pixelColor(box->contentsRect().topLeft() + QPoint(x, y));
  }
  std::unique_ptr<winparts::Picture> box;
};

TEST(Picture, InnerAreaIsInTwips) {
  Picture p;
  EXPECT_EQ(p.box->InnerWidth(), 100 * 15);
  EXPECT_EQ(p.box->InnerHeight(), 60 * 15);
}

TEST(Picture, KeepsWhatWasDrawnSinceTheLastClear) {
  Picture p;
  // 1500 x 900 twips is the whole inner area, so this line runs from corner to corner and would
  // pass pixel (30, 18), because 30 * 60 / 100 is 18.
  const Line grey{0, 0, 1500, 900, kGrey};
  // 150 / 15 and 300 / 15 put the dot at pixel (10, 20).
  const Dot white{150, 300, kWhite};
  p.box->Draw({grey, Clear{}, white});
  // The Clear is not stored itself: it empties the list, and only the dot after it remains. The
  // size is asserted because the next line reads element 0.
  ASSERT_EQ(p.box->drawing().size(), 1u);
  EXPECT_EQ(p.box->drawing()[0], DrawOp(white));
  EXPECT_EQ(p.Pixel(10, 20), QColor(Qt::white));
  EXPECT_EQ(p.Pixel(30, 18), QColor(Qt::black));  // the grey line went with the clear
  p.box->Draw({Line{0, 450, 1500, 450, kGreen}});
  EXPECT_EQ(p.box->drawing().size(), 2u);
  EXPECT_EQ(p.Pixel(50, 30), QColor(0, 255, 0));
  EXPECT_EQ(p.Pixel(10, 20), QColor(Qt::white));  // earlier drawing stays
}

TEST(Picture, DotsOutsideThePictureAreIgnored) {
  Picture p;
  // One pixel outside on three sides: -15 is column -1, 1500 is column 100 where 99 is the last,
  // and 900 is row 60 where 59 is the last.
  p.box->Draw({Dot{-15, 0, kWhite}, Dot{1500, 0, kWhite}, Dot{0, 900, kWhite}});
  // The list keeps operations, not pixels, so dots that cannot be seen still count. Clamping
  // column -1 to the edge would turn pixel (0, 0) white.
  EXPECT_EQ(p.box->drawing().size(), 3u);
  EXPECT_EQ(p.Pixel(0, 0), QColor(Qt::black));
  EXPECT_EQ(p.Pixel(99, 59), QColor(Qt::black));
}

TEST(Picture, ABackdropShowsAgainAfterEveryClear) {
  Picture p;
  // Smaller than the picture on purpose: a stretched or tiled backdrop would make pixel (5, 5) red
  // as well. The dot lies on pixel (1, 1), so red there shows the clear restored the backdrop over
  // it.
  QPixmap red(4, 4);
  red.fill(Qt::red);
  p.box->SetBackdrop(red);
  p.box->Draw({Dot{15, 15, kWhite}, Clear{}});
  EXPECT_EQ(p.Pixel(1, 1), QColor(Qt::red));
  EXPECT_EQ(p.Pixel(5, 5), QColor(Qt::black));
}

// The loader's pictures: pixels as units, a line border on black, and a
// redraw that replaces the whole drawing.
TEST(Picture, InPixelsARedrawReplacesTheDrawing) {
  winparts::Picture box(nullptr, winparts::Picture::Border::Line, 1);
  box.resize(102, 62);
  box.show();
  EXPECT_EQ(box.InnerWidth(), 100);
  EXPECT_EQ(box.InnerHeight(), 60);
  // The half places the line on the middle of pixel row 10, so the row read back below is the one
  // it covers.
  box.Redraw({Line{0, 10.5, 100, 10.5, kGreen}});
  box.Redraw({Line{0, 30.5, 100, 30.5, kBlue}});
  ASSERT_EQ(box.lines().size(), 1u);
  EXPECT_EQ(box.lines()[0].colour, kBlue);
  const QImage seen = box.grab().toImage();
  const QPoint inner = box.contentsRect().topLeft();
  EXPECT_EQ(seen.pixelColor(inner + QPoint(50, 30)), QColor(0, 0, 255));
  EXPECT_EQ(seen.pixelColor(inner + QPoint(50, 10)), QColor(Qt::black));  // the first drawing went
}

struct PressCase {
  const char* name;
  Qt::MouseButton press;
  MouseButtons held;
};

class PictureMouse : public ::testing::TestWithParam<PressCase> {};

TEST_P(PictureMouse, ReportsTwipsInsideTheBorderAndTheButtonsHeld) {
  Picture p;
  QSignalSpy downs(p.box.get(), &winparts::Picture::mouseDown);
  QSignalSpy moves(p.box.get(), &winparts::Picture::mouseMove);
  const QPoint inner = p.box->contentsRect().topLeft();
  QTest::mousePress(p.box.get(), GetParam().press, {}, inner + QPoint(3, 4));
  // The move ends outside the inner area, two columns left and past its 60 rows. Positions are not
  // clamped: -2 * 15 gives -30 and 70 * 15 gives 1050.
  QTest::mouseMove(p.box.get(), inner + QPoint(-2, 70));
  QTest::mouseRelease(p.box.get(), GetParam().press, {}, inner + QPoint(-2, 70));
  ASSERT_EQ(downs.size(), 1);
  EXPECT_EQ(downs[0][0].toUInt(), GetParam().held);
  EXPECT_EQ(downs[0][1].toDouble(), 45);
  EXPECT_EQ(downs[0][2].toDouble(), 60);
  ASSERT_EQ(moves.size(), 1);
  EXPECT_EQ(moves[0][0].toUInt(), GetParam().held);
  EXPECT_EQ(moves[0][1].toDouble(), -30);  // left of the inner area
  EXPECT_EQ(moves[0][2].toDouble(), 1050);
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PressCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const PressCase& c, std::ostream* os) {
  *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Buttons, PictureMouse,
                         ::testing::Values(PressCase{"Left", Qt::LeftButton, kLeftButton},
                                           PressCase{"Right", Qt::RightButton, kRightButton},
                                           PressCase{"Middle", Qt::MiddleButton, kMiddleButton},
                                           PressCase{"Back", Qt::BackButton, kOtherButton}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace ostrane
