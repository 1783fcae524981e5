#pragma once

#include <QFont>
#include <QHeaderView>

namespace zelk {

class CurrentTheme;

// The header strip of the discovered device table: the column labels of the model, centred
// over their cells, on the panel shade, with a divider line below. Its sections follow the
// column weights; a screen reader gets them as the table's column headers.
class DeviceTableHeader : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int verticalPadding = 12;

    DeviceTableHeader(const CurrentTheme &theme, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    // Gives the sections their widths for a table of this width.
    void fitSections(int tableWidth);

protected:
    void paintEvent(QPaintEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    const CurrentTheme &m_theme;
    QFont m_font;
};

} // namespace zelk
