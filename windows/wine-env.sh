# Sourced by the scripts that run Windows programs under Wine: the project's
# own Wine prefix, kept with the cached libraries (making one takes long),
# Wine's own chatter off, and no offer to fetch Wine's .NET and browser when
# a prefix is new, since nothing here uses them.
export WINEPREFIX="${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/morrowgate/windows/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
