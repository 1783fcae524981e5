#pragma once

#include <QPointer>

namespace zelk {

class MyEquipmentsController;

// When the saved devices are checked every period: while the saved devices tab is shown (as
// the tab watch reports it) or, with the background choice in effect, all the time, whatever
// the window shows. The equipment controller is attached when it is made; until then the
// schedule only keeps what it was told.
class MonitoringSchedule {
public:
    void attach(MyEquipmentsController &equipments);

    void setSavedTabShown(bool shown);
    void setInBackground(bool inBackground);

    bool isSavedTabShown() const { return m_savedTabShown; }
    bool isInBackground() const { return m_inBackground; }
    bool wantsMonitoring() const { return m_savedTabShown || m_inBackground; }

private:
    void apply();

    QPointer<MyEquipmentsController> m_equipments;
    bool m_savedTabShown = false;
    bool m_inBackground = false;
};

} // namespace zelk
