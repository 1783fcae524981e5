#pragma once

#include "core/domain/entities/device.h"

#include <QWidget>

namespace zelk {

class CurrentTheme;

class ModalLayer;
class ProductPictureLoader;

// "Informações do dispositivo": the product picture and every field of a discovered device,
// read-only, closed by "Fechar" or a click beside it.
class DeviceInfoDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int contentWidth = 500;

    // Opens the dialog over the window of context and returns its layer. modelName is the
    // product's name (the product catalogue's).
    static ModalLayer *open(const CurrentTheme &theme, QWidget *context, const Device &device,
                            const QString &modelName, ProductPictureLoader &pictures);

    DeviceInfoDialog(const CurrentTheme &theme, const Device &device, const QString &modelName,
                     ProductPictureLoader &pictures, QWidget *parent = nullptr);

private:
    // One line: the label in a column of its own, the value beside it, wrapping if needed.
    static QWidget *infoRow(const CurrentTheme &theme, const QString &label, const QString &value);
};

} // namespace zelk
