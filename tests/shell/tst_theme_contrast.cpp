/*
 * Measures the contrast between the colours the themes give and those they are drawn on, and fails
 * where a pair falls below its minimum. The data function builds one row per pair for the light
 * and the dark theme: texts and focus ring on the plain surfaces, then the device table's row in
 * its four states, then white on the two fills. The test function runs once per row and compares
 * the computed ratio with the row's own minimum, so covering a new pair takes just another data
 * row.
 */
#include "ui/theme/app_theme.h"
#include "ui/widgets/discovery/device_row_delegate.h"

#include <QTest>

#include <cmath>
#include <tuple>

using namespace zelk;

namespace {

// Undoes the sRGB curve of each channel and weighs the results; the weights add up to 1, so black
// gives 0 and white 1. Alpha is not read, so a translucent colour must be blended with its
// background before it comes here.
double luminance(const QColor &colour) {
    auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

// The order of the two colours does not matter. White on black gives (1 + 0.05) / (0 + 0.05) = 21,
// two equal colours give 1, and the added 0.05 keeps the divisor above zero.
double contrast(const QColor &a, const QColor &b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// WCAG 2.1 AA: 4.5:1 for text, 3:1 for focus indicators and other graphics.
class TestThemeContrast : public QObject {
    Q_OBJECT

    // Every text and chip of a row of the device table on what it lies on, in each state of
    // the row; the "Mais Ações" icon and the focus ring as graphics.
    static void addDeviceRowPairs(const AppTheme &theme, const QByteArray &name) {
        // Each state but the plain one ends in a space, so names read "dark row: host" or "dark
        // selected hovered row: host".
        for (const auto &[state, selected, hovered] :
             {std::tuple{"", false, false}, std::tuple{"hovered ", false, true},
              std::tuple{"selected ", true, false}, std::tuple{"selected hovered ", true, true}}) {
            const DeviceRowDelegate::Shades shades =
                DeviceRowDelegate::shades(theme, selected, hovered);
            const QByteArray row = name + state + "row: ";
            const std::tuple<const char *, QColor, QColor> text[] = {
                {"host", theme.text, shades.row},
                {"model and MAC", theme.secondaryText, shades.row},
                {"IP", theme.accentText(), shades.row},
                {"version chip", theme.accentText(), shades.versionChip},
                {"saved chip", theme.accentText(), shades.savedChip},
                {"MAC warning chip", theme.errorText(), shades.macChip},
                {"IP warning chip", theme.warningText(), shades.ipChip},
            };
            for (const auto &[what, foreground, background] : text)
                QTest::newRow(QByteArray(row + what).constData())
                    << foreground << background << 4.5;
            QTest::newRow(QByteArray(row + "action icon").constData())
                << AppTheme::accentGreen() << shades.row << 3.0;
            QTest::newRow(QByteArray(row + "focus ring").constData())
                << theme.focusRing() << shades.row << 3.0;
        }
    }

private Q_SLOTS:
    void pairsMeetTheirMinimum_data() {
        // Qt Test checks each value against its column's type, so the minimum must be written 3.0,
        // not 3.
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("minimum");
        for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark()}) {
            const QByteArray name = theme->isDark() ? "dark " : "light ";
            for (const auto &[surfaceName, surface] :
                 {std::pair{"card", theme->card}, std::pair{"background", theme->background}}) {
                const QByteArray on = QByteArray(" on ") + surfaceName;
                const std::pair<const char *, QColor> text[] = {
                    {"text", theme->text},
                    {"secondary text", theme->secondaryText},
                    {"green text", theme->accentText()},
                    {"red text", theme->errorText()},
                    {"orange text", theme->warningText()},
                };
                for (const auto &[what, colour] : text)
                    QTest::newRow(QByteArray(name + what + on).constData())
                        << colour << surface << 4.5;
                QTest::newRow(QByteArray(name + "focus ring" + on).constData())
                    << theme->focusRing() << surface << 3.0;
            }
            QTest::newRow(QByteArray(name + "focus ring on divider").constData())
                << theme->focusRing() << theme->divider << 3.0;
            QTest::newRow(QByteArray(name + "text on panel shade").constData())
                << theme->text << theme->panelShade() << 4.5;
            addDeviceRowPairs(*theme, name);
        }
        // The fills take no theme, so they stand outside the loop. Qt::white is an enum value and
        // needs wrapping to fit the QColor column.
        QTest::newRow("white on green fill") << QColor(Qt::white) << AppTheme::accentFill() << 4.5;
        QTest::newRow("white on red fill") << QColor(Qt::white) << AppTheme::errorFill() << 4.5;
    }

    void pairsMeetTheirMinimum() {
        QFETCH(QColor, foreground);
        QFETCH(QColor, background);
        QFETCH(double, minimum);
        const double ratio = contrast(foreground, background);
        // The unrounded ratio decides: 4.496 fails a minimum of 4.5 although the message prints it
        // as 4.50:1.
        if (ratio < minimum)
            QFAIL(qPrintable(QStringLiteral("%1 on %2: %3:1")
                                 .arg(foreground.name(), background.name())
                                 .arg(ratio, 0, 'f', 2)));
    }
};

QTEST_GUILESS_MAIN(TestThemeContrast)
#include "tst_theme_contrast.moc"
