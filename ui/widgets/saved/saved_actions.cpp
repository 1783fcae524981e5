/*
 * Builds a row of five buttons and passes each click on as a signal of the widget, leaving the
 * work to whoever connects to it. The buttons are made in the initialiser list, three as icons and
 * one filled by the shared kit, and one outlined by a local helper that restyles it with the
 * theme. The constructor then connects them and lays them out, and no state changes after that.
 */
#include "ui/widgets/saved/saved_actions.h"

#include "ui/kit/layouts.h"

#include "ui/kit/buttons.h"
#include "ui/kit/labels.h"
#include "ui/kit/material_icon.h"
#include "ui/theme/current_theme.h"
#include "ui/theme/theme_follower.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace zelk {

namespace {

constexpr int textButtonHeight = 48;
constexpr int actionIconSize = 22;

QPushButton *outlinedButton(const CurrentTheme &theme, const QString &text,
                            const QString &iconName) {
    auto *button = new QPushButton(text);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(material_icon::icon(iconName, 20, AppTheme::accentGreen()));
    // The closure keeps a reference to the theme and reads the colours each time it runs, so a
    // restyle picks up the current ones. The theme must therefore outlive the button.
    followTheme(button, theme, [button, &theme] {
        const AppTheme &colours = theme.colours();
        // The focus border is one pixel thicker and the side padding one pixel smaller, so the
        // text keeps its place sideways: 1 + 18 and 2 + 17 both make 19.
        button->setStyleSheet(
            QStringLiteral(
                "QPushButton { background: transparent; color: %1; border: 1px solid %2;"
                " border-radius: 10px; padding: 0 18px; font-size: 13px; font-weight: 600; }"
                "QPushButton:hover { background: %3; }"
                "QPushButton:focus { border: 2px solid %4; padding: 0 17px; }")
                .arg(labels::css(colours.text), labels::css(colours.divider),
                     labels::css(AppTheme::withOpacity(AppTheme::accentGreen(), 0.08)),
                     labels::css(colours.focusRing())));
    });
    return button;
}

} // namespace

SavedActions::SavedActions(const CurrentTheme &theme, QWidget *parent)
    : QWidget(parent), m_theme(theme),
      m_test(buttons::icon(m_theme, QStringLiteral("sync"), actionIconSize, AppTheme::accentGreen(),
                           QStringLiteral("Testar Conexões"))),
      m_export(buttons::icon(m_theme, QStringLiteral("download"), actionIconSize,
                             AppTheme::accentGreen(), QStringLiteral("Exportar Backup"))),
      m_import(buttons::icon(m_theme, QStringLiteral("upload"), actionIconSize,
                             AppTheme::accentGreen(), QStringLiteral("Importar Backup"))),
      m_newGroup(
          outlinedButton(theme, QStringLiteral("Novo Grupo"), QStringLiteral("create_new_folder"))),
      m_add(buttons::filled(m_theme, QStringLiteral("Adicionar Dispositivo"),
                            QStringLiteral("add"))) {
    setObjectName(QStringLiteral("savedActions"));
    m_newGroup->setFixedHeight(textButtonHeight);
    m_add->setFixedHeight(textButtonHeight);

    connect(m_test, &QPushButton::clicked, this, &SavedActions::testRequested);
    connect(m_export, &QPushButton::clicked, this, &SavedActions::exportRequested);
    connect(m_import, &QPushButton::clicked, this, &SavedActions::importRequested);
    connect(m_newGroup, &QPushButton::clicked, this, &SavedActions::newGroupRequested);
    connect(m_add, &QPushButton::clicked, this, &SavedActions::addRequested);

    // The buttons were made without this widget as parent; adding them to its layout makes them
    // its children, which then go with it. The extra spacing sets the icons apart from the text
    // buttons.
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
