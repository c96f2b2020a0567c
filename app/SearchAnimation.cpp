#include "app/SearchAnimation.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace mirsek {

TSearchAnimation::TSearchAnimation(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("aniAnimate"));
  FTimer.setInterval(110);
  connect(&FTimer, &QTimer::timeout, this, &TSearchAnimation::NextFrame);
  setFixedSize(sizeHint());
}

QSize TSearchAnimation::sizeHint() const { return {48, 30}; }

void TSearchAnimation::SetActive(bool Value) {
  // Starting a running QTimer again would restart its interval, so repeated calls with the same
  // value leave the rhythm alone.
  if (Value == FTimer.isActive()) return;
  if (Value) {
    FTimer.start();
  } else {
    FTimer.stop();
    FFrame = 0;
  }
  update();
}

void TSearchAnimation::NextFrame() {
  FFrame = (FFrame + 1) % FrameCount;
  update();
}

namespace {

// A colour between A (At 0) and B (At 1): the text's ink thinned over its background, so the
// picture keeps its contrast on a dark palette as on a light one.
QColor Mix(const QColor& A, const QColor& B, qreal At) {
  return QColor::fromRgbF(static_cast<float>(A.redF() + (B.redF() - A.redF()) * At),
                          static_cast<float>(A.greenF() + (B.greenF() - A.greenF()) * At),
                          static_cast<float>(A.blueF() + (B.blueF() - A.blueF()) * At));
}

}  // namespace

void TSearchAnimation::paintEvent(QPaintEvent*) {
  QPainter P(this);
  P.setRenderHint(QPainter::Antialiasing);
  const QPalette& Pal = palette();
  const QRectF R = QRectF(rect()).adjusted(2, 2, -2, -2);

  // A sheet with text lines, the thing being searched.
  const QRectF Sheet(R.left() + 4, R.top(), R.height() * 0.8, R.height());
  const QColor Base = Pal.color(QPalette::Base), Ink = Pal.color(QPalette::Text);
  const QColor Window = Pal.color(QPalette::Window), WindowInk = Pal.color(QPalette::WindowText);
  P.setPen(QPen(Mix(WindowInk, Window, 0.4), 1));
  P.setBrush(Base);
  P.drawRect(Sheet);
  P.setPen(QPen(Mix(Ink, Base, 0.45), 1.5));
  for (int I = 1; I <= 4; ++I) {
    const qreal Y = Sheet.top() + Sheet.height() * I / 5.0;
    P.drawLine(QPointF(Sheet.left() + 3, Y), QPointF(Sheet.right() - 3, Y));
  }

  // The glass moves along a flat arc over the sheet, one step per frame; at rest it waits
  // at the start.
  const qreal T = static_cast<qreal>(FFrame) / (FrameCount - 1);
  const qreal Radius = R.height() * 0.28;
  const qreal Cx = Sheet.left() + Radius + T * (R.width() - Sheet.left() - 3 * Radius);
  const qreal Cy = R.center().y() - Radius * 0.3 + std::sin(T * M_PI * 2) * Radius * 0.35;
  const QColor Accent = Active() ? Pal.color(QPalette::Highlight) : Mix(WindowInk, Window, 0.35);

  QPen Handle(Mix(WindowInk, Window, 0.2), Radius * 0.55, Qt::SolidLine, Qt::RoundCap);
  P.setPen(Handle);
  const qreal D = Radius * 0.72;
  P.drawLine(QPointF(Cx + D, Cy + D), QPointF(Cx + D * 2.0, Cy + D * 2.0));
  QColor Lens = Accent;
  Lens.setAlpha(60);
  P.setBrush(Lens);
  P.setPen(QPen(Accent, Radius * 0.3));
  P.drawEllipse(QPointF(Cx, Cy), Radius, Radius);
}

}  // namespace mirsek
