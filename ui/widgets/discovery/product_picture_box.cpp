/*
 * Loads one product picture and paints it scaled inside a rounded box. The constructor puts the
 * spinner in place and starts fetch, which waits for the loader and hands the image to showResult;
 * that stores it and asks for a repaint. A null m_picture stands for both "still loading" and
 * "failed", and the child widgets tell the two apart.
 */
#include "ui/widgets/discovery/product_picture_box.h"

#include "ui/kit/layouts.h"

#include "ui/kit/labels.h"
#include "ui/kit/material_icon.h"
#include "ui/kit/progress_spinner.h"
#include "ui/kit/rounded_box.h"
#include "ui/theme/current_theme.h"
#include "ui/widgets/discovery/product_picture_loader.h"

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace zelk {

namespace {

// Used by the layout and by paintEvent, so the spinner, the fallback and the picture share the
// same inner area.
constexpr int picturePadding = 12;
constexpr int cornerRadius = 12;
constexpr int spinnerDiameter = 32;

QWidget *buildFallback(const QColor &secondaryText) {
    // Has no parent yet; the box's layout adopts it when it is added there.
    auto *fallback = new QWidget;
    auto *layout = layouts::borderless(new QVBoxLayout(fallback));
    layout->setSpacing(8);
    layout->addStretch(1);
    layout->addWidget(material_icon::label(QStringLiteral("hardware"), 48,
                                           AppTheme::withOpacity(secondaryText, 0.4)),
                      0, Qt::AlignHCenter);
    layout->addWidget(
        labels::text(QStringLiteral("Imagem indisponível"), 12, QFont::Normal, secondaryText), 0,
        Qt::AlignHCenter);
    layout->addStretch(1);
    return fallback;
}

} // namespace

ProductPictureBox::ProductPictureBox(const CurrentTheme &theme, QUrl pictureUrl,
                                     ProductPictureLoader &loader, QWidget *parent)
    : QWidget(parent), m_theme(theme),
      m_spinner(new ProgressSpinner(spinnerDiameter, 2, AppTheme::accentGreen())),
      m_fallback(buildFallback(m_theme.colours().secondaryText)) {
    setObjectName(QStringLiteral("productPicture"));
    setAccessibleName(QStringLiteral("Imagem do produto"));
    setFixedHeight(boxHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(picturePadding, picturePadding, picturePadding, picturePadding);
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    layout->addWidget(m_fallback);
    m_fallback->hide();
    // Must come last: for an empty address the loader answers without suspending, so showResult
    // runs inside this constructor, and a later hide() would cover up its fallback. The returned
    // task is dropped, and the coroutine carries on by itself.
    fetch(std::move(pictureUrl), loader);
}

// The address is taken by value because the coroutine outlives the constructor call. The loader is
// only referenced and must live until the load ends.
QCoro::Task<> ProductPictureBox::fetch(QUrl pictureUrl, ProductPictureLoader &loader) {
    // The box can be destroyed while the picture loads, so after the wait no member may be touched
    // until this pointer proves it still exists.
    QPointer<ProductPictureBox> self(this);
    const QImage picture = co_await loader.load(std::move(pictureUrl));
    if (self)
        self->showResult(picture);
}

void ProductPictureBox::showResult(const QImage &picture) {
    m_picture = picture;
    m_spinner->hide();
    m_fallback->setVisible(picture.isNull());
    update();
}

void ProductPictureBox::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const AppTheme &theme = m_theme.colours();
    rounded_box::paint(painter, rect(), cornerRadius,
                       theme.isDark() ? QColor::fromRgba(0xFF0F172A) : QColor::fromRgba(0xFFF1F5F9),
                       theme.divider);
    // While loading or after a failure only the background is painted here; the visible child
    // draws itself on top.
    if (m_picture.isNull())
        return;
    const QRect area =
        rect().adjusted(picturePadding, picturePadding, -picturePadding, -picturePadding);
    // Fits the picture whole, enlarging small ones too. In a box 400 wide and 160 high the area is
    // 376 x 136, so an 800 x 600 picture becomes 181 x 136, centred.
    QSize size = m_picture.size();
    size.scale(area.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(), size);
    target.moveCenter(area.center());
    painter.drawImage(target, m_picture);
}

} // namespace zelk
