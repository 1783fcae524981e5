#include "ui/widgets/saved/saved_actions.h"

#include "ui/kit/layouts.h"

#include "ui/kit/buttons.h"
#include "ui/kit/labels.h"
#include "ui/kit/material_icon.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_follower.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace zelk {

namespace {

constexpr int textButtonHeight = 48;
constexpr int actionIconSize = 22;

QPushButton *outlinedButton(const QString &text, const QString &iconName) {
    auto *button = new QPushButton(text);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(material_icon::icon(iconName, 20, AppTheme::accentGreen()));
    followTheme(button, [button] {
        const AppTheme &theme = AppTheme::current();
        button->setStyleSheet(
            QStringLiteral(
                "QPushButton { background: transparent; color: %1; border: 1px solid %2;"
                " border-radius: 10px; padding: 0 18px; font-size: 13px; font-weight: 600; }"
                "QPushButton:hover { background: %3; }"
                "QPushButton:focus { border: 2px solid %4; padding: 0 17px; }")
                .arg(labels::css(theme.text), labels::css(theme.divider),
                     labels::css(AppTheme::withOpacity(AppTheme::accentGreen(), 0.08)),
                     labels::css(theme.focusRing())));
    });
    return button;
}

} // namespace

SavedActions::SavedActions(QWidget *parent)
    : QWidget(parent),
      m_test(buttons::icon(QStringLiteral("sync"), actionIconSize, AppTheme::accentGreen(),
                           QStringLiteral("Testar Conexões"))),
      m_export(buttons::icon(QStringLiteral("download"), actionIconSize, AppTheme::accentGreen(),
                             QStringLiteral("Exportar Backup"))),
      m_import(buttons::icon(QStringLiteral("upload"), actionIconSize, AppTheme::accentGreen(),
                             QStringLiteral("Importar Backup"))),
      m_newGroup(outlinedButton(QStringLiteral("Novo Grupo"), QStringLiteral("create_new_folder"))),
      m_add(buttons::filled(QStringLiteral("Adicionar Dispositivo"), QStringLiteral("add"))) {
    setObjectName(QStringLiteral("savedActions"));
    m_newGroup->setFixedHeight(textButtonHeight);
    m_add->setFixedHeight(textButtonHeight);

    connect(m_test, &QPushButton::clicked, this, &SavedActions::testRequested);
    connect(m_export, &QPushButton::clicked, this, &SavedActions::exportRequested);
    connect(m_import, &QPushButton::clicked, this, &SavedActions::importRequested);
    connect(m_newGroup, &QPushButton::clicked, this, &SavedActions::newGroupRequested);
    connect(m_add, &QPushButton::clicked, this, &SavedActions::addRequested);

    auto *layout = layouts::borderless(new QHBoxLayout(this));
    layout->setSpacing(8);
    layout->addWidget(m_test);
    layout->addWidget(m_export);
    layout->addWidget(m_import);
    layout->addSpacing(4);
    layout->addWidget(m_newGroup);
    layout->addWidget(m_add);
}

} // namespace zelk
