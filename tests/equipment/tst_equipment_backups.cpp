/*
 * Drives the controller through exporting and importing backups of the saved groups and equipment,
 * with fakes for the file dialogs, the preferences store and the notifications. A test seeds the
 * store, starts a controller on it, sets the path the fake dialog will answer with, awaits the
 * operation, then inspects the last notification, the file, the lists and the stored values. The
 * environment and the temporary folder are shared state that is made anew for each test and data
 * row. Seeding has to come before the controller, and the dialog answer before each operation that
 * needs one.
 */
#include "core/controllers/my_equipments_controller.h"
#include "core/data/datasources/json_text.h"
#include "core/domain/entities/record_limits.h"
#include "equipment_fixtures.h"
#include "fake_file_dialog_service.h"
#include "fake_preferences_store.h"
#include "not_a_file.h"
#include "recording_notifier.h"
#include "test_environment.h"
#include "worded_controller.h"

#include <QCoroTask>
#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace zelk;
using namespace equipment_fixtures;
using Json = nlohmann::ordered_json;

namespace {

// Loopback port for equipment that is not meant to answer; the checks started on loading then have
// no listener of the test's to reach.
const QString closedPort = QStringLiteral("1");

// Local date in the form used by suggested file names, so 5 March 2024 gives 2024-03-05.
QString today() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// A file that cannot be opened gives an empty array, so a backup that was never written fails the
// caller's comparison or its JSON parse.
QByteArray readAll(const QString &path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// WriteOnly truncates what was there. The file is flushed and closed when the function returns, so
// an import started afterwards reads all the bytes.
void writeAll(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// What a user can see of the saved lists, and what is stored.
struct Snapshot {
    // Order counts in the lists: the same records in another order make two snapshots differ.
    QList<EquipmentGroup> groups;
    QList<SavedEquipment> equipments;
    QList<bool> expanded; // of each group, in order
    QHash<QString, QVariant> stored;
    // Compares the members one after another, so a member added to the struct joins every
    // comparison without further code, provided its type has an equality operator.
    bool operator==(const Snapshot &) const = default;
};

} // namespace

class TestEquipmentBackups : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    // Holds the files of one test; destroying it deletes the folder and whatever was written
    // there.
    std::unique_ptr<QTemporaryDir> dir;

    // A reference to the notifier's own list, so each call sees messages added since the last one.
    QList<RecordingNotifier::Shown> &shown() { return env->notifier->shown; }
    QString path(const QString &name) const { return dir->filePath(name); }

    // Two groups and three equipment, one of them typed in by hand.
    MyEquipmentsController &populatedController() {
        // The store is filled before the controller exists because loading starts when it is made.
        // The MAC "---" of e2 identifies nothing, so an import can only recognise it by address
        // and port.
        store(*env->preferences, {{"g1", "Geral"}, {"g2", "Sala Técnica"}},
              {equipment("e1", "AA:01", closedPort, "g1"), equipment("e2", "---", "8081", "g2"),
               equipment("e3", "AA:03", closedPort, "g2")});
        auto &controller = startWordedController(*env);
        // One card is folded so that an operation that reopens or resets the cards shows up in a
        // comparison; with both cards in the same state it could pass unseen.
        controller.setGroupExpanded(QStringLiteral("g2"), false);
        return controller;
    }

    // Everything is held by value, so later changes in the controller or the store do not reach a
    // snapshot already taken. The open state is read through the model, and a group missing from
    // the model counts as folded.
    Snapshot snapshot(MyEquipmentsController &controller) {
        QList<bool> expanded;
        for (const EquipmentGroup &group : controller.groups())
            expanded.append(groupExpanded(controller, group.id()).value_or(false));
        return {controller.groups(), controller.equipments(), expanded, env->preferences->values};
    }

    // Looks at the last message alone; tests that allow just one also check the size of the list.
    // A failed check here returns from this helper, not from the test, which is still marked as
    // failed. The emptiness check comes first because last() needs an element.
    void expectNotification(const QString &title, const QString &message, bool isError) {
        QVERIFY(!shown().isEmpty());
        QCOMPARE(shown().last().title, title);
        QCOMPARE(shown().last().message, message);
        QCOMPARE(shown().last().isError, isError);
    }

private Q_SLOTS:
    // QtTest calls this before each test function and again for each data row, so no row sees the
    // files, stored values or messages of another.
    void init() {
        env = std::make_unique<TestEnvironment>();
        dir = std::make_unique<QTemporaryDir>();
    }
    // Runs after failed tests too. The environment goes first, and the controller it hands out
    // with it, while the folder still exists.
    void cleanup() {
        env.reset();
        dir.reset();
    }

    void exportThenImportOfTheSameInstallationAddsNothing() {
        auto &controller = populatedController();
        env->fileDialogs->savePath = path("backup.json");
        QCoro::waitFor(controller.exportBackup());
        expectNotification("Sucesso", "Backup exportado com sucesso!", false);
        // The suggestion is recorded when the dialog opens, and exactly one entry shows that one
        // dialog was opened.
        QCOMPARE(env->fileDialogs->suggestedNames,
                 QList<QString>{QStringLiteral("zelk_discovery_") + today() + ".json"});
        QCOMPARE(env->fileDialogs->fileTypes.first().label, QStringLiteral("JSON Backup"));
        QCOMPARE(env->fileDialogs->fileTypes.first().extensions, QStringList{"json"});

        const QByteArray text = readAll(path("backup.json"));
        // Pins the two-space indentation and the order of the first keys, which parsing the text
        // would hide.
        QVERIFY(text.startsWith("{\n  \"version\": \"1.0\",\n  \"exportDate\": \""));
        const Json backup = Json::parse(text.toStdString());
        QVERIFY(!backup.contains("isPartialExport"));
        QCOMPARE(backup.at("groups").size(), size_t(2));
        // Parsing and dumping again removes the indentation, so the equipment can be compared as
        // text with the form used in the store. The ordered JSON type keeps the keys in file
        // order, so their order is compared too.
        QCOMPARE(backup.at("equipments").dump(), storedText(controller.equipments()).toStdString());

        const Snapshot before = snapshot(controller);
        env->fileDialogs->openPath = path("backup.json");
        QCoro::waitFor(controller.importBackup());
        expectNotification("Backup Importado", "0 grupo(s) e 0 dispositivo(s) novos adicionados!",
                           false);
        QCOMPARE(controller.groups(), before.groups);
        // All three are recognised as already saved. For e2 that takes the match on address and
        // port; on MAC alone it could not be told from other equipment typed in by hand.
        QCOMPARE(controller.equipments().size(), 3);
    }

    void fullBackupWithoutEquipmentWritesAnEmptyArray() {
        auto &controller = startWordedController(*env);
        env->fileDialogs->savePath = path("empty.json");
        QCoro::waitFor(controller.exportBackup());
        // The key must be present with an empty array even when there is nothing to save, since an
        // import refuses a file without it.
        QVERIFY(readAll(path("empty.json")).endsWith("\"equipments\": []\n}"));
    }

    // The names are lower-cased, each space becomes an underscore, and what is then not an ASCII
    // letter, digit or underscore is dropped, not transliterated. "Sala Técnica (2º andar)!" loses
    // é, the brackets, º and the exclamation mark and gives sala_tcnica_2_andar. A name of
    // punctuation alone leaves an empty prefix, so the file name starts with the underscore before
    // the date.
    void groupExportSuggestsASafeName_data() {
        QTest::addColumn<QString>("groupName");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("accents and brackets are dropped") << "Sala Técnica (2º andar)!"
                                                          << "sala_tcnica_2_andar";
        QTest::newRow("underscore and digits stay") << "Rack_01 Principal"
                                                    << "rack_01_principal";
        QTest::newRow("only punctuation") << "¡¿!?"
                                          << "";
        QTest::newRow("each space becomes an underscore") << "A  B"
                                                          << "a__b";
    }

    void groupExportSuggestsASafeName() {
        QFETCH(QString, groupName);
        QFETCH(QString, prefix);
        auto &controller = startWordedController(*env);
        QVERIFY(QCoro::waitFor(controller.addGroup(groupName)));
        env->fileDialogs->savePath.reset(); // the user cancels
        // The new group is the last in the list. The name is suggested when the dialog opens, so a
        // cancelled dialog is enough to test it and no file is needed.
        QCoro::waitFor(controller.exportSpecificGroup(controller.groups().last().id(), {}));
        QCOMPARE(env->fileDialogs->suggestedNames,
                 QList<QString>{prefix + "_" + today() + ".json"});
        // Neither adding the group nor cancelling the dialog may show a message.
        QVERIFY(shown().isEmpty());
    }

    void groupExportHoldsTheGroupAndTheSelection() {
        auto &controller = populatedController();
        env->fileDialogs->savePath = path("grupo.json");
        // The selection is out of order and includes e1, which belongs to g1. The file must hold
        // e2 and e3: the selection is limited to the group, and the order is that of the saved
        // list, not of the selection.
        QCoro::waitFor(controller.exportSpecificGroup("g2", {"e3", "e1", "e2"}));
        expectNotification("Sucesso", "Grupo \"Sala Técnica\" exportado com sucesso!", false);

        const Json backup = Json::parse(readAll(path("grupo.json")).toStdString());
        QStringList keys;
        for (const auto &member : backup.items())
            keys << QString::fromStdString(member.key());
        // Compares the key order as well as the names; this works because the ordered JSON type
        // does not sort its members.
        QCOMPARE(keys,
                 QStringList({"version", "exportDate", "isPartialExport", "groups", "equipments"}));
        // Comparing with a JSON boolean rejects the text "true" and the number 1.
        QVERIFY(backup.at("isPartialExport") == Json(true));
        QCOMPARE(backup.at("groups").dump(), std::string(R"([{"id":"g2","name":"Sala Técnica"}])"));
        QStringList ids;
        for (const auto &equipment : backup.at("equipments"))
            ids << QString::fromStdString(equipment.at("id").get<std::string>());
        QCOMPARE(ids, QStringList({"e2", "e3"}));
    }

    void exportFailuresAreReported() {
        auto &controller = populatedController();
        // No save path is set, and an unset path counts as a cancelled dialog, which shows
        // nothing. The error must therefore come from the group lookup itself.
        QCoro::waitFor(controller.exportSpecificGroup("nope", {"e1"}));
        expectNotification("Erro", "Grupo não encontrado.", true);

        // The parent folder does not exist, so the file cannot be created. Only the start of the
        // message is compared, since the reason after it may depend on the system.
        env->fileDialogs->savePath = path("missing-folder/backup.json");
        QCoro::waitFor(controller.exportBackup());
        QVERIFY(shown().last().message.startsWith("Não foi possível exportar o backup: "));
        QVERIFY(shown().last().isError);
        // The fake dialog hands its answer out only once.
        env->fileDialogs->savePath = path("missing-folder/grupo.json");
        QCoro::waitFor(controller.exportSpecificGroup("g1", {"e1"}));
        QVERIFY2(shown().last().message.startsWith("Não foi possível exportar o grupo: "),
                 qPrintable(shown().last().message));
    }

    void exportReplacesAnExistingFile() {
        auto &controller = populatedController();
        // The old content is far longer than the new backup. Writing over it without truncating
        // would leave a tail of x characters and the parse below would fail.
        writeAll(path("backup.json"), QByteArray(100000, 'x'));
        env->fileDialogs->savePath = path("backup.json");
        QCoro::waitFor(controller.exportBackup());
        QVERIFY(Json::parse(readAll(path("backup.json")).toStdString()).is_object());
        // The backup must be the only file in the folder, so a temporary file used while writing
        // may not stay behind.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"backup.json"});
    }

    // A file from another installation.
    void importMergesWhatIsNew() {
        auto &controller = populatedController();
        // Four groups and seven equipment, of which two and four are new. " geral " matches
        // "Geral" once trimmed and compared without case, and "NOVO" repeats "Novo" in the same
        // way. Among the equipment, i5 repeats a MAC within the file, i6 has the MAC of e1, and i7
        // has the address and port of e2.
        const Json file = {
            {"version", "1.0"},
            {"groups",
             {{{"id", "x1"}, {"name", " geral "}},      // same name as a local group: skipped
              {{"id", "g1"}, {"name", "Outro Prédio"}}, // new name, id taken here
              {{"id", "x3"}, {"name", "Novo"}},
              {{"id", "x4"}, {"name", "NOVO"}}}}, // repeated in the file
            {"equipments",
             {equipment("i1", "BB:01", "11", "x1").toJson(), // group skipped, id unknown
              equipment("i2", "BB:02", "12", "g1").toJson(), // follows "Outro Prédio"
              equipment("i3", "BB:03", "13", std::nullopt).toJson(),
              equipment("i4", "BB:04", "14", "x3").toJson(),
              equipment("i5", "BB:04", "2", "x3").toJson(),     // same MAC as i4
              equipment("i6", "AA:01", "3", "x3").toJson(),     // MAC saved here
              equipment("i7", "---", "8081", "x3").toJson()}}}; // address and port saved here
        writeAll(path("other.json"), QByteArray::fromStdString(file.dump(2)));
        env->fileDialogs->openPath = path("other.json");
        // Taken before the import so that the check on updatedAt below can tell a time set by the
        // import from the one in the file.
        const PreciseDateTime before = PreciseDateTime::now();

        QCoro::waitFor(controller.importBackup());
        expectNotification("Backup Importado", "2 grupo(s) e 4 dispositivo(s) novos adicionados!",
                           false);

        const auto &groups = controller.groups();
        QCOMPARE(groups.size(), 4);
        // New groups follow the two local ones in file order. "Outro Prédio" arrives with the id
        // g1, which belongs to "Geral" here, so it must get another id; "Novo" keeps x3 because
        // that id is free.
        const EquipmentGroup moved = groups.at(2);
        QCOMPARE(moved.name(), QStringLiteral("Outro Prédio"));
        QVERIFY(moved.id() != "g1");
        QCOMPARE(groups.at(3), EquipmentGroup("x3", "Novo"));
        QSet<QString> groupIds;
        for (const EquipmentGroup &group : groups)
            groupIds.insert(group.id());
        // The set drops duplicates, so equal sizes mean that no two groups share an id.
        QCOMPARE(groupIds.size(), groups.size());
        QCOMPARE(groupExpanded(controller, moved.id()), true);
        QCOMPARE(groupExpanded(controller, "x3"), true);
        QCOMPARE(groupExpanded(controller, "g2"), false); // folded before the import, still folded

        const auto &equipments = controller.equipments();
        QCOMPARE(equipments.size(), 7);
        // Groups of i1 to i4 in file order. i2 named g1 in the file and must follow that group to
        // its new id, or it would land in the local "Geral". i1 and i3 have no usable group and go
        // to g1.
        const QList<std::optional<QString>> expectedGroups{"g1", moved.id(), "g1", "x3"};
        for (int i = 0; i < 4; ++i) {
            const SavedEquipment &imported = equipments.at(3 + i);
            QCOMPARE(imported.groupId(), expectedGroups.at(i));
            // Imported equipment does not keep its id from the file. The new one ends in its
            // position in the merged list: i1, after the three local records, ends in _3 and i4 in
            // _6.
            QVERIFY(QRegularExpression(QStringLiteral("^\\d+_%1$").arg(3 + i))
                        .match(imported.id())
                        .hasMatch());
            // The creation time comes from the file, while updatedAt is renewed.
            QCOMPARE(imported.createdAt(), createdAt);
            QVERIFY(imported.updatedAt() >= before);
        }
        QCOMPARE(equipments.at(3).mac(), QStringLiteral("BB:01"));

        // Both lists are stored.
        QCOMPARE(
            env->preferences->values.value(EquipmentStorageDatasource::equipmentsKey).toString(),
            storedText(equipments));
        QCOMPARE(env->preferences->values.value(EquipmentStorageDatasource::groupsKey).toString(),
                 storedText(groups));
    }

    void importIntoAnEmptyGroupListCreatesGeral() {
        auto &controller = startWordedController(*env);
        // Removes the group a fresh installation starts with, so the import finds no group to put
        // equipment in.
        QCoro::waitFor(controller.deleteGroup(controller.groups().first().id()));
        const Json file = {{"groups", Json::array()},
                           {"equipments", {equipment("i1", "BB:01", closedPort, "x").toJson()}}};
        writeAll(path("b.json"), QByteArray::fromStdString(file.dump()));
        env->fileDialogs->openPath = path("b.json");
        QCoro::waitFor(controller.importBackup());
        // The group made to hold the equipment is not from the file, so the count of new groups
        // stays at 0.
        expectNotification("Backup Importado", "0 grupo(s) e 1 dispositivo(s) novos adicionados!",
                           false);
        QCOMPARE(controller.groups().size(), 1);
        QCOMPARE(controller.groups().first().name(), QStringLiteral("Geral"));
        // The group id "x" exists neither in the file nor here, so i1 is placed in the group just
        // created.
        QCOMPARE(controller.equipments().first().groupId(),
                 std::optional<QString>(controller.groups().first().id()));
    }

    // Whatever is wrong in the file, nothing changes: not the lists, not the open cards, not
    // the store.
    void badFileChangesNothing_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("messageStart");
        const QString readError = QStringLiteral("Erro ao ler o arquivo de backup: ");
        // Several rows put this valid group before the broken part: an import that merged while
        // still reading would leave "Novo" behind and fail the snapshot comparison.
        const QByteArray goodGroup = R"({"id":"n1","name":"Novo"})";
        const QByteArray goodEquipment =
            QByteArray::fromStdString(equipment("i1", "BB:01", closedPort, "n1").toJson().dump());

        QTest::newRow("not JSON") << QByteArray("{\"groups\": [") << "Erro" << readError;
        QTest::newRow("empty file") << QByteArray() << "Erro" << readError;
        QTest::newRow("an array") << QByteArray("[]") << "Erro" << readError;
        // An absent list is reported as an invalid file; a list that is present but has the wrong
        // type, as in later rows, is reported as a read error.
        QTest::newRow("groups missing") << QByteArray("{\"equipments\": []}") << "Arquivo Inválido"
                                        << "O arquivo selecionado não possui o formato esperado.";
        QTest::newRow("equipments missing")
            << QByteArray("{\"groups\": [" + goodGroup + "]}") << "Arquivo Inválido"
            << "O arquivo selecionado não possui o formato esperado.";
        QTest::newRow("groups not an array")
            << QByteArray("{\"groups\": {}, \"equipments\": []}") << "Erro" << readError;
        QTest::newRow("group name a number")
            << QByteArray("{\"groups\": [{\"id\":\"n2\",\"name\":2}], \"equipments\": []}")
            << "Erro" << readError;
        QTest::newRow("good group, then an equipment without ip")
            << QByteArray("{\"groups\": [" + goodGroup + "], \"equipments\": [" + goodEquipment +
                          ", {\"id\":\"i2\",\"customName\":\"x\"}]}")
            << "Erro" << readError;
        // 30 February does not exist. The replacement relies on the date of the createdAt fixture;
        // if that changes, this text must change too, or the equipment stays valid and the row
        // fails. It works on a copy because replace() edits in place.
        QTest::newRow("good group, then a bad date")
            << QByteArray("{\"groups\": [" + goodGroup + "], \"equipments\": [" +
                          QByteArray(goodEquipment).replace("2024-03-05T", "2024-02-30T") + "]}")
            << "Erro" << readError;
        QTest::newRow("element not an object")
            << QByteArray("{\"groups\": [" + goodGroup + "], \"equipments\": [7]}") << "Erro"
            << readError;
        // 200000 open brackets would exhaust the stack of a reader that recurses without a limit;
        // the import must end with an ordinary error instead.
        QTest::newRow("nested far too deep")
            << QByteArray("{\"groups\": [], \"equipments\": " + QByteArray(200000, '[') +
                          QByteArray(200000, ']') + "}")
            << "Erro" << readError;
        QByteArray huge = "{\"groups\": [], \"equipments\": [";
        // Each zero becomes "0,", and the last "0" added below closes the list without a trailing
        // comma: 4100001 values in well-formed JSON, so syntax is not what gets it refused.
        huge += QByteArray(4'100'000, '0').replace("0", "0,");
        huge += "0]}";
        QTest::newRow("huge array") << huge << "Erro" << readError;
        QByteArray separators = "{\"groups\": [], \"equipments\": [";
        // This many commas would separate one value more than json_text::maxValues, though no
        // value stands between them.
        separators += QByteArray(json_text::maxValues, ',');
        separators += "]}";
        QTest::newRow("more values than any list") << separators << "Erro" << readError;
        // The largest double is about 1.8e308. Both lists are valid and empty, so the number alone
        // causes the refusal, even in a member that is neither of the lists.
        QTest::newRow("a number beyond a double")
            << QByteArray("{\"groups\": [], \"equipments\": [], \"size\": 1e400}") << "Erro"
            << readError + "o JSON tem um número fora do intervalo aceito";
        QByteArray manyGroups = "{\"equipments\": [], \"groups\": [" + goodGroup;
        // With the one already in the text this makes maxGroups + 1 groups. They are all the same
        // record, which a merge would reduce to one, so the limit applies to what the file holds.
        for (int i = 0; i < record_limits::maxGroups; ++i)
            manyGroups += "," + goodGroup;
        manyGroups += "]}";
        QTest::newRow("more groups than a list holds")
            << manyGroups << "Erro" << readError + "a lista tem mais de 20000 grupos";
    }

