/*
 * Draws a percentage as a small pie with its number beside it; the fill, its colour and the text
 * are worked out from the stored value at each paint, so a changed value needs only a repaint.
 */
#include "PieGauge.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace telvor::gui {

namespace {

constexpr int PieSize = 14;
constexpr int Spacing = 3;

} // namespace

PieGauge::PieGauge(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PieGauge::setValue(int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (percent == m_value)
        return;
    m_value = percent;
    update();
}

void PieGauge::setHint(const QString &hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    setToolTip(bar < 0 ? hint : hint.left(bar));
    setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

QString PieGauge::text() const { return QString::asprintf("%d%s", m_value, "%"); }

QColor PieGauge::fillColor() const { return isRedlined() ? QColor(Qt::red) : palette().color(QPalette::Highlight); }

QSize PieGauge::sizeHint() const
{
    // Room for "100%" is kept whatever the value is, so the gauge does not change its width as the
    // number grows.
    const QFontMetrics metrics(font());
    return {PieSize + Spacing + metrics.horizontalAdvance(QStringLiteral("100%")) + Spacing,
            std::max(PieSize, metrics.height()) + 2};
}

void PieGauge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel offset keeps the one-pixel outline inside the 14 pixels: the circle runs from
    // 0.5 to 13.5.
    const QRectF pie(0.5, (height() - PieSize) / 2.0 + 0.5, PieSize - 1, PieSize - 1);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawEllipse(pie);
    // A value of 25 sweeps -25 * 360 * 16 / 100 = -1440 sixteenths, a quarter turn; 0 leaves just
    // the empty circle.
    if (m_value > 0) {
        painter.setBrush(fillColor());
        // Clockwise from twelve o'clock; angles are in sixteenths of a degree.
        painter.drawPie(pie, 90 * 16, -m_value * 360 * 16 / 100);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect textRect(PieSize + Spacing, 0, width() - PieSize - Spacing, height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace telvor::gui
