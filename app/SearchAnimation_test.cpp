// The search animation drawn on a light and on a dark palette: the sheet's lines and the glass
// stand out from what lies under them, at rest and while it runs.
#include "app/SearchAnimation.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>
#include <cstdlib>

namespace mirsek {
namespace {

int Lightness(QRgb C) { return QColor(C).lightness(); }

// The largest difference in lightness from Under among the pixels of Area.
int Contrast(const QImage& Image, const QRect& Area, const QColor& Under) {
  int Most = 0;
  for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
    for (int X = Area.left(); X <= Area.right(); ++X)
      Most = std::max(Most, std::abs(Lightness(Image.pixel(X, Y)) - Under.lightness()));
  return Most;
}

QPalette DarkPalette() {
  QPalette P(QColor(53, 53, 53));  // button: light, dark and mid follow from it
  P.setColor(QPalette::Window, QColor(53, 53, 53));
  P.setColor(QPalette::WindowText, QColor(230, 230, 230));
  P.setColor(QPalette::Base, QColor(30, 30, 30));
  P.setColor(QPalette::Text, QColor(230, 230, 230));
  P.setColor(QPalette::Highlight, QColor(42, 130, 218));
  return P;
}

QPalette LightPalette() {
  QPalette P(QColor(239, 239, 239));
  P.setColor(QPalette::Window, QColor(239, 239, 239));
  P.setColor(QPalette::WindowText, Qt::black);
  P.setColor(QPalette::Base, Qt::white);
  P.setColor(QPalette::Text, Qt::black);
  P.setColor(QPalette::Highlight, QColor(48, 140, 198));
  return P;
}

TEST(SearchAnimation, ItsDrawingStandsOutOnADarkAndALightPalette) {
  for (const bool Dark : {true, false}) {
    for (const bool Active : {false, true}) {
      SCOPED_TRACE(std::string(Dark ? "dark" : "light") + (Active ? ", running" : ", at rest"));
      TSearchAnimation A;
      const QPalette P = Dark ? DarkPalette() : LightPalette();
      A.setPalette(P);
      A.SetActive(Active);
      QImage Image(A.size(), QImage::Format_RGB32);
      Image.fill(P.color(QPalette::Window));
      A.render(&Image);
      A.SetActive(false);
      // The sheet is the left part; its middle holds the text lines.
      const QRect Sheet(8, 8, 10, A.height() - 16);
      EXPECT_GE(Contrast(Image, Sheet, P.color(QPalette::Base)), 80) << "the lines on the sheet";
      EXPECT_GE(Contrast(Image, Image.rect(), P.color(QPalette::Window)), 100)
          << "the glass and the sheet against the tool bar";
      // No more than a third of it is near black on a dark palette, nor near white on a
      // light one: a square of the one colour is no picture.
      int Extreme = 0;
      for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X) {
          const int L = Lightness(Image.pixel(X, Y));
          if (Dark ? L < 20 : L > 250) ++Extreme;
        }
      EXPECT_LE(Extreme * 3, Image.width() * Image.height());
    }
  }
}

}  // namespace
}  // namespace mirsek
