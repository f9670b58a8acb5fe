#include "utils/standard_output.h"

#include "utils/log_file.h"
#include "utils/secret_masker.h"

#include <atomic>
#include <cstdio>

namespace brevalo {
namespace {

std::atomic<bool> quiet{false};

} // namespace

void setStandardOutputQuiet(bool on)
{
    quiet = on;
}

bool standardOutputQuiet()
{
    return quiet;
}

void printLine(const char* category, const QString& line)
{
    if (quiet)
        LogFile::mirror(category, maskSecrets(line));
    else
        writeMaskedLine(stdout, line);
}

} // namespace brevalo
