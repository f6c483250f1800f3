// The idle page's picture.
#include "gui/IdlePage.h"

#include <QPainter>
#include <QPainterPath>

namespace gui {

namespace {

// A database drum of width w and height h with its top at (x, y).
void drum(QPainter& p, qreal x, qreal y, qreal w, qreal h, const QColor& body) {
  const qreal e = w * 0.28;  // height of the elliptic ends
  QPainterPath side;
  side.moveTo(x, y + e / 2);
  side.lineTo(x, y + h - e / 2);
  side.arcTo(QRectF(x, y + h - e, w, e), 180, 180);
  side.lineTo(x + w, y + e / 2);
  side.arcTo(QRectF(x, y, w, e), 0, -180);
  p.setBrush(body);
  p.drawPath(side);
  p.setBrush(body.lighter(135));
  p.drawEllipse(QRectF(x, y, w, e));
  p.setBrush(Qt::NoBrush);
  for (int i = 1; i <= 2; ++i) p.drawArc(QRectF(x, y + i * (h - e) / 3, w, e), 180 * 16, 180 * 16);
}

}  // namespace

IdlePage::IdlePage(QWidget* parent) : QWidget(parent) {
  setObjectName("TabNull");
  setMinimumSize(320, 200);
}

void IdlePage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The picture keeps its proportions (5 : 3) and fills about two thirds of the page.
  const qreal unit = std::min(width() / 5.0, height() / 3.0) * 0.66;
  const QPointF origin((width() - 5 * unit) / 2, (height() - 3 * unit) / 2);
  auto at = [&](qreal x, qreal y) { return QPointF(origin.x() + x * unit, origin.y() + y * unit); };
  const QColor blue(0x3b, 0x6e, 0xa5), green(0x4c, 0x8c, 0x5a), ink = palette().color(QPalette::WindowText);

  p.setPen(QPen(ink, std::max<qreal>(1.0, unit / 40)));
  drum(p, at(0, 0.6).x(), at(0, 0.6).y(), 1.2 * unit, 1.6 * unit, blue);
  drum(p, at(3.8, 0.6).x(), at(3.8, 0.6).y(), 1.2 * unit, 1.6 * unit, green);

  // The transfer file between them: a sheet with a folded corner and a few rows.
  const QRectF sheet(at(2.05, 0.55), QSizeF(0.9 * unit, 1.15 * unit));
  QPainterPath page;
  const qreal fold = 0.25 * unit;
  page.moveTo(sheet.topLeft());
  page.lineTo(sheet.right() - fold, sheet.top());
  page.lineTo(sheet.right(), sheet.top() + fold);
  page.lineTo(sheet.bottomRight());
  page.lineTo(sheet.bottomLeft());
  page.closeSubpath();
  p.setBrush(palette().color(QPalette::Base));
  p.drawPath(page);
  p.drawLine(QPointF(sheet.right() - fold, sheet.top()), QPointF(sheet.right() - fold, sheet.top() + fold));
  p.drawLine(QPointF(sheet.right() - fold, sheet.top() + fold), QPointF(sheet.right(), sheet.top() + fold));
  for (int i = 0; i < 4; ++i) {
    const qreal y = sheet.top() + (0.45 + 0.17 * i) * unit;
    p.drawLine(QPointF(sheet.left() + 0.12 * unit, y), QPointF(sheet.right() - 0.12 * unit, y));
  }

  // Arrows: from the source to the file, from the file to the target.
  auto arrow = [&](QPointF a, QPointF b) {
    p.drawLine(a, b);
    const qreal s = 0.12 * unit;
    QPolygonF head;
    head << b << QPointF(b.x() - s, b.y() - s / 1.6) << QPointF(b.x() - s, b.y() + s / 1.6);
    p.setBrush(ink);
    p.drawPolygon(head);
  };
  arrow(at(1.35, 1.15), at(1.9, 1.15));
  arrow(at(3.1, 1.15), at(3.65, 1.15));

  QFont f = font();
  f.setPixelSize(std::max(12, static_cast<int>(0.32 * unit)));
  f.setBold(true);
  p.setFont(f);
  p.setPen(ink);
  p.drawText(QRectF(at(0, 2.45), QSizeF(5 * unit, 0.5 * unit)), Qt::AlignCenter, QStringLiteral("OSVEŽEVANJE TABEL"));
}

}  // namespace gui
