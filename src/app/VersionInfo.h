#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace app {

// A version resource: named strings in tables named by language and code page.
struct VersionEntry {
    QString table;  // e.g. "040904E4"
    QString name;
    QString value;
};
using VersionResource = std::vector<VersionEntry>;

// The version resource of this program.
const VersionResource& programVersionResource();

}  // namespace app

// The value at `path` ("StringFileInfo\<table>\<name>"); none when the resource holds no such value.
std::optional<QString> VerQueryValue(const app::VersionResource& resource, const QString& path);
