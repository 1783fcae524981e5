/*
 * Lays out the data of one device as a picture above rows of label and value, inside a card with a
 * single closing button. The constructor collects the rows in a list first and then turns each
 * into a widget with infoRow, so list order is display order. Nothing is written back to the
 * device.
 */
#include "ui/dialogs/device_info_dialog.h"
#include "ui/theme/current_theme.h"

#include "ui/kit/layouts.h"

#include "ui/kit/buttons.h"
#include "ui/kit/dialog_card.h"
#include "ui/kit/modal_layer.h"
#include "ui/kit/themed_label.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/discovery/product_picture_box.h"
#include "ui/widgets/discovery/product_picture_loader.h"

#include <QHBoxLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace zelk {

namespace {
constexpr int labelColumnWidth = 110;
// Applied above and below each row, so two neighbouring rows are 14 apart; the layouts themselves
// add no spacing.
constexpr int rowSpacing = 7;
constexpr int spaceBelowPicture = 16;
} // namespace

ModalLayer *DeviceInfoDialog::open(const CurrentTheme &theme, QWidget *context,
                                   const Device &device, const QString &modelName,
                                   ProductPictureLoader &pictures) {
    auto *card = new DialogCard(
        theme, QStringLiteral("info_outline"), QStringLiteral("Informações do dispositivo"),
        new DeviceInfoDialog(theme, device, modelName, pictures), contentWidth);
    auto *close = buttons::flat(theme, QStringLiteral("Fechar"), buttons::Ink::Accent, true);
    card->addAction(close);
    ModalLayer *layer = ModalLayer::open(context, card);
    // The layer is the receiver of the connection, so Qt drops the connection when the layer is
    // destroyed.
    QObject::connect(close, &QPushButton::clicked, layer, &ModalLayer::close);
    return layer;
}

DeviceInfoDialog::DeviceInfoDialog(const CurrentTheme &theme, const Device &device,
                                   const QString &modelName, ProductPictureLoader &pictures,
                                   QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("deviceInfo"));
    auto *layout = layouts::borderless(new QVBoxLayout(this));
    layout->setSpacing(0);
    layout->addWidget(new ProductPictureBox(theme, QUrl(device.imageUrl()), pictures));
    layout->addSpacing(spaceBelowPicture);
    // The catalogue name comes first and the device's own model number follows: name "Hub" with
    // model "12" reads "Hub  (nº: 12) ".
    const QString model =
        modelName + QStringLiteral("  (nº: ") + device.model() + QStringLiteral(") ");
    QList<std::pair<QString, QString>> lines{
        {QStringLiteral("Host"), device.host()},
        {QStringLiteral("Modelo"), model},
        {QStringLiteral("Endereço MAC"), device.mac()},
        {QStringLiteral("Endereço IP"), device.ip()},
        {QStringLiteral("Porta"), device.port()},
        {QStringLiteral("Zelk OS"), device.firmware()},
        {QStringLiteral("Hardware"), device.hardware()},
    };
    // The row is added only when the receiving interface is known, so other devices show seven
    // rows instead of eight. It joins name, address and netmask and ends with the prefix length,
    // for example "(/24)".
    if (const ReceivingInterface &card = device.receivedOn(); card.isKnown())
        lines.append({QStringLiteral("Interface"),
                      card.name() + QStringLiteral(" — ") + card.address() +
                          QStringLiteral(", máscara ") + card.netmask() + QStringLiteral(" (/") +
                          QString::number(card.prefixLength()) + u')'});
    for (const auto &[label, value] : lines)
        layout->addWidget(infoRow(theme, label, value));
}

QWidget *DeviceInfoDialog::infoRow(const CurrentTheme &theme, const QString &label,
                                   const QString &value) {
    auto *row = new QWidget;
    row->setAccessibleName(label);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, rowSpacing, 0, rowSpacing);
    layout->setSpacing(0);
    auto *caption =
        new ThemedLabel(theme, label, 12, QFont::Medium, &ThemedLabel::secondaryTextColour);
    // Each row has its own layout, so only the fixed caption width makes the values line up in one
    // column.
    caption->setFixedWidth(labelColumnWidth);
    layout->addWidget(caption, 0, Qt::AlignTop);
    auto *valueText = new ThemedLabel(theme, value, 13, QFont::DemiBold, &ThemedLabel::textColour);
    valueText->setObjectName(QStringLiteral("infoValue"));
    // The accessible name repeats the label, so a screen reader announces "Porta: 80" and not a
    // bare number.
    valueText->setAccessibleName(label + QStringLiteral(": ") + value);
    valueText->setWordWrap(true);
    caption->setBuddy(valueText);
    // The stretch gives the value all width left by the caption, and the top alignment keeps the
    // caption beside the first line of a wrapped value.
    layout->addWidget(valueText, 1, Qt::AlignTop);
    return row;
}

} // namespace zelk
