#pragma once

#include <QWidget>

namespace zelk {

// The reachability badge of a saved device: a tinted disc holding a glowing dot, green when
// online and grey when offline, with "Online" / "Offline" as its tooltip.
class StatusDot : public QWidget {
    Q_OBJECT
public:
    explicit StatusDot(bool online = false, QWidget *parent = nullptr);

    bool isOnline() const { return m_online; }
    void setOnline(bool online);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void describeState();
    QColor stateColor() const;

    bool m_online;
};

} // namespace zelk
