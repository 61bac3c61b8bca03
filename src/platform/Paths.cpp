// The default persistent data folder, from SDL's per-user preference path.
#include "platform/Paths.h"

#include <SDL2/SDL.h>

#include <utility>
#include <vector>

#include "engine/Log.h"

namespace quorvel::platform {

namespace fs = std::filesystem;

namespace {
std::string moveNotice;
bool moveTried = false;
}  // namespace

bool MoveDataFolder(const fs::path& old, const fs::path& now, std::string* message) {
    std::error_code ec;
    std::vector<fs::path> entries;
    for (const fs::directory_entry& e : fs::directory_iterator(old, ec)) {
        // The old folder itself sits inside the new one; anything else of the same name there wins.
        std::error_code there;
        if (fs::exists(fs::symlink_status(now / e.path().filename(), there))) {
            *message = "An old save folder " + old.string() + " was left where it is: " +
                       (now / e.path().filename()).string() + " is already there";
            return false;
        }
        entries.push_back(e.path());
    }
    if (ec) {
        *message = "An old save folder " + old.string() + " cannot be read (" + ec.message() + "); it is left as it is";
        return false;
    }
    std::vector<fs::path> moved;
    for (const fs::path& from : entries) {
        fs::rename(from, now / from.filename(), ec);
        if (ec) {
            // All or nothing: what went already comes back.
            const std::string why = ec.message();
            for (const fs::path& back : moved) fs::rename(now / back.filename(), back, ec);
            *message = "An old save folder " + old.string() + " could not be moved (" + why + "); it is left as it is";
            return false;
        }
        moved.push_back(from);
    }
    fs::remove(old, ec);
    *message = "Your saved progress was moved from " + old.string() + " to " + now.string();
    return true;
}

std::string TakeDataDirMoveNotice() { return std::exchange(moveNotice, std::string()); }

std::string DefaultDataDir() {
    // SDL_GetPrefPath needs no initialised subsystem; it creates the folder too.
    char* path = SDL_GetPrefPath("", "quorvel");
    if (!path) {
        engine::Log::Warning(std::string("No per-user data folder (") + SDL_GetError() + "); using ./quorvel-data");
        return "quorvel-data";
    }
    std::string folder(path);
    SDL_free(path);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // Earlier versions kept everything one level deeper, under the name twice (quorvel/quorvel).
    if (!moveTried) {
        moveTried = true;
        const fs::path old = fs::path(folder) / "quorvel";
        std::error_code ec;
        if (fs::is_directory(fs::symlink_status(old, ec))) {
            std::string message;
            if (MoveDataFolder(old, folder, &message)) moveNotice = message;
            engine::Log::Warning(message);
        }
    }
    return folder;
}

}  // namespace quorvel::platform
