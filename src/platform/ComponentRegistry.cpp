/*
 * Keeps registered component classes in one list, in first-registration order, with a hash from
 * upper-case class id to a position in it; one mutex guards both. Also finds the file a loaded
 * address belongs to and derives class ids from names.
 */
#include "platform/ComponentRegistry.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUuid>
#include <dlfcn.h>

namespace platform {

namespace {

// Class ids compare without regard to case.
QString idKey(const QString& classId)
{
    return classId.toUpper();
}

}  // namespace

ComponentRegistry& ComponentRegistry::instance()
{
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::registerClass(const ComponentClass& component)
{
    std::lock_guard lock(mutex_);
    const QString key = idKey(component.classId);
    // Registering an id again replaces the entry in place, so its position and the index stay the
    // same.
    if (const auto it = indexById_.constFind(key); it != indexById_.cend()) {
        classes_[*it] = component;
        return;
    }
    // The index is the size before the push, which is the new entry's place.
    indexById_.insert(key, classes_.size());
    classes_.push_back(component);
}

std::optional<ComponentClass> ComponentRegistry::find(const QString& classId) const
{
    std::lock_guard lock(mutex_);
    const auto it = indexById_.constFind(idKey(classId));
    if (it == indexById_.cend())
        return std::nullopt;
    return classes_[*it];
}

std::vector<ComponentClass> ComponentRegistry::all() const
{
    std::lock_guard lock(mutex_);
    return classes_;
}

std::shared_ptr<void> ComponentRegistry::createInstance(const QString& classId) const
{
    // find takes the lock and returns a copy, so the factory runs without the lock held.
    const std::optional<ComponentClass> component = find(classId);
    if (!component || !component->factory)
        return nullptr;
    return component->factory();
}

void ComponentRegistry::clear()
{
    std::lock_guard lock(mutex_);
    classes_.clear();
    indexById_.clear();
}

QString libraryPathOf(const void* address)
{
    Dl_info info{};
    // dladdr returns 0 when the address lies in no loaded object.
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr || *info.dli_fname == '\0')
        return QString();
    const QString path = QFile::decodeName(info.dli_fname);
    // The main program is reported under the name it was started by, which may be relative.
    if (QFileInfo(path).isRelative() && QCoreApplication::instance() != nullptr)
        return QCoreApplication::applicationFilePath();
    return QFileInfo(path).absoluteFilePath();
}

QString classIdFromName(const QString& name)
{
    // Fixed namespace: changing it would change every id handed out so far.
    static const QUuid nameSpace(QStringLiteral("{3b0f6d52-9c1e-4a57-8d2e-5a4c7e1f0b93}"));
    // A version 5 UUID, so the same name always gives the same id; it is written upper-case with
    // braces, the form idKey compares in.
    return QUuid::createUuidV5(nameSpace, name).toString(QUuid::WithBraces).toUpper();
}

}  // namespace platform
