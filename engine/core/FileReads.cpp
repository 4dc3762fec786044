#include "engine/core/FileReads.h"

#include <algorithm>
#include <cassert>

namespace Engine {
namespace {

// The innermost recorder; each links to the one alive before it. Files are read on the main thread.
FileReadRecorder* innermost = nullptr;

}  // namespace

FileReadRecorder::FileReadRecorder() : _previous(innermost) { innermost = this; }

FileReadRecorder::~FileReadRecorder() {
    assert(innermost == this && "file read recorders end in the reverse order of their start");
    innermost = _previous;
}

void FileReadRecorder::Note(const std::filesystem::path& file) {
    if (!innermost) return;
    std::error_code error;
    std::filesystem::path full = std::filesystem::weakly_canonical(file, error);
    if (error) full = std::filesystem::absolute(file, error).lexically_normal();
    for (FileReadRecorder* recorder = innermost; recorder; recorder = recorder->_previous)
        if (std::find(recorder->_files.begin(), recorder->_files.end(), full) == recorder->_files.end())
            recorder->_files.push_back(full);
}

}  // namespace Engine
