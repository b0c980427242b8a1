// A song file read from disk (regular files only, bounded) and converted.
#include "tarnwick/file_reading.h"
#include "tarnwick/song.h"

namespace tarnwick {

SongConversion ConvertSongFile(const std::filesystem::path& path) {
    std::string bytes;
    const FileReadOutcome outcome = ReadRegularFile(path, kMaxSongFileBytes, bytes);
    if (outcome != FileReadOutcome::Read) {
        SongConversion failed;
        failed.error = "the file " + FileReadProblem(outcome, kMaxSongFileBytes);
        return failed;
    }
    return ConvertSong({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

}  // namespace tarnwick
