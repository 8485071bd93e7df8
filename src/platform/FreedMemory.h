#pragma once

namespace platform {

// Gives the memory the program has freed back to the system, from every thread's heap: what one
// thread freed is otherwise kept for that thread, and another thread's next big picture takes new
// pages beside it.
void returnFreedMemory();

}  // namespace platform
