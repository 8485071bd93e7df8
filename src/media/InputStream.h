#pragma once

struct AVIOContext;

namespace media {

// A byte stream the demultiplexer reads instead of a file (a DVD's navigator), with the name of the
// container format it carries. It outlives the decoder that reads it.
class InputStream {
public:
    virtual ~InputStream() = default;
    virtual AVIOContext* context() = 0;
    virtual const char* formatName() const = 0;
};

}  // namespace media