    void badFileChangesNothing() {
        QFETCH(QByteArray, content);
        QFETCH(QString, title);
        QFETCH(QString, messageStart);
        auto &controller = populatedController();
        // Taken after the card of g2 was folded and before the import, so that state is part of
        // what must survive.
        const Snapshot before = snapshot(controller);
        writeAll(path("bad.json"), content);
        env->fileDialogs->openPath = path("bad.json");

        // The import has to turn every failure into a notification: an exception leaving the task
        // would keep waitFor from returning.
        QCoro::waitFor(controller.importBackup());
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown().last().title, title);
        QVERIFY2(shown().last().message.startsWith(messageStart),
                 qPrintable(shown().last().message));
        QVERIFY(shown().last().isError);
        QVERIFY(snapshot(controller) == before);
    }

    // A name that leads to no file to read is refused at once: a FIFO would block the import
    // until some writer came, a device would be read without end.
    void importOfWhatIsNoFileIsRefused_data() { not_a_file::addRows(false); }

    void importOfWhatIsNoFileIsRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        auto &controller = populatedController();
        const Snapshot before = snapshot(controller);
        const QString file = path("backup.json");
        // Puts something of the row's kind at the path in place of a regular file; the test stops
        // here if that cannot be done.
        QVERIFY(not_a_file::make(kind, file));
        env->fileDialogs->openPath = file;

        QCoro::waitFor(controller.importBackup());
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown().last().message,
                 QStringLiteral("Erro ao ler o arquivo de backup: ") + reason);
        QVERIFY(snapshot(controller) == before);
    }

    // The lists the import would leave are counted before anything is merged.
    void importPastTheRecordLimitsIsRefusedBeforeMerging_data() {
        QTest::addColumn<int>("localGroups");
        QTest::addColumn<int>("localEquipments");
        QTest::addColumn<int>("newGroups");
        QTest::addColumn<int>("newEquipments");
        QTest::addColumn<QString>("message");
        // With 19999 groups here and 2 new ones the result would be 20001, one too many; the next
        // row starts from 19998 and reaches exactly 20000, which is accepted. For equipment,
        // 199999 + 2 gives 200001. The casts match the int columns, as QtTest requires the exact
        // column type.
        QTest::newRow("one group past the limit")
            << int(record_limits::maxGroups - 1) << 0 << 2 << 0
            << "Com este backup, Meus Dispositivos teria 20001 grupos, acima do limite de 20000. "
               "Nada foi importado.";
        QTest::newRow("groups up to the limit")
            << int(record_limits::maxGroups - 2) << 0 << 2 << 0
            << "2 grupo(s) e 0 dispositivo(s) novos adicionados!";
        QTest::newRow("one equipment past the limit")
            << 1 << int(record_limits::maxEquipments - 1) << 0 << 2
            << "Com este backup, Meus Dispositivos teria 200001 dispositivos, acima do limite de "
               "200000. Nada foi importado.";
    }

    void importPastTheRecordLimitsIsRefusedBeforeMerging() {
        QFETCH(int, localGroups);
        QFETCH(int, localEquipments);
        QFETCH(int, newGroups);
        QFETCH(int, newEquipments);
        QFETCH(QString, message);
        QList<EquipmentGroup> groups;
        for (int i = 0; i < localGroups; ++i)
            groups.append(
                EquipmentGroup(QStringLiteral("g%1").arg(i), QStringLiteral("G%1").arg(i)));
        QList<SavedEquipment> equipments;
        for (int i = 0; i < localEquipments; ++i)
            equipments.append(equipment(QStringLiteral("e%1").arg(i),
                                        QStringLiteral("AA:%1").arg(i), QStringLiteral("0"), "g0"));
        // Seeded through the store; a port of 0 shows offline without a connection attempt.
        store(*env->preferences, groups, equipments);
        // Made here, after seeding, and destroyed when the test returns, before cleanup() takes
        // away the store and dialogs it refers to.
        MyEquipmentsController controller(*env->preferences, *env->fileDialogs);
        equipment_outcome_text::showEveryOutcomeOf(controller, *env->notifier);
        // Loading goes on after the constructor returns; importing before the equipment is there
        // would count too few records.
        QTRY_COMPARE(controller.equipments().size(), qsizetype(localEquipments));

        // Both keys start as explicit arrays, so a row that adds nothing still writes [] and not
        // null.
        Json file = {{"groups", Json::array()}, {"equipments", Json::array()}};
        for (int i = 0; i < newGroups; ++i)
            file["groups"].push_back(
                {{"id", "n" + std::to_string(i)}, {"name", "Novo " + std::to_string(i)}});
        for (int i = 0; i < newEquipments; ++i)
            file["equipments"].push_back(equipment(QStringLiteral("i%1").arg(i),
                                                   QStringLiteral("BB:%1").arg(i), closedPort, "n0",
                                                   QStringLiteral("127.0.1.%1").arg(i + 1))
                                             .toJson());
        writeAll(path("big.json"), QByteArray::fromStdString(file.dump()));
        env->fileDialogs->openPath = path("big.json");

        QCoro::waitFor(controller.importBackup());
        // Refusals start with "Com este backup" and successes with a count, so the expected
        // message also decides the title and the error flag.
        const bool refused = message.startsWith(u"Com");
        expectNotification(refused ? QStringLiteral("Erro") : QStringLiteral("Backup Importado"),
                           message, refused);
        if (refused) {
            QCOMPARE(controller.groups().size(), localGroups);
            QCOMPARE(controller.equipments().size(), localEquipments);
            // Seeding put its values straight into the map, not through a write, so any key listed
            // here would have been written by the controller.
            QVERIFY(env->preferences->writtenKeys.isEmpty());
        }
    }

    void storeFailureDuringImportTakesTheMergeBack() {
        auto &controller = populatedController();
        const Snapshot before = snapshot(controller);
        const Json file = {{"groups", {{{"id", "n1"}, {"name", "Novo"}}}},
                           {"equipments", {equipment("i1", "BB:01", closedPort, "n1").toJson()}}};
        writeAll(path("b.json"), QByteArray::fromStdString(file.dump()));
        env->fileDialogs->openPath = path("b.json");
        // Set after loading and after the snapshot, so that the import is what meets the failing
        // store. The file itself is valid, and the lists must return to their earlier state once
        // the merge cannot be saved.
        env->preferences->failWrites = true;

        QCoro::waitFor(controller.importBackup());
        QVERIFY(shown().last().message.startsWith("Erro ao ler o arquivo de backup: "));
        QVERIFY(snapshot(controller) == before);
    }

    void cancelledDialogsShowNothing() {
        auto &controller = populatedController();
        // No path is set for any of the three calls, which the fake dialog reports as cancelled.
        QCoro::waitFor(controller.exportBackup());
        QCoro::waitFor(controller.exportSpecificGroup("g1", {"e1"}));
        QCoro::waitFor(controller.importBackup());
        QVERIFY(shown().isEmpty());
        // Three recorded file types show that every call did open its dialog, so the silence comes
        // from the cancel and not from an operation that never began.
        QCOMPARE(env->fileDialogs->fileTypes.size(), 3);
    }
};

// Runs the tests with an event loop but without a display. The moc include after it is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestEquipmentBackups)
#include "tst_equipment_backups.moc"
