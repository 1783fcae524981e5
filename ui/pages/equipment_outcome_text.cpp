#include "ui/pages/equipment_outcome_text.h"

#include "core/controllers/my_equipments_controller.h"
#include "core/equipment/equipment_outcome.h"
#include "core/notifications/notifier.h"

namespace zelk {

using Kind = EquipmentOutcome::Kind;

QString equipment_outcome_text::title(const EquipmentOutcome &outcome) {
    switch (outcome.kind) {
    case Kind::AlreadySaved:
        return QStringLiteral("Atenção");
    case Kind::BackupExported:
    case Kind::GroupExported:
        return QStringLiteral("Sucesso");
    case Kind::InvalidBackup:
        return QStringLiteral("Arquivo Inválido");
    case Kind::BackupImported:
        return QStringLiteral("Backup Importado");
    default:
        return QStringLiteral("Erro");
    }
}

QString equipment_outcome_text::message(const EquipmentOutcome &outcome) {
    switch (outcome.kind) {
    case Kind::ListsUnreadable:
        return outcome.copyKept
                   ? QStringLiteral("Não foi possível ler a lista salva de Meus Dispositivos. Uma "
                                    "cópia dos dados originais foi guardada.")
                   : QStringLiteral("Não foi possível ler a lista salva de Meus Dispositivos.");
    case Kind::GroupNameTaken:
        return QStringLiteral("Já existe um grupo com este nome");
    case Kind::AlreadySaved:
        return QStringLiteral("Este dispositivo já está cadastrado em Meus Equipamentos");
    case Kind::BackupExported:
        return QStringLiteral("Backup exportado com sucesso!");
    case Kind::GroupExported:
        return QStringLiteral("Grupo \"") + outcome.name +
               QStringLiteral("\" exportado com sucesso!");
    case Kind::GroupNotFound:
        return QStringLiteral("Grupo não encontrado.");
    case Kind::ExportFailed:
        return (outcome.ofGroup ? QStringLiteral("Não foi possível exportar o grupo: ")
                                : QStringLiteral("Não foi possível exportar o backup: ")) +
               outcome.reason;
    case Kind::InvalidBackup:
        return QStringLiteral("O arquivo selecionado não possui o formato esperado.");
    case Kind::BackupUnreadable:
        return QStringLiteral("Erro ao ler o arquivo de backup: ") + outcome.reason;
    case Kind::BackupOverLimit:
        return QStringLiteral("Com este backup, Meus Dispositivos teria %1 %2, acima do limite "
                              "de %3. Nada foi importado.")
            .arg(outcome.count)
            .arg(outcome.ofGroup ? QStringLiteral("grupos") : QStringLiteral("dispositivos"))
            .arg(outcome.limit);
    case Kind::BackupImported:
        return QStringLiteral("%1 grupo(s) e %2 dispositivo(s) novos adicionados!")
            .arg(outcome.groupsAdded)
            .arg(outcome.devicesAdded);
    }
    return {};
}

bool equipment_outcome_text::isError(const EquipmentOutcome &outcome) {
    switch (outcome.kind) {
    case Kind::BackupExported:
    case Kind::GroupExported:
    case Kind::BackupImported:
        return false;
    default:
        return true;
    }
}

void equipment_outcome_text::show(const EquipmentOutcome &outcome, Notifier &notifier) {
    notifier.show(title(outcome), message(outcome), isError(outcome));
}

void equipment_outcome_text::showEveryOutcomeOf(MyEquipmentsController &controller,
                                                Notifier &notifier) {
    QObject::connect(&controller, &MyEquipmentsController::outcome, &controller,
                     [&notifier](const EquipmentOutcome &outcome) { show(outcome, notifier); });
}

} // namespace zelk
