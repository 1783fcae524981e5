/*
 * Runs one notification box through its phases: waiting, sliding in, shown, sliding out, done. A
 * single animation of the position serves both slides, a timer begins the second, and a downward
 * swipe at rest skips straight to the end. The phase decides what a timer, mouse or animation
 * event may still do. The box deletes itself after emitting finished, so start() is meant to be
 * called once per object.
 */
#include "ui/widgets/shell/snackbar_widget.h"

#include "ui/kit/fonts.h"

#include "ui/kit/accessibility_factory.h"
#include "ui/theme/app_theme.h"

#include <QAccessible>
#include <QEvent>
#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>

namespace zelk {

namespace {

constexpr int maxWidth = 380;
constexpr int sidePadding = 16;
constexpr int bottomGap = 24;
constexpr int radius = 10;
constexpr qreal blurSigma = 7;
constexpr int swipeDistance = 12;

QLabel *makeLabel(const QString &text, int pixelSize, bool bold, const QColor &color) {
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText); // messages may quote addresses from the network
    fonts::resize(label, pixelSize, bold ? QFont::Bold : QFont::Normal);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setWordWrap(true);
    return label;
}

int textWidth(const QLabel *label) {
    return QFontMetrics(label->font()).horizontalAdvance(label->text()) + 1;
}

// QGraphicsBlurEffect works on scene items, so the image passes through a temporary scene that
// owns the item and, through it, the effect.
QImage blurred(const QImage &source, qreal sigma) {
    QGraphicsScene scene;
    auto *item = scene.addPixmap(QPixmap::fromImage(source));
    auto *effect = new QGraphicsBlurEffect;
    // Qt's blur radius spans about three standard deviations.
    effect->setBlurRadius(sigma * 3);
    effect->setBlurHints(QGraphicsBlurEffect::QualityHint);
    item->setGraphicsEffect(effect);
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    // The explicit source rectangle keeps the result aligned with the input, since the blur makes
    // the item's bounds larger than the image.
    scene.render(&painter, QRectF(), QRectF(QPointF(), source.size()));
    return result;
}

} // namespace

