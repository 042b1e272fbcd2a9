#pragma once

#include <string>
#include <string_view>

namespace sections::cli {

// The exit status of a usage error or a refused value.
inline constexpr int kUsageError = 2;

// text as it may safely reach a terminal: control characters as \n, \t, \r or \xNN, bytes that
// are not UTF-8 and the C1 controls as \xNN; everything else unchanged.
std::string Escaped(std::string_view text);

// Writes "sections-cli: why" (one line) and then usage to stderr; returns kUsageError.
int RefuseUsage(const std::string& why, const char* usage);

}  // namespace sections::cli
