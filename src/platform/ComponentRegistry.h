#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

// One registered component class: every filter class of the playback graph (our own, and each FFmpeg
// demuxer and decoder under a stable name-based class id) with the library that holds it.
struct ComponentClass {
    QString classId;      // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
    QString name;
    QString libraryPath;  // the in-process server path
    // Creates an object of the class; empty for a class that is only described.
    std::function<std::shared_ptr<void>()> factory = {};
};

// Stands in for the system's component registry (class id -> in-process server). Process-wide like
// the registry it replaces; tests fill it and clear it.
class ComponentRegistry {
public:
    static ComponentRegistry& instance();

    void registerClass(const ComponentClass& component);
    // Class ids compare without regard to case.
    std::optional<ComponentClass> find(const QString& classId) const;
    std::vector<ComponentClass> all() const;
    // An object of the class, as the system creates one from a registered in-process server; null
    // when the class is not registered or cannot be created. The caller's reference releases it.
    std::shared_ptr<void> createInstance(const QString& classId) const;
    void clear();

private:
    mutable std::mutex mutex_;  // the playback graph may register from its own thread
    std::vector<ComponentClass> classes_;            // in the order first registered
    QHash<QString, size_t> indexById_;                // upper-case class id -> place in classes_
};

// Path of the shared object (or program) that holds `address`, found with dladdr; empty if none.
QString libraryPathOf(const void* address);

// A stable class id derived from a name, so the same FFmpeg component has the same id on every run.
QString classIdFromName(const QString& name);

}  // namespace platform
