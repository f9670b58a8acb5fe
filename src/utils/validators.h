#pragma once

#include <QString>

namespace brevalo {

// The sign-in form's input rules. A user name is any non-empty text (no e-mail syntax is required: the
// service takes user names as well); a password needs six characters.
class Validator {
public:
    static bool isValidUserName(const QString& text) { return text.size() >= 1; }
    static bool isValidPassword(const QString& text) { return text.size() >= 6; }
};

} // namespace brevalo
