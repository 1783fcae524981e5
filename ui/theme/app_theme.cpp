#include "ui/theme/app_theme.h"


namespace zelk {

namespace {

QColor argb(QRgb value) {
    return QColor::fromRgba(value);
}

const AppTheme lightTheme{
    ThemeMode::Light,
    argb(0xFFF1F5F9), // background
    argb(0xFFFFFFFF), // card
    argb(0xFFE2E8F0), // divider
    argb(0xFF05954D), // primary
    argb(0xFFFFFFFF), // app bar background
    argb(0xFF0F172A), // app bar foreground
    argb(0xFF05954D), // scheme primary
    argb(0xFFFFFFFF), // on primary
    argb(0xFF03DAC6), // secondary
    argb(0xFF000000), // on secondary
    argb(0xFFB00020), // error
    argb(0xFFFFFFFF), // on error
    argb(0xFFFFFFFF), // surface
    argb(0xFF0F172A), // text
    argb(0xFF59687C), // secondary text
    argb(0xFFFFFFFF), // scheme background
    argb(0xFF000000), // on background
};

const AppTheme darkTheme{
    ThemeMode::Dark,
    argb(0xFF0F172A), // background
    argb(0xFF1E293B), // card
    argb(0xFF334155), // divider
    argb(0xFF05954D), // primary
    argb(0xFF1E293B), // app bar background
    argb(0xFFF8FAFC), // app bar foreground
    argb(0xFF05954D), // scheme primary
    argb(0xFF000000), // on primary
    argb(0xFF03DAC6), // secondary
    argb(0xFF000000), // on secondary
    argb(0xFFCF6679), // error
    argb(0xFF000000), // on error
    argb(0xFF1E293B), // surface
    argb(0xFFF8FAFC), // text
    argb(0xFF94A3B8), // secondary text
    argb(0xFF121212), // scheme background
    argb(0xFFFFFFFF), // on background
};


} // namespace

QColor AppTheme::panelShade() const {
    return isDark() ? argb(0xFF0F172A) : argb(0xFFE2E8F0);
}

QColor AppTheme::accentText() const {
    return isDark() ? argb(0xFF07C666) : argb(0xFF036D39);
}

QColor AppTheme::errorText() const {
    return isDark() ? argb(0xFFFF8484) : argb(0xFFBF0000);
}

QColor AppTheme::warningText() const {
    return isDark() ? accentOrange() : argb(0xFF9C4E00);
}

QColor AppTheme::focusRing() const {
    return isDark() ? argb(0xFF07C667) : argb(0xFF04773E);
}

QPalette AppTheme::palette() const {
    QPalette result;
    result.setColor(QPalette::Window, background);
    result.setColor(QPalette::WindowText, text);
    result.setColor(QPalette::Base, card);
    result.setColor(QPalette::AlternateBase, background);
    result.setColor(QPalette::Text, text);
    result.setColor(QPalette::PlaceholderText, secondaryText);
    result.setColor(QPalette::Button, card);
    result.setColor(QPalette::ButtonText, text);
    result.setColor(QPalette::Highlight, primary);
    result.setColor(QPalette::HighlightedText, argb(0xFFFFFFFF));
    result.setColor(QPalette::ToolTipBase, card);
    result.setColor(QPalette::ToolTipText, text);
    result.setColor(QPalette::Mid, divider);
    result.setColor(QPalette::Midlight, divider);
    result.setColor(QPalette::Light, card);
    result.setColor(QPalette::Dark, divider);
    result.setColor(QPalette::Disabled, QPalette::Text, secondaryText);
    result.setColor(QPalette::Disabled, QPalette::WindowText, secondaryText);
    result.setColor(QPalette::Disabled, QPalette::ButtonText, secondaryText);
    return result;
}

const AppTheme &AppTheme::light() {
    return lightTheme;
}

const AppTheme &AppTheme::dark() {
    return darkTheme;
}

const AppTheme &AppTheme::forMode(ThemeMode mode) {
    return mode == ThemeMode::Dark ? darkTheme : lightTheme;
}

QColor AppTheme::withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QColor AppTheme::blended(const QColor &color, double opacity, const QColor &below) {
    const auto mix = [opacity](float top, float bottom) {
        return float(top * opacity + bottom * (1 - opacity));
    };
    return QColor::fromRgbF(mix(color.redF(), below.redF()), mix(color.greenF(), below.greenF()),
                            mix(color.blueF(), below.blueF()));
}

} // namespace zelk
