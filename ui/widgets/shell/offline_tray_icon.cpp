/*
 * Keeps a tray icon in step with the equipment controller: each countsChanged signal leads to
 * showCounts, which renews the tooltip and, for a new offline count, paints the logo and badge
 * into a fresh picture. The menu and clicks on the icon only emit openRequested or quitRequested,
 * so acting on them is left to whoever connects.
 */
#include "ui/widgets/shell/offline_tray_icon.h"

#include "core/controllers/my_equipments_controller.h"
#include "ui/kit/fonts.h"
#include "ui/theme/app_theme.h"

#include <QImageReader>
#include <QMenu>
#include <QPainter>

namespace zelk {

namespace {

constexpr int badgeSize = 40;
constexpr int mostCountShown = 99;

QImage logo() {
    QImageReader reader(QStringLiteral(":/assets/logo.png"), "png");
    reader.setAutoDetectImageFormat(false);
    // The size must be set before read(), which then returns the logo already scaled to the
    // picture.
    reader.setScaledSize(QSize(OfflineTrayIcon::pictureSize, OfflineTrayIcon::pictureSize));
    return reader.read();
}

QString badgeText(int offline) {
    return offline > mostCountShown ? QStringLiteral("99+") : QString::number(offline);
}

void paintBadge(QPainter &painter, int offline) {
    // The badge fills the bottom right corner: 64 - 40 puts its top left at (24, 24).
    const QRectF badge(OfflineTrayIcon::pictureSize - badgeSize,
                       OfflineTrayIcon::pictureSize - badgeSize, badgeSize, badgeSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::errorFill());
    painter.drawEllipse(badge);
    const QString text = badgeText(offline);
    painter.setPen(Qt::white);
    // Three characters, as in "99+", need the smaller font to fit the circle; one or two digits
    // take 24.
    painter.setFont(fonts::sized(text.size() > 2 ? 15 : 24, QFont::Bold));
    painter.drawText(badge, Qt::AlignCenter, text);
}

} // namespace

OfflineTrayIcon::OfflineTrayIcon(MyEquipmentsController &equipments, QObject *parent)
    : QSystemTrayIcon(parent), m_equipments(equipments), m_menu(std::make_unique<QMenu>()) {
    m_menu->setAccessibleName(QStringLiteral("Zelk Device Discovery"));
    connect(m_menu->addAction(QStringLiteral("Abrir")), &QAction::triggered, this,
            &OfflineTrayIcon::openRequested);
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("Sair")), &QAction::triggered, this,
            &OfflineTrayIcon::quitRequested);
    // QSystemTrayIcon doesn't take ownership of its context menu, so m_menu has to keep it alive.
    setContextMenu(m_menu.get());
    connect(this, &QSystemTrayIcon::activated, this, [this](ActivationReason reason) {
        if (reason == Trigger || reason == DoubleClick)
            Q_EMIT openRequested();
    });
    connect(&m_equipments, &MyEquipmentsController::countsChanged, this,
            &OfflineTrayIcon::showCounts);
    // Gives the icon its first picture without waiting for a signal; the initial -1 differs from a
    // count of 0, so that is painted too.
    showCounts();
}

// Defined here, where QMenu is a complete type, as the unique_ptr needs that to delete it.
OfflineTrayIcon::~OfflineTrayIcon() = default;

QString OfflineTrayIcon::countText(int offline, int total) {
    // Tested first, because with nothing saved the offline count is zero as well and the next case
    // would hide this one.
    if (total == 0)
        return QStringLiteral("Nenhum dispositivo salvo");
    if (offline == 0)
        return QStringLiteral("Nenhum dispositivo offline");
    if (offline == 1)
        return QStringLiteral("1 dispositivo offline");
    return QStringLiteral("%1 dispositivos offline").arg(offline);
}

QImage OfflineTrayIcon::picture(int offline) {
    QImage image(pictureSize, pictureSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before the logo is blended
    // in.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(0, 0, logo());
    if (offline > 0)
        paintBadge(painter, offline);
    return image;
}

// The icon is painted again only when the count changes: results that change nothing come
// every check period.
void OfflineTrayIcon::showCounts() {
    const int offline = m_equipments.offlineCount();
    // Set before the early return because the total can change alone: going from 0 to 5 saved
    // devices, none offline, changes the text but not the picture.
    setToolTip(QStringLiteral("Zelk Device Discovery\n") +
               countText(offline, m_equipments.totalCount()));
    if (offline == m_shownOfflineCount)
        return;
    m_shownOfflineCount = offline;
    setIcon(QIcon(QPixmap::fromImage(picture(offline))));
}

} // namespace zelk
