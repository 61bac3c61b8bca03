// The daily present check, which also starts the one-time conversion of the earlier plain save data.
#include "game/save/DailyLogin.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/save/EncryptedPrefs.h"
#include "game/save/PlayDate.h"
#include "game/save/SaveManager.h"

namespace quorvel {

namespace {
// Releases before this day kept their data unencrypted.
PlayDate::TimePoint EncryptionRelease() {
    std::tm tm{};
    tm.tm_year = 2019 - 1900;
    tm.tm_mon = 7;
    tm.tm_mday = 12;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}
}  // namespace

bool DailyLogin::DayCheck() {
    std::string text;
    const std::string plain = PlainPrefs::GetString("PlayDate", "null");
    if (plain != "null") {
        text = plain;
        PlainPrefs::DeleteKey("PlayDate");
    } else {
        text = EncryptedPrefs::GetString("PlayDate");
    }

    if (!text.empty()) {
        const auto last = PlayDate::Parse(text);
        if (!last) {
            // Treated as no date at all: the present is offered and taking it writes a good date.
            engine::Log::Warning("The stored play date \"" + text + "\" is not a date; it is ignored");
        } else {
            if (*last < EncryptionRelease()) SaveManager::Instance().ConvertOldData();
            const auto now = PlayDate::Now();
            const auto days = std::chrono::duration_cast<std::chrono::hours>(now - *last).count() / 24;
            if (days <= 0) return false;
            EncryptedPrefs::SetString("PlayDate", PlayDate::Format(now));
        }
    }
    if (present) present->SetActive(true);
    if (bonusPanel) bonusPanel->SetActive(true);
    return true;
}

}  // namespace quorvel
