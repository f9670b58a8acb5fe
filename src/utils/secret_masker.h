#pragma once

#include <QString>

#include <cstdio>

namespace brevalo {

// The one masker that every line the program writes passes through, wherever it goes (the log file,
// standard error, standard output): authorization values, cookies, tokens, passwords, client secrets,
// the upload's signature and authorization, and user-info in addresses become "***", in whatever form the
// line carries them (a header, a form or query field, a JSON member, JSON quoted inside a string, a
// record's text form). A masked line masks to itself.
QString maskSecrets(const QString& line);

// Whether a header, form field or JSON member of this name holds a secret: the names the masker knows.
bool isSecretName(const QString& name);

// Writes the masked line and a line break to the stream, and flushes it.
void writeMaskedLine(std::FILE* stream, const QString& line);

} // namespace brevalo