SnackbarWidget::SnackbarWidget(const QString &title, const QString &message, bool isError,
                               Timing timing, QWidget *host)
    : QWidget(host), m_isError(isError), m_timing(timing),
      m_slide(new QPropertyAnimation(this, "pos", this)) {
    installAccessibilityFactory();
    setObjectName(QStringLiteral("snackbar"));
    setAccessibleName(title);
    setAccessibleDescription(message);
    auto *titleLabel = makeLabel(title, 13, true, Qt::white);
    titleLabel->setObjectName(QStringLiteral("snackbarTitle"));
    auto *messageLabel = makeLabel(message, 12, false, Qt::white);
    messageLabel->setObjectName(QStringLiteral("snackbarMessage"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(sidePadding, 12, sidePadding, 12);
    layout->setSpacing(6);
    layout->addWidget(titleLabel);
    layout->addWidget(messageLabel);

    // The box is as wide as its longer text plus padding, up to the limit: texts of 100 and 200
    // give 200 + 32 = 232, while one of 500 stops at 380 and wraps.
    const int width = std::min(maxWidth, std::max(textWidth(titleLabel), textWidth(messageLabel)) +
                                             2 * sidePadding);
    setFixedWidth(width);
    // Wrapped labels have a height only for a given width, so the width must be settled first.
    setFixedHeight(layout->heightForWidth(width));

    m_slide->setDuration(m_timing.slideMs);
    m_slide->setEasingCurve(QEasingCurve::OutCirc);
    host->installEventFilter(this);
    hide();
}

QColor SnackbarWidget::background() const {
    // Both hold white text at 4.5:1 or more.
    return m_isError ? AppTheme::errorFill() : AppTheme::accentFill();
}

QPoint SnackbarWidget::restingPosition() const {
    const QWidget *host = parentWidget();
    // In a host of 1000 by 700, a box of 300 by 60 rests at x = 350 and y = 700 - 24 - 60 = 616.
    return {(host->width() - width()) / 2, host->height() - bottomGap - height()};
}

QPoint SnackbarWidget::hiddenPosition() const {
    // With its top on the host's bottom edge, the box is clipped away entirely.
    return {(parentWidget()->width() - width()) / 2, parentWidget()->height()};
}

void SnackbarWidget::start() {
    // Taken while the box is still hidden, otherwise the grab would contain the box itself.
    captureBackdrop();
    move(hiddenPosition());
    show();
    raise();
    m_phase = Phase::SlidingIn;
    m_slide->setStartValue(hiddenPosition());
    m_slide->setEndValue(restingPosition());
    // Both slides end in this one signal, and the phase tells which it was. Stopping the animation
    // early doesn't emit it.
    connect(m_slide, &QPropertyAnimation::finished, this, [this] {
        if (m_phase == Phase::SlidingIn)
            m_phase = Phase::Shown;
        else if (m_phase == Phase::SlidingOut)
            finish();
    });
    m_slide->start();
    QAccessibleEvent announcement(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&announcement);
    // The time includes the slide in: with the defaults, 3000 - 1000 leaves about 2000 ms at rest.
    QTimer::singleShot(m_timing.shownMs, this, &SnackbarWidget::slideOut);
}

void SnackbarWidget::slideOut() {
    // The timer still fires if a swipe has ended the box but its deletion is pending.
    if (m_phase == Phase::SlidingOut || m_phase == Phase::Done)
        return;
    m_phase = Phase::SlidingOut;
    m_slide->stop();
    // Starting from the present position avoids a jump when the box is being dragged or hasn't
    // arrived yet.
    m_slide->setStartValue(pos());
    m_slide->setEndValue(hiddenPosition());
    m_slide->start();
}

void SnackbarWidget::finish() {
    if (m_phase == Phase::Done)
        return;
    m_phase = Phase::Done;
    hide();
    Q_EMIT finished();
    // Deletion is deferred because finish() can run inside this widget's own mouse handler or its
    // animation's signal.
    deleteLater();
}

// The content under the box is blurred: a blurred copy of the strip the box travels through.
void SnackbarWidget::captureBackdrop() {
    QWidget *host = parentWidget();
    const QPoint resting = restingPosition();
    // The strip reaches from the resting top to the host's bottom edge: for a box 60 high that is
    // 60 + 24 = 84.
    const QRect strip(resting.x(), resting.y(), width(), host->height() - resting.y());
    m_backdropOrigin = strip.topLeft();
    m_backdrop = blurred(host->grab(strip).toImage(), blurSigma);
}

void SnackbarWidget::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.setClipPath(shape);
    if (!m_backdrop.isNull())
        painter.drawImage(m_backdropOrigin - pos(), m_backdrop);
    painter.fillPath(shape, background());
}

void SnackbarWidget::mousePressEvent(QMouseEvent *event) {
    // -1 means no drag, so a press during a slide is ignored. Global coordinates are used because
    // the box moves under the pointer, which would shift local ones.
    m_dragStartY = m_phase == Phase::Shown ? int(event->globalPosition().y()) : -1;
}

void SnackbarWidget::mouseMoveEvent(QMouseEvent *event) {
    if (m_dragStartY < 0 || m_phase != Phase::Shown)
        return;
    // Clamped at zero, so dragging upwards doesn't lift the box.
    const int dragged = std::max(0, int(event->globalPosition().y()) - m_dragStartY);
    move(restingPosition() + QPoint(0, dragged));
}

void SnackbarWidget::mouseReleaseEvent(QMouseEvent *event) {
    if (m_dragStartY < 0 || m_phase != Phase::Shown)
        return;
    const int dragged = int(event->globalPosition().y()) - m_dragStartY;
    m_dragStartY = -1;
    // 12 or more downwards dismisses the box; 11, or an upward drag, puts it back.
    if (dragged >= swipeDistance)
        finish();
    else
        move(restingPosition());
}

bool SnackbarWidget::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && m_phase == Phase::Shown)
        move(restingPosition());
    return QWidget::eventFilter(watched, event);
}

} // namespace zelk
