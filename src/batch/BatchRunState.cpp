#include "batch/BatchRunState.h"

TBatchRunState& BatchRunState()
{
    static TBatchRunState state;
    return state;
}
