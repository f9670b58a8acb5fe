# Sourced by the scripts that build. Qt's resource compiler writes each file's modification time into what
# it generates; with the time of the checked-out commit instead (as reproducible builds do) the generated
# sources are the same in every checkout of that commit, and the compiler cache serves them to a fresh
# clone too.
if [ -z "${QT_RCC_SOURCE_DATE_OVERRIDE:-}" ]; then
  QT_RCC_SOURCE_DATE_OVERRIDE=$(git log -1 --format=%ct 2>/dev/null || echo 1)
  export QT_RCC_SOURCE_DATE_OVERRIDE
fi
