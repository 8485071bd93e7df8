#include "platform/Dialogs.h"

#include "platform/StandardErrorDialogs.h"

namespace platform {

namespace {

// Until a window program puts up its own, nothing may wait on a box nobody can see.
Dialogs& withoutWindow()
{
    static StandardErrorDialogs instance;
    return instance;
}

Dialogs*& current()
{
    static Dialogs* inUse = &withoutWindow();
    return inUse;
}

}  // namespace

Dialogs& dialogs()
{
    return *current();
}

Dialogs* setDialogs(Dialogs* replacement)
{
    Dialogs* previous = current();
    current() = replacement != nullptr ? replacement : &withoutWindow();
    return previous;
}

}  // namespace platform
