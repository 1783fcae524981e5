/*
 * Switches one button between an idle and a scanning look. The constructor adds both icons to the
 * layout, and setScanning shows one of them, so it also sets the starting state. The fill follows
 * the enabled state, which setScanning controls, rather than a flag of its own.
 */
#include "ui/widgets/discovery/search_button.h"

#include "ui/kit/material_icon.h"
#include "ui/kit/progress_spinner.h"
#include "ui/kit/themed_label.h"
#include "ui/theme/current_theme.h"

#include <QHBoxLayout>

namespace zelk {

SearchButton::SearchButton(const CurrentTheme &theme, QWidget *parent)
    : BarButton(theme, parent),
      m_magnifier(material_icon::label(QStringLiteral("search"), 20, Qt::white)),
      m_spinner(new ProgressSpinner(18, 2, Qt::white)),
      m_label(new ThemedLabel(m_theme, idleLabel, 13, QFont::Bold, &ThemedLabel::whiteColour)) {
    setObjectName(QStringLiteral("searchButton"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->setSpacing(8);
    layout->addWidget(m_magnifier);
    layout->addWidget(m_spinner);
    layout->addWidget(m_label);
    // The children cover most of the button and would otherwise be the target of the click; this
    // way the mouse events reach the button itself.
    for (QWidget *child : {static_cast<QWidget *>(m_magnifier), static_cast<QWidget *>(m_spinner),
                           static_cast<QWidget *>(m_label)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    setScanning(false);
}

void SearchButton::setScanning(bool scanning) {
    m_magnifier->setVisible(!scanning);
    m_spinner->setVisible(scanning);
    m_label->setText(scanning ? scanningLabel : idleLabel);
    // The visible text sits in a child label, so a screen reader gets the button's name from here.
    setAccessibleName(m_label->text());
    setEnabled(!scanning);
    // The two texts differ in width, so the surrounding layout has to ask for the size again.
    updateGeometry();
    update();
}

QColor SearchButton::fill() const {
    const QColor green = AppTheme::accentGreen();
    return isEnabled() ? green : AppTheme::withOpacity(green, 0.6);
}

// White stands out on the green fill.
QColor SearchButton::innerFocusLine() const {
    return Qt::white;
}

} // namespace zelk
