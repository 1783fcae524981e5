/*
 * Turns events of the saved list into calls on the history store: removed ids are forgotten one by
 * one, and each model reset requests the strips of the devices then listed, while the recorder
 * links the controller's reachability monitor to the same store.
 */
#include "core/context/saved_history_link.h"

#include "core/controllers/my_equipments_controller.h"
#include "core/history/history_store.h"

#include <QAbstractItemModel>

namespace zelk {

SavedHistoryLink::SavedHistoryLink(MyEquipmentsController &equipments, history::HistoryStore &store,
                                   QObject *parent)
    : QObject(parent), m_equipments(equipments), m_store(store),
      m_recorder(equipments.reachabilityMonitor(), store) {
    connect(&equipments, &MyEquipmentsController::equipmentRemoved, this,
            [this](const QStringList &ids) {
                for (const QString &id : ids)
                    m_store.forget(id);
            });
    connect(equipments.equipmentModel(), &QAbstractItemModel::modelReset, this,
            &SavedHistoryLink::loadStrips);
    // A reset that came before the connection above was missed, so a list that is already filled
    // is handled here; an empty one waits for the next reset.
    if (!equipments.equipments().isEmpty())
        loadStrips();
}

void SavedHistoryLink::loadStrips() {
    QStringList ids;
    ids.reserve(m_equipments.equipments().size());
    for (const SavedEquipment &equipment : m_equipments.equipments())
        ids.append(equipment.id());
    m_store.loadStrips(ids);
}

} // namespace zelk
