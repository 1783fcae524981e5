#include "qt_preferences_store.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QTest>

using namespace zelk::platform;

namespace {
template <typename T> QCoro::Task<bool> throwsTypeError(QCoro::Task<T> read) {
    try {
        co_await std::move(read);
    } catch (const PreferenceTypeError &) {
        co_return true;
    }
    co_return false;
}
} // namespace

class TestPreferencesStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valuesKeepTheirTypeAcrossRestarts() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("prefs.json"));
        {
            QtPreferencesStore store(file);
            QVERIFY(QCoro::waitFor(store.setBool(QStringLiteral("flag"), false)));
            QVERIFY(QCoro::waitFor(
                store.setString(QStringLiteral("text"), QStringLiteral("[1, \"ã\"]"))));
        }
        QtPreferencesStore reopened(file);
        QCOMPARE(QCoro::waitFor(reopened.getBool(QStringLiteral("flag"))),
                 std::optional<bool>(false));
        QCOMPARE(QCoro::waitFor(reopened.getString(QStringLiteral("text"))),
                 std::optional<QString>(QStringLiteral("[1, \"ã\"]")));
        QCOMPARE(QCoro::waitFor(reopened.getBool(QStringLiteral("missing"))), std::nullopt);
    }

    void readingAnotherTypeIsAnError() {
        QTemporaryDir dir;
        QtPreferencesStore store(dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(store.setString(QStringLiteral("is_dark_mode"), QStringLiteral("true")));
        QCoro::waitFor(store.setBool(QStringLiteral("list"), true));
        QVERIFY(QCoro::waitFor(throwsTypeError(store.getBool(QStringLiteral("is_dark_mode")))));
        QVERIFY(QCoro::waitFor(throwsTypeError(store.getString(QStringLiteral("list")))));
    }
};

QTEST_GUILESS_MAIN(TestPreferencesStore)
#include "tst_preferences_store.moc"
