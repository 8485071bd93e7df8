#pragma once

#include <QString>
#include <QStringList>
#include <variant>

// What the file manager asks for: a PNG of at most Size x Size pixels of the video Input, at Output.
struct ThumbnailerArguments {
    int Size = 0;
    QString Input;   // a local path, whether given as a path or a file:// URI
    QString Output;
};

// The largest size asked for: file managers ask for 128 to 1024.
constexpr int kMaxThumbnailerSize = 4096;

// Reads "-s SIZE INPUT OUTPUT" (the size also as "-sSIZE" or "--size=SIZE"). Gives the reason
// when the arguments cannot be used.
std::variant<ThumbnailerArguments, QString> ParseThumbnailerArguments(const QStringList& args);

// The local path of a file:// URI, or the argument itself when it is a path. Bytes that are not
// UTF-8 in the URI's escapes are kept. Empty for a URI of another scheme or another host.
QString LocalPathOf(const QString& pathOrUri);

QString ThumbnailerUsage();
