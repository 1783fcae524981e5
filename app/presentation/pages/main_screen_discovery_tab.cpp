#include "main_screen.h"

#include "app_theme.h"
#include "device_controller.h"
#include "material_icon.h"
#include "registry.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelk {

namespace {
constexpr int spaceBelowControlBar = 20;
constexpr int spaceAroundClearLine = 10;
} // namespace

QWidget *MainScreen::_buildDiscoveryTab() {
    const AppTheme &theme = AppTheme::current();
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("discoveryTab"));
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_buildControlBar(theme.card, theme.divider, theme.text, theme.secondaryText));
    layout->addSpacing(spaceBelowControlBar);
    layout->addWidget(_buildDeviceTableCard(theme.card, theme.panelShade(), theme.divider,
                                            theme.text, theme.secondaryText),
                      1);
    layout->addSpacing(spaceAroundClearLine);
    layout->addWidget(_buildClearTableLine(theme.secondaryText));
    layout->addSpacing(spaceAroundClearLine);
    return tab;
}

QWidget *MainScreen::_buildClearTableLine(const QColor &secondaryTextColor) {
    const QString label = QStringLiteral("Limpar Tabela");
    auto *button = new QPushButton(label);
    button->setAccessibleName(label);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    button->setIcon(MaterialIcon::icon(QStringLiteral("delete_outline"), 18, secondaryTextColor));
    button->setIconSize(QSize(18, 18));
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; color: %1; border: none;"
                       " border-radius: 8px; padding: 8px 12px; font-size: 12px; }"
                       "QPushButton:hover { background: %2; }")
            .arg(secondaryTextColor.name(QColor::HexArgb),
                 AppTheme::withOpacity(secondaryTextColor, 0.08).name(QColor::HexArgb)));
    connect(button, &QPushButton::clicked, button,
            [] { state::Registry::global().find<DeviceController>().clearDevices(); });

    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(button);
    return line;
}

} // namespace zelk
