#pragma once

// The built skorrel run as a child process with no display, as scripts and servers run it.
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;

    // The length printed as "Duration: <ms> ms"; -1 when none is.
    int64_t duration() const
    {
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\nDuration: (\\d+) ms\\n$")).match(out);
        return match.hasMatch() ? match.captured(1).toLongLong() : -1;
    }
};

// Output folder for one case and a copy of a 10 s, 25 frames a second clip named clip.avi.
class CommandLineProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("v")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("out")));
        ASSERT_TRUE(QFile::copy(testenv::fixture(QStringLiteral("divx.avi")), video()));
        // Without trimming and cropping the frame-number pattern survives whole.
        writeSettings("[Setup]\nTrimthumb=0\nCropthumb=0\n");
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    QString video() const { return path(QStringLiteral("v/clip.avi")); }
    QString display;  // the X display the program finds; none when empty
    QString ini() const { return settingsFile.isEmpty() ? path(QStringLiteral("Skorrel.ini")) : settingsFile; }

    void writeSettings(const QByteArray& text)
    {
        QFile file(ini());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    // Runs skorrel with no display and the test's own settings file, in `workDir`.
    Outcome run(const QStringList& args, const QString& workDir = QString())
    {
        return runProgram(testenv::skorrelBinary(), args, workDir);
    }

    // The same for another program (a shell that starts skorrel with arguments QProcess cannot pass).
    Outcome runProgram(const QString& program, const QStringList& args, const QString& workDir = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("SKORREL_INI"), ini());
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(workDir.isEmpty() ? dir.path() : workDir);
        process.start(program, args);
        Outcome outcome;
        if (!process.waitForFinished(240000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "skorrel did not end: " << args.join(' ').toStdString();
            return outcome;
        }
        outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        outcome.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        outcome.err = QString::fromLocal8Bit(process.readAllStandardError());
        return outcome;
    }

    // Starts skorrel with the test's own settings file and returns once its standard output has shown
    // `line` (false when it never does), so a test can act on a run in the middle of its work.
    bool startUntil(QProcess& process, const QStringList& args, const QByteArray& line)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SKORREL_INI"), ini());
        process.setProcessEnvironment(env);
        process.start(testenv::skorrelBinary(), args);
        QByteArray out;
        while (!out.contains(line) && process.waitForReadyRead(60000))
            out += process.readAllStandardOutput();
        return out.contains(line);
    }

    static QStringList jpegsIn(const QString& folder)
    {
        return QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    }

    // clip<prefix-padded 1..count>.jpg
    static QStringList numbered(int count, int digits)
    {
        QStringList names;
        for (int n = 1; n <= count; ++n)
            names << QStringLiteral("clip%1.jpg").arg(n, digits, 10, QLatin1Char('0'));
        return names;
    }

    QTemporaryDir dir;
    QString settingsFile;  // SKORREL_INI of the runs; Skorrel.ini in the test's folder when empty
};
