#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Names that lead to no regular file to read, for the readers of outside files: a FIFO (opening
// it would block), a link to /dev/zero (it never ends), a folder and a file past the readers'
// 256 MB (sparse: it takes no room). Each row gives the kind and the reason the reader states.
namespace not_a_file {

inline void addRows(bool withFolderAndLargeFile) {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a FIFO") << "fifo"
                            << "não é um arquivo comum: é um pipe (FIFO)";
    QTest::newRow("a link to /dev/zero") << "zero"
                                         << "não é um arquivo comum: é um dispositivo";
    if (!withFolderAndLargeFile)
        return;
    QTest::newRow("a folder") << "folder"
                              << "não é um arquivo comum: é uma pasta";
    QTest::newRow("larger than 256 MB") << "large"
                                        << "o arquivo tem mais de 256 MB";
}

// Makes the name at path a thing of that kind; false when that failed.
inline bool make(const QString &kind, const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    if (kind == u"fifo")
        return ::mkfifo(name.constData(), 0600) == 0;
    if (kind == u"zero")
        return QFile::link(QStringLiteral("/dev/zero"), path);
    if (kind == u"folder")
        return QDir().mkdir(path);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("{}") == 2 &&
           file.resize(256 * 1024 * 1024 + 1);
}

} // namespace not_a_file
