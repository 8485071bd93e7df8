#pragma once

#include <algorithm>
#include <vector>

// The middle of the values (the mean of the two middle ones for an even count): what a run of
// paired rounds reports, unmoved by one round the machine disturbed.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
