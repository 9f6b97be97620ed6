#!/usr/bin/env bash
# Fails, naming file and line, when code outside src/platform calls the operating system
# directly (file, folder and process calls, environment variables, iconv, dlopen): those go
# through the platform layer, where tests can replace them and the Windows build has its own.
set -euo pipefail
cd "$(dirname "$0")/.."
calls='open|openat|creat|stat|lstat|fstat|fstatat|statx|unlink|unlinkat|rename|renameat|renameat2'
calls+='|link|linkat|symlink|readlink|fsync|fdatasync|syncfs|sync|opendir|fdopendir|readdir|closedir'
calls+='|utimensat|futimens|close|read|write|pread|pwrite|mkdir|mkdirat|rmdir|access|faccessat'
calls+='|realpath|chmod|fchmod|chown|truncate|ftruncate|lseek|isatty|getenv|secure_getenv|setenv'
calls+='|dlopen|dlsym|iconv_open|iconv|iconv_close|fork|execv|execvp|posix_spawn|posix_spawnp'
calls+='|pipe|dup2|ioctl|mmap|inotify_init1|inotify_add_watch|getrandom|syscall'
# A call of the global function (::name( or std::name(), or of any of them unqualified but
# close (a window's own, and a lambda of the wildcard matcher); comment lines are not code.
unqualified="${calls//|close|/|}"
pattern="(::|std::)($calls)\\(|(^|[^A-Za-z0-9_.>:~])($unqualified)\\("
# Files through iostreams or std::filesystem go around the layer too. The manual-page
# generator is a tool of the build, run on the build machine only.
streams='std::(i|o)?fstream|std::filesystem|#include <(fstream|filesystem)>'
found=$(grep -rnE "$pattern|$streams" src --include='*.cpp' --include='*.h' |
    grep -v '^src/platform/' | grep -v '^src/cli/qmCliDocsMain.cpp:' |
    grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' || true)
if [ -n "$found" ]; then
    echo "System calls outside src/platform (use the platform layer):" >&2
    echo "$found" >&2
    exit 1
fi
echo "check-platform-calls: no system calls outside src/platform"
