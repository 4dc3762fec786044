#pragma once
// Which files a stretch of the program read: the content reads (ContentPath) and the image loads
// note each file here, and every recorder alive at the time collects it. A level player uses it to
// know what to watch for changes.
#include <filesystem>
#include <vector>

namespace Engine {

class FileReadRecorder {
public:
    FileReadRecorder();
    ~FileReadRecorder();
    FileReadRecorder(const FileReadRecorder&) = delete;
    FileReadRecorder& operator=(const FileReadRecorder&) = delete;

    // Each file once, in the order first read, as an absolute path with its links resolved.
    const std::vector<std::filesystem::path>& Files() const { return _files; }

    // Called by the readers, whether or not the read succeeded: a file that is missing now may be
    // written next.
    static void Note(const std::filesystem::path& file);

private:
    std::vector<std::filesystem::path> _files;
    FileReadRecorder* _previous;
};

}  // namespace Engine
