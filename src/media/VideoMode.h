#pragma once

#include <cstdint>

namespace media {

// Which renderer the playback graph gets. The values are the ones the settings file stores.
enum class VideoMode : uint8_t {
    NotChosen = 0,            // the video mode dialog asks at the next open
    Standard = 1,             // standard renderer with the sample grabber in front of it
    ColorSpaceConverter = 2,  // the same with an explicit colour space converter before the grabber
    MixingRenderer = 3,       // the mixing renderer, which hands out the image it shows
};

}  // namespace media
