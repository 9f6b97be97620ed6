// Writes its arguments, one a line, then the variable named by the first one and its standard
// input: what a started program was given, for the process helper's own tests.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        std::printf("[%s]\n", argv[i]);
    const char* value = argc > 1 ? std::getenv(argv[1]) : nullptr;
    std::printf("env=%s\n", value ? value : "(none)");
    for (int c; (c = std::getchar()) != EOF;)
        std::putchar(c);
    return argc;
}
