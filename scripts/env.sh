# Shared environment of the build and test scripts (sourced, not run).
export WINEPREFIX="${KIVRO_WINEPREFIX:-${XDG_DATA_HOME:-${HOME:-/tmp}/.local/share}/kivro-wine}"
export WINEDEBUG=-all
export WINEARCH=win64
