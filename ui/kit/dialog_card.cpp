/*
 * Stacks a title line, the content and a row of actions in a vertical layout. The constructor
 * builds all three but leaves the action row with just a stretch, so buttons given to addAction()
 * gather at the right in call order. Icon and title take their colours through followTheme(),
 * while paintEvent() reads the card colour from the theme itself.
 */
#include "ui/kit/dialog_card.h"

#include "ui/kit/fonts.h"

#include "ui/kit/accessibility_factory.h"
#include "ui/kit/material_icon.h"
#include "ui/theme/current_theme.h"
#include "ui/theme/theme_follower.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelk {

DialogCard::DialogCard(const CurrentTheme &theme, const QString &iconName, const QString &title, QWidget *content,
                       int contentWidth, QWidget *parent)
    : QWidget(parent), m_theme(theme), m_content(content), m_actions(new QHBoxLayout) {
    installAccessibilityFactory();
    setObjectName(QStringLiteral("dialogCard"));
    setAccessibleName(title);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(20);

    auto *titleLine = new QHBoxLayout;
    m_titleLine = titleLine;
    titleLine->setSpacing(12);
    if (!iconName.isEmpty()) {
        auto *iconBox = new QLabel;
        m_iconBox = iconBox;
        followTheme(iconBox, theme, [iconBox, &theme, iconName] {
            iconBox->setPixmap(
                material_icon::pixmap(iconName, 24, theme.colours().accentText()));
        });
        iconBox->setFixedSize(40, 40);
        iconBox->setAlignment(Qt::AlignCenter);
        // The accent is asked for without a theme, so this style is set once, outside the
        // callback. HexArgb keeps the 0.12 opacity.
        iconBox->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 10px;")
                .arg(AppTheme::withOpacity(AppTheme::accentGreen(), 0.12).name(QColor::HexArgb)));
        titleLine->addWidget(iconBox);
    }
    // Titles often carry a name from the network or from a backup file: never rich text.
    auto *titleLabel = new QLabel(title);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setObjectName(QStringLiteral("dialogTitle"));
    fonts::resize(titleLabel, 18, QFont::Bold);
    followTheme(titleLabel, theme, [titleLabel, &theme] {
        titleLabel->setStyleSheet(
            QStringLiteral("color: %1;").arg(theme.colours().text.name()));
    });
    titleLine->addWidget(titleLabel, 1);
    layout->addLayout(titleLine);

    // The content sets the card's least width: 360 gives 24 + 360 + 24 = 408.
    content->setFixedWidth(contentWidth);
    layout->addWidget(content);

    m_actions->setSpacing(8);
    m_actions->addStretch(1);
    layout->addLayout(m_actions);
}

void DialogCard::addAction(QPushButton *button) {
    m_actions->addWidget(button);
}

// Does nothing on a card built without an icon name. The box shrinks from 40 to 24, the size of
// the icon's pixmap.
void DialogCard::showBareIcon() {
    if (!m_iconBox)
        return;
    m_iconBox->setStyleSheet(QStringLiteral("background: transparent;"));
    m_iconBox->setFixedSize(24, 24);
    m_titleLine->setSpacing(8);
}

// Pixels outside the rounded shape are left unpainted, so what lies behind the card shows at its
// corners.
void DialogCard::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 16, 16);
    painter.fillPath(shape, m_theme.colours().card);
}

} // namespace zelk
