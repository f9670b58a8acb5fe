#pragma once

#include <QtGlobal>

namespace brevalo::test {

// The process's resident memory in KiB (Linux), -1 where it cannot be read.
qint64 residentKiB();

} // namespace brevalo::test
