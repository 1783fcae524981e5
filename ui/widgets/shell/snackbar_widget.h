#pragma once

#include <QImage>
#include <QWidget>

class QPropertyAnimation;

namespace zelk {

// One floating notification: slides in from below the window, stays, slides out, or goes at
// once when the user swipes it down after it has fully arrived.
class SnackbarWidget : public QWidget {
    Q_OBJECT
public:
    struct Timing {
        int slideMs = 1000;
        int shownMs = 3000; // counted from the start of the slide in
    };

    SnackbarWidget(const QString &title, const QString &message, bool isError, Timing timing,
                   QWidget *host);

    void start();
    bool isError() const { return m_isError; }
    QColor background() const;

Q_SIGNALS:
    void finished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Phase { Waiting, SlidingIn, Shown, SlidingOut, Done };

    QPoint restingPosition() const;
    QPoint hiddenPosition() const;
    void captureBackdrop();
    void slideOut();
    void finish();

    bool m_isError;
    Timing m_timing;
    Phase m_phase = Phase::Waiting;
    QPropertyAnimation *const m_slide;
    QImage m_backdrop;
    QPoint m_backdropOrigin;
    int m_dragStartY = -1;
};

} // namespace zelk
