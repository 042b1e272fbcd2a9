#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "expr/checker.h"

namespace sections::cli {

// The language of a --lang value ("ru" or "en"), or nothing.
std::optional<MessageLanguage> ParseLanguage(const std::string& text);

// The evaluable form of the surface given by --expr EQUATION or --surface KEY (a gallery key),
// or nothing after writing why to stderr, followed by usage where the key is unknown.
std::optional<std::string> EvaluableEquation(const std::string& option, const std::string& value,
                                             const char* usage);

// Writes the refusal of text: "position P: MESSAGE", then the text and a caret line under the
// fault; control characters and bytes that are not UTF-8 are shown escaped (Escaped).
void PrintRefusal(std::ostream& out, const std::string& text, const EquationCheck& check,
                  MessageLanguage language);

}  // namespace sections::cli
