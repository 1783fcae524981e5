#pragma once

#include <QString>
#include <QStringList>

// Kills a process at random moments while it saves long equipment lists into a preferences
// file, and reads the file after each kill. The saving process is the calling program itself,
// started with saverArguments(path); its main hands those arguments to runSaver.
class InterruptedSaves {
public:
    static constexpr int equipmentCount = 20'000;

    struct Outcome {
        int kills = 0;
        int unreadable = 0;
        // What was wrong with each unreadable file.
        QStringList problems;
    };

    // Saves two lists of equipmentCount equipment in turn, for ever, into the file that run
    // prepared, and writes "saving" on standard output once the first save is about to start.
    static int runSaver(const QString &path);
    static bool isSaverCall(int argc, char **argv);
    static QString saverPath(char **argv);

    static Outcome run(const QString &path, int kills);
};
