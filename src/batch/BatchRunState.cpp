/*
 * Gives out the one shared run state, built on first call.
 */
#include "batch/BatchRunState.h"

batch::RunState& batch::runState()
{
    static RunState state;
    return state;
}
