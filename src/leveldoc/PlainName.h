// The one rule for a file name that comes from outside (a feed, a weekly key): a single plain name.
#pragma once

#include <string_view>

namespace quorvel {

constexpr std::size_t kMaxPlainNameBytes = 64;

// Letters, digits, '_', '-' and '.', at most 64 bytes, not starting with '.' (so never ".", ".." or a
// hidden file), hence no separator, no parent folder and no NUL: it can only name a file in its folder.
constexpr bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > kMaxPlainNameBytes || name.front() == '.') return false;
    for (char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_' && c != '-' && c != '.') return false;
    }
    return true;
}

}  // namespace quorvel
