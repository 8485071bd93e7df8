#pragma once

#include <QString>
#include <optional>
#include <vector>

// A version resource: named strings in tables named by language and code page.
struct TVersionEntry {
    QString table;  // e.g. "040904E4"
    QString name;
    QString value;
};
using TVersionResource = std::vector<TVersionEntry>;

// The version resource of this program.
const TVersionResource& ProgramVersionResource();

// The value at `path` ("StringFileInfo\<table>\<name>"); none when the resource holds no such value.
std::optional<QString> VerQueryValue(const TVersionResource& resource, const QString& path);
