#pragma once

#include <QString>

namespace brevalo {

// The lines the program prints for whoever watches its terminal: the HTTP exchanges, the capture folder's
// listing and the schedule, about 3 KB a capture. Started in the background (at log-in, where standard
// output is the session's log, which nothing rotates) or as a verb whose standard output is its answer,
// nobody reads them there: quiet, they go to the log file instead.
void setStandardOutputQuiet(bool quiet);
bool standardOutputQuiet();

// Masks the line and writes it to standard output, or, while that is quiet, to the log file under the
// category.
void printLine(const char* category, const QString& line);

} // namespace brevalo
