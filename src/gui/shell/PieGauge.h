#pragma once

#include <QWidget>

namespace telvor::gui {

// A small pie chart of a percentage with the number beside it ("42%"), drawn red above its
// critical value: one of the memory gauges of the status bar.
class PieGauge : public QWidget {
    Q_OBJECT
public:
    explicit PieGauge(QWidget *parent = nullptr);

    // 0 to 100; anything outside is taken as the nearest end.
    void setValue(int percent);
    int value() const { return m_value; }
    void setCriticalValue(int percent) { m_critical = percent; update(); }
    int criticalValue() const { return m_critical; }
    bool isRedlined() const { return m_value > m_critical; }
    // "short|long": the short part becomes the tooltip, the long part the status line's text.
    void setHint(const QString &hint);
    // The text shown beside the pie.
    QString text() const;
    // The colour of the filled part: red above the critical value.
    QColor fillColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_value = 0;
    int m_critical = 100;
};

} // namespace telvor::gui
