#pragma once

#include <QMenu>

namespace zelk {

class CurrentTheme;

// The application's one pop-up menu: plain QActions (so keyboard handling and accessibility come
// from QMenu), drawn on the card colour with rounded corners, each entry an optional Material
// icon and a text. Callers connect to the returned actions.
class PopupMenu : public QMenu {
    Q_OBJECT
public:
    enum class Tone { Normal, Destructive, Selected };

    // accessibleName says whose menu this is ("Ações de Fonte Rack 01").
    PopupMenu(const CurrentTheme &theme, const QString &accessibleName, QWidget *parent = nullptr);

    QAction *addItem(const QString &iconName, const QString &text, Tone tone = Tone::Normal);
    // A checkable entry, drawn with a check mark and in the selected tone while checked.
    QAction *addCheckItem(const QString &text, bool checked);
    void addDivider();

    // Opens below anchor, its right edge on the anchor's right edge, so that a menu of a
    // button at the right end of a row opens towards the window.
    void popUpUnder(QWidget *anchor);
    // Opens with its top-right corner at globalPos.
    void popUpLeftOf(const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void paintEntry(QPainter &painter, QAction *action);

    const CurrentTheme &m_theme;
};

} // namespace zelk
