#pragma once
// How the software frame is drawn: in bands of rows, on how many threads.

namespace Engine {

// The threads a frame is drawn on by default: a few, never more than the machine has.
int DefaultRasterThreads();

struct RasterSettings {
    // Threads that draw a frame's bands, the calling one included; 1 draws on the calling thread alone.
    int threads = DefaultRasterThreads();
    // Rows a band: 64 rows of a 1080-pixel frame are about a quarter of a 1 MB L2 cache.
    int bandRows = 64;
};

}  // namespace Engine
