/*
 * Makes the process's random token, built on first use, and its serial numbers, counted atomically
 * across threads.
 */
#include "platform/ProcessIdentity.h"

#include <atomic>
#include <cstdio>
#include <random>

namespace TSLY::Platform {

const std::string& ProcessToken() {
    static const std::string token = [] {
        std::random_device source;
        std::string text;
        char digits[9];
        for (int i = 0; i < 4; ++i) {
            // Zero padding keeps each draw at eight digits, 0x1f giving "0000001f"; the ninth char
            // holds the terminator.
            std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(source()));
            text += digits;
        }
        return text;
    }();
    return token;
}

std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

} // namespace TSLY::Platform
