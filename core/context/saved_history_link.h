#pragma once

#include "core/history/reachability_recorder.h"

#include <QObject>

namespace zelk {

class MyEquipmentsController;

namespace history {
class HistoryStore;
}

// Ties the saved list to its reachability history: the checks' results are recorded, a
// deleted device (alone or with its group) takes its history with it, and the saved rows'
// 24-hour strips are read from the file whenever the saved list is loaded, which may already
// have happened while the controller was made (a preferences file read at once).
class SavedHistoryLink : public QObject {
    Q_OBJECT
public:
    SavedHistoryLink(MyEquipmentsController &equipments, history::HistoryStore &store,
                     QObject *parent = nullptr);

private:
    void loadStrips();

    MyEquipmentsController &m_equipments;
    history::HistoryStore &m_store;
    history::ReachabilityRecorder m_recorder;
};

} // namespace zelk
