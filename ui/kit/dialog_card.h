#pragma once

#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;
class QPushButton;
class QLabel;

namespace zelk {

class CurrentTheme;

// The card of a modal dialog: a title line (optional icon and title), the content, and the
// action buttons at the bottom right, on the theme's card colour with corners rounded by 16.
class DialogCard : public QWidget {
    Q_OBJECT
public:
    DialogCard(const CurrentTheme &theme, const QString &iconName, const QString &title,
               QWidget *content, int contentWidth, QWidget *parent = nullptr);

    void addAction(QPushButton *button);
    QWidget *content() const { return m_content; }
    const CurrentTheme &theme() const { return m_theme; }
    // Draws the title icon alone, 8 units before the title, instead of on its tinted square.
    void showBareIcon();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const CurrentTheme &m_theme;
    QWidget *m_content;
    QHBoxLayout *const m_actions;
    QHBoxLayout *m_titleLine = nullptr;
    QLabel *m_iconBox = nullptr;
};

} // namespace zelk
